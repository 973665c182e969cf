#include "mouseinactivitymonitor.h"

#include "threadtimer.h"

#include "sysapi/clock.h"
#include "sysapi/input.h"

MouseInactivityMonitor* MouseInactivityMonitor::s_instance = nullptr;

MouseInactivityMonitor* MouseInactivityMonitor::GetInstance()
{
    if (!s_instance)
        s_instance = new MouseInactivityMonitor;
    return s_instance;
}

void MouseInactivityMonitor::ReleaseInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

MouseInactivityMonitor::MouseInactivityMonitor()
    : QObject(nullptr)
{
    m_lastActivity = sysapi::clock::localNow();
    m_lastPos = sysapi::input::pointerPosition();
}

MouseInactivityMonitor::~MouseInactivityMonitor()
{
    SharedTick::instance()->leave(this);
    if (s_instance == this)
        s_instance = nullptr;
}

void MouseInactivityMonitor::startMonitoring(int msec, int thresholdSeconds)
{
    m_threshold = thresholdSeconds;
    m_inactive = false;
    m_lastActivity = sysapi::clock::localNow();
    m_lastPos = sysapi::input::pointerPosition();
    // The samples ride on the platform's shared tick, with the other polls of the same period.
    SharedTick::instance()->join(this, msec, [this] { checkMouseActivity(); });
}

void MouseInactivityMonitor::stopMonitoring()
{
    SharedTick::instance()->leave(this);
}

bool MouseInactivityMonitor::isMonitoring() const
{
    return SharedTick::instance()->hasJoined(this);
}

int MouseInactivityMonitor::currentInactivityTime() const
{
    return int(m_lastActivity.secsTo(sysapi::clock::localNow()));
}

void MouseInactivityMonitor::checkMouseActivity()
{
    const QPoint pos = sysapi::input::pointerPosition();
    if (pos == m_lastPos) {
        const int idle = currentInactivityTime();
        if (idle < m_threshold)
            return;
        m_inactive = true;
        emit userInactive(idle);
        return;
    }
    m_lastActivity = sysapi::clock::localNow();
    m_lastPos = pos;
    if (m_inactive) {
        m_inactive = false;
        emit userActive(currentInactivityTime());
    }
}
