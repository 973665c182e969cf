/*
 * Keeps a record of each native Qt window of the application (its number, its place in a
 * front-to-back stacking list, its level and the properties set through this API) and answers
 * window-list, front, key, main and screen questions from those records. A Tracker event filter,
 * installed when the application object is built, records a window when its platform surface is
 * created, moves it to the front of its level when shown and drops records when surfaces go away.
 * Most calls go through Locked, which takes the recursive world lock, checks the GUI thread and
 * refreshes tracking before touching the shared State. When an x11::Desktop was started, window
 * numbers are X window ids and lists, front window, stacking, opacity and moves also go to the
 * real desktop, with those X requests made outside the lock. The order list stays sorted by layer,
 * highest first.
 */
#include "windows.h"
#include "windows_state.h"
#include "world.h"
#include "x11ownplaces.h"
#include "x11windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>

namespace sysapi::windows {

namespace detail {

namespace {

// A window of ours that asks to stay on top: a window manager keeps a managed one there, and
// nothing keeps one it does not manage unless the desktop reader does. It only notes the window
// here (the lock may be held): the stack is read as the reader settles.
void keepOnTopWhenAsked(const QWindow* w)
{
    // Nothing is noted for windows without the hint, or for ones a window manager already keeps on
    // top.
    if (!(w->flags() & Qt::WindowStaysOnTopHint) || x11::managedByWindowManager(w))
        return;
    if (x11::Desktop* d = desktop())
        d->keepOnTop(Number(w->winId()));
}

// Watches Qt windows: a native window gets a record, showing brings it to the front of its
// level, destroying it drops the record.
class Tracker : public QObject {
public:
    using QObject::QObject;
    // Every path returns false, so the window still receives each event after the tracker has seen
    // it.
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (!obj->isWindowType())
            return false;
        auto* w = static_cast<QWindow*>(obj);
        switch (ev->type()) {
        case QEvent::PlatformSurface:
            // Any surface event other than creation means the surface is going away, so the record
            // is dropped.
            if (static_cast<QPlatformSurfaceEvent*>(ev)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated) {
                registerWindow(w);
            } else {
                forget(w);
            }
            break;
        case QEvent::Show: {
            {
                auto g = World::instance().lock();
                auto& s = state();
                // placeFront changes only s.order, not s.own, so iterating the map while it runs
                // is fine.
                for (auto& [n, o] : s.own)
                    if (o.window == w)
                        placeFront(s, n);
            }
            keepOnTopWhenAsked(w);
            break;
        }
        default:
            break;
        }
        return false;
    }

