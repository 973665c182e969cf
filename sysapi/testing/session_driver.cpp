/*
 * Drives the simulated session state under the World lock and posts the notifications the system
 * would send for locking and display sleep. lockSession and unlockSession change the state through
 * setLocked, whose lock is released before the post, so observers run without the lock and already
 * see the new state. Login item failures, the dictionary override and the command exit code stay
 * in effect until changed again.
 */
#include "session_driver.h"

#include "sysapi/notify.h"
#include "sysapi/session_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::session {

using sysapi::session::detail::state;

void setLocked(bool locked)
{
    auto g = World::instance().lock();
    state().locked = locked;
}

void lockSession()
{
    setLocked(true);
    sysapi::notify::post(sysapi::notify::Center::Distributed, QString::fromLatin1(sysapi::notify::kScreenIsLocked));
}

void unlockSession()
{
    setLocked(false);
    sysapi::notify::post(sysapi::notify::Center::Distributed, QString::fromLatin1(sysapi::notify::kScreenIsUnlocked));
}

void sleepDisplays()
{
    sysapi::notify::post(sysapi::notify::Center::Workspace, QString::fromLatin1(sysapi::notify::kScreensDidSleep));
}

void wakeDisplays()
{
    sysapi::notify::post(sysapi::notify::Center::Workspace, QString::fromLatin1(sysapi::notify::kScreensDidWake));
}

bool isLocked()
{
    auto g = World::instance().lock();
    return state().locked;
}

int lockRequests()
{
    auto g = World::instance().lock();
    return state().lockRequests;
}

void setFadeReservationAvailable(bool available)
{
    auto g = World::instance().lock();
    state().fadeReservationAvailable = available;
}

void setSessionDictionary(const std::optional<QVariantMap>& dictionary)
{
    auto g = World::instance().lock();
    // noDictionary and dictionaryOverride change together: nullopt means no dictionary at all,
    // while a map replaces the derived one.
    state().noDictionary = !dictionary.has_value();
    state().dictionaryOverride = dictionary;
}

void clearSessionDictionary()
{
    auto g = World::instance().lock();
    // With both cleared, the dictionary is derived from the lock state again.
    state().noDictionary = false;
    state().dictionaryOverride.reset();
}

int heldFadeReservations()
{
    auto g = World::instance().lock();
    return int(state().heldFadeTokens.size());
}

void setLoginItemStatus(const QString& identifier, sysapi::session::LoginItemStatus status)
{
    auto g = World::instance().lock();
    state().loginItems.insert(identifier, status);
}

void failRegister(const std::optional<QString>& error)
{
    auto g = World::instance().lock();
    // The failure stays until clearLoginItemFailures, so every later register call fails with the
    // same optional error text.
    state().registerFailure = sysapi::session::detail::LoginItemFailure{error};
}

void failUnregister(const std::optional<QString>& error)
{
    auto g = World::instance().lock();
    state().unregisterFailure = sysapi::session::detail::LoginItemFailure{error};
}

void clearLoginItemFailures()
{
    auto g = World::instance().lock();
    state().registerFailure.reset();
    state().unregisterFailure.reset();
}

int registerCalls()
{
    auto g = World::instance().lock();
    return state().registerCalls;
}

int unregisterCalls()
{
    auto g = World::instance().lock();
    return state().unregisterCalls;
}

QList<Command> commands()
{
    auto g = World::instance().lock();
    QList<Command> out;
    // Only program and arguments are copied into the public Command.
    for (const auto& c : state().commands)
        out.append({c.program, c.arguments});
    return out;
}

void setCommandExitCode(int code)
{
    auto g = World::instance().lock();
    state().commandExitCode = code;
}

} // namespace sysapi::testing::session
