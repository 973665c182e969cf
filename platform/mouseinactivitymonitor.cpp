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
    , m_timer(new ThreadTimer(this))
{
    connect(m_timer, &ThreadTimer::timeout, this, &MouseInactivityMonitor::checkMouseActivity, Qt::DirectConnection);
    m_lastActivity = sysapi::clock::localNow();
    m_lastPos = sysapi::input::pointerPosition();
}

MouseInactivityMonitor::~MouseInactivityMonitor()
{
    m_timer->stop();
    if (s_instance == this)
        s_instance = nullptr;
}

void MouseInactivityMonitor::startMonitoring(int msec, int thresholdSeconds)
{
    m_threshold = thresholdSeconds;
    m_inactive = false;
    m_lastActivity = sysapi::clock::localNow();
    m_lastPos = sysapi::input::pointerPosition();
    m_timer->start(msec);
}

void MouseInactivityMonitor::stopMonitoring()
{
    // The timer keeps the requested state, so this also stops a start still on its way.
    m_timer->stop();
}

bool MouseInactivityMonitor::isMonitoring() const
{
    return m_timer->isActive();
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
