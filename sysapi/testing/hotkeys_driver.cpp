/*
 * Simulates the user pressing system-wide hotkeys against the hotkeys state and lets tests change
 * what other applications hold. press logs the chord, picks the receiver under the World lock and
 * collects our matching registrations, then runs each handler through deliver with the lock
 * released, queuing it to the application object when called off the GUI thread.
 */
#include "hotkeys_driver.h"

#include "sysapi/hotkeys_state.h"
#include "sysapi/world.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace sysapi::testing::hotkeys {

using sysapi::hotkeys::Registration;
using sysapi::hotkeys::detail::state;

namespace {
// Looks the registration up again under the lock and copies its handler, so one released since the
// press was collected runs nothing.
void deliver(Registration id)
{
    std::function<void()> handler;
    {
        auto g = World::instance().lock();
        auto it = state().ours.find(id);
        if (it == state().ours.end())
            return;   // released before the press arrived
        handler = it->second.handler;
    }
    // Without the world lock: the handler may register or release hotkeys.
    handler();
}
} // namespace

Delivered press(const Chord& chord)
{
    QList<Registration> holders;
    {
        auto g = World::instance().lock();
        World::instance().log("hotkeys.press", sysapi::hotkeys::describe(chord));
        // Checked before suspension, so a chord another application holds answers OtherApplication
        // even while ours are suspended.
        if (state().heldByOthers.contains(chord))
            return Delivered::OtherApplication;
        // While suspended, the press reaches nobody even when we hold the chord.
        if (state().suspensions > 0)
            return Delivered::Nobody;
        for (const auto& [id, e] : state().ours)
            if (e.chord == chord)
                holders.append(id);
    }
    if (holders.isEmpty())
        return Delivered::Nobody;
    auto* app = QCoreApplication::instance();
    for (const Registration holder : std::as_const(holders)) {
        // Without an application object, handlers run at once on the calling thread.
        if (app && !isGuiThread())
            QMetaObject::invokeMethod(app, [holder] { deliver(holder); }, Qt::QueuedConnection);
        else
            deliver(holder);   // one released by an earlier handler is skipped
    }
    return Delivered::Us;
}

QList<Chord> registrations()
{
    auto g = World::instance().lock();
    QList<Chord> out;
    for (const auto& [id, e] : state().ours)
        out.append(e.chord);
    return out;
}

bool isRegistered(const Chord& chord)
{
    // A linear scan over a fresh copy of the chord list.
    return registrations().contains(chord);
}

bool holdAsOtherApplication(const Chord& chord, bool hold)
{
    auto g = World::instance().lock();
    auto& s = state();
    // Letting go answers whether the chord was in the other applications' list.
    if (!hold)
        return s.heldByOthers.removeOne(chord);
    // Taking is refused whenever isHeld reports the chord taken.
    if (sysapi::hotkeys::detail::isHeld(s, chord))
        return false;
    s.heldByOthers.append(chord);
    return true;
}

void setRefuseRegistrations(bool refuse)
{
    auto g = World::instance().lock();
    state().refuse = refuse;
}

} // namespace sysapi::testing::hotkeys
