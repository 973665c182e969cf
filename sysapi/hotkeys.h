#pragma once
// System-wide hotkeys: one key plus modifiers, held by one owner at a time across every
// application. Registration and removal are GUI-thread only; an activation runs its handler on
// the GUI thread.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace sysapi::hotkeys {

// Keys as the system numbers them (our own values): letters, digits and the unshifted
// punctuation keys by their character (upper-case letters), named keys from 0x100.
using KeyCode = quint32;
inline constexpr KeyCode kKeyEscape = 0x100;
inline constexpr KeyCode kKeyReturn = 0x101;
inline constexpr KeyCode kKeyTab = 0x102;
inline constexpr KeyCode kKeySpace = 0x103;
inline constexpr KeyCode kKeyDelete = 0x104;          // backspace
inline constexpr KeyCode kKeyForwardDelete = 0x105;
inline constexpr KeyCode kKeyHome = 0x106;
inline constexpr KeyCode kKeyEnd = 0x107;
inline constexpr KeyCode kKeyPageUp = 0x108;
inline constexpr KeyCode kKeyPageDown = 0x109;
inline constexpr KeyCode kKeyLeft = 0x10A;
inline constexpr KeyCode kKeyRight = 0x10B;
inline constexpr KeyCode kKeyUp = 0x10C;
inline constexpr KeyCode kKeyDown = 0x10D;
inline constexpr KeyCode kKeyEnter = 0x10E;           // keypad enter
inline constexpr KeyCode kKeyF1 = 0x120;              // F1 to F20: kKeyF1 + 0 .. 19
inline constexpr int kFunctionKeyCount = 20;

// Modifier flags.
enum Modifier : quint32 {
    kModShift = 0x1,
    kModControl = 0x2,
    kModOption = 0x4,
    kModCommand = 0x8,
};
inline constexpr quint32 kAllModifiers = kModShift | kModControl | kModOption | kModCommand;

struct Chord {
    KeyCode key = 0;
    quint32 modifiers = 0;
    friend bool operator==(const Chord&, const Chord&) = default;
};
QString describe(const Chord& chord);   // e.g. "0x41+9" for logs

using Registration = quint64;   // 0: none

// Why the system does not give us a chord, in the words of our warnings.
inline constexpr char kHeldByAnotherProgram[] = "another program holds it";
inline constexpr char kNoKeyGivesIt[] = "no key of the keyboard gives it";
inline constexpr char kSystemRefused[] = "the system refused it";
inline constexpr char kNotAChord[] = "it is not a chord the system takes";

// While a copy of this program that is quitting may still hold our chords (this copy started
// before that one ended), a chord held elsewhere is told as held by that copy: "the copy of
// <application name> that is quitting holds it". Any thread.
void setQuittingCopyRuns(bool runs);

// Takes the chord for this application. 0 when it cannot: another application holds the chord,
// the system refuses, the key is 0, a modifier is unknown or there is no handler. A chord we
// already hold is shared: each registration of it gets its own id, a press reaches each of them
// in registration order, and the chord stays ours until the last one is released. On an X
// desktop the chord is a key grab that follows its key's symbol through keyboard map changes.
// lost, when given, is queued to the GUI thread with the reason whenever the system ends the
// registration on its own (see isRegistered). why, when given, says why a refused chord is not
// ours (one of the reasons above, or the X server's own error).
Registration registerHotkey(const Chord& chord, std::function<void()> handler,
                            std::function<void(const QString& why)> lost = {}, QString* why = nullptr);
// Releases the chord; an unknown registration does nothing.
void unregisterHotkey(Registration registration);
// Whether the registration still holds its chord. False once released, and once the chord was
// lost: a chord that cannot be taken again after a keyboard map change (on an X desktop: its key
// is gone or another client holds the new one) or after a suspension ends every registration of
// it, as a refused registration would have; releasing it afterwards does nothing.
bool isRegistered(Registration registration);

// While a suspension lives, this application holds none of its chords: a press of one reaches
// the focused window as an ordinary key, so a field that records a chord can take one in use.
// Registrations keep their ids meanwhile, and a new one is granted when its chord could be
// taken now. When the last suspension ends every chord is taken again; one that cannot be
// (another application took it meanwhile) is lost. GUI thread only.
class Suspension {
public:
    Suspension();
    ~Suspension();
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;
};

} // namespace sysapi::hotkeys
