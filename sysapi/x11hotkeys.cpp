#include "x11hotkeys.h"

#include <QSocketNotifier>

#include <array>

namespace sysapi::hotkeys::x11 {

namespace xc = sysapi::x11;

namespace {

constexpr quint32 kNumLockKeysym = 0xff7f;
constexpr quint16 kChordBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr int kBadAccess = 10;

// Our named keys and their keysyms; printable keys are their Latin-1 keysym.
struct NamedKey {
    KeyCode key;
    quint32 keysym;
};
constexpr std::array kNamedKeys{
    NamedKey{kKeyEscape, 0xff1b},  NamedKey{kKeyReturn, 0xff0d},   NamedKey{kKeyTab, 0xff09},
    NamedKey{kKeySpace, 0x0020},   NamedKey{kKeyDelete, 0xff08},   NamedKey{kKeyForwardDelete, 0xffff},
    NamedKey{kKeyHome, 0xff50},    NamedKey{kKeyEnd, 0xff57},      NamedKey{kKeyPageUp, 0xff55},
    NamedKey{kKeyPageDown, 0xff56}, NamedKey{kKeyLeft, 0xff51},    NamedKey{kKeyRight, 0xff53},
    NamedKey{kKeyUp, 0xff52},      NamedKey{kKeyDown, 0xff54},     NamedKey{kKeyEnter, 0xff8d},
};
constexpr quint32 kF1Keysym = 0xffbe;   // F1 to F35 follow one another

// Our modifiers on an X desktop: Qt's Ctrl (our Command) is the Control key, Meta (our Control)
// the Super key on Mod4, Alt (our Option) on Mod1.
struct ModifierBit {
    quint32 ours;
    quint16 x;
};
constexpr std::array kModifierBits{
    ModifierBit{kModShift, XCB_MOD_MASK_SHIFT},
    ModifierBit{kModCommand, XCB_MOD_MASK_CONTROL},
    ModifierBit{kModOption, XCB_MOD_MASK_1},
    ModifierBit{kModControl, XCB_MOD_MASK_4},
};

} // namespace

std::optional<quint32> keysymFor(KeyCode key)
{
    for (const auto& n : kNamedKeys)
        if (n.key == key)
            return n.keysym;
    if (key >= kKeyF1 && key < kKeyF1 + kFunctionKeyCount)
        return kF1Keysym + (key - kKeyF1);
    if (key >= 'A' && key <= 'Z')
        return key - 'A' + 'a';
    if (key > 0x20 && key < 0x7f && !(key >= 'a' && key <= 'z'))
        return key;
    return std::nullopt;
}

quint16 modifierMaskFor(quint32 modifiers)
{
    quint16 mask = 0;
    for (const auto& m : kModifierBits)
        if (modifiers & m.ours)
            mask |= m.x;
    return mask;
}

quint16 chordModifiers(quint16 state)
{
    return state & kChordBits;
}

bool PressFilter::press(quint8 keycode, quint32 time)
{
    const bool repeatPair = m_lastRelease && m_lastRelease->first == keycode && m_lastRelease->second == time;
    m_lastRelease.reset();
    if (repeatPair || m_down.contains(keycode)) {
        m_down.insert(keycode);
        return false;
    }
    m_down.insert(keycode);
    return true;
}

void PressFilter::release(quint8 keycode, quint32 time)
{
    m_down.remove(keycode);
    m_lastRelease = std::make_pair(keycode, time);
}

Grabs* Grabs::start(PressHandler onPress, LostHandler onLost, QObject* parent)
{
    xc::RootConnection server = xc::connectToRoot();
    if (!server.c)
        return nullptr;
    return new Grabs(std::move(server.c), server.root, std::move(onPress), std::move(onLost), parent);
}

Grabs::Grabs(xc::ConnectionPtr connection, xcb_window_t root, PressHandler onPress, LostHandler onLost,
             QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_root(root), m_onPress(std::move(onPress)),
      m_onLost(std::move(onLost))
{
    // The server tells every client of a keyboard or modifier map change with a core
    // MappingNotify; a connection that never starts the XKB extension, like this one, gets it
    // for XKB's keymap changes too (setxkbmap, a new keyboard), so no XKB events are needed.
    readKeyboard();
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection.get()),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &Grabs::drain);
}

