/*
 * Answers questions about running applications from a real X11 desktop when there is one,
 * otherwise from the shared world state (our name and bundle id, other applications, the front
 * process, the policy and the delegate). Calls other than ownPid and ownApp check they are on the
 * GUI thread, and state is read and written under the world lock. Activating our application
 * clears any recorded front so it becomes ours again, raises it, and posts the activation
 * notifications only when the front changed.
 */
#include "apps.h"
#include "apps_state.h"
#include "notify.h"
#include "windows_state.h"
#include "world.h"
#include "x11windows.h"

#include <QCoreApplication>

namespace sysapi::apps {

namespace detail {
State& state()
{
    return areaState<State>();
}
} // namespace detail

namespace {
// Caller holds the lock. With no front recorded our own process is in front; a recorded empty
// front means no application is in front.
std::optional<Pid> frontPidLocked()
{
    const auto& s = detail::state();
    return s.frontSet ? s.front : std::optional<Pid>(ownPid());
}
} // namespace

Pid ownPid()
{
    return Pid(QCoreApplication::applicationPid());
}

RunningApp ownApp()
{
    auto g = World::instance().lock();
    const auto& s = detail::state();
    return {ownPid(), s.ownName, s.ownBundleId};
}

std::optional<RunningApp> byPid(Pid pid)
{
    World::instance().guiOnly("apps.byPid");
    // Our own process is answered from the state, without asking the desktop.
    if (pid == ownPid())
        return ownApp();
    // On a real desktop every process showing windows is a running application.
    if (windows::x11::Desktop* d = windows::detail::desktop()) {
        const QString name = d->appName(pid);
        // A null name means the desktop shows no windows for that process; the state's list is
        // tried next.
        if (!name.isNull())
            return RunningApp{pid, name, QString()};
    }
    auto g = World::instance().lock();
    for (const auto& a : detail::state().others)
        if (a.pid == pid)
            return a;
    return std::nullopt;
}

std::optional<RunningApp> frontmost()
{
    World::instance().guiOnly("apps.frontmost");
    // On a real desktop: the process of the active window.
    if (windows::x11::Desktop* d = windows::detail::desktop()) {
        const auto pid = d->frontPid();
        // No active window gives nullopt, as does a process the desktop and the list both fail to
        // name.
        return pid ? byPid(*pid) : std::nullopt;
    }
    auto g = World::instance().lock();
    const auto pid = frontPidLocked();
    if (!pid)
        return std::nullopt;
    return byPid(*pid);
}

QList<RunningApp> running()
{
    World::instance().guiOnly("apps.running");
    auto g = World::instance().lock();
    // Our own entry always comes first, then the others in stored order.
    QList<RunningApp> out{ownApp()};
    out.append(detail::state().others);
    return out;
}

bool isOwnActive()
{
    World::instance().guiOnly("apps.isOwnActive");
    if (windows::x11::Desktop* d = windows::detail::desktop())
        return d->frontPid() == ownPid();
    auto g = World::instance().lock();
    return frontPidLocked() == ownPid();
}

ActivationPolicy activationPolicy()
{
    World::instance().guiOnly("apps.activationPolicy");
    auto g = World::instance().lock();
    return detail::state().policy;
}

void setActivationPolicy(ActivationPolicy policy)
{
    World::instance().guiOnly("apps.setActivationPolicy");
    auto g = World::instance().lock();
    detail::state().policy = policy;
    World::instance().log("apps.setActivationPolicy", QString::number(int(policy)));
}

void activateOwn(bool ignoringOtherApps)
{
    World::instance().guiOnly("apps.activateOwn");
    bool changed = false;
    {
        auto g = World::instance().lock();
        World::instance().log("apps.activateOwn", ignoringOtherApps ? "ignoringOtherApps" : "");
        auto& s = detail::state();
        // Whether the front changes is decided before the front is cleared; clearing it makes our
        // own process the front.
        changed = frontPidLocked() != ownPid();
        s.frontSet = false;
        s.front.reset();
    }
    // Raising and posting happen after the lock is released.
    windows::detail::raiseApplication(ownPid());
    if (changed) {
        notify::post(notify::Center::Workspace, notify::kDidActivateApplication,
                     {{notify::kApplicationPidKey, ownPid()}});
        notify::post(notify::Center::Application, notify::kApplicationDidBecomeActive);
    }
}

ApplicationDelegate* delegate()
{
    World::instance().guiOnly("apps.delegate");
    auto g = World::instance().lock();
    return detail::state().delegate;
}

void setDelegate(ApplicationDelegate* d)
{
    World::instance().guiOnly("apps.setDelegate");
    auto g = World::instance().lock();
    detail::state().delegate = d;
    World::instance().log("apps.setDelegate", d ? "set" : "cleared");
}

} // namespace sysapi::apps
