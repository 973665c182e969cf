/*
 * Keeps the reported lock state and the time of its last change, and emits a signal only on a real
 * change. The factory always builds the macOS monitor.
 */
#include "screenunlockmonitor.h"
#include "screenunlockmonitormac.h"

#include "sysapi/clock.h"

ScreenUnlockMonitor::ScreenUnlockMonitor(QObject* parent) : QObject(parent) {}

ScreenUnlockMonitor::~ScreenUnlockMonitor() = default;

void ScreenUnlockMonitor::setLockedState(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    // The same timestamp is stored and sent with the signal, so lastChangeTimestamp() matches what
    // the slots received.
    m_lastChange = getCurrentTimestamp();
    if (locked)
        emit screenLocked(m_lastChange);
    else
        emit screenUnlocked(m_lastChange);
}

qint64 ScreenUnlockMonitor::getCurrentTimestamp() const
{
    return sysapi::clock::localNow().toMSecsSinceEpoch();
}

ScreenUnlockMonitor* ScreenUnlockMonitorFactory::createMonitor(QObject* parent)
{
    return new ScreenUnlockMonitorMac(parent);
}

QString ScreenUnlockMonitorFactory::getCurrentPlatformName()
{
    return QStringLiteral("macOS");
}

bool ScreenUnlockMonitorFactory::isPlatformSupported()
{
    return true;
}
