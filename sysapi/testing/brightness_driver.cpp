/*
 * Test controls for the backlight layer: each call takes the World lock and edits either the
 * per-display levels or the per-method record that detail::method(method) returns, which holds
 * read and write failures, a read offset or fixed read value, and read and write counters. The
 * constants are the library paths and symbol names of the two brightness interfaces.
 */
#include "brightness_driver.h"

#include "sysapi/brightness_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::brightness {

namespace detail = sysapi::brightness::detail;

const char* const kCoreDisplayPath = "/System/Library/PrivateFrameworks/CoreDisplay.framework/CoreDisplay";
const char* const kCoreDisplayGetSymbol = "CoreDisplay_Display_GetUserBrightness";
const char* const kCoreDisplaySetSymbol = "CoreDisplay_Display_SetUserBrightness";
const char* const kDisplayServicesPath = "/System/Library/PrivateFrameworks/DisplayServices.framework/DisplayServices";
const char* const kDisplayServicesGetSymbol = "DisplayServicesGetBrightness";
const char* const kDisplayServicesSetSymbol = "DisplayServicesSetBrightness";

void setLevel(DisplayNumber display, double level)
{
    auto g = World::instance().lock();
    // insert replaces any earlier level, so this both gives a display a backlight and changes its
    // level.
    detail::state().levels.insert(display, level);
}

std::optional<double> level(DisplayNumber display)
{
    auto g = World::instance().lock();
    // backlight() gives null for a display without a backlight, turned into nullopt here; the
    // value is copied out before the lock is released.
    const double* l = detail::backlight(display);
    return l ? std::optional<double>(*l) : std::nullopt;
}

void setReadFails(Method method, bool fails)
{
    auto g = World::instance().lock();
    detail::method(method).readFails = fails;
}

void setWriteFails(Method method, bool fails)
{
    auto g = World::instance().lock();
    detail::method(method).writeFails = fails;
}

void setReadOffset(Method method, double offset)
{
    auto g = World::instance().lock();
    detail::method(method).readOffset = offset;
}

// A value set here overrides the offset for this method until reset with nullopt.
void setReadValue(Method method, std::optional<double> value)
{
    auto g = World::instance().lock();
    detail::method(method).readValue = value;
}

int reads(Method method)
{
    auto g = World::instance().lock();
    return detail::method(method).reads;
}

int writes(Method method)
{
    auto g = World::instance().lock();
    return detail::method(method).writes;
}

} // namespace sysapi::testing::brightness
