#pragma once
// Test driver for system-wide hotkeys: press a chord, see what we hold, let another
// application hold a chord, make the system refuse registrations.

#include "sysapi/hotkeys.h"

#include <QList>

namespace sysapi::testing::hotkeys {

using sysapi::hotkeys::Chord;

enum class Delivered { Nobody, Us, OtherApplication };

// Presses the chord as the user would. The handler of each of our registrations of it runs on
// the GUI thread, in registration order: at once when pressed there, else queued to it. Answers
// who received the press; while our hotkeys are suspended, ours reach nobody (the press is an
// ordinary key for the focused window).
Delivered press(const Chord& chord);

// The chords we hold, in registration order.
QList<Chord> registrations();
bool isRegistered(const Chord& chord);

// Another application takes the chord (hold) or lets it go; it does not take one we hold,
// except while our hotkeys are suspended. Answers whether the change happened.
bool holdAsOtherApplication(const Chord& chord, bool hold = true);
// The system refuses every new registration while on.
void setRefuseRegistrations(bool refuse);

} // namespace sysapi::testing::hotkeys
