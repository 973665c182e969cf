#pragma once
// The user's session: immediate lock, whether the screen is locked, login items of the
// service-management framework, running a system tool, and the per-user LaunchAgent folder.
// Everything here is main-thread only on the real system.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace sysapi::session {

// What the private login framework's lock function does: the session locks at once.
void lockImmediately();

// Starts following the desktop's own lock where the program runs on one (its screen saver's
// state then becomes the locked state, announced as the system does); the simulated session
// needs nothing. Safe to call more than once.
void followLockState();

// A display fade reservation of the given length; fails while the session is locked (the
// screen is not ours to fade). A successful reservation must be released.
bool acquireDisplayFadeReservation(double seconds, quint32* token);
void releaseDisplayFadeReservation(quint32 token);

// The current session's dictionary (key "CGSSessionScreenIsLocked" among others);
// nullopt when there is no session dictionary.
std::optional<QVariantMap> currentSessionDictionary();

// Login items of the service-management framework, by the helper's bundle identifier.
enum class LoginItemStatus { NotRegistered = 0, Enabled = 1, RequiresApproval = 2, NotFound = 3 };

struct LoginItemResult {
    bool ok = false;
    // The error's localized description, when the call gave one (for an autostart entry, what
    // kept it from being written or removed).
    std::optional<QString> error;
};

LoginItemStatus loginItemStatus(const QString& identifier);
// What holds the login item, as a message names it: the autostart entry's path on a freedesktop
// desktop, else the simulated system's login item.
QString loginItemName(const QString& identifier);
LoginItemResult registerLoginItem(const QString& identifier);
LoginItemResult unregisterLoginItem(const QString& identifier);

// Runs a system tool and waits for it; returns its exit code. Recorded, never run.
int runCommand(const QString& program, const QStringList& arguments);

// The per-user LaunchAgent folder: the home folder followed by "/Library/LaunchAgents".
QString launchAgentsFolder();

} // namespace sysapi::session
