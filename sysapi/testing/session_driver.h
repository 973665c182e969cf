#pragma once
// Test driver for the session: lock state, login items with failure injection, recorded commands.

#include "sysapi/session.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sysapi::testing::session {

// Sets the lock state as the probes see it (no notification is posted).
void setLocked(bool locked);
// What the system does when the user locks or unlocks: the state changes and the distributed
// notification is posted.
void lockSession();
void unlockSession();
// The displays go to sleep or wake: the workspace notification is posted (no lock state change).
void sleepDisplays();
void wakeDisplays();
bool isLocked();
// Times the immediate lock ran.
int lockRequests();

void setFadeReservationAvailable(bool available);
// Replaces the session dictionary; nullopt: there is none. clearSessionDictionary(): back to the
// one derived from the lock state.
void setSessionDictionary(const std::optional<QVariantMap>& dictionary);
void clearSessionDictionary();
int heldFadeReservations();

void setLoginItemStatus(const QString& identifier, sysapi::session::LoginItemStatus status);
// Makes every register (or unregister) call fail, with or without an error text; reset with
// clear...Failure().
void failRegister(const std::optional<QString>& error);
void failUnregister(const std::optional<QString>& error);
void clearLoginItemFailures();
int registerCalls();
int unregisterCalls();

struct Command {
    QString program;
    QStringList arguments;
};
QList<Command> commands();
void setCommandExitCode(int code);

} // namespace sysapi::testing::session
