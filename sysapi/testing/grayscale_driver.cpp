/*
 * Drives the grayscale state the layer reads: the switch itself, whether the program's sets are
 * ignored, and counters of set and query calls, each under the World lock.
 */
#include "grayscale_driver.h"

#include "sysapi/grayscale_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::grayscale {

using sysapi::grayscale::detail::state;

const char* const kFrameworkPath = "/System/Library/PrivateFrameworks/UniversalAccess.framework/UniversalAccess";
const char* const kSetSymbol = "UAGrayscaleSetEnabled";
const char* const kQuerySymbol = "UAGrayscaleIsEnabled";

void setEnabled(bool on)
{
    auto g = World::instance().lock();
    state().enabled = on;
    // Sets seeded with the value and leaves setCalls untouched, since this is the user's switch
    // rather than a set call from the program.
    state().seeded = true;
}

bool enabled()
{
    auto g = World::instance().lock();
    return state().enabled;
}

void setIgnoreSets(bool ignore)
{
    auto g = World::instance().lock();
    state().ignoreSets = ignore;
}

int setCalls()
{
    auto g = World::instance().lock();
    return state().setCalls;
}

int queryCalls()
{
    auto g = World::instance().lock();
    return state().queryCalls;
}

} // namespace sysapi::testing::grayscale
