#pragma once
// Internal state of the session area, shared with the test driver.

#include "session.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace sysapi::session::detail {

struct Command {
    QString program;
    QStringList arguments;
};

struct LoginItemFailure {
    std::optional<QString> error;   // nullopt: the call fails without an error object
};

struct State {
    bool locked = false;
    int lockRequests = 0;
    bool fadeReservationAvailable = true;       // independent of the lock, for tests
    std::optional<QVariantMap> dictionaryOverride;
    bool noDictionary = false;
    quint32 nextFadeToken = 1;
    QSet<quint32> heldFadeTokens;

    QHash<QString, LoginItemStatus> loginItems;  // missing: not registered
    std::optional<LoginItemFailure> registerFailure;
    std::optional<LoginItemFailure> unregisterFailure;
    int registerCalls = 0;
    int unregisterCalls = 0;

    QList<Command> commands;
    int commandExitCode = 0;
};

State& state();   // call with the world lock held

} // namespace sysapi::session::detail
