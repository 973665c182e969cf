#pragma once
// Internal state of the grayscale area, shared with the test driver.

namespace sysapi::grayscale::detail {

struct State {
    bool seeded = false;       // enabled was read from the outputs where they have a say
    bool enabled = false;
    bool ignoreSets = false;   // the system leaves the switch as it is
    int setCalls = 0;
    int queryCalls = 0;
};

State& state();   // call with the world lock held

} // namespace sysapi::grayscale::detail