Grabs::~Grabs()
{
    dropAll();
}

void Grabs::readKeyboard()
{
    xcb_connection_t* c = m_connection.get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    m_minKeycode = setup->min_keycode;
    const xc::Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr));
    m_keysyms.clear();
    m_keysymsPerKeycode = 0;
    if (map) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        m_keysyms = QVector<quint32>(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
        m_keysymsPerKeycode = map->keysyms_per_keycode;
    }
    // Num Lock's modifier bit: the modifier whose keys include a Num_Lock key.
    m_numLock = 0;
    const std::optional<quint8> numLockKey = keycodeFor(kNumLockKeysym);
    const xc::Reply<xcb_get_modifier_mapping_reply_t> mods(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (mods && numLockKey) {
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mods.get());
        const int per = mods->keycodes_per_modifier;
        for (int m = 0; m < 8 && !m_numLock; ++m)
            for (int k = 0; k < per; ++k)
                if (keys[m * per + k] == *numLockKey) {
                    m_numLock = quint16(1u << m);
                    break;
                }
    }
}

std::optional<quint8> Grabs::keycodeFor(quint32 keysym) const
{
    if (m_keysymsPerKeycode <= 0)
        return std::nullopt;
    // The key that gives the keysym unshifted, else any key that gives it.
    const int keys = int(m_keysyms.size()) / m_keysymsPerKeycode;
    for (int column = 0; column < m_keysymsPerKeycode; ++column)
        for (int k = 0; k < keys; ++k)
            if (m_keysyms[k * m_keysymsPerKeycode + column] == keysym)
                return quint8(m_minKeycode + k);
    return std::nullopt;
}

std::optional<Grabs::Place> Grabs::placeFor(const Chord& chord) const
{
    const auto keysym = keysymFor(chord.key);
    const auto keycode = keysym ? keycodeFor(*keysym) : std::nullopt;
    if (!keycode)
        return std::nullopt;
    const quint16 mask = modifierMaskFor(chord.modifiers);
    return Place{*keycode, mask,
                 {mask, quint16(mask | XCB_MOD_MASK_LOCK), quint16(mask | m_numLock),
                  quint16(mask | XCB_MOD_MASK_LOCK | m_numLock)}};
}

std::optional<Grabs::Place> Grabs::grabAt(const Chord& chord, QString& why)
{
    const std::optional<Place> place = placeFor(chord);
    if (!place) {
        why = QLatin1String(kNoKeyGivesIt);
        return std::nullopt;
    }
    return grab(*place, why) ? place : std::nullopt;
}

bool Grabs::grab(const Place& place, QString& why)
{
    xcb_connection_t* c = m_connection.get();
    QVector<xcb_void_cookie_t> cookies;
    for (const quint16 variant : place.variants)
        cookies.append(xcb_grab_key_checked(c, 1, m_root, variant, place.keycode, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC));
    // Every reply is read; the reason is the first refusal's.
    int refusal = 0;
    for (const auto& cookie : cookies) {
        const int error = xc::check(c, cookie);
        if (error && !refusal)
            refusal = error;
    }
    if (refusal) {
        ungrab(place);
        why = refusal == kBadAccess ? QString::fromLatin1(kHeldByAnotherProgram)
                                    : QStringLiteral("the X server refused it (error %1)").arg(refusal);
    }
    xcb_flush(c);
    return !refusal;
}

void Grabs::ungrab(const Place& place)
{
    // Releasing a variant held by another client does nothing: only our own grabs go.
    for (const quint16 variant : place.variants)
        xcb_ungrab_key(m_connection.get(), place.keycode, m_root, variant);
}

void Grabs::letGo(Grab& g)
{
    if (g.place)
        ungrab(*g.place);
    g.place.reset();
}

