#pragma once
// The macOS screen lock monitor: the distributed lock and unlock notifications and the
// workspace's display sleep and wake. One instance at a time receives them.

#include "screenunlockmonitor.h"

#include "sysapi/notify.h"

class ScreenUnlockMonitorMac : public ScreenUnlockMonitor {
    Q_OBJECT
public:
    explicit ScreenUnlockMonitorMac(QObject* parent = nullptr);
    ~ScreenUnlockMonitorMac() override;

    bool start() override;
    void stop() override;
    bool isActive() const override;
    // A fresh probe of the session; does not touch the reported state.
    bool isScreenLocked() const override;
    QString getPlatformName() const override;

private:
    void setupNotifications();
    void cleanupNotifications();
    static bool checkLockState();

    bool m_active = false;
    sysapi::notify::Token m_lockObserver = 0;
    sysapi::notify::Token m_unlockObserver = 0;
    sysapi::notify::Token m_sleepObserver = 0;
    sysapi::notify::Token m_wakeObserver = 0;
};

// The notification target class of the lock notifications, kept for selector-based observers.
// Reaches the live monitor like the blocks do.
class ScreenUnlockMonitorDelegate {
public:
    void screenDidLock();
    void screenDidUnlock();
};
