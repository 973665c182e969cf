/*
 * The session area keeps its state under the world lock and chooses its desktop services once,
 * from the GUI thread with an application. On a freedesktop desktop an fdo::Lock follows the
 * screen saver and makes the locked state. On an xcb platform login items become autostart
 * entries. Otherwise locking, login items and run commands are simulated in State and recorded for
 * tests. Fade reservations and the session dictionary are always read from State.
 */
#include "session.h"
#include "session_state.h"
#include "fdosession.h"
#include "notify.h"
#include "world.h"
#include "x11connection.h"
#include "xdgautostart.h"

#include <QCoreApplication>

#include <QDir>

namespace sysapi::session {

namespace detail {
State& state()
{
    // A reset copies out the three backend fields, restores defaults, then puts them back. That
    // way a reset between tests neither starts a second desktop lock nor switches where login
    // items live.
    return areaState<State>(nullptr, [](State& st) {
        const bool chosen = st.backendChosen;
        const QPointer<fdo::Lock> lock = st.desktopLock;
        const bool autostart = st.autostartEntries;
        st = State{};
        st.backendChosen = chosen;
        st.desktopLock = lock;
        st.autostartEntries = autostart;
    });
}
} // namespace detail

using detail::state;

namespace {
// The screen saver of the desktop went on or off: the session is locked or unlocked.
void desktopActiveChanged(bool active)
{
    {
        auto g = World::instance().lock();
        // A repeated screen-saver state returns here, so it is neither logged nor posted twice.
        if (state().locked == active)
            return;
        state().locked = active;
        World::instance().log(QStringLiteral("session.lockedChanged"), active ? QStringLiteral("locked") : QStringLiteral("unlocked"));
    }
    // This runs after the locked block ends, so the post is made without the world lock held.
    notify::post(notify::Center::Distributed,
                 QString::fromLatin1(active ? notify::kScreenIsLocked : notify::kScreenIsUnlocked));
}

// The desktop's services, chosen on the first call from the GUI thread with an application.
void chooseBackends()
{
    auto* app = QCoreApplication::instance();
    {
        auto g = World::instance().lock();
        // Without an application, or off the GUI thread, nothing is marked chosen and a later call
        // tries again. Marking it chosen here makes every other caller return.
        if (state().backendChosen || !app || !isGuiThread())
            return;
        state().backendChosen = true;
    }
    // Outside the world lock: the lock asks the bus for the screen saver's state.
    fdo::Lock* lock = fdo::Lock::start(&desktopActiveChanged, app);
    auto g = World::instance().lock();
    state().desktopLock = lock;
    // Autostart entries are used only on the xcb platform; elsewhere login items stay in the
    // simulated hash.
    state().autostartEntries = x11::isXcbPlatform();
}

bool autostartEntries()
{
    chooseBackends();
    auto g = World::instance().lock();
    return state().autostartEntries;
}
} // namespace

void followLockState()
{
    chooseBackends();
}

void lockImmediately()
{
    World::instance().guiOnly("session.lockImmediately");
    chooseBackends();
    QPointer<fdo::Lock> desktop;
    {
        auto g = World::instance().lock();
        // The pointer is copied under the lock so the call to the desktop's lock runs outside it.
        // A QPointer reads null once the Lock object is gone, which drops back to the simulated
        // path.
        desktop = state().desktopLock;
        if (desktop) {
            // With a desktop lock only the request is counted. locked stays false until
            // desktopActiveChanged reports the screen saver active.
            ++state().lockRequests;
            World::instance().log("session.lockRequested");
        }
    }
    // The desktop announces the lock through its screen saver's state.
    if (desktop) {
        desktop->lock();
        return;
    }
    {
        auto g = World::instance().lock();
        ++state().lockRequests;
        state().locked = true;
        World::instance().log("session.lock");
    }
    // The system announces the lock a moment later, not inside the caller.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { notify::post(notify::Center::Distributed, QString::fromLatin1(notify::kScreenIsLocked)); },
            Qt::QueuedConnection);
}