bool Grabs::take(const Chord& chord, QString* why)
{
    for (auto& g : m_grabs)
        if (g.chord == chord) {
            ++g.takers;
            return true;
        }
    catchUp();
    QString notGrabbed;
    const std::optional<Place> place = grabAt(chord, why ? *why : notGrabbed);
    if (place) {
        Grab g{chord, place, 1};
        if (m_suspended) {
            letGo(g);   // asked only whether it could be held
            xcb_flush(m_connection.get());
        }
        m_grabs.append(g);
    }
    // The checked grabs may have read events off the socket, which then wakes nobody.
    QMetaObject::invokeMethod(this, &Grabs::drain, Qt::QueuedConnection);
    return place.has_value();
}

void Grabs::drop(const Chord& chord)
{
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        Grab& g = m_grabs[i];
        if (!(g.chord == chord))
            continue;
        if (--g.takers > 0)
            return;
        letGo(g);
        m_grabs.removeAt(i);
        xcb_flush(m_connection.get());
        return;
    }
}

void Grabs::dropAll()
{
    for (auto& g : m_grabs)
        letGo(g);
    m_grabs.clear();
    m_suspended = false;
    xcb_flush(m_connection.get());
}

void Grabs::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    if (!suspended) {
        catchUp();
        placeAll();
        return;
    }
    for (auto& g : m_grabs)
        letGo(g);
    // Once suspended, the next key press reaches the focused window: the server has let go.
    sync();
}

std::optional<quint8> Grabs::keycodeOf(const Chord& chord) const
{
    for (const auto& g : m_grabs)
        if (g.chord == chord && g.place)
            return g.place->keycode;
    return std::nullopt;
}

// Grabs every chord that holds no grab, where its key is now, unless suspended; a chord that
// cannot be grabbed is lost.
void Grabs::placeAll()
{
    if (m_suspended)
        return;
    QList<std::pair<Chord, QString>> lost;
    for (auto& g : m_grabs) {
        if (g.place)
            continue;
        QString why;
        g.place = grabAt(g.chord, why);
        if (!g.place)
            lost.append({g.chord, why});
    }
    // Every grab left without a place could not be taken again.
    m_grabs.removeIf([](const Grab& g) { return !g.place; });
    xcb_flush(m_connection.get());
    // The holders tell it, as the user typed the chord.
    for (const auto& [chord, why] : std::as_const(lost))
        m_onLost(chord, why);
}

void Grabs::followKeyboard()
{
    readKeyboard();
    // Every grab that moves lets go of its old place before any is taken again: two chords may
    // trade keys, and a grab of ours taken again would replace the other's.
    for (auto& g : m_grabs)
        if (g.place && placeFor(g.chord) != g.place)
            letGo(g);
    placeAll();
}

// A round trip: the server has handled every request sent before it, and sent every event.
void Grabs::sync()
{
    xc::roundTrip(m_connection.get());
}

// A keyboard change the server told of before now decides where chords go.
void Grabs::catchUp()
{
    sync();
    drain();
}

void Grabs::drain()
{
    for (;;) {
        while (const xc::Reply<xcb_generic_event_t> e{xcb_poll_for_event(m_connection.get())})
            handle(e.get());
        // Once per burst: a layout change sends several notifications.
        if (!m_keyboardChanged)
            return;
        m_keyboardChanged = false;
        followKeyboard();
    }
}

void Grabs::handle(const xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (!m_filter.press(k->detail, k->time))
            return;
        // A press after a map change means the key's new symbol.
        if (m_keyboardChanged) {
            m_keyboardChanged = false;
            followKeyboard();
        }
        const quint16 mods = chordModifiers(k->state);
        for (const auto& g : std::as_const(m_grabs))
            if (g.place && g.place->keycode == k->detail && g.place->mask == mods) {
                const Chord chord = g.chord;
                m_onPress(chord);   // may take or drop chords: m_grabs is not used after this
                return;
            }
        return;
    }
    case XCB_KEY_RELEASE: {
        const auto* k = reinterpret_cast<const xcb_key_release_event_t*>(event);
        m_filter.release(k->detail, k->time);
        return;
    }
    case XCB_MAPPING_NOTIFY: {
        const auto* m = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (m->request != XCB_MAPPING_POINTER)
            m_keyboardChanged = true;
        return;
    }
    default:
        return;
    }
}

} // namespace sysapi::hotkeys::x11
