#include "grayscale.h"
#include "grayscale_state.h"
#include "world.h"
#include "x11displays.h"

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
    {
        auto g = World::instance().lock();
        auto& s = detail::state();
        ++s.setCalls;
        World::instance().log("grayscale.set", on ? QStringLiteral("on") : QStringLiteral("off"));
        if (s.ignoreSets)
            return;
        s.enabled = on;
    }
    // On an X server, outputs with a colour transform matrix really turn grey; the X server is
    // asked without the world lock.
    displays::x11::setGrayscale(on);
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
