#include "x11windows.h"

#include "notify.h"

#include <QFile>
#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>

namespace sysapi::windows::x11 {

namespace {

using sysapi::x11::Reply;

// Levels of the window list for the window types that are not normal windows.
constexpr int kDesktopLayer = -1000;   // below every window: a desktop element
constexpr int kDockLayer = 20;

// The root's children (window managers' frames) are followed for their stacking.
constexpr uint32_t kRootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr uint32_t kActiveEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

QList<quint32> cardinals(const xcb_get_property_reply_t* r)
{
    QList<quint32> out;
    if (!r || r->format != 32)
        return out;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
    const int n = xcb_get_property_value_length(r) / 4;
    for (int i = 0; i < n; ++i)
        out.append(v[i]);
    return out;
}

QByteArray bytes(const xcb_get_property_reply_t* r)
{
    if (!r || r->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
}

QString commandName(apps::Pid pid)
{
    if (pid <= 0)
        return {};
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll().trimmed());
}

quint32 stackMode(Order order)
{
    return order == Order::Below ? XCB_STACK_MODE_BELOW : XCB_STACK_MODE_ABOVE;
}

xcb_get_property_cookie_t ask(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                              uint32_t length)
{
    return xcb_get_property_unchecked(c, 0, w, property, type, 0, length);
}

} // namespace

Desktop* Desktop::start(QObject* parent)
{
    int screen = 0;
    auto connection = sysapi::x11::connect(&screen);
    if (!connection)
        return nullptr;
    return new Desktop(std::move(connection), screen, parent);
}

Desktop::Desktop(sysapi::x11::ConnectionPtr connection, int screen, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_atoms(m_connection.get())
{
    xcb_connection_t* c = m_connection.get();
    m_root = sysapi::x11::rootWindow(c, screen);
    m_compositingSelection = m_atoms.get(("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &kRootEvents);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Desktop::onReadable);
    watchCompositing();
    m_compositing = readCompositing();
    follow(readActive());
    m_frontPid = frontPid();
    xcb_flush(c);
    drainQueued();
}

Desktop::~Desktop()
{
    // The notifier goes before the connection closes its socket.
    delete m_notifier;
}

std::optional<apps::Pid> Desktop::frontPid()
{
    return m_active ? staticOf(m_active).pid : std::nullopt;
}

QString Desktop::appName(apps::Pid pid)
{
    for (auto it = m_static.cbegin(); it != m_static.cend(); ++it)
        if (it->pid == pid && !it->className.isEmpty())
            return it->className;
    return commandName(pid);
}

const Desktop::Static& Desktop::staticOf(Number number)
{
    auto it = m_static.find(number);
    if (it != m_static.end())
        return *it;
    xcb_connection_t* c = m_connection.get();
    const auto pidCookie = ask(c, number, m_atoms.get("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    const auto classCookie = ask(c, number, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    const auto typeCookie = ask(c, number, m_atoms.get("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 16);
    Static s;
    const Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(c, pidCookie, nullptr));
    if (const auto v = cardinals(pid.get()); !v.isEmpty() && v.first() > 0)
        s.pid = apps::Pid(v.first());
    const Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(c, classCookie, nullptr));
    // WM_CLASS holds the instance and the class name, each ending in a zero byte.
    const QList<QByteArray> parts = bytes(cls.get()).split('\0');
    if (parts.size() >= 2)
        s.className = QString::fromLocal8Bit(parts.at(1));
    const Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(c, typeCookie, nullptr));
    const QList<quint32> types = cardinals(type.get());
    if (types.contains(m_atoms.get("_NET_WM_WINDOW_TYPE_DESKTOP")))
        s.layer = kDesktopLayer;
    else if (types.contains(m_atoms.get("_NET_WM_WINDOW_TYPE_DOCK")))
        s.layer = kDockLayer;
    if (s.className.isEmpty() && s.pid)
        s.className = commandName(*s.pid);
    drainQueued();
    return *m_static.insert(number, s);
}

QList<Number> Desktop::stacking()
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, ask(c, m_root, m_atoms.get("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 4096), nullptr));
    QList<Number> out;
    for (quint32 w : cardinals(r.get()))
        out.prepend(w);   // the property lists bottom to top
    // Windows no longer managed keep no cached details.
    for (auto it = m_static.begin(); it != m_static.end();)
        it = (out.contains(it.key()) || it.key() == m_active) ? std::next(it) : m_static.erase(it);
    return out;
}

QList<Entry> Desktop::windows()
{
    const QList<Entry> out = read(stacking());
    drainQueued();
    return out;
}

std::optional<Entry> Desktop::window(Number number)
{
    if (!number)
        return std::nullopt;
    const QList<Entry> one = read({number});
    drainQueued();
    return one.isEmpty() ? std::nullopt : std::optional<Entry>(one.first());
}

QList<Entry> Desktop::read(const QList<Number>& numbers)
{
    xcb_connection_t* c = m_connection.get();
    const xcb_atom_t utf8 = m_atoms.get("UTF8_STRING");
    const xcb_atom_t netName = m_atoms.get("_NET_WM_NAME");
    const xcb_atom_t state = m_atoms.get("_NET_WM_STATE");
    const xcb_atom_t extents = m_atoms.get("_NET_FRAME_EXTENTS");
    const xcb_atom_t fullScreen = m_atoms.get("_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t hidden = m_atoms.get("_NET_WM_STATE_HIDDEN");
    const xcb_atom_t above = m_atoms.get("_NET_WM_STATE_ABOVE");
    for (Number n : numbers)
        staticOf(n);

    // Every request first, then every answer: one wait for the whole list.
    struct Cookies {
        xcb_get_property_cookie_t netName, name, state, extents;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_window_attributes_cookie_t attributes;
    };
    QList<Cookies> cookies;
    cookies.reserve(numbers.size());
    for (Number n : numbers) {
        cookies.append({ask(c, n, netName, utf8, 1024), ask(c, n, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 1024),
                        ask(c, n, state, XCB_ATOM_ATOM, 32), ask(c, n, extents, XCB_ATOM_CARDINAL, 4),
                        xcb_get_geometry_unchecked(c, n), xcb_translate_coordinates_unchecked(c, n, m_root, 0, 0),
                        xcb_get_window_attributes_unchecked(c, n)});
    }
    QList<Entry> out;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const Cookies& k = cookies[i];
        const Reply<xcb_get_property_reply_t> nameUtf8(xcb_get_property_reply(c, k.netName, nullptr));
        const Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(c, k.name, nullptr));
        const Reply<xcb_get_property_reply_t> states(xcb_get_property_reply(c, k.state, nullptr));
        const Reply<xcb_get_property_reply_t> frame(xcb_get_property_reply(c, k.extents, nullptr));
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, k.geometry, nullptr));
        const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(c, k.origin, nullptr));
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, k.attributes, nullptr));
        if (!geometry || !origin || !attributes)
            continue;   // gone meanwhile
        const Number n = numbers[i];
        const Static& s = m_static.value(n);
        const QList<quint32> flags = cardinals(states.get());
        Entry e;
        e.info.number = n;
        e.info.ownerPid = s.pid;
        e.info.ownerName = s.className;
        e.info.alpha = 1.0;
        e.info.fullScreen = flags.contains(fullScreen);
        e.info.layer = s.layer != 0 ? s.layer : (flags.contains(above) && !*e.info.fullScreen ? kFloatingLevel : 0);
        const QByteArray title = nameUtf8 && nameUtf8->value_len ? bytes(nameUtf8.get()) : bytes(name.get());
        e.info.title = QString::fromUtf8(title);
        // The frame the window manager draws around the window belongs to it, as on screen.
        QList<quint32> ext = cardinals(frame.get());
        if (ext.size() != 4 || *e.info.fullScreen)
            ext = {0, 0, 0, 0};   // left, right, top, bottom
        e.info.bounds = QRectF(origin->dst_x - int(ext[0]), origin->dst_y - int(ext[2]),
                               geometry->width + ext[0] + ext[1], geometry->height + ext[2] + ext[3]);
        e.onScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !flags.contains(hidden);
        out.append(e);
    }
    return out;
}

