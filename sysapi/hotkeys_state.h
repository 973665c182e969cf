#pragma once
// Internal state of the hotkey area, shared with the test driver.

#include "hotkeys.h"

#include <QList>
#include <QPointer>
#include <map>

namespace sysapi::hotkeys::x11 {
class Grabs;
}

namespace sysapi::hotkeys::detail {

struct Entry {
    Chord chord;
    std::function<void()> handler;
    std::function<void(const QString& why)> lost;
};

struct State {
    Registration nextId = 1;
    std::map<Registration, Entry> ours;   // in registration order (ids grow)
    QList<Chord> heldByOthers;
    bool refuse = false;
    int suspensions = 0;   // living Suspension objects
    bool quittingCopyRuns = false;
    // The desktop's key grabs when the program runs on an X server; null: the simulated system.
    // Chosen once, on the first use from the GUI thread with an application.
    QPointer<x11::Grabs> grabs;
    bool backendChosen = false;
};

State& state();   // call with the world lock held
bool isHeld(const State& s, const Chord& chord);   // by another application, or by us unless suspended

} // namespace sysapi::hotkeys::detail
