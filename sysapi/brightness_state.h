#pragma once
// Internal state of the brightness area, shared with the test driver.

#include "brightness.h"

#include <QHash>
#include <array>
#include <optional>

namespace sysapi::brightness::detail {

struct MethodState {
    bool readFails = false;
    bool writeFails = false;
    double readOffset = 0.0;             // a read answers the level plus this
    std::optional<double> readValue;     // a read answers this instead
    int reads = 0;
    int writes = 0;
};

struct State {
    // Backlight levels, stored as written. Built-in displays join at level 1 on first use.
    QHash<displays::DisplayNumber, double> levels;
    std::array<MethodState, 3> methods;
};

State& state();   // call with the world lock held
MethodState& method(Method m);   // world lock held
// The display's backlight level, nullptr when it has none; world lock held.
double* backlight(displays::DisplayNumber display);

} // namespace sysapi::brightness::detail