bool Desktop::restack(Number window, Order order, Number sibling)
{
    // Our unmanaged windows (the spotlight's layers) never reach the window manager: a
    // request through it would be ignored or misread, so they are stacked here.
    if (isOverrideRedirect(window))
        return stackDirectly(window, order, sibling);
    const QList<Number> managed = stacking();
    if (managed.isEmpty())
        return send(window, order, sibling);
    if (!managed.contains(window)) {
        // Not managed yet (just shown): the window manager would stack it on top when it takes
        // it, so the request waits for it to appear in the stacking list.
        m_pendingRestack.insert(window, {order, sibling});
        return true;
    }
    m_pendingRestack.remove(window);
    return send(window, order, sibling);
}

bool Desktop::startMove(Number window, const QPoint& at)
{
    xcb_connection_t* toolkit = sysapi::x11::toolkitConnection();
    const bool supported = toolkit && supports("_NET_WM_MOVERESIZE");
    drainQueued();
    if (!supported)
        return false;
    // The press's grab of the pointer is the toolkit's: released there, and carried out before
    // the window manager tries to take the pointer for the move.
    xcb_ungrab_pointer(toolkit, XCB_CURRENT_TIME);
    sysapi::x11::roundTrip(toolkit);
    constexpr quint32 kMove = 8;
    constexpr quint32 kFromApplication = 1;
    const int error = askWindowManager(window, "_NET_WM_MOVERESIZE",
                                       {quint32(at.x()), quint32(at.y()), kMove, XCB_BUTTON_INDEX_1, kFromApplication});
    drainQueued();
    return error == 0;
}

