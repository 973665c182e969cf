/*
 * Sends Qt hover events (enter, leave and move) to registered windows while the application is not
 * active. setupMouseTracking makes a window non-activating, stores it in a process-wide table
 * under its window number, and installs one global mouse monitor and one activation observer
 * shared by all windows. Monitored events queue at most one dispatch at a time; it drops dead
 * windows, picks the visible tracked window under the pointer with the highest level, updates that
 * window's hovered chain and sends leave to the rest. The monitor and observer go once the table
 * is empty, and activation sends leave everywhere.
 */
#include "osxmousetracking.h"

#include "sysapi/apps.h"
#include "sysapi/input.h"
#include "sysapi/notify.h"
#include "sysapi/windows.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <utility>

namespace OSXMouseTracking {

namespace {

// Plain moves and drags with any button; clicks are not tracked.
constexpr quint64 kTrackedEvents = sysapi::input::kMouseMovedMask | sysapi::input::kLeftMouseDraggedMask
    | sysapi::input::kRightMouseDraggedMask | sysapi::input::kOtherMouseDraggedMask;
// Shown on every Space and beside full-screen windows.
constexpr quint64 kTrackedCollection = sysapi::windows::kCanJoinAllSpaces | sysapi::windows::kFullScreenAuxiliary;

struct TrackedWindow {
    QPointer<QWidget> widget;
    // The table key, kept so dispatch can test whether the native window still exists.
    qint64 windowNumber = 0;
    QList<QPointer<QWidget>> hoveredChain;   // top-level window first, deepest widget last
};

// Process-wide state, touched on the GUI thread only (the pending flag excepted).
struct Tracking {
    QHash<qint64, TrackedWindow> table;
    sysapi::input::Monitor monitor = 0;
    sysapi::notify::Token activationObserver = 0;
    // Written from the monitor callback; 1 while a dispatch is queued.
    std::atomic<int> pending{0};
    // Stops a dispatch started from inside an event that another dispatch is sending.
    bool dispatching = false;
};

Tracking& tracking()
{
    static Tracking t;
    return t;
}

bool contains(const QList<QPointer<QWidget>>& chain, const QWidget* w)
{
    // Compares pointers; a destroyed widget's null entry never matches a live widget.
    for (const auto& p : chain)
        if (p == w)
            return true;
    return false;
}

// Hover handlers may register windows and so move the table's entries: events go out from
// copies, and an entry is looked up again after they went out.
void sendLeave(const QList<QPointer<QWidget>>& chain)
{
    // Deepest widget first, so children leave before their parents; destroyed widgets are skipped.
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        QWidget* w = chain[i];
        if (!w)
            continue;
        w->setAttribute(Qt::WA_UnderMouse, false);
        if (w->isVisible()) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
        }
    }
}

void leaveAll(qint64 key)
{
    auto& table = tracking().table;
    const auto it = table.find(key);
    if (it == table.end())
        return;
    // The stored chain is emptied before the events go out, so a handler that starts another
    // update sees nothing left to leave.
    sendLeave(std::exchange(it->hoveredChain, {}));
}

void removeHandlers()
{
    auto& t = tracking();
    if (t.monitor) {
        sysapi::input::removeMonitor(t.monitor);
        t.monitor = 0;
    }
    if (t.activationObserver) {
        sysapi::notify::removeObserver(sysapi::notify::Center::Application, t.activationObserver);
        t.activationObserver = 0;
    }
}

// Point-in-rectangle as the window server tests it: the far edges are outside.
bool pointInRect(const QPointF& p, const QRectF& r)
{
    // Example: for a frame at x 0 with width 100, x 99.5 is inside and x 100 outside.
    return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height();
}

