#pragma once
// Internal state of the hardware area, shared with the test driver.

#include "hardware.h"

#include <QByteArray>
#include <optional>

namespace sysapi::hardware::detail {

struct State {
    bool serviceFound = true;
    std::optional<QByteArray> uuid = QByteArray("5F1D2A7C-0B4E-4C39-9A61-3E82D7F0C1B5");
    OsVersion os;
    bool arm64 = true;
    std::optional<QStringList> languages;   // set by a test; otherwise what the machine says
};

State& state();   // call with the world lock held

} // namespace sysapi::hardware::detail
