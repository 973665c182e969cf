#pragma once
// Internal state of the notification centres, shared with the test driver.

#include "notify.h"

#include <QList>
#include <array>

namespace sysapi::notify::detail {

struct Observer {
    Token token = 0;
    QString name;
    Block block;
};

struct State {
    std::array<QList<Observer>, 3> observers;
    std::array<bool, 3> refuse{};   // a test makes a centre refuse new observers
    Token nextToken = 1;
};

State& state();   // call with the world lock held
inline int index(Center c) { return int(c); }

} // namespace sysapi::notify::detail
