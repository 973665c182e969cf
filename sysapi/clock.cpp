#include "clock.h"
#include "clock_state.h"
#include "world.h"

namespace sysapi::clock {

namespace detail {
State& state()
{
    return areaState<State>([](State& st) { st.realMonotonic.start(); },
                            [](State& st) {
                                st.fixedMonotonic.reset();
                                st.fixedLocal.reset();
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

} // namespace sysapi::clock
