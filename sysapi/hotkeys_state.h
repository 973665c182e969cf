#pragma once
// Internal state of the hotkey area, shared with the test driver.

#include "hotkeys.h"

#include <QList>
#include <map>

namespace sysapi::hotkeys::detail {

struct Entry {
    Chord chord;
    std::function<void()> handler;
};

struct State {
    Registration nextId = 1;
    std::map<Registration, Entry> ours;   // in registration order (ids grow)
    QList<Chord> heldByOthers;
    bool refuse = false;
};

State& state();   // call with the world lock held
bool isHeld(const State& s, const Chord& chord);

} // namespace sysapi::hotkeys::detail