void updateEntry(qint64 key, const QPoint& globalPos)
{
    auto& table = tracking().table;
    auto entry = table.find(key);
    if (entry == table.end())
        return;
    QWidget* top = entry->widget ? entry->widget->window() : nullptr;
    if (!top) {
        leaveAll(key);
        return;
    }
    // Over the window's own background childAt gives null, which counts as the window itself.
    QWidget* deepest = top->childAt(top->mapFromGlobal(globalPos));
    if (!deepest)
        deepest = top;
    QList<QPointer<QWidget>> chain;
    QWidget* target = nullptr;
    // The chain runs from the widget under the pointer up to the top-level window; when that
    // widget belongs to another window the chain stays empty, so everything hovered leaves and no
    // move is sent.
    if (deepest->window() == top) {
        target = deepest;
        for (QWidget* w = deepest; w; w = w->parentWidget()) {
            chain.prepend(w);
            if (w == top || w->isWindow())
                break;
        }
    }
    // Copied because the events below can change the table. Widgets no longer hovered leave
    // deepest first, newly hovered ones enter top-level first, and widgets in both chains get
    // neither.
    const QList<QPointer<QWidget>> old = entry->hoveredChain;
    for (qsizetype i = old.size() - 1; i >= 0; --i) {
        QWidget* w = old[i];
        if (!w || contains(chain, w))
            continue;
        if (w->isVisible()) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
        }
        w->setAttribute(Qt::WA_UnderMouse, false);
        w->update();
    }
    const QPointF global(globalPos);
    for (const auto& p : chain) {
        QWidget* w = p;
        if (!w || contains(old, w))
            continue;
        w->setAttribute(Qt::WA_UnderMouse, true);
        if (w->isVisible()) {
            // Position in the widget, position in the top-level window, then the global point.
            QEnterEvent enter(QPointF(w->mapFromGlobal(globalPos)), QPointF(top->mapFromGlobal(globalPos)), global,
                              QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(w, &enter);
        }
        w->update();
    }
    // Only the deepest widget gets a move, with no buttons and no modifiers.
    if (target && target->isVisible()) {
        QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFromGlobal(globalPos)), global, Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(target, &move);
    }
    // Looked up again because handlers may have moved or removed the entry; a removed entry keeps
    // no chain.
    entry = table.find(key);
    if (entry != table.end())
        entry->hoveredChain = chain;
}

void dispatch()
{
    auto& t = tracking();
    // Cleared first, so events arriving during this dispatch queue another one.
    t.pending.store(0);
    if (t.dispatching)
        return;
    t.dispatching = true;
    const auto done = qScopeGuard([&t] { t.dispatching = false; });

    // Nothing to do while this application is active; becoming active already sent leave to every
    // window.
    if (sysapi::apps::isOwnActive())
        return;
    if (t.table.isEmpty()) {
        removeHandlers();
        return;
    }
    // Entries whose widget or native window is gone are taken out, and their hovered widgets get
    // leave.
    QList<qint64> gone;
    for (auto it = t.table.cbegin(); it != t.table.cend(); ++it)
        if (!it->widget || !sysapi::windows::exists(sysapi::windows::Number(it->windowNumber)))
            gone.append(it.key());
    for (qint64 key : gone)
        sendLeave(t.table.take(key).hoveredChain);
    if (t.table.isEmpty()) {
        removeHandlers();
        return;
    }

    // Bottom-left-origin coordinates, the same space as frameBottomLeft, so the hit test compares
    // like with like.
    const QPointF mouse = sysapi::input::mouseLocation();
    qint64 targetNumber = 0;
    int targetLevel = 0;
    for (auto it = t.table.cbegin(); it != t.table.cend(); ++it) {
        const auto n = sysapi::windows::Number(it->windowNumber);
        if (!sysapi::windows::exists(n) || !sysapi::windows::isVisible(n))
            continue;
        if (!pointInRect(mouse, sysapi::windows::frameBottomLeft(n)))
            continue;
        const int level = sysapi::windows::level(n);
        // The highest level wins; among equal levels the first found in the hash's order stays.
        if (!targetNumber || level > targetLevel) {
            targetNumber = it->windowNumber;
            targetLevel = level;
        }
    }

    // The pointer as Qt would read it.
    const QPoint globalPos = sysapi::input::pointerPosition();
    // Keys are copied because handlers can change the table. Only the target window is updated;
    // every other window, or every window when the pointer is over none, gets leave.
    const QList<qint64> keys = t.table.keys();
    for (qint64 key : keys) {
        auto it = t.table.find(key);
        if (it == t.table.end() || !it->widget)
            continue;
        if (key != targetNumber)
            leaveAll(key);
        else
            updateEntry(key, globalPos);
    }
}