    // Drops records for w and also records whose QPointer went null. Called with nullptr, both
    // tests match the same records, so only windows that are gone are dropped. Key and main are
    // cleared when they named a dropped number.
    static void forget(QWindow* w)
    {
        auto g = World::instance().lock();
        auto& s = state();
        for (auto it = s.own.begin(); it != s.own.end();) {
            if (it->second.window == w || !it->second.window) {
                s.order.removeAll(it->first);
                if (s.key == it->first)
                    s.key = 0;
                if (s.main == it->first)
                    s.main = 0;
                it = s.own.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// A QPointer, so if the application deletes the tracker (its parent), this becomes null and
// installTracker may install a new one.
QPointer<Tracker> g_tracker;

void installTracker()
{
    auto* app = QCoreApplication::instance();
    // Skipped without an application object, when already installed, or off the GUI thread.
    if (!app || g_tracker || !isGuiThread())
        return;
    g_tracker = new Tracker(app);
    app->installEventFilter(g_tracker);
}

// Qt window types are bit sets: Qt::Tool is 0xb, and 0xb & Popup (0x9) gives 0x9, so tools,
// tooltips and splash screens count as panels too. Dialog and Sheet match only exactly, so a
// Drawer (0x7) does not.
bool panelType(const QWindow* w)
{
    const Qt::WindowType t = w->type();
    return (t & Qt::Popup) == Qt::Popup || t == Qt::Dialog || t == Qt::Sheet;
}

// Types are compared exactly, so a Tool is not given popup level. The stay-on-top test comes
// before the Tool test, so a tool with the hint gets modal panel level.
int levelFromFlags(const QWindow* w)
{
    const Qt::WindowType t = w->type();
    if (t == Qt::ToolTip)
        return kScreenSaverLevel;
    if (t == Qt::Popup)
        return kPopUpMenuLevel;
    if (w->flags() & Qt::WindowStaysOnTopHint)
        return kModalPanelLevel;
    if (t == Qt::Tool)
        return kFloatingLevel;
    return kNormalLevel;
}

// A frameless window has an empty style. Any other window gets the four standard bits.
quint64 styleFromFlags(const QWindow* w)
{
    if (w->flags() & Qt::FramelessWindowHint)
        return 0;
    return kStyleTitled | kStyleClosable | kStyleMiniaturizable | kStyleResizable;
}

} // namespace

namespace {
// On Qt's xcb platform the window list and the front window are the real desktop's.
void seed(State& s)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a GUI application on the GUI thread, seeded stays false and the next state() call
    // tries again.
    if (!app || !isGuiThread())
        return;
    s.seeded = true;
    s.desktop = x11::Desktop::start(app);
    s.ownPlaces = x11::OwnPlaces::start(app);
}
} // namespace

State& state()
{
    // A reset keeps the counter (numbers are never reused) and the desktop chosen at start.
    State& s = areaState<State>(nullptr, [](State& st) {
        // The reset keeps the desktop objects, so after a reset numbers still come from the X
        // window ids as before.
        const Number next = st.nextNumber;
        const QPointer<x11::Desktop> desktop = st.desktop;
        const QPointer<x11::OwnPlaces> ownPlaces = st.ownPlaces;
        const bool seeded = st.seeded;
        st = State{};
        st.nextNumber = next;
        st.desktop = desktop;
        st.ownPlaces = ownPlaces;
        st.seeded = seeded;
    });
    if (!s.seeded)
        seed(s);
    return s;
}

// The raw pointer is null when no desktop was started or when its QObject has been deleted.
// Callers use it after the lock is released.
x11::Desktop* desktop()
{
    auto g = World::instance().lock();
    return state().desktop.data();
}

// An explicit level from setLevel wins over the Qt flags. A record whose window is gone, an
// unrecorded foreign layer and an unknown number all give 0.
int layerOf(const State& s, Number n)
{
    if (auto it = s.own.find(n); it != s.own.end()) {
        const Own& o = it->second;
        if (o.level)
            return *o.level;
        return o.window ? levelFromFlags(o.window) : 0;
    }
    if (auto it = s.foreign.find(n); it != s.foreign.end())
        return it->second.info.layer.value_or(0);
    return 0;
}

void resort(State& s)
{
    // Stable, so windows sharing a layer keep their current relative order.
    std::stable_sort(s.order.begin(), s.order.end(),
                     [&s](Number a, Number b) { return layerOf(s, a) > layerOf(s, b); });
}

// Within each layer, windows of pid move ahead of the others, and each group keeps its order. Our
// own windows count as pid's only when pid is our own process.
void raiseApplication(apps::Pid pid)
{
    auto g = World::instance().lock();
    auto& s = state();
    // Called with the lock already held; the recursive mutex allows registerWindow to lock again.
    ensureTracking();
    const apps::Pid own = apps::ownPid();
    auto ofPid = [&](Number n) {
        if (s.own.count(n))
            return pid == own;
        auto it = s.foreign.find(n);
        return it != s.foreign.end() && it->second.info.ownerPid == pid;
    };
    std::stable_sort(s.order.begin(), s.order.end(), [&](Number a, Number b) {
        const int la = layerOf(s, a), lb = layerOf(s, b);
        if (la != lb)
            return la > lb;
        return ofPid(a) && !ofPid(b);
    });
}

// Inserts n before the first window whose layer is not higher than its own, i.e. at the front of
// its level. Example: order [A(3), B(0), C(0)], n at layer 0 gives i = 1 and [A, n, B, C].
void placeFront(State& s, Number n)
{
    s.order.removeAll(n);
    const int layer = layerOf(s, n);
    qsizetype i = 0;
    while (i < s.order.size() && layerOf(s, s.order[i]) > layer)
        ++i;
    s.order.insert(i, n);
}

Number registerWindow(QWindow* w)
{
    auto g = World::instance().lock();
    auto& s = state();
    // Registering a window twice returns its existing number.
    for (const auto& [n, o] : s.own)
        if (o.window == w)
            return n;
    // On a real desktop our windows carry their X window numbers, as in its window list.
    const Number n = s.desktop ? Number(w->winId()) : s.nextNumber++;
    Own o;
    o.window = w;
    o.panel = panelType(w);
    // Decided once, at registration: installing the hook or setting the flag later does not change
    // windows already recorded.
    o.createdNonactivating = o.panel && s.hookInstalled && s.hookFlag;
    s.own.emplace(n, std::move(o));
    placeFront(s, n);
    World::instance().log("windows.nativeWindowCreated",
                          QStringLiteral("%1 %2").arg(n).arg(w->objectName()));
    return n;
}

void ensureTracking()
{
    if (!isGuiThread())
        return;
    installTracker();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // handle() is tested so that only windows that already have a native surface are recorded;
    // none is created here.
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle())
            registerWindow(w);
    Tracker::forget(nullptr);   // drops records of windows that are gone
}

QRectF ownBounds(const Own& o)
{
    return o.window ? QRectF(o.window->frameGeometry()) : QRectF();
}

double ownAlpha(const Own& o)
{
    // An alpha set through setAlphaValues wins, then the Qt opacity, then 1.0 for a window that is
    // gone.
    return o.alpha.value_or(o.window ? o.window->opacity() : 1.0);
}

bool ownOnScreen(const Own& o)
{
    // Visible and not minimized; a record whose window is gone is never on screen.
    return o.window && o.window->isVisible() && !(o.window->windowStates() & Qt::WindowMinimized);
}

} // namespace detail

// Install the tracker as soon as the application object exists, so every native window
// is seen from its creation.
static void installAtStartup()
{
    detail::installTracker();
}
// Qt runs the function when the QCoreApplication is constructed.
Q_COREAPP_STARTUP_FUNCTION(installAtStartup)

namespace {

using detail::Own;
using detail::State;

// Call with the lock held.
Own* own(Number n)
{
    auto& s = detail::state();
    auto it = s.own.find(n);
    // Records whose window is gone count as absent, so every accessor treats them like unknown
    // numbers.
    if (it == s.own.end() || !it->second.window)
        return nullptr;
    return &it->second;
}

// Order matters: the lock first, then the GUI-thread check, then ensureTracking, so the records
// are current before the caller reads them. The guard holds the lock for the object's lifetime.
struct Locked {
    Locked(const char* call)
        : guard(World::instance().lock())
    {
        World::instance().guiOnly(call);
        detail::ensureTracking();
    }
    std::unique_lock<std::recursive_mutex> guard;
};

template <typename T, typename F>
T readOwn(const char* call, Number n, T fallback, F f)
{
    Locked l(call);
    const Own* o = own(n);
    // Unknown numbers get the caller's fallback, not a default-built value.
    return o ? f(*o) : fallback;
}

template <typename F>
void writeOwn(const char* call, Number n, const QString& detail, F f)
{
    Locked l(call);
    // Nothing is changed or logged for a number that is not ours.
    if (Own* o = own(n)) {
        f(*o);
        World::instance().log(QString::fromLatin1(call), QStringLiteral("%1 %2").arg(n).arg(detail));
    }
}

} // namespace

namespace {
// Our window in a list entry: its owner is our application and its level the one we gave it.
void fillOwn(const State& s, Number n, WindowInfo& info)
{
    const apps::RunningApp me = apps::ownApp();
    info.ownerPid = me.pid;
    info.ownerName = me.name;
    // Only owner and layer are replaced; number, bounds, alpha and title stay as the desktop
    // reported them.
    info.layer = detail::layerOf(s, n);
}

// The real desktop's list, front to back, our windows marked as ours. The X requests run
// without the world lock.
std::optional<QList<x11::Entry>> desktopList(x11::Desktop* d, int options, Number relativeTo)
{
    QList<x11::Entry> list;
    // With IncludingWindow the list holds at most the one window, and is empty when the desktop
    // does not know it.
    if (options & IncludingWindow) {
        if (auto one = d->window(relativeTo))
            list.append(*one);
    } else {
        list = d->windows();
    }
    Locked l("windows.copyWindowList");
    const State& s = detail::state();
    // A nullopt here makes copyWindowList fail as well, even though the desktop answered.
    if (s.listFails)
        return std::nullopt;
    for (auto& e : list)
        if (s.own.count(*e.info.number))
            fillOwn(s, *e.info.number, e.info);
    return list;
}
} // namespace

std::optional<QList<WindowInfo>> copyWindowList(int options, Number relativeTo)
{
    World::instance().guiOnly("windows.copyWindowList");
    // Engaged only on a real desktop; there it replaces the local order entirely.
    std::optional<QList<x11::Entry>> real;
    if (x11::Desktop* d = detail::desktop()) {
        real = desktopList(d, options, relativeTo);
        if (!real)
            return std::nullopt;
    }
    Locked l("windows.copyWindowList");
    const State& s = detail::state();
    if (s.listFails)
        return std::nullopt;
    // A number found among foreign windows uses its stored entry. Any other number is taken to be
    // one of ours, built from the live QWindow.
    auto entry = [&](Number n, bool& onScreen) -> WindowInfo {
        if (auto it = s.foreign.find(n); it != s.foreign.end()) {
            onScreen = it->second.onScreen;
            WindowInfo info = it->second.info;
            return info;
        }
        const Own& o = s.own.at(n);
        onScreen = detail::ownOnScreen(o);
        WindowInfo info;
        fillOwn(s, n, info);
        info.number = n;
        info.alpha = detail::ownAlpha(o);
        info.bounds = detail::ownBounds(o);
        info.title = o.window ? o.window->title() : QString();
        return info;
    };
    // Every window front to back with whether it is on screen.
    QList<x11::Entry> all;
    if (real) {
        all = *real;
    } else if (options & IncludingWindow) {
        // Without a desktop, IncludingWindow yields the window only if it is in the order list.
        if (s.order.contains(relativeTo)) {
            x11::Entry e;
            e.info = entry(relativeTo, e.onScreen);
            all.append(e);
        }
    } else {
        for (const Number n : s.order) {
            x11::Entry e;
            e.info = entry(n, e.onScreen);
            all.append(e);
        }
    }

    QList<WindowInfo> out;
    // IncludingWindow returns the entry unfiltered; the on-screen and desktop-element options are
    // ignored.
    if (options & IncludingWindow) {
        for (const auto& e : std::as_const(all))
            out.append(e.info);
        return out;
    }
    // With relativeTo 0 or not listed, relIndex stays -1, so the above/below options cut nothing
    // but still require windows to be on screen. Example: [A, B, C] relative to B (index 1) keeps
    // A for OnScreenAboveWindow and C for OnScreenBelowWindow.
    qsizetype relIndex = -1;
    for (qsizetype i = 0; relativeTo && i < all.size(); ++i)
        if (all[i].info.number == relativeTo)
            relIndex = i;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (relIndex >= 0 && (options & OnScreenAboveWindow) && i >= relIndex)
            break;
        if (relIndex >= 0 && (options & OnScreenBelowWindow) && i <= relIndex)
            continue;
        const WindowInfo& info = all[i].info;
        if ((options & (OnScreenOnly | OnScreenAboveWindow | OnScreenBelowWindow)) && !all[i].onScreen)
            continue;
        // Layers below zero are treated as desktop elements.
        if ((options & ExcludeDesktopElements) && info.layer.value_or(0) < 0)
            continue;
        out.append(info);
    }
    return out;
}

bool reportsChanges()
{
    return detail::desktop() != nullptr;
}

Number frontWindow()
{
    World::instance().guiOnly("windows.frontWindow");
    if (x11::Desktop* d = detail::desktop())
        return d->activeWindow();
    // Without a desktop, this is the frontmost on-screen layer-0 window of the frontmost
    // application, found in front-to-back order; 0 when there is none.
    const auto front = apps::frontmost();
    if (!front)
        return 0;
    const auto list = copyWindowList(OnScreenOnly | ExcludeDesktopElements);
    for (const auto& info : list.value_or(QList<WindowInfo>()))
        if (info.ownerPid == front->pid && info.layer.value_or(0) == 0 && info.number)
            return *info.number;
    return 0;
}

Number numberForView(WId view)
{
    Locked l("windows.numberForView");
    if (!view)
        return 0;
    for (const auto& [n, o] : detail::state().own)
        if (o.window && o.window->handle() && o.window->winId() == view)
            return n;
    return 0;
}

Number numberForWindow(const QWindow* window)
{
    Locked l("windows.numberForWindow");
    if (!window)
        return 0;
    for (const auto& [n, o] : detail::state().own)
        if (o.window == window)
            return n;
    return 0;
}

QWindow* qtWindow(Number number)
{
    Locked l("windows.qtWindow");
    Own* o = own(number);
    return o ? o->window.data() : nullptr;
}

bool exists(Number number)
{
    return qtWindow(number) != nullptr;
}

int level(Number n)
{
    Locked l("windows.level");
    // 0 for a number that is not ours.
    return own(n) ? detail::layerOf(detail::state(), n) : 0;
}

void setLevel(Number n, int lvl)
{
    Locked l("windows.setLevel");
    auto& s = detail::state();
    if (Own* o = own(n)) {
        o->level = lvl;
        // Re-placed so the window moves to the front of its new level and the order stays sorted.
        placeFront(s, n);
        World::instance().log("windows.setLevel", QStringLiteral("%1 %2").arg(n).arg(lvl));
    }
}

quint64 styleMask(Number n)
{
    return readOwn<quint64>("windows.styleMask", n, 0, [](const Own& o) {
        // An explicit mask wins. Otherwise it is derived from the flags, plus the nonactivating
        // bit if the panel was created nonactivating.
        if (o.styleMask)
            return *o.styleMask;
        return detail::styleFromFlags(o.window) | (o.createdNonactivating ? kStyleNonactivatingPanel : 0);
    });
}

void setStyleMask(Number n, quint64 mask)
{
    writeOwn("windows.setStyleMask", n, QString::number(mask, 16), [mask](Own& o) { o.styleMask = mask; });
}

quint64 collectionBehavior(Number n)
{
    return readOwn<quint64>("windows.collectionBehavior", n, 0, [](const Own& o) { return o.collection; });
}

void setCollectionBehavior(Number n, quint64 b)
{
    writeOwn("windows.setCollectionBehavior", n, QString::number(b), [b](Own& o) { o.collection = b; });
}

// Each use defines a getter that gives false for unknown numbers and a setter that logs YES or NO.
#define SFL_BOOL_PROPERTY(getter, setter, field)                                                \
    bool getter(Number n)                                                                     \
    {                                                                                         \
        return readOwn<bool>("windows." #getter, n, false, [](const Own& o) { return o.field; }); \
    }                                                                                         \
    void setter(Number n, bool v)                                                             \
    {                                                                                         \
        writeOwn("windows." #setter, n, v ? "YES" : "NO", [v](Own& o) { o.field = v; });     \
    }

SFL_BOOL_PROPERTY(hasShadow, setHasShadow, shadow)
SFL_BOOL_PROPERTY(isOpaque, setOpaque, opaque)
SFL_BOOL_PROPERTY(ignoresMouseEvents, setIgnoresMouseEvents, ignoresMouse)
SFL_BOOL_PROPERTY(hidesOnDeactivate, setHidesOnDeactivate, hidesOnDeactivate)
SFL_BOOL_PROPERTY(acceptsMouseMovedEvents, setAcceptsMouseMovedEvents, acceptsMouseMoved)
SFL_BOOL_PROPERTY(titleHidden, setTitleHidden, titleHidden)
SFL_BOOL_PROPERTY(titlebarTransparent, setTitlebarTransparent, titlebarTransparent)
#undef SFL_BOOL_PROPERTY

double alphaValue(Number n)
{
    return readOwn<double>("windows.alphaValue", n, 1.0, [](const Own& o) { return detail::ownAlpha(o); });
}

// Values are clamped: 1.4 is stored as 1.0 and -0.2 as 0.0. Numbers that are not ours are skipped.
// When none are ours, nothing is logged and the desktop is not asked.
void setAlphaValues(const QList<std::pair<Number, double>>& values)
{
    QList<std::pair<Number, double>> ours;
    {
        Locked l("windows.setAlphaValues");
        QStringList logged;
        for (const auto& [n, value] : values) {
            if (Own* o = own(n)) {
                o->alpha = qBound(0.0, value, 1.0);
                ours.append({n, *o->alpha});
                logged << QStringLiteral("%1 %2").arg(n).arg(*o->alpha);
            }
        }
        if (ours.isEmpty())
            return;
        World::instance().log("windows.setAlphaValues", logged.join(QLatin1String(", ")));
    }
    // The X requests run without the lock.
    if (x11::Desktop* d = detail::desktop())
        d->setOpacities(ours);
}

void invalidateShadow(Number n)
{
    // Only logs, and only for our windows.
    writeOwn("windows.invalidateShadow", n, {}, [](Own&) {});
}

// False when the window is not ours or when State says the call is not supported; the property is
// then left unchanged.
bool setPreventsActivation(Number n, bool prevents)
{
    Locked l("windows.setPreventsActivation");
    Own* o = own(n);
    if (!o || !detail::state().respondsToPreventsActivation)
        return false;
    o->preventsActivation = prevents;
    World::instance().log("windows.setPreventsActivation", QStringLiteral("%1 %2").arg(n).arg(prevents));
    return true;
}

bool preventsActivation(Number n)
{
    return readOwn<bool>("windows.preventsActivation", n, false, [](const Own& o) { return o.preventsActivation; });
}

void clearMinimizedStart(Number n)
{
    {
        Locked l("windows.clearMinimizedStart");
        // Only our windows are passed on to the desktop.
        if (!own(n))
            return;
        World::instance().log("windows.clearMinimizedStart", QString::number(n));
    }
    // The X requests run without the lock.
    if (x11::Desktop* d = detail::desktop())
        d->clearMinimizedStart(n);
}

bool isVisible(Number n)
{
    return readOwn<bool>("windows.isVisible", n, false, [](const Own& o) { return detail::ownOnScreen(o); });
}

// Shows a hidden window, then moves it to the front of its level.
void orderFrontRegardless(Number n)
{
    Locked l("windows.orderFrontRegardless");
    auto& s = detail::state();
    if (Own* o = own(n)) {
        if (o->window && !o->window->isVisible())
            o->window->setVisible(true);
        placeFront(s, n);
        World::instance().log("windows.orderFrontRegardless", QString::number(n));
    }
}

bool startMove(QWindow* window, const QPointF& pressedAt)
{
    // Needs a visible window with a native surface.
    if (!window || !window->isVisible() || !window->handle())
        return false;
    // On a real desktop from the press's own point: Qt's move starts where the pointer was last
    // seen on the window's own X window, which a press on a native child widget leaves stale.
    if (x11::Desktop* d = detail::desktop())
        return d->startMove(Number(window->winId()), QHighDpi::toNativeGlobalPosition(pressedAt, window).toPoint());
    return window->startSystemMove();
}

namespace {
bool orderInList(Number n, Order order, Number relativeTo);
} // namespace

// The local order is updated first. The desktop is asked to restack only for a real relative
// window different from n, and never for Order::Out.
bool orderWindow(Number n, Order order, Number relativeTo)
{
    if (!orderInList(n, order, relativeTo))
        return false;
    // On a real desktop the window server stacks it too (the X requests run without the lock).
    x11::Desktop* d = detail::desktop();
    if (!d || order == Order::Out || relativeTo == 0 || relativeTo == n)
        return true;
    return d->restack(n, order, relativeTo);
}

namespace {
// False when the window is not ours.
bool orderInList(Number n, Order order, Number relativeTo)
{
    Locked l("windows.orderWindow");
    auto& s = detail::state();
    if (!own(n))
        return false;
    World::instance().log("windows.orderWindow",
                          QStringLiteral("%1 %2 %3").arg(n).arg(int(order)).arg(relativeTo));
    if (order == Order::Out) {
        // Out only hides the window; its place in the order list is kept.
        own(n)->window->setVisible(false);
        return true;
    }
    // With no usable relative window, Above puts n at the front of its level and anything else at
    // the back: it goes after every window whose layer is at least its own. Example: [A(3), B(0),
    // C(-1)] with n at layer 0 gives [A, B, n, C].
    if (relativeTo == 0 || !s.order.contains(relativeTo) || relativeTo == n) {
        if (order == Order::Above) {
            placeFront(s, n);
        } else {
            s.order.removeAll(n);
            const int layer = detail::layerOf(s, n);
            qsizetype i = 0;
            while (i < s.order.size() && detail::layerOf(s, s.order[i]) >= layer)
                ++i;
            s.order.insert(i, n);
        }
        return true;
    }
    // n goes just before or after the relative window, and the stable resort then pulls it back
    // into its own layer if the relative window's layer differs, so a window never crosses layers.
    s.order.removeAll(n);
    qsizetype i = s.order.indexOf(relativeTo);
    s.order.insert(order == Order::Below ? i + 1 : i, n);
    detail::resort(s);
    return true;
}
} // namespace

bool blendsTranslucentWindows()
{
    World::instance().guiOnly("windows.blendsTranslucentWindows");
    // On a desktop this is the desktop's compositing state; otherwise the State flag.
    if (x11::Desktop* d = detail::desktop())
        return d->compositing();
    auto g = World::instance().lock();
    return detail::state().blends;
}

QRectF frameBottomLeft(Number n)
{
    Locked l("windows.frameBottomLeft");
    const Own* o = own(n);
    return o ? toBottomLeft(detail::ownBounds(*o)) : QRectF();
}

bool buttonHidden(Number n, TitleButton b)
{
    // An unset button is shown.
    return readOwn<bool>("windows.buttonHidden", n, false,
                         [b](const Own& o) { return o.buttonHidden.value(int(b), false); });
}

void setButtonHidden(Number n, TitleButton b, bool hidden)
{
    writeOwn("windows.setButtonHidden", n, QStringLiteral("%1 %2").arg(int(b)).arg(hidden),
             [b, hidden](Own& o) { o.buttonHidden[int(b)] = hidden; });
}

bool buttonEnabled(Number n, TitleButton b)
{
    // An unset button on one of our windows is enabled, but an unknown number reads false.
    return readOwn<bool>("windows.buttonEnabled", n, false,
                         [b](const Own& o) { return o.buttonEnabled.value(int(b), true); });
}

void setButtonEnabled(Number n, TitleButton b, bool enabled)
{
    writeOwn("windows.setButtonEnabled", n, QStringLiteral("%1 %2").arg(int(b)).arg(enabled),
             [b, enabled](Own& o) { o.buttonEnabled[int(b)] = enabled; });
}

WindowDelegate* delegate(Number n)
{
    return readOwn<WindowDelegate*>("windows.delegate", n, nullptr, [](const Own& o) { return o.delegate; });
}

void setDelegate(Number n, WindowDelegate* d)
{
    writeOwn("windows.setDelegate", n, d ? "set" : "cleared", [d](Own& o) { o.delegate = d; });
}

bool addContentViewMethod(const QString& name)
{
    Locked l("windows.addContentViewMethod");
    auto& s = detail::state();
    // False for a name already added; nothing is logged then.
    if (s.contentViewMethods.contains(name))
        return false;
    s.contentViewMethods.insert(name);
    World::instance().log("windows.addContentViewMethod", name);
    return true;
}

bool contentViewHasMethod(const QString& name)
{
    Locked l("windows.contentViewHasMethod");
    return detail::state().contentViewMethods.contains(name);
}

Number keyWindow()
{
    Locked l("windows.keyWindow");
    const auto& s = detail::state();
    // On a real desktop our key window is the active window when it is one of ours.
    const Number key = s.desktop ? s.desktop->activeWindow() : s.key;
    return own(key) ? key : 0;
}

Number mainWindow()
{
    Locked l("windows.mainWindow");
    const auto& s = detail::state();
    return own(s.main) ? s.main : 0;
}

void makeKeyAndOrderFront(Number n)
{
    Locked l("windows.makeKeyAndOrderFront");
    auto& s = detail::state();
    if (Own* o = own(n)) {
        if (!o->window->isVisible())
            o->window->setVisible(true);
        s.key = n;
        // A panel becomes key but never main.
        if (!(o->panel))
            s.main = n;
        placeFront(s, n);
        World::instance().log("windows.makeKeyAndOrderFront", QString::number(n));
    }
}

bool installPanelInitHook()
{
    Locked l("windows.installPanelInitHook");
    auto& s = detail::state();
    // Fails when the panel initializer was not found. It logs only the first install, and affects
    // only windows registered afterwards.
    if (!s.panelInitFound)
        return false;
    if (!s.hookInstalled)
        World::instance().log("windows.installPanelInitHook");
    s.hookInstalled = true;
    return true;
}

bool panelInitHookInstalled()
{
    Locked l("windows.panelInitHookInstalled");
    return detail::state().hookInstalled;
}

void setPanelHookFlag(bool on)
{
    Locked l("windows.setPanelHookFlag");
    detail::state().hookFlag = on;
    World::instance().log("windows.setPanelHookFlag", on ? "on" : "off");
}

bool panelHookFlag()
{
    Locked l("windows.panelHookFlag");
    return detail::state().hookFlag;
}

bool isPanel(Number n)
{
    return readOwn<bool>("windows.isPanel", n, false, [](const Own& o) { return o.panel; });
}

bool createdNonactivating(Number n)
{
    return readOwn<bool>("windows.createdNonactivating", n, false,
                         [](const Own& o) { return o.createdNonactivating; });
}

namespace {
// Primary screen first, then the rest in Qt's order; empty without a GUI application.
QList<QScreen*> orderedScreens()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    QList<QScreen*> list = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        list.removeAll(primary);
        list.prepend(primary);
    }
    return list;
}
} // namespace

QList<ScreenFrame> screens()
{
    World::instance().guiOnly("windows.screens");
    auto g = World::instance().lock();
    const auto& s = detail::state();
    QList<ScreenFrame> out;
    const QList<QScreen*> list = orderedScreens();
    for (qsizetype i = 0; i < list.size(); ++i) {
        ScreenFrame f;
        f.frame = toBottomLeft(QRectF(list[i]->geometry()));
        // Overrides are indexed by position in this list, so index 0 is always the primary screen.
        f.visibleFrame = s.visibleFrameOverride.value(int(i), toBottomLeft(QRectF(list[i]->availableGeometry())));
        f.safeAreaTop = s.safeAreaTop.value(int(i), 0.0);
        out.append(f);
    }
    return out;
}

std::optional<ScreenFrame> mainScreen()
{
    const auto list = screens();
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

// Height of the primary screen, used as the flip axis; 0 without any screen.
double firstScreenHeight()
{
    const QList<QScreen*> list = orderedScreens();
    return list.isEmpty() ? 0.0 : double(list.first()->geometry().height());
}

// y becomes H - y, which is its own inverse: with H = 1080, 100 becomes 980 and back again, so
// both directions share one formula.
QPointF toBottomLeft(const QPointF& p)
{
    return {p.x(), firstScreenHeight() - p.y()};
}

QPointF toTopLeft(const QPointF& p)
{
    return {p.x(), firstScreenHeight() - p.y()};
}

// The far edge is flipped: a rect at y 100 with height 200 on a 1080-high screen gets y = 1080 -
// 300 = 780.
QRectF toBottomLeft(const QRectF& r)
{
    return {r.x(), firstScreenHeight() - (r.y() + r.height()), r.width(), r.height()};
}

QRectF toTopLeft(const QRectF& r)
{
    return {r.x(), firstScreenHeight() - (r.y() + r.height()), r.width(), r.height()};
}

} // namespace sysapi::windows
