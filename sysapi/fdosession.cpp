/*
 * Follows the screen saver's active state over the session bus and locks the session through it,
 * with loginctl as the last resort. The constructor subscribes to ActiveChanged on every known
 * path and asks each one for GetActive; all of these answers go through deliver, which passes on
 * only changes. lock() walks the screen savers one asynchronous call at a time, and each error
 * reply starts the next step, ending in loginctl when none locks. A success clears the failure
 * notice and logs to the world; a total failure hands its reasons to the notice and logs.
 */
#include "fdosession.h"

#include "world.h"
#include "x11connection.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QProcess>

#include <array>

namespace sysapi::session::fdo {

namespace {

struct ScreenSaver {
    const char* service;
    const char* path;
    const char* interface;
};
// Where desktops answer, in the order they are asked.
constexpr std::array kScreenSavers{
    ScreenSaver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    ScreenSaver{"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver"},
    ScreenSaver{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

// Builds a method call addressed to the given screen saver's service, path and interface; the
// caller sends it.
QDBusMessage call(const ScreenSaver& saver, const char* method)
{
    return QDBusMessage::createMethodCall(QLatin1String(saver.service), QLatin1String(saver.path),
                                          QLatin1String(saver.interface), QLatin1String(method));
}

// Errors that mean nothing serves the screen saver there; any other one is a refusal.
bool isAbsent(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    // A missing reply or a timeout also counts as absent, so a hung service lets the walk go on
    // without being named as the refusal.
    case QDBusError::NoReply:
    case QDBusError::Timeout:
        return true;
    default:
        return false;
    }
}

// Why loginctl did not lock, from how it ended.
QString loginctlFailure(QProcess& process)
{
    // Failing to start is checked first, then a crash, so only a normal exit with a nonzero code
    // reads stderr.
    if (process.error() == QProcess::FailedToStart)
        return QStringLiteral("loginctl cannot be run (%1)").arg(process.errorString());
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("loginctl lock-session crashed");
    QString why = QStringLiteral("loginctl lock-session exited with code %1").arg(process.exitCode());
    // Its own words, when it gave some: the first line is the one that says why.
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().section(QLatin1Char('\n'), 0, 0);
    if (!said.isEmpty())
        why += QStringLiteral(" (%1)").arg(said.trimmed());
    return why;
}

} // namespace

Lock* Lock::start(ActiveHandler onActive, QObject* parent)
{
    // Off xcb there is no Lock at all, so callers must handle null.
    if (!sysapi::x11::isXcbPlatform())
        return nullptr;
    return new Lock(std::move(onActive), parent);
}

Lock::Lock(ActiveHandler onActive, QObject* parent) : QObject(parent), m_onActive(std::move(onActive))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is followed and onActive is never called; lock() still reaches
    // loginctl, because tryStep checks the bus itself.
    if (!bus.isConnected())
        return;
    // Following a screen saver that is not there costs nothing, so every one is followed.
    for (const auto& saver : kScreenSavers) {
        bus.connect(QLatin1String(saver.service), QLatin1String(saver.path), QLatin1String(saver.interface),
                    QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)));
        // Each screen saver is asked once; the watcher and its handler are owned by this Lock.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(saver, "GetActive")), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            const QDBusPendingReply<bool> reply = *w;
            // Only the first answer counts: a later reply is no newer than what was heard.
            if (!reply.isError() && !m_active)
                deliver(reply.value());
            w->deleteLater();
        });
    }
}

void Lock::onActiveChanged(bool active)
{
    deliver(active);
}

void Lock::deliver(bool active)
{
    // One change is announced on every path and service that serves it: heard once.
    if (m_active == active)
        return;
    // m_active starts empty, so the first state always gets past the check above, whether it is
    // true or false.
    m_active = active;
    if (m_onActive)
        m_onActive(active);
}

void Lock::lock()
{
    // Step 0 with no refusal yet: each call to lock() starts a fresh walk from the first screen
    // saver.
    tryStep(0, QString());
}

void Lock::tryStep(int step, const QString& refusal)
{
    // The bus is checked at every step, so losing it partway sends the walk straight to loginctl.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        runLoginctl(QStringLiteral("there is no session bus"));
        return;
    }
    // Past the last screen saver, loginctl is given the first refusal, or "no screen saver
    // answers" when every error meant absent.
    if (step >= int(kScreenSavers.size())) {
        runLoginctl(refusal.isEmpty() ? QStringLiteral("no screen saver answers") : refusal);
        return;
    }
    const ScreenSaver& saver = kScreenSavers[size_t(step)];
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(saver, "Lock")), this);
    // saver is captured by value; it holds only pointers to literals, and step and refusal carry
    // the walk's progress into the next call.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, step, saver, refusal](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QString where = QStringLiteral("%1 %2").arg(QLatin1String(saver.service), QLatin1String(saver.path));
                if (!w->isError()) {
                    locked(where);
                    return;
                }
                // The first screen saver that is there and refuses says more than the absent ones.
                const QDBusError error = w->error();
                // Example: step 0 answers ServiceUnknown and the walk goes on with refusal still
                // empty; step 1 answers AccessDenied and sets the refusal text; step 2 fails in
                // any way and keeps that text; step 3 hands it to loginctl.
                if (!refusal.isEmpty() || isAbsent(error)) {
                    tryStep(step + 1, refusal);
                    return;
                }
                tryStep(step + 1, QStringLiteral("the screen saver %1 refused (%2: %3)")
                                      .arg(where, error.name(), error.message()));
            });
}

void Lock::locked(const QString& how)
{
    // Clearing means the next failure is told even if its reasons match the last one.
    m_lockFailure.clear();
    World::instance().log(QStringLiteral("session.lock"), how);
}

void Lock::runLoginctl(const QString& screenSavers)
{
    // The process is owned by this Lock and is deleted later on every ending path, either by fail
    // or by the success branch.
    auto* process = new QProcess(this);
    // deleteLater only defers the delete, so the process can still be read for its reason right
    // after.
    const auto fail = [this, process, screenSavers] {
        process->deleteLater();
        m_lockFailure.tell(
            QStringLiteral("The session could not be locked: %1, and %2").arg(screenSavers, loginctlFailure(*process)));
        World::instance().log(QStringLiteral("session.lockFailed"), QString());
    };
    // Only FailedToStart is handled here: after it no finished signal comes, while a crash does
    // end in finished and is told there, once.
    connect(process, &QProcess::errorOccurred, this, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail();
    });
    // A nonzero exit code counts as a failure just as a crash does.
    connect(process, &QProcess::finished, this, [this, process, fail](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            fail();
            return;
        }
        process->deleteLater();
        locked(QStringLiteral("loginctl lock-session"));
    });
    process->start(QStringLiteral("loginctl"), {QStringLiteral("lock-session")});
}

} // namespace sysapi::session::fdo
