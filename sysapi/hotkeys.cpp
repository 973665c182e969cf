#include "hotkeys.h"
#include "hotkeys_state.h"
#include "world.h"

namespace sysapi::hotkeys {

namespace detail {
State& state()
{
    // A reset keeps the counter: registrations are never reused.
    return areaState<State>(nullptr, [](State& st) {
        const Registration next = st.nextId;
        st = State{};
        st.nextId = next;
    });
}

bool isHeld(const State& s, const Chord& chord)
{
    if (s.heldByOthers.contains(chord))
        return true;
    for (const auto& [id, e] : s.ours)
        if (e.chord == chord)
            return true;
    return false;
}
} // namespace detail

QString describe(const Chord& chord)
{
    return QStringLiteral("0x%1+%2").arg(chord.key, 0, 16).arg(chord.modifiers, 0, 16);
}

Registration registerHotkey(const Chord& chord, std::function<void()> handler)
{
    World::instance().guiOnly("hotkeys.register");
    auto g = World::instance().lock();
    auto& s = detail::state();
    if (s.refuse || chord.key == 0 || (chord.modifiers & ~kAllModifiers) || !handler
        || detail::isHeld(s, chord))
        return 0;
    const Registration id = s.nextId++;
    s.ours.emplace(id, detail::Entry{chord, std::move(handler)});
    World::instance().log("hotkeys.register", describe(chord));
    return id;
}

void unregisterHotkey(Registration registration)
{
    World::instance().guiOnly("hotkeys.unregister");
    auto g = World::instance().lock();
    auto& ours = detail::state().ours;
    auto it = ours.find(registration);
    if (it == ours.end())
        return;
    World::instance().log("hotkeys.unregister", describe(it->second.chord));
    ours.erase(it);
}

} // namespace sysapi::hotkeys
