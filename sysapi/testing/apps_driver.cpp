/*
 * Test driver that edits the running-applications state under the world lock and, for activation,
 * posts the notifications the system would. The functions that post or call the delegate hold the
 * lock only to read or change state and release it first, so code they reach can take the lock
 * again.
 */
#include "apps_driver.h"

#include "sysapi/apps_state.h"
#include "sysapi/notify.h"
#include "sysapi/world.h"

namespace sysapi::testing::apps {

using sysapi::apps::detail::state;

void setOwnApp(const QString& name, const QString& bundleId)
{
    auto g = World::instance().lock();
    state().ownName = name;
    state().ownBundleId = bundleId;
}

void addApp(Pid pid, const QString& name, const QString& bundleId)
{
    auto g = World::instance().lock();
    auto& others = state().others;
    for (auto& a : others) {
        if (a.pid == pid) {
            a = {pid, name, bundleId};
            return;
        }
    }
    others.append({pid, name, bundleId});
}

void removeApp(Pid pid)
{
    auto g = World::instance().lock();
    auto& s = state();
    s.others.removeIf([pid](const sysapi::apps::RunningApp& a) { return a.pid == pid; });
    // A removed app that was in front leaves front empty with frontSet still true, meaning no app
    // is in front.
    if (s.frontSet && s.front == pid)
        s.front.reset();
}

void activate(Pid pid)
{
    const Pid own = sysapi::apps::ownPid();
    bool wasOwn = false;
    {
        auto g = World::instance().lock();
        auto& s = state();
        // Our app counts as front when no front is set or the front is our own pid. For example,
        // with front unset, activating pid 42 gives wasOwn true, so resign-active is posted.
        wasOwn = !s.frontSet || s.front == own;
        // Our own app in front is stored as frontSet false with front empty, the same form
        // setFrontmost uses.
        s.frontSet = pid != own;
        s.front = pid;
        if (pid == own)
            s.front.reset();
    }
    using namespace sysapi::notify;
    post(Center::Workspace, kDidActivateApplication, {{kApplicationPidKey, pid}});
    if (wasOwn && pid != own)
        post(Center::Application, kApplicationDidResignActive);
    if (!wasOwn && pid == own)
        post(Center::Application, kApplicationDidBecomeActive);
}

void setFrontmost(std::optional<Pid> pid)
{
    auto g = World::instance().lock();
    auto& s = state();
    if (pid && *pid == sysapi::apps::ownPid()) {
        s.frontSet = false;
        s.front.reset();
    } else {
        s.frontSet = true;
        s.front = pid;
    }
}

bool clickDockIcon(bool hasVisibleWindows)
{
    sysapi::apps::ApplicationDelegate* d = nullptr;
    {
        auto g = World::instance().lock();
        d = state().delegate;
    }
    bool goOn = true;
    // With no delegate, or one that does not respond to the reopen message, the system's own
    // reopen goes on.
    if (d && d->respondsTo(QString::fromLatin1(sysapi::apps::kReopenMessage)))
        goOn = d->shouldHandleReopen(hasVisibleWindows);
    if (goOn)
        World::instance().log("apps.systemReopen");
    return goOn;
}

bool sendDelegateMessage(const QString& message)
{
    sysapi::apps::ApplicationDelegate* d = nullptr;
    {
        auto g = World::instance().lock();
        d = state().delegate;
    }
    if (!d || !d->respondsTo(message))
        return false;
    d->receive(message);
    return true;
}

} // namespace sysapi::testing::apps