void Desktop::setOpacities(const QList<std::pair<Number, double>>& values)
{
    xcb_connection_t* c = m_connection.get();
    const xcb_atom_t opacity = m_atoms.get("_NET_WM_WINDOW_OPACITY");
    // A busy server may stop between two requests of one client and let the compositing manager
    // read and draw one value without the other; held, it carries them out as one.
    const bool together = values.size() > 1;
    if (together)
        xcb_grab_server(c);
    for (const auto& [window, value] : values) {
        const quint32 hint = quint32(qRound64(qBound(0.0, value, 1.0) * double(0xffffffffu)));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, opacity, XCB_ATOM_CARDINAL, 32, 1, &hint);
    }
    if (together)
        xcb_ungrab_server(c);
    // Carried out before the call returns: a picture the toolkit sends afterwards on its own
    // connection (a layer gone clear is painted anew) never reaches the server first.
    sysapi::x11::roundTrip(c);
    // The atom's first lookup waits for an answer, and events read meanwhile wake nothing.
    drainQueued();
}

void Desktop::clearMinimizedStart(Number window)
{
    // WM_HINTS: flags, input, initial state, ...; the state counts when its flag is set.
    constexpr int kFlags = 0;
    constexpr int kInitialState = 2;
    constexpr quint32 kStateHint = 1u << 1;
    constexpr quint32 kNormalState = 1;
    constexpr quint32 kIconicState = 3;
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, ask(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9), nullptr));
    QList<quint32> hints = cardinals(r.get());
    if (hints.size() > kInitialState && (hints[kFlags] & kStateHint) && hints[kInitialState] == kIconicState) {
        hints[kInitialState] = kNormalState;
        sysapi::x11::check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                                                          XCB_ATOM_WM_HINTS, 32, quint32(hints.size()),
                                                          hints.constData()));
    }
    drainQueued();
}

bool Desktop::supports(const char* hint)
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        c, ask(c, m_root, m_atoms.get("_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024), nullptr));
    return cardinals(supported.get()).contains(m_atoms.get(hint));
}

bool Desktop::send(Number window, Order order, Number sibling)
{
    int error = 0;
    if (!supports("_NET_RESTACK_WINDOW")) {
        // Without such a window manager: a configure request, which a window manager may
        // redirect and which the server carries out itself when there is none.
        error = stackNextTo(window, order, sibling);
    } else if (order == Order::Below && sibling == m_active) {
        // Some window managers (openbox) only raise or lower on a restack request, whatever the
        // sibling. Directly below the active window, which is in front anyway: ours goes above
        // it, then it goes above ours, which places ours directly below it either way.
        error = restackRequest(window, XCB_STACK_MODE_ABOVE, sibling);
        if (error == 0)
            error = restackRequest(sibling, XCB_STACK_MODE_ABOVE, window);
    } else {
        error = restackRequest(window, stackMode(order), sibling);
    }
    drainQueued();
    return error == 0;
}

bool Desktop::isOverrideRedirect(Number window)
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    drainQueued();
    return a && a->override_redirect;
}

