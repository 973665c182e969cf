#pragma once
// Tells the break reminders whether the user is away: samples the pointer position and reports
// every sample once it has stood still for the threshold, and once when it moves again.

#include "sysapi/input.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <mutex>
#include <optional>

class MouseInactivityMonitor : public QObject {
    Q_OBJECT
public:
    static MouseInactivityMonitor* GetInstance();
    static void ReleaseInstance();
    ~MouseInactivityMonitor() override;

    // msec: sampling period; thresholdSeconds: idle time before userInactive.
    void startMonitoring(int msec, int thresholdSeconds);
    void stopMonitoring();
    bool isMonitoring() const;
    int currentInactivityTime() const;
    void setInactivityThreshold(int seconds) { m_threshold = seconds; }
    int inactivityThreshold() const { return m_threshold; }

signals:
    void userInactive(int inactiveSeconds);
    void userActive(int inactiveSeconds);

public slots:
    void checkMouseActivity();

private:
    MouseInactivityMonitor();
    // The position the timer thread read for this tick, if it read one since the last check.
    std::optional<sysapi::input::PointerSample> takeSample();

    QPoint m_lastPos;
    qint64 m_lastActivityMs = 0;   // sysapi::clock::monotonicMs
    int m_threshold = 60;
    bool m_inactive = false;
    std::mutex m_sampleMutex;
    std::optional<sysapi::input::PointerSample> m_sample;

    static MouseInactivityMonitor* s_instance;
};
