/*
 * Feeds the system's lock, unlock, display sleep and display wake notifications into the base
 * class's setLockedState. The observer blocks and the delegate capture nothing and reach the
 * monitor only through a file-level pointer, which the most recently constructed instance takes,
 * so only that instance reports changes. start and stop add and remove the four observers, and
 * m_active guards both calls so that repeating either one does nothing.
 */
#include "screenunlockmonitormac.h"

#include "sysapi/session.h"

namespace {
// The notification blocks reach the monitor only through this pointer.
ScreenUnlockMonitorMac* g_liveMonitor = nullptr;

void setLiveLocked(bool locked)
{
    if (g_liveMonitor)
        g_liveMonitor->setLockedState(locked);
}
} // namespace

ScreenUnlockMonitorMac::ScreenUnlockMonitorMac(QObject* parent) : ScreenUnlockMonitor(parent)
{
    // A later instance overwrites this pointer, after which this one no longer hears
    // notifications, even while it is started.
    g_liveMonitor = this;
}

ScreenUnlockMonitorMac::~ScreenUnlockMonitorMac()
{
    // The observers are removed before the pointer is cleared.
    if (m_active)
        stop();
    // A newer monitor may have taken over: leave its pointer alone.
    if (g_liveMonitor == this)
        g_liveMonitor = nullptr;
}

bool ScreenUnlockMonitorMac::start()
{
    if (m_active)
        return true;
    setupNotifications();
    m_active = true;
    return true;
}

void ScreenUnlockMonitorMac::stop()
{
    if (!m_active)
        return;
    cleanupNotifications();
    m_active = false;
}

bool ScreenUnlockMonitorMac::isActive() const
{
    return m_active;
}

bool ScreenUnlockMonitorMac::isScreenLocked() const
{
    return checkLockState();
}

QString ScreenUnlockMonitorMac::getPlatformName() const
{
    return QStringLiteral("macOS");
}

void ScreenUnlockMonitorMac::setupNotifications()
{
    using namespace sysapi::notify;
    sysapi::session::followLockState();
    m_lockObserver = addObserver(Center::Distributed, QString::fromLatin1(kScreenIsLocked),
                                 [](const Notification&) { setLiveLocked(true); });
    m_unlockObserver = addObserver(Center::Distributed, QString::fromLatin1(kScreenIsUnlocked),
                                   [](const Notification&) { setLiveLocked(false); });
    m_sleepObserver = addObserver(Center::Workspace, QString::fromLatin1(kScreensDidSleep),
                                  [](const Notification&) { setLiveLocked(true); });
    m_wakeObserver = addObserver(Center::Workspace, QString::fromLatin1(kScreensDidWake),
                                 [](const Notification&) { setLiveLocked(false); });
}

void ScreenUnlockMonitorMac::cleanupNotifications()
{
    using namespace sysapi::notify;
    // An observer is removed only if it was added, and its token is then zeroed, so a second
    // cleanup does nothing.
    const auto drop = [](Center center, Token& token) {
        if (token)
            removeObserver(center, token);
        token = 0;
    };
    drop(Center::Distributed, m_lockObserver);
    drop(Center::Distributed, m_unlockObserver);
    drop(Center::Workspace, m_sleepObserver);
    drop(Center::Workspace, m_wakeObserver);
}

bool ScreenUnlockMonitorMac::checkLockState()
{
    quint32 reservation = 0;
    // If a display fade reservation can be taken, the session counts as unlocked, and the
    // reservation is given back at once.
    if (sysapi::session::acquireDisplayFadeReservation(0, &reservation)) {
        sysapi::session::releaseDisplayFadeReservation(reservation);
        return false;
    }
    const auto dictionary = sysapi::session::currentSessionDictionary();
    if (!dictionary)
        return false;
    const QVariant value = dictionary->value(QStringLiteral("CGSSessionScreenIsLocked"));
    // Only a stored boolean true counts as locked; a missing key or a value of another type reads
    // as unlocked.
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

void ScreenUnlockMonitorDelegate::screenDidLock()
{
    setLiveLocked(true);
}

void ScreenUnlockMonitorDelegate::screenDidUnlock()
{
    setLiveLocked(false);
}
