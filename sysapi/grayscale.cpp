#include "grayscale.h"
#include "grayscale_state.h"
#include "world.h"

namespace sysapi::grayscale {

namespace detail {
State& state()
{
    return areaState<State>();
}
} // namespace detail

bool isEnabled()
{
    auto g = World::instance().lock();
    ++detail::state().queryCalls;
    return detail::state().enabled;
}

void setEnabled(bool on)
{
    auto g = World::instance().lock();
    auto& s = detail::state();
    ++s.setCalls;
    World::instance().log("grayscale.set", on ? QStringLiteral("on") : QStringLiteral("off"));
    if (!s.ignoreSets)
        s.enabled = on;
}

int exportedIsEnabled()
{
    return isEnabled() ? 1 : 0;
}

void exportedSetEnabled(int on)
{
    setEnabled(on != 0);
}

} // namespace sysapi::grayscale