bool acquireDisplayFadeReservation(double seconds, quint32* token)
{
    auto g = World::instance().lock();
    auto& s = state();
    // A negative length is refused and zero is accepted. Tokens come from nextFadeToken, which
    // starts at 1.
    if (s.locked || !s.fadeReservationAvailable || seconds < 0)
        return false;
    const quint32 t = s.nextFadeToken++;
    s.heldFadeTokens.insert(t);
    if (token)
        *token = t;
    return true;
}

void releaseDisplayFadeReservation(quint32 token)
{
    auto g = World::instance().lock();
    // Releasing a token that is not held changes nothing.
    state().heldFadeTokens.remove(token);
}

std::optional<QVariantMap> currentSessionDictionary()
{
    chooseBackends();
    auto g = World::instance().lock();
    const auto& s = state();
    // noDictionary wins over an override. An override is returned as it is, without the locked
    // key: a locked session with an override still gets only the override.
    if (s.noDictionary)
        return std::nullopt;
    if (s.dictionaryOverride)
        return s.dictionaryOverride;
    QVariantMap d;
    d.insert(QStringLiteral("kCGSSessionOnConsoleKey"), true);
    // The lock key is absent, not false, while unlocked.
    if (s.locked)
        d.insert(QStringLiteral("CGSSessionScreenIsLocked"), true);
    return d;
}

LoginItemStatus loginItemStatus(const QString& identifier)
{
    World::instance().guiOnly("session.loginItemStatus");
    // From autostart entries the status is only Enabled or NotRegistered. The hash is read only in
    // the simulated case.
    if (autostartEntries())
        return xdg::isEnabled(identifier) ? LoginItemStatus::Enabled : LoginItemStatus::NotRegistered;
    auto g = World::instance().lock();
    return state().loginItems.value(identifier, LoginItemStatus::NotRegistered);
}

QString loginItemName(const QString& identifier)
{
    if (autostartEntries())
        return QStringLiteral("autostart entry ") + xdg::entryPath(identifier);
    return QStringLiteral("macOS login item");
}

LoginItemResult registerLoginItem(const QString& identifier)
{
    World::instance().guiOnly("session.registerLoginItem");
    // autostartEntries takes the world lock itself through chooseBackends, so it is called before
    // this function takes that lock.
    const bool entries = autostartEntries();
    auto g = World::instance().lock();
    auto& s = state();
    ++s.registerCalls;
    World::instance().log("session.registerLoginItem", identifier);
    // An injected failure is checked after counting and logging, and before either backend is
    // touched.
    if (s.registerFailure)
        return {false, s.registerFailure->error};
    if (entries) {
        const auto error = xdg::enable(identifier, QCoreApplication::applicationFilePath());
        // ok is the absence of an error: any error text from xdg::enable means failure.
        return {!error, error};
    }
    s.loginItems.insert(identifier, LoginItemStatus::Enabled);
    return {true, std::nullopt};
}

LoginItemResult unregisterLoginItem(const QString& identifier)
{
    World::instance().guiOnly("session.unregisterLoginItem");
    const bool entries = autostartEntries();
    auto g = World::instance().lock();
    auto& s = state();
    ++s.unregisterCalls;
    World::instance().log("session.unregisterLoginItem", identifier);
    if (s.unregisterFailure)
        return {false, s.unregisterFailure->error};
    if (entries) {
        const auto error = xdg::disable(identifier);
        return {!error, error};
    }
    // NotRegistered is stored rather than the entry removed; loginItemStatus answers the same for
    // either.
    s.loginItems.insert(identifier, LoginItemStatus::NotRegistered);
    return {true, std::nullopt};
}

int runCommand(const QString& program, const QStringList& arguments)
{
    World::instance().guiOnly("session.runCommand");
    auto g = World::instance().lock();
    state().commands.append({program, arguments});
    World::instance().log("session.runCommand", (QStringList{program} + arguments).join(QLatin1Char(' ')));
    // The tool is only recorded; the exit code is whatever State holds, 0 unless a test sets it.
    return state().commandExitCode;
}

QString launchAgentsFolder()
{
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents");
}

} // namespace sysapi::session
