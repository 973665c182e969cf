/*
 * Freezes, sets and advances the simulated monotonic and wall clocks, each an optional that stays
 * empty while that clock follows real time; also makes sleeps instant and reads back the recorded
 * waits, all under the World lock.
 */
#include "clock_driver.h"

#include "sysapi/clock_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::clock {

using sysapi::clock::detail::state;

void setMonotonic(qint64 ms)
{
    auto g = World::instance().lock();
    auto& s = state();
    s.fixedMonotonic = ms;
    // Pins local time at its current value unless already set, so both clocks stay frozen
    // together.
    if (!s.fixedLocal)
        s.fixedLocal = QDateTime::currentDateTime();
}

void setLocalNow(const QDateTime& dt)
{
    auto g = World::instance().lock();
    state().fixedLocal = dt;
}

void advance(qint64 ms)
{
    auto g = World::instance().lock();
    auto& s = state();
    // Freezes first at the present reading, so the step adds to real time: real elapsed 5000 ms
    // and advance(200) leave the monotonic clock at 5200.
    if (!s.fixedMonotonic)
        s.fixedMonotonic = s.realMonotonic.elapsed();
    if (!s.fixedLocal)
        s.fixedLocal = QDateTime::currentDateTime();
    *s.fixedMonotonic += ms;
    s.fixedLocal = s.fixedLocal->addMSecs(ms);
}

void useRealTime()
{
    auto g = World::instance().lock();
    state().fixedMonotonic.reset();
    state().fixedLocal.reset();
}

void setInstantSleeps(bool instant)
{
    auto g = World::instance().lock();
    state().instantSleeps = instant;
}

QList<Sleep> sleeps()
{
    auto g = World::instance().lock();
    QList<Sleep> out;
    for (const auto& s : state().sleeps)
        out.append({s.ms, s.thread});
    return out;
}

void clearSleeps()
{
    auto g = World::instance().lock();
    state().sleeps.clear();
}

} // namespace sysapi::testing::clock