Number Desktop::topLevelOf(Number window)
{
    // A window manager reparents the windows it manages into frames of its own (and may nest
    // them further); the frame is the ancestor that is a child of the root. An ancestor may go
    // during the walk up (a window manager that ends takes every window out of its frame): the
    // walk starts again from the window.
    xcb_connection_t* c = m_connection.get();
    for (int attempt = 0; attempt < 4; ++attempt) {
        Number w = window;
        for (int depth = 0; depth < 16; ++depth) {
            const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            if (!tree && w == window)
                return 0;   // gone
            if (!tree)
                break;
            if (tree->parent == tree->root || tree->parent == XCB_NONE)
                return w;
            w = tree->parent;
        }
    }
    return 0;
}

bool Desktop::stackDirectly(Number window, Order order, Number sibling)
{
    const Number frame = topLevelOf(sibling);
    for (auto it = m_chains.begin(); it != m_chains.end();) {
        it->windows.removeAll(window);
        it = it->windows.isEmpty() ? m_chains.erase(it) : std::next(it);
    }
    const bool stacked = frame && frame != window && stackNextTo(window, order, frame) == 0;
    if (stacked) {
        // Directly next to the frame, so whatever of ours lay there now lies next to it.
        const auto it = std::find_if(m_chains.begin(), m_chains.end(),
                                     [&](const Chain& c) { return c.frame == frame && c.order == order; });
        if (it != m_chains.end()) {
            it->sibling = sibling;
            it->windows.prepend(window);
        } else {
            m_chains.append({order, sibling, frame, {window}});
        }
    }
    drainQueued();
    return stacked;
}

int Desktop::stackNextTo(Number window, Order order, Number sibling)
{
    return sysapi::x11::check(m_connection.get(), askStackNextTo(window, order, sibling));
}