void onGlobalMouseEvent(const sysapi::input::MouseEvent&)
{
    // Runs for events that the global monitor reports; while this application is active they are
    // ignored.
    if (sysapi::apps::isOwnActive())
        return;
    // Many events between two turns of the event loop make one dispatch.
    if (tracking().pending.exchange(1) == 0)
        QMetaObject::invokeMethod(qApp, &dispatch, Qt::QueuedConnection);
}

void onApplicationActive(const sysapi::notify::Notification&)
{
    // Becoming active clears every hovered chain with leave events, so no stale hover outlives the
    // activation.
    auto& t = tracking();
    const QList<qint64> keys = t.table.keys();
    for (qint64 key : keys)
        leaveAll(key);
}

void removeWindow(qint64 number)
{
    auto& t = tracking();
    // Keys at or below zero are never stored; either way, an empty table drops the monitor and
    // observer.
    if (number > 0)
        t.table.remove(number);
    if (t.table.isEmpty()) {
        if (t.monitor) {
            sysapi::input::removeMonitor(t.monitor);
            t.monitor = 0;
        }
        if (t.table.isEmpty() && t.activationObserver) {
            sysapi::notify::removeObserver(sysapi::notify::Center::Application, t.activationObserver);
            t.activationObserver = 0;
        }
    }
}

} // namespace

void setupMouseTracking(QWidget* widget)
{
    if (!widget)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // From another thread the call is posted to the GUI thread; the guard skips a widget destroyed
    // in the meantime.
    if (QThread::currentThread() != app->thread()) {
        QPointer<QWidget> guarded(widget);
        QMetaObject::invokeMethod(
            app, [guarded] {
                if (guarded)
                    setupMouseTracking(guarded);
            },
            Qt::QueuedConnection);
        return;
    }
    // Without a window number nothing is tracked.
    const WId view = widget->winId();
    const auto number = view ? sysapi::windows::numberForView(view) : 0;
    if (!number)
        return;
    // The native window is configured on every call, even when the table already holds it.
    sysapi::windows::setStyleMask(number, sysapi::windows::styleMask(number) | sysapi::windows::kStyleNonactivatingPanel);
    sysapi::windows::setHidesOnDeactivate(number, false);
    sysapi::windows::setAcceptsMouseMovedEvents(number, true);
    sysapi::windows::setCollectionBehavior(number, kTrackedCollection);

    auto& t = tracking();
    const qint64 key = qint64(number);
    if (t.table.contains(key) || key <= 0)
        return;
    t.table.insert(key, TrackedWindow{widget, key, {}});
    // Monitor and observer are installed together with the first window and removed together once
    // the table empties.
    if (!t.monitor) {
        t.monitor = sysapi::input::addGlobalMonitor(kTrackedEvents, &onGlobalMouseEvent);
        if (!t.activationObserver)
            t.activationObserver = sysapi::notify::addObserver(sysapi::notify::Center::Application,
                                                               sysapi::notify::kApplicationDidBecomeActive,
                                                               &onApplicationActive);
    }
    // Removal is queued to the GUI thread; until it runs, the entry's null widget makes dispatch
    // drop it anyway.
    QObject::connect(
        widget, &QObject::destroyed, widget,
        [key] { QMetaObject::invokeMethod(qApp, [key] { removeWindow(key); }, Qt::QueuedConnection); },
        Qt::DirectConnection);
}

} // namespace OSXMouseTracking
