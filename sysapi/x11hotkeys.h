#pragma once
// System-wide hotkeys on an X server: each chord is a key grab on the root window, taken four
// times so that Caps Lock and Num Lock do not hide it. The grabs are watched on a connection of
// the GUI thread's own; a press of a grabbed chord calls the handler given at start. After a
// keyboard map change the grabs follow their keys' symbols to wherever they now are.

#include "hotkeys.h"
#include "x11connection.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace sysapi::hotkeys::x11 {

// The X keysym of one of our keys; nullopt for a key without one.
std::optional<quint32> keysymFor(KeyCode key);
// Our modifier flags as X modifier bits.
quint16 modifierMaskFor(quint32 modifiers);
// The modifier bits that tell chords apart (Shift, Control, Mod1, Mod4); the lock bits, the
// pointer buttons and the other groups are left out.
quint16 chordModifiers(quint16 state);

// Which presses of grabbed keys are activations: the first press of a key, not the ones the
// server repeats while it stays down. A server without detectable autorepeat sends each repeat
// as a release and a press with one timestamp; with it, presses without releases.
class PressFilter {
public:
    bool press(quint8 keycode, quint32 time);   // true: an activation
    void release(quint8 keycode, quint32 time);

private:
    QSet<quint8> m_down;
    std::optional<std::pair<quint8, quint32>> m_lastRelease;
};

class Grabs final : public QObject {
    Q_OBJECT
public:
    using PressHandler = std::function<void(const Chord&)>;
    // A chord that could not be grabbed again after a keyboard map change or a suspension, and
    // why: no grab of it is left.
    using LostHandler = std::function<void(const Chord&, const QString& why)>;

    // Null unless Qt runs on xcb and the server answers. The object is a child of parent (the
    // application): it goes with it and releases every grab then. The handlers run as events
    // are handled: from the event loop, from take() before it places its chord, or from the end
    // of a suspension; never from drop().
    static Grabs* start(PressHandler onPress, LostHandler onLost, QObject* parent);
    ~Grabs() override;

    // Takes the chord on the root window; the first taker grabs, later ones share the grab.
    // False when the key has no keycode or another client holds the chord; why then says which.
    bool take(const Chord& chord, QString* why = nullptr);
    // Drops one taker of the chord; the last one releases the grab.
    void drop(const Chord& chord);
    // Releases every grab and forgets every chord; the grabs are no longer suspended.
    void dropAll();
    // While suspended no chord is grabbed: take() grabs a new chord and lets go at once, so that
    // it answers whether the chord could be held now. Ending the suspension grabs every chord
    // again, each where its key is then; one that cannot be grabbed is lost.
    void setSuspended(bool suspended);
    // The key the chord is grabbed on now; nullopt when we hold no grab of it.
    std::optional<quint8> keycodeOf(const Chord& chord) const;

    // Handles one event of the server: a press of a grabbed chord calls the handler; a keyboard
    // or modifier map change moves the grabs once the events at hand are handled.
    void handle(const xcb_generic_event_t* event);

private:
    Grabs(sysapi::x11::ConnectionPtr connection, xcb_window_t root, PressHandler onPress, LostHandler onLost,
          QObject* parent);

    // Where a chord is grabbed: its key and each modifier set taken (the lock variants of the
    // Num Lock bit of that time, so that they are released as taken).
    struct Place {
        quint8 keycode = 0;
        quint16 mask = 0;
        QVector<quint16> variants;
        friend bool operator==(const Place&, const Place&) = default;
    };
    struct Grab {
        Chord chord;
        std::optional<Place> place;   // none while suspended, or until it is grabbed again
        int takers = 0;
    };

    void readKeyboard();
    std::optional<quint8> keycodeFor(quint32 keysym) const;
    std::optional<Place> placeFor(const Chord& chord) const;
    // Grabs the chord where its key is now: where it was grabbed, or none, and why, when it cannot.
    std::optional<Place> grabAt(const Chord& chord, QString& why);
    bool grab(const Place& place, QString& why);
    void ungrab(const Place& place);
    void letGo(Grab& g);
    void placeAll();
    void followKeyboard();
    void sync();
    void catchUp();
    void drain();

    sysapi::x11::ConnectionPtr m_connection;
    xcb_window_t m_root = XCB_NONE;
    PressHandler m_onPress;
    LostHandler m_onLost;
    bool m_keyboardChanged = false;
    bool m_suspended = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    quint16 m_numLock = 0;
    quint8 m_minKeycode = 0;
    int m_keysymsPerKeycode = 0;
    QVector<quint32> m_keysyms;
    QList<Grab> m_grabs;
    PressFilter m_filter;
};

} // namespace sysapi::hotkeys::x11
