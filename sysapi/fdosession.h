#pragma once
// The session lock of a freedesktop desktop: the screen saver's Lock over the session bus, tried
// where desktops put it, else logind's "loginctl lock-session". The screen saver's active state
// (GetActive and ActiveChanged) is the locked state. Everything runs on the GUI thread and never
// waits: each step moves on when the one before answers with an error.

#include "failurenotice.h"

#include <QObject>
#include <functional>
#include <optional>

namespace sysapi::session::fdo {

class Lock final : public QObject {
    Q_OBJECT
public:
    using ActiveHandler = std::function<void(bool active)>;

    // Null unless Qt runs on xcb. onActive hears the screen saver's state: the first answer to
    // GetActive, then every change, once each however many paths announce it.
    static Lock* start(ActiveHandler onActive, QObject* parent);

    // Locks the session through the first way that answers; with none, a warning that says why
    // each way failed, told once while the reasons stay the same and until a lock works again.
    void lock();

private slots:
    void onActiveChanged(bool active);

private:
    Lock(ActiveHandler onActive, QObject* parent);
    // refusal: the first screen saver that is there and refused, empty while none did.
    void tryStep(int step, const QString& refusal);
    // screenSavers: why none of them locked.
    void runLoginctl(const QString& screenSavers);
    // Passes a state on when it differs from the last one passed on.
    void deliver(bool active);
    void locked(const QString& how);

    ActiveHandler m_onActive;
    std::optional<bool> m_active;
    FailureNotice m_lockFailure;
};

} // namespace sysapi::session::fdo
