#include "session.h"
#include "session_state.h"
#include "notify.h"
#include "world.h"

#include <QCoreApplication>

#include <QDir>

namespace sysapi::session {

namespace detail {
State& state()
{
    return areaState<State>();
}
} // namespace detail

using detail::state;

void lockImmediately()
{
    World::instance().guiOnly("session.lockImmediately");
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
    state().heldFadeTokens.remove(token);
}

std::optional<QVariantMap> currentSessionDictionary()
{
    auto g = World::instance().lock();
    const auto& s = state();
    if (s.noDictionary)
        return std::nullopt;
    if (s.dictionaryOverride)
        return s.dictionaryOverride;
    QVariantMap d;
    d.insert(QStringLiteral("kCGSSessionOnConsoleKey"), true);
    if (s.locked)
        d.insert(QStringLiteral("CGSSessionScreenIsLocked"), true);
    return d;
}

LoginItemStatus loginItemStatus(const QString& identifier)
{
    World::instance().guiOnly("session.loginItemStatus");
    auto g = World::instance().lock();
    return state().loginItems.value(identifier, LoginItemStatus::NotRegistered);
}

LoginItemResult registerLoginItem(const QString& identifier)
{
    World::instance().guiOnly("session.registerLoginItem");
    auto g = World::instance().lock();
    auto& s = state();
    ++s.registerCalls;
    World::instance().log("session.registerLoginItem", identifier);
    if (s.registerFailure)
        return {false, s.registerFailure->error};
    s.loginItems.insert(identifier, LoginItemStatus::Enabled);
    return {true, std::nullopt};
}

LoginItemResult unregisterLoginItem(const QString& identifier)
{
    World::instance().guiOnly("session.unregisterLoginItem");
    auto g = World::instance().lock();
    auto& s = state();
    ++s.unregisterCalls;
    World::instance().log("session.unregisterLoginItem", identifier);
    if (s.unregisterFailure)
        return {false, s.unregisterFailure->error};
    s.loginItems.insert(identifier, LoginItemStatus::NotRegistered);
    return {true, std::nullopt};
}

int runCommand(const QString& program, const QStringList& arguments)
{
    World::instance().guiOnly("session.runCommand");
    auto g = World::instance().lock();
    state().commands.append({program, arguments});
    World::instance().log("session.runCommand", (QStringList{program} + arguments).join(QLatin1Char(' ')));
    return state().commandExitCode;
}

QString launchAgentsFolder()
{
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents");
}

} // namespace sysapi::session
