#include "hotkeys.h"
#include "hotkeys_state.h"
#include "world.h"
#include "x11hotkeys.h"

#include <QCoreApplication>

namespace sysapi::hotkeys {

namespace {
// A press of a grabbed chord reaches every registration of it still held once the event is
// handled.
void deliverPress(const Chord& chord)
{
    QList<Registration> holders;
    {
        auto g = World::instance().lock();
        for (const auto& [id, e] : detail::state().ours)
            if (e.chord == chord)
                holders.append(id);
    }
    for (const Registration id : std::as_const(holders))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [id] {
                std::function<void()> handler;
                {
                    auto g = World::instance().lock();
                    const auto it = detail::state().ours.find(id);
                    if (it == detail::state().ours.end())
                        return;
                    handler = it->second.handler;
                }
                handler();
            },
            Qt::QueuedConnection);
}

// Why a chord is not ours, as our warnings tell it.
QString toldReason(const QString& why)
{
    auto g = World::instance().lock();
    if (!detail::state().quittingCopyRuns || why != QLatin1String(kHeldByAnotherProgram))
        return why;
    return QStringLiteral("the copy of %1 that is quitting holds it").arg(QCoreApplication::applicationName());
}

// A chord we could not take again: its registrations end with any grab of it still left, and
// their holders hear of it, and why, once the event at hand is handled.
void loseChord(const Chord& chord, const QString& lostWhy)
{
    const QString why = toldReason(lostWhy);
    QList<std::function<void(const QString&)>> told;
    int ended = 0;
    QPointer<x11::Grabs> desktop;
    {
        auto g = World::instance().lock();
        auto& ours = detail::state().ours;
        for (auto it = ours.begin(); it != ours.end();) {
            if (!(it->second.chord == chord)) {
                ++it;
                continue;
            }
            if (it->second.lost)
                told.append(it->second.lost);
            it = ours.erase(it);
            ++ended;
        }
        desktop = detail::state().grabs;
        World::instance().log("hotkeys.lost", describe(chord));
    }
    for (int i = 0; desktop && i < ended; ++i)
        desktop->drop(chord);
    for (const auto& lost : std::as_const(told))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [lost, why] { lost(why); }, Qt::QueuedConnection);
}

// The desktop's key grabs, chosen once on the GUI thread; null keeps the simulated system.
x11::Grabs* grabs()
{
    auto* app = QCoreApplication::instance();
    {
        auto g = World::instance().lock();
        auto& s = detail::state();
        if (s.backendChosen || !app || !isGuiThread())
            return s.grabs.data();
        s.backendChosen = true;
    }
    // Outside the world lock: starting asks the server for its keyboard.
    x11::Grabs* started = x11::Grabs::start(&deliverPress, &loseChord, app);
    auto g = World::instance().lock();
    detail::state().grabs = started;
    return started;
}
} // namespace

namespace detail {
State& state()
{
    // A reset keeps the counter (registrations are never reused) and the chosen backend, whose
    // grabs go with the registrations.
    return areaState<State>(nullptr, [](State& st) {
        const Registration next = st.nextId;
        const QPointer<x11::Grabs> grabs = st.grabs;
        const bool chosen = st.backendChosen;
        st = State{};
        st.nextId = next;
        st.grabs = grabs;
        st.backendChosen = chosen;
        if (grabs)
            grabs->dropAll();
    });
}

bool isHeld(const State& s, const Chord& chord)
{
    if (s.heldByOthers.contains(chord))
        return true;
    if (s.suspensions > 0)
        return false;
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

Registration registerHotkey(const Chord& chord, std::function<void()> handler,
                            std::function<void(const QString& why)> lost, QString* why)
{
    World::instance().guiOnly("hotkeys.register");
    const auto refused = [why](const QString& reason) {
        if (why)
            *why = toldReason(reason);
        return Registration(0);
    };
    if (chord.key == 0 || (chord.modifiers & ~kAllModifiers) || !handler)
        return refused(QLatin1String(kNotAChord));
    x11::Grabs* desktop = grabs();
    {
        auto g = World::instance().lock();
        if (detail::state().refuse)
            return refused(QLatin1String(kSystemRefused));
        if (detail::state().heldByOthers.contains(chord))
            return refused(QLatin1String(kHeldByAnotherProgram));
    }
    // Outside the world lock: the server answers each grab. A chord we hold shares its grab.
    QString notGrabbed;
    if (desktop && !desktop->take(chord, &notGrabbed))
        return refused(notGrabbed);
    auto g = World::instance().lock();
    auto& s = detail::state();
    const Registration id = s.nextId++;
    s.ours.emplace(id, detail::Entry{chord, std::move(handler), std::move(lost)});
    World::instance().log("hotkeys.register", describe(chord));
    return id;
}

void unregisterHotkey(Registration registration)
{
    World::instance().guiOnly("hotkeys.unregister");
    Chord chord;
    QPointer<x11::Grabs> desktop;
    {
        auto g = World::instance().lock();
        auto& ours = detail::state().ours;
        auto it = ours.find(registration);
        if (it == ours.end())
            return;
        chord = it->second.chord;
        desktop = detail::state().grabs;
        World::instance().log("hotkeys.unregister", describe(chord));
        ours.erase(it);
    }
    if (desktop)
        desktop->drop(chord);
}

void setQuittingCopyRuns(bool runs)
{
    auto g = World::instance().lock();
    detail::state().quittingCopyRuns = runs;
}

bool isRegistered(Registration registration)
{
    auto g = World::instance().lock();
    return detail::state().ours.count(registration) > 0;
}

Suspension::Suspension()
{
    World::instance().guiOnly("hotkeys.suspend");
    x11::Grabs* desktop = grabs();
    {
        auto g = World::instance().lock();
        if (detail::state().suspensions++ > 0)
            return;
        World::instance().log("hotkeys.suspend");
    }
    if (desktop)
        desktop->setSuspended(true);
}

Suspension::~Suspension()
{
    World::instance().guiOnly("hotkeys.resume");
    x11::Grabs* desktop = grabs();
    QList<Chord> takenMeanwhile;
    {
        auto g = World::instance().lock();
        auto& s = detail::state();
        // A world reset ends every suspension at once.
        if (s.suspensions == 0 || --s.suspensions > 0)
            return;
        World::instance().log("hotkeys.resume");
        for (const auto& [id, e] : s.ours)
            if (s.heldByOthers.contains(e.chord) && !takenMeanwhile.contains(e.chord))
                takenMeanwhile.append(e.chord);
    }
    // Outside the world lock: the server answers each grab, and a refused one is lost.
    if (desktop)
        desktop->setSuspended(false);
    for (const Chord& chord : std::as_const(takenMeanwhile))
        loseChord(chord, QLatin1String(kHeldByAnotherProgram));
}

} // namespace sysapi::hotkeys
