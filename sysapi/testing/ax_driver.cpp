/*
 * Lets tests shape the accessibility state that the ax layer reads (trust, focused windows, window
 * lists, injected creation and registration failures) and read back its counters and live objects.
 * Every function takes the World lock before touching state(), so each call is serialized with the
 * layer itself. postNotification is the one path that runs program code: it gathers the matching
 * registrations under the lock, then calls each callback with the lock released, looking its
 * observer up again first.
 */
#include "ax_driver.h"

#include "sysapi/ax_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::ax {

using sysapi::ax::detail::state;

void setTrusted(bool trusted)
{
    auto g = World::instance().lock();
    state().trusted = trusted;
}

int promptCount()
{
    auto g = World::instance().lock();
    return state().prompts;
}

void setFocusedWindow(Pid pid, const QVariantMap& attributes)
{
    auto g = World::instance().lock();
    state().focused[pid] = attributes;
}

void clearFocusedWindow(Pid pid)
{
    auto g = World::instance().lock();
    state().focused.remove(pid);
}

void setWindows(Pid pid, const QList<QVariantMap>& windows)
{
    auto g = World::instance().lock();
    state().windowLists[pid] = windows;
}

void setCreateApplicationFails(bool fails)
{
    auto g = World::instance().lock();
    state().createApplicationFails = fails;
}

void setCreateObserverFails(bool fails)
{
    auto g = World::instance().lock();
    state().createObserverFails = fails;
}

void setAddNotificationFails(const QString& notification, bool fails)
{
    auto g = World::instance().lock();
    if (fails)
        state().addNotificationFails.insert(notification);
    else
        state().addNotificationFails.remove(notification);
}

int postNotification(Pid pid, const QString& notification)
{
    // One pending callback: the observer's id, the element it registered on and its refcon, copied
    // so the lock can be dropped before any callback runs.
    struct Call {
        sysapi::ax::Observer observer;
        sysapi::ax::Element element;
        void* refcon;
    };
    QList<Call> calls;
    {
        auto g = World::instance().lock();
        // Only observers of this process whose source is on the run loop qualify; an observer
        // registered twice for the same notification yields two calls.
        for (const auto& [id, o] : state().observers) {
            if (o.pid != pid || !o.onRunLoop)
                continue;
            for (const auto& r : o.registrations)
                if (r.notification == notification)
                    calls.append({id, r.element, r.refcon});
        }
    }
    int ran = 0;
    for (const Call& c : calls) {
        // The callback is copied under the lock and invoked without it, so a callback can itself
        // call into the ax layer, which takes the same lock.
        sysapi::ax::ObserverCallback cb;
        {
            auto g = World::instance().lock();
            auto it = state().observers.find(c.observer);
            if (it == state().observers.end() || !it->second.onRunLoop)
                continue;   // removed by an earlier callback
            cb = it->second.callback;
        }
        cb(c.observer, c.element, notification, c.refcon);
        ++ran;
    }
    // Counts only callbacks actually invoked: e.g. three calls collected, the first of which
    // removes the observer owning the other two, answers 1.
    return ran;
}

int liveObservers()
{
    auto g = World::instance().lock();
    return int(state().observers.size());
}

int liveElements()
{
    auto g = World::instance().lock();
    return int(state().elements.size());
}

QStringList registeredNotifications(Pid pid)
{
    auto g = World::instance().lock();
    QStringList out;
    // Order follows the observers container, then each observer's registrations; duplicates are
    // kept.
    for (const auto& [id, o] : state().observers)
        if (o.pid == pid)
            for (const auto& r : o.registrations)
                out.append(r.notification);
    return out;
}

} // namespace sysapi::testing::ax
