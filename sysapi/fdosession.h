#pragma once
// The session lock of a freedesktop desktop: the screen saver's Lock over the session bus, tried
// where desktops put it, else logind's "loginctl lock-session". The screen saver's active state
// (GetActive and ActiveChanged) is the locked state. Everything runs on the GUI thread and never
// waits: each step moves on when the one before answers with an error.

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

    // Locks the session through the first way that answers; with none, one warning.
    void lock();

private slots:
    void onActiveChanged(bool active);

private:
    Lock(ActiveHandler onActive, QObject* parent);
    void tryStep(int step);
    void runLoginctl();
    // Passes a state on when it differs from the last one passed on.
    void deliver(bool active);

    ActiveHandler m_onActive;
    std::optional<bool> m_active;
};

} // namespace sysapi::session::fdo
