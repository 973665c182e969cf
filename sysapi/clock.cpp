/*
 * Answers time reads under the world lock, giving a test's frozen monotonic count or local time
 * when one is set and the real clocks otherwise. sleepMs either really blocks or, when a test made
 * sleeps instant, records the wait and moves each frozen clock forward by it.
 */
#include "clock.h"
#include "clock_state.h"
#include "world.h"

#include <QThread>

namespace sysapi::clock {

namespace detail {
State& state()
{
    // The first lambda starts the real timer. The second clears only what a test set, so the
    // monotonic count keeps running.
    return areaState<State>([](State& st) { st.realMonotonic.start(); },
                            [](State& st) {
                                st.fixedMonotonic.reset();
                                st.fixedLocal.reset();
                                st.instantSleeps = false;
                                st.sleeps.clear();
                            });
}
} // namespace detail

qint64 monotonicMs()
{
    auto g = World::instance().lock();
    auto& s = detail::state();
    return s.fixedMonotonic ? *s.fixedMonotonic : s.realMonotonic.elapsed();
}

QDateTime localNow()
{
    auto g = World::instance().lock();
    auto& s = detail::state();
    return s.fixedLocal ? *s.fixedLocal : QDateTime::currentDateTime();
}

qint64 epochMs()
{
    auto g = World::instance().lock();
    auto& s = detail::state();
    return s.fixedLocal ? s.fixedLocal->toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

void sleepMs(int ms)
{
    {
        auto g = World::instance().lock();
        auto& s = detail::state();
        if (s.instantSleeps) {
            s.sleeps.append({ms, QThread::currentThreadId()});
            if (s.fixedMonotonic)
                *s.fixedMonotonic += ms;
            if (s.fixedLocal)
                s.fixedLocal = s.fixedLocal->addMSecs(ms);
            return;
        }
    }
    // A zero or negative wait returns at once.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace sysapi::clock