xcb_void_cookie_t Desktop::askStackNextTo(Number window, Order order, Number sibling)
{
    const uint32_t values[] = {sibling, stackMode(order)};
    return xcb_configure_window_checked(m_connection.get(), window,
                                        XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

void Desktop::keepOnTop(Number window)
{
    if (!m_onTop.contains(window))
        m_onTop.append(window);
    // Where it stands is read at the next settling; a window shown again is mapped where it lay.
    m_onTopCovered = true;
    settleLater();
}

void Desktop::noteRestacked(Number moved, Number below, bool unmanaged)
{
    // The root's child `moved` now lies directly above `below`. A chain may be parted when
    // either is its frame or one of its windows; a frame that moved or was resized in place
    // leaves it as it was.
    for (const Chain& chain : std::as_const(m_chains)) {
        const bool inPlace = chain.order == Order::Below && moved == chain.frame && below == chain.windows.first();
        const auto part = [&](Number w) { return w == chain.frame || chain.windows.contains(w); };
        if (!inPlace && (part(moved) || part(below)))
            m_chainsParted = true;
        // A frame put directly on one of ours below a frame lies between them for sure: put back
        // without reading the stack first, for a window manager that restacks its other frames
        // as it raises one. Frames are the windows without override-redirect, and those some
        // window managers make so that are known as frames.
        if (chain.order == Order::Below && chain.windows.contains(below) && !part(moved)
            && (!unmanaged || isKnownFrame(moved)))
            m_covered.insert(below);
    }
    // Put onto one of those kept on top or onto what lies above them, or one of those moved.
    if (m_aboveOnTop.contains(moved) || m_aboveOnTop.contains(below))
        m_onTopCovered = true;
}

void Desktop::noteMayCoverOnTop()
{
    // Shown, or put on top of the stack without a configure.
    if (!m_onTop.isEmpty())
        m_onTopCovered = true;
}

bool Desktop::isKnownFrame(Number window) const
{
    return std::find(m_frameOf.cbegin(), m_frameOf.cend(), window) != m_frameOf.cend();
}

void Desktop::noteGone(Number window)
{
    for (auto it = m_frameOf.begin(); it != m_frameOf.end();)
        it = (it.key() == window || it.value() == window) ? m_frameOf.erase(it) : std::next(it);
    for (const Chain& chain : std::as_const(m_chains))
        if (window == chain.sibling || window == chain.frame || chain.windows.contains(window))
            m_gone.insert(window);
    m_onTop.removeAll(window);
    m_aboveOnTop.remove(window);
}

void Desktop::keepChains()
{
    // Events change no chain while this runs (the requests below read events): what they tell
    // is noted and taken in here.
    const QSet<Number> gone = std::exchange(m_gone, {});
    for (auto it = m_chains.begin(); it != m_chains.end();) {
        for (Number w : gone)
            it->windows.removeAll(w);
        if (gone.contains(it->frame))
            m_framesMoved = true;
        it = (gone.contains(it->sibling) || it->windows.isEmpty()) ? m_chains.erase(it) : std::next(it);
    }
    if (std::exchange(m_framesMoved, false)) {
        followFrames();
        m_chainsParted = true;
    }
    const QSet<Number> covered = std::exchange(m_covered, {});
    if (!std::exchange(m_chainsParted, false) || m_chains.isEmpty())
        return;
    // Every request first, then every answer: the layers of several monitors go back in one go,
    // those that an event shows covered before the stack is read for the others.
    QList<xcb_void_cookie_t> sent;
    const auto putBack = [&](const Chain& chain) {
        Number next = chain.frame;
        for (Number w : std::as_const(chain.windows)) {
            sent.append(askStackNextTo(w, chain.order, next));
            next = w;
        }
    };
    const auto isCovered = [&](const Chain& chain) {
        return std::any_of(chain.windows.cbegin(), chain.windows.cend(), [&](Number w) { return covered.contains(w); });
    };
    for (const Chain& chain : std::as_const(m_chains))
        if (isCovered(chain))
            putBack(chain);
    xcb_flush(m_connection.get());
    std::optional<Stack> stack;
    for (const Chain& chain : std::as_const(m_chains)) {
        if (isCovered(chain))
            continue;
        if (!stack)
            stack = readStack();
        if (!isIntact(chain, *stack))
            putBack(chain);
    }
    // A refusal means a window went: its destruction is on its way and sorts it out.
    for (const xcb_void_cookie_t& cookie : std::as_const(sent))
        sysapi::x11::check(m_connection.get(), cookie);
    drainQueued();
}

void Desktop::followFrames()
{
    // A window manager that starts, restarts or replaces another gives every window a new frame.
    for (qsizetype i = 0; i < m_chains.size(); ++i)
        m_chains[i].frame = topLevelOf(m_chains[i].sibling);
    QList<Chain> merged;
    for (const Chain& chain : std::as_const(m_chains)) {
        if (!chain.frame)
            continue;   // its window is gone
        const auto it = std::find_if(merged.begin(), merged.end(), [&](const Chain& c) {
            return c.frame == chain.frame && c.order == chain.order;
        });
        if (it == merged.end())
            merged.append(chain);
        else
            it->windows += chain.windows;
    }
    m_chains = merged;
}

bool Desktop::isIntact(const Chain& chain, const Stack& stack)
{
    // Walking away from the frame, each window of the chain comes next, past windows that may
    // lie between.
    qsizetype at = stack.windows.indexOf(chain.frame);
    if (at < 0)
        return false;
    const qsizetype step = chain.order == Order::Below ? -1 : 1;
    const auto inside = [&](qsizetype i) { return i >= 0 && i < stack.windows.size(); };
    for (Number w : chain.windows) {
        at += step;
        while (inside(at) && stack.windows.at(at) != w && stack.mayLieBetween.contains(stack.windows.at(at)))
            at += step;
        if (!inside(at) || stack.windows.at(at) != w)
            return false;
    }
    return true;
}

void Desktop::keepOnTopAbove()
{
    if (!std::exchange(m_onTopCovered, false) || m_onTop.isEmpty())
        return;
    // Those kept as they are now: events read while the stack is read may change the list.
    const QList<Number> kept = m_onTop;
    const Stack stack = readStack();
    const auto isKept = [&](Number w) { return kept.contains(w); };
    const auto lowest = std::find_if(stack.windows.cbegin(), stack.windows.cend(), isKept);
    m_aboveOnTop = QSet<Number>(lowest, stack.windows.cend());
    // The highest window that must lie below them: a frame, or a window no window manager took.
    const auto highest = std::find_if(stack.windows.crbegin(), stack.windows.crend(), [&](Number w) {
        return !stack.mayLieBetween.contains(w);
    });
    if (lowest == stack.windows.cend() || highest == stack.windows.crend() || lowest >= highest.base())
        return;   // none of them, nothing to lie below them, or all of them above it
    // Those shown below it go directly above it, in their order; those above it stay.
    QList<xcb_void_cookie_t> sent;
    Number next = *highest;
    for (auto it = lowest; it != highest.base(); ++it) {
        if (isKept(*it) && !stack.hidden.contains(*it)) {
            sent.append(askStackNextTo(*it, Order::Above, next));
            next = *it;
        }
    }
    // A refusal means a window went: its destruction is on its way and sorts it out.
    for (const xcb_void_cookie_t& cookie : std::as_const(sent))
        sysapi::x11::check(m_connection.get(), cookie);
    drainQueued();
}

Desktop::Stack Desktop::readStack()
{
    xcb_connection_t* c = m_connection.get();
    Stack stack;
    {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, m_root), nullptr));
        if (!tree)
            return stack;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            stack.windows.append(children[i]);
    }
    QList<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(stack.windows.size());
    for (Number w : std::as_const(stack.windows))
        cookies.append(xcb_get_window_attributes_unchecked(c, w));
    // What nobody sees may lie between a frame and what is kept next to it, and so may another
    // program's unmanaged window kept there the same way (another dimmer): taking the place
    // back from that one would never end. A window manager's frame never (some make theirs
    // override-redirect), nor an ordinary window no window manager took.
    QList<Number> unmanaged;
    for (qsizetype i = 0; i < stack.windows.size(); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, cookies[i], nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) {
            stack.mayLieBetween.insert(stack.windows[i]);
            stack.hidden.insert(stack.windows[i]);
        } else if (a->override_redirect)
            unmanaged.append(stack.windows[i]);
    }
    if (!unmanaged.isEmpty()) {
        const QSet<Number> frames = managedFrames();
        for (Number w : std::as_const(unmanaged))
            if (!frames.contains(w))
                stack.mayLieBetween.insert(w);
    }
    drainQueued();
    return stack;
}

