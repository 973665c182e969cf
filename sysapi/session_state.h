#pragma once
// Internal state of the session area, shared with the test driver.

#include "session.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

namespace sysapi::session::fdo {
class Lock;
}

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

    // The desktop's services, chosen once on the first use from the GUI thread with an
    // application, and kept across resets: the lock of a freedesktop desktop (null: simulated)
    // and autostart entries for the login items.
    bool backendChosen = false;
    QPointer<fdo::Lock> desktopLock;
    bool autostartEntries = false;
};

State& state();   // call with the world lock held

} // namespace sysapi::session::detail
