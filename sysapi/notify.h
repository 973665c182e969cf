#pragma once
// The three notification centres: the workspace's (application activation, Space changes,
// display sleep and wake), the application's own (became active, resigned active) and the
// distributed one (screen lock). Observers are blocks; every delivery runs on the GUI thread,
// whichever thread posted.

#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

namespace sysapi::notify {

enum class Center { Workspace, Application, Distributed };

struct Notification {
    Center center = Center::Workspace;
    QString name;
    QVariantMap userInfo;
};

// Workspace centre.
inline constexpr char kDidActivateApplication[] = "workspace.didActivateApplication";
inline constexpr char kActiveSpaceDidChange[] = "workspace.activeSpaceDidChange";
inline constexpr char kScreensDidSleep[] = "workspace.screensDidSleep";
inline constexpr char kScreensDidWake[] = "workspace.screensDidWake";
// Application centre.
inline constexpr char kApplicationDidBecomeActive[] = "application.didBecomeActive";
inline constexpr char kApplicationDidResignActive[] = "application.didResignActive";
// Distributed centre: the system's own names.
inline constexpr char kScreenIsLocked[] = "com.apple.screenIsLocked";
inline constexpr char kScreenIsUnlocked[] = "com.apple.screenIsUnlocked";

// userInfo key of kDidActivateApplication: the activated application's process id (int).
inline constexpr char kApplicationPidKey[] = "application.pid";

using Block = std::function<void(const Notification&)>;
using Token = quint64;   // 0: no observer

// Adds a block observer for name (empty: every notification of the centre). GUI thread only.
// Returns 0 when the centre refuses (a test can make it refuse).
Token addObserver(Center center, const QString& name, Block block);
// Removes the observer; an unknown token, or a token of another centre, does nothing.
// An observer removed while a notification is being delivered is not called any more.
void removeObserver(Center center, Token token);

// Posts a notification to the observers of its centre (the system does this; the stand-in's
// other areas and the test driver call it). Called off the GUI thread, the delivery is queued
// to the GUI thread; on it, observers run before post() returns.
void post(Center center, const QString& name, const QVariantMap& userInfo = {});

} // namespace sysapi::notify
