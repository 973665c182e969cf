#include "grayscale.h"
#include "displays_state.h"
#include "grayscale_state.h"
#include "world.h"
#include "x11connection.h"
#include "x11displays.h"

namespace sysapi::grayscale {

namespace detail {
State& state()
{
    State& s = areaState<State>();
    if (!s.seeded) {
        // On an X server the switch starts as the outputs are: grey of ours left by a run that
        // ended without turning it off is on, so turning it off puts their matrices back.
        if (!x11::isXcbPlatform()) {
            s.seeded = true;
        } else if (displays::detail::state().seeded) {
            s.seeded = true;
            s.enabled = displays::x11::greyscaleKept();
        }
    }
    return s;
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
    }
    // On an X server, outputs with a colour transform matrix really turn grey; the X server is
    // asked without the world lock. A change it refuses leaves the switch as it was.
    if (displays::x11::setGrayscale(on) == displays::x11::GreyscaleResult::Failed)
        return;
    auto g = World::instance().lock();
    auto& s = detail::state();
    s.enabled = on;
    s.seeded = true;   // what the outputs show now, whenever the displays are read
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
