/*
 * Sets fault and override switches on the simulated update framework's state and reads back its
 * counters and flags, each under the World lock.
 */
#include "updater_driver.h"

#include "sysapi/updater_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::updater {

using sysapi::updater::detail::state;

void failControllerCreation(bool fail)
{
    auto g = World::instance().lock();
    state().failCreation = fail;
}

void setCanCheck(std::optional<bool> canCheck)
{
    auto g = World::instance().lock();
    // nullopt clears the override, so the framework's own answer applies.
    state().canCheckOverride = canCheck;
}

void setFeedOrigin(const QString& origin)
{
    auto g = World::instance().lock();
    state().feedOrigin = origin;
}

void setFeedTimeout(int milliseconds)
{
    auto g = World::instance().lock();
    state().feedTimeoutMs = milliseconds;
}

QUrl builtInFeedUrl()
{
    // Computed by detail without taking the lock here.
    return sysapi::updater::detail::builtInFeedUrl();
}

std::shared_ptr<UpdaterDelegate> updaterDelegate()
{
    auto g = World::instance().lock();
    // Promoting the weak reference gives a null pointer once nobody else keeps the delegate alive;
    // a non-null result keeps it alive while held.
    return state().updaterDelegate.lock();
}

std::shared_ptr<UserDriverDelegate> userDriverDelegate()
{
    auto g = World::instance().lock();
    return state().userDriverDelegate.lock();
}

int controllersCreated()
{
    auto g = World::instance().lock();
    return state().controllersCreated;
}

int liveControllers()
{
    auto g = World::instance().lock();
    return state().liveControllers;
}

bool updaterStarted()
{
    auto g = World::instance().lock();
    return state().started;
}

bool isChecking()
{
    auto g = World::instance().lock();
    return state().checking;
}

int userInitiatedChecks()
{
    auto g = World::instance().lock();
    return state().userInitiatedChecks;
}

int backgroundChecks()
{
    auto g = World::instance().lock();
    return state().backgroundChecks;
}

int canCheckQueries()
{
    auto g = World::instance().lock();
    return state().canCheckQueries;
}

bool automaticChecks()
{
    auto g = World::instance().lock();
    return state().automatic;
}

double checkInterval()
{
    auto g = World::instance().lock();
    return state().interval;
}

} // namespace sysapi::testing::updater
