#pragma once
// Running applications and our own application object: the front application, the
// activation policy (whether we have a Dock icon), activation, and the application delegate
// that the system asks when the Dock icon is clicked. GUI thread only.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace sysapi::apps {

using Pid = qint32;

struct RunningApp {
    Pid pid = 0;
    QString name;       // localised name; a null QString when the application has none
    QString bundleId;   // a null QString when the application has none
};

// Our own process and its application entry.
Pid ownPid();
RunningApp ownApp();

// The application in front (our own by default); nullopt when there is none.
std::optional<RunningApp> frontmost();
// The running application with that process id; nullopt when none runs.
std::optional<RunningApp> byPid(Pid pid);
QList<RunningApp> running();

// Whether our application is the active one (it is in front).
bool isOwnActive();

enum class ActivationPolicy { Regular = 0, Accessory = 1, Prohibited = 2 };
ActivationPolicy activationPolicy();
// Regular shows the Dock icon, Accessory removes it.
void setActivationPolicy(ActivationPolicy policy);
// Brings our application to the front. Posts the workspace activation notification and the
// application's became-active notification when it was not active.
void activateOwn(bool ignoringOtherApps);

// The application delegate. The system sends it messages by name; respondsTo() tells which it
// implements. A delegate is not owned: whoever installs one keeps it alive while installed.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Sent when the Dock icon is clicked while the application runs. Answer false to do no
    // reopen handling of the system's own.
    virtual bool shouldHandleReopen(bool hasVisibleWindows) = 0;
    virtual bool respondsTo(const QString& message) const = 0;
    // Any other message (e.g. "applicationWillTerminate").
    virtual void receive(const QString& message) = 0;
};
inline constexpr char kReopenMessage[] = "applicationShouldHandleReopen:hasVisibleWindows:";

ApplicationDelegate* delegate();
void setDelegate(ApplicationDelegate* delegate);

} // namespace sysapi::apps
