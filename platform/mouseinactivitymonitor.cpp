#include "mouseinactivitymonitor.h"

#include "threadtimer.h"

#include "sysapi/clock.h"
#include "sysapi/input.h"

#include <utility>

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
    m_lastActivityMs = sysapi::clock::monotonicMs();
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
    m_lastActivityMs = sysapi::clock::monotonicMs();
    m_lastPos = sysapi::input::pointerPosition();
    {
        std::lock_guard<std::mutex> guard(m_sampleMutex);
        m_sample.reset();
    }
    // The samples ride on the platform's shared tick, with the other polls of the same period.
    // The pointer is asked for on the timer thread right before the tick is sent on, and the
    // answer taken here when the tick arrives: by then it is in, so neither thread sleeps a
    // second time for it. Where only Qt's cursor can tell, there is no sample and the check
    // reads the pointer itself.
    sysapi::input::preparePointerOffGuiThread();
    SharedTick::instance()->join(this, msec, [this] { checkMouseActivity(); }, [this] {
        auto pos = sysapi::input::pointerPositionOffGuiThread();
        std::lock_guard<std::mutex> guard(m_sampleMutex);
        m_sample = std::move(pos);
    });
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
    // Whole seconds. Elapsed time, not the wall clock: a clock set by hand, by NTP or on resume
    // is neither activity nor rest.
    return int((sysapi::clock::monotonicMs() - m_lastActivityMs) / 1000);
}

std::optional<sysapi::input::PointerSample> MouseInactivityMonitor::takeSample()
{
    std::lock_guard<std::mutex> guard(m_sampleMutex);
    return std::exchange(m_sample, std::nullopt);
}

void MouseInactivityMonitor::checkMouseActivity()
{
    // Called by hand, without a tick, or no sample could be taken: read the pointer now.
    // Either way in Qt's coordinates, as the starting position: the server's pixels differ from
    // them where Qt scales the screens.
    auto sampled = takeSample();
    const auto fromSample = sampled ? sysapi::input::pointerFromSample(*sampled) : std::nullopt;
    const QPoint pos = fromSample ? *fromSample : sysapi::input::pointerPosition();
    if (pos == m_lastPos) {
        const int idle = currentInactivityTime();
        if (idle < m_threshold)
            return;
        m_inactive = true;
        emit userInactive(idle);
        return;
    }
    m_lastActivityMs = sysapi::clock::monotonicMs();
    m_lastPos = pos;
    if (m_inactive) {
        m_inactive = false;
        emit userActive(currentInactivityTime());
    }
}