QSet<Number> Desktop::managedFrames()
{
    const QList<Number> managed = stacking();
    for (auto it = m_frameOf.begin(); it != m_frameOf.end();)
        it = managed.contains(it.key()) ? std::next(it) : m_frameOf.erase(it);
    QSet<Number> out;
    for (Number w : managed) {
        Number frame = m_frameOf.value(w);
        if (!frame && (frame = topLevelOf(w)))
            m_frameOf.insert(w, frame);
        out.insert(frame ? frame : w);
    }
    return out;
}

void Desktop::watchCompositing()
{
    xcb_connection_t* c = m_connection.get();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present)
        return;
    const Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version || version->major_version < 1)
        return;
    xcb_xfixes_select_selection_input(c, m_root, m_compositingSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    m_xfixesEvent = ext->first_event;
}

bool Desktop::readCompositing()
{
    // A compositing manager owns the screen's selection while it runs.
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_compositingSelection), nullptr));
    drainQueued();
    return owner && owner->owner != XCB_NONE;
}

int Desktop::restackRequest(Number window, quint32 mode, Number sibling)
{
    // A managed window is stacked by its window manager, asked as a pager would: honoured at once.
    constexpr quint32 kFromPager = 2;
    return askWindowManager(window, "_NET_RESTACK_WINDOW", {kFromPager, sibling, mode, 0, 0});
}

int Desktop::askWindowManager(Number window, const char* message, const std::array<quint32, 5>& data)
{
    xcb_connection_t* c = m_connection.get();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = m_atoms.get(message);
    std::copy(data.begin(), data.end(), ev.data.data32);
    return sysapi::x11::check(
        c, xcb_send_event_checked(c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                  reinterpret_cast<const char*>(&ev)));
}

void Desktop::restackPending()
{
    if (m_pendingRestack.isEmpty())
        return;
    const QList<Number> managed = stacking();
    for (auto it = m_pendingRestack.begin(); it != m_pendingRestack.end();) {
        if (managed.contains(it.key())) {
            send(it.key(), it->first, it->second);
            it = m_pendingRestack.erase(it);
        } else {
            ++it;
        }
    }
}

Number Desktop::readActive()
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, ask(c, m_root, m_atoms.get("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1), nullptr));
    const QList<quint32> v = cardinals(r.get());
    return v.isEmpty() ? 0 : v.first();
}

void Desktop::follow(Number active)
{
    if (active == m_active)
        return;
    xcb_connection_t* c = m_connection.get();
    // Errors of windows that are gone arrive as events and are dropped.
    const uint32_t none = 0;
    if (m_active)
        xcb_change_window_attributes(c, m_active, XCB_CW_EVENT_MASK, &none);
    if (active)
        xcb_change_window_attributes(c, active, XCB_CW_EVENT_MASK, &kActiveEvents);
    m_active = active;
    m_frontDirty = true;
}

void Desktop::onReadable()
{
    xcb_connection_t* c = m_connection.get();
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        const Reply<xcb_generic_event_t> event(e);
        handle(event.get());
    }
    if (xcb_connection_has_error(c)) {
        // The server went away: what was read last stays, nothing more will change.
        m_notifier->setEnabled(false);
        return;
    }
    settle();
}

