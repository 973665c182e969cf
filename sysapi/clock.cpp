#include "clock.h"
#include "clock_state.h"
#include "world.h"

namespace sysapi::clock {

namespace detail {
State& state()
{
    static State* s = [] {
        auto* st = new State;   // lives for the process, like the system clock
        st->realMonotonic.start();
        World::instance().addResetHook([st] {
            st->fixedMonotonic.reset();
            st->fixedLocal.reset();
        });
        return st;
    }();
    return *s;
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

} // namespace sysapi::clock