void Desktop::handle(const xcb_generic_event_t* event)
{
    const quint8 type = event->response_type & 0x7f;
    if (m_xfixesEvent && type == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        m_compositingDirty = true;
        return;
    }
    switch (type) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (p->window == m_root) {
            if (p->atom == m_atoms.get("_NET_ACTIVE_WINDOW"))
                m_activeDirty = true;
            else if (p->atom == m_atoms.get("_NET_CLIENT_LIST_STACKING"))
                m_frontDirty = m_stackingDirty = true;
        } else if (p->window == m_active
                   && (p->atom == m_atoms.get("_NET_WM_STATE") || p->atom == m_atoms.get("_NET_FRAME_EXTENTS"))) {
            m_frontDirty = true;
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->window == m_active)
            m_frontDirty = true;
        if (configure->event == m_root)
            noteRestacked(configure->window, configure->above_sibling, configure->override_redirect);
        break;
    }
    case XCB_CIRCULATE_NOTIFY:
        // Raised or lowered to an end of the stack without a configure.
        if (reinterpret_cast<const xcb_circulate_notify_event_t*>(event)->event == m_root) {
            if (!m_chains.isEmpty())
                m_chainsParted = true;
            noteMayCoverOnTop();
        }
        break;
    case XCB_MAP_NOTIFY:
        // Shown where it lay, which may be between a frame and what is kept next to it.
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->event == m_root) {
            if (!m_chains.isEmpty())
                m_chainsParted = true;
            noteMayCoverOnTop();
        }
        break;
    case XCB_REPARENT_NOTIFY: {
        // Taken into a frame, or out of one onto the top of the root's children.
        noteMayCoverOnTop();
        const Number moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
        m_frameOf.remove(moved);
        for (const Chain& chain : std::as_const(m_chains))
            if (chain.sibling == moved)
                m_framesMoved = true;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const Number gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        if (gone == m_active)
            m_activeDirty = true;
        noteGone(gone);
        break;
    }
    default:
        break;
    }
}

void Desktop::drainQueued()
{
    // Events that arrived while a reply was awaited sit in the connection's queue, where the
    // socket notifier does not see them.
    bool any = false;
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(m_connection.get())) {
        const Reply<xcb_generic_event_t> event(e);
        handle(event.get());
        any = true;
    }
    const bool dirty = m_activeDirty || m_frontDirty || m_stackingDirty || m_compositingDirty || chainsDirty()
        || m_onTopCovered;
    if (any && dirty && !m_settling)
        settleLater();
}

void Desktop::settleLater()
{
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_settleQueued = false;
        settle();
    }, Qt::QueuedConnection);
}

void Desktop::settle()
{
    if (m_settling)
        return;
    m_settling = true;
    while (m_activeDirty) {
        m_activeDirty = false;
        follow(readActive());
        xcb_flush(m_connection.get());
        drainQueued();
    }
    m_settling = false;
    if (m_stackingDirty) {
        m_stackingDirty = false;
        restackPending();
    }
    keepChains();
    keepOnTopAbove();
    if (m_frontDirty)
        publish();
    if (std::exchange(m_compositingDirty, false)) {
        const bool compositing = readCompositing();
        if (compositing != m_compositing) {
            m_compositing = compositing;
            notify::post(notify::Center::Workspace, kBlendingDidChange);
        }
    }
}

void Desktop::publish()
{
    m_frontDirty = false;
    const std::optional<apps::Pid> pid = frontPid();
    const bool appChanged = pid != m_frontPid;
    m_frontPid = pid;
    if (appChanged && pid)
        notify::post(notify::Center::Workspace, notify::kDidActivateApplication, {{notify::kApplicationPidKey, *pid}});
    notify::post(notify::Center::Workspace, kFrontWindowDidChange);
}

} // namespace sysapi::windows::x11
