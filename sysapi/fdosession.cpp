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

QDBusMessage call(const ScreenSaver& saver, const char* method)
{
    return QDBusMessage::createMethodCall(QLatin1String(saver.service), QLatin1String(saver.path),
                                          QLatin1String(saver.interface), QLatin1String(method));
}

} // namespace

Lock* Lock::start(ActiveHandler onActive, QObject* parent)
{
    if (!sysapi::x11::isXcbPlatform())
        return nullptr;
    return new Lock(std::move(onActive), parent);
}

Lock::Lock(ActiveHandler onActive, QObject* parent) : QObject(parent), m_onActive(std::move(onActive))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Following a screen saver that is not there costs nothing, so every one is followed.
    for (const auto& saver : kScreenSavers) {
        bus.connect(QLatin1String(saver.service), QLatin1String(saver.path), QLatin1String(saver.interface),
                    QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)));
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
    m_active = active;
    if (m_onActive)
        m_onActive(active);
}

void Lock::lock()
{
    tryStep(0);
}

void Lock::tryStep(int step)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (step >= int(kScreenSavers.size()) || !bus.isConnected()) {
        runLoginctl();
        return;
    }
    const ScreenSaver& saver = kScreenSavers[size_t(step)];
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(saver, "Lock")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, step, saver](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) {
            tryStep(step + 1);
            return;
        }
        locked(QStringLiteral("%1 %2").arg(QLatin1String(saver.service), QLatin1String(saver.path)));
    });
}

void Lock::locked(const QString& how)
{
    m_lockFailure.clear();
    World::instance().log(QStringLiteral("session.lock"), how);
}

void Lock::runLoginctl()
{
    auto* process = new QProcess(this);
    const auto fail = [this, process] {
        process->deleteLater();
        m_lockFailure.tell(QStringLiteral("No screen saver or login manager answered: the session was not locked."));
        World::instance().log(QStringLiteral("session.lockFailed"), QString());
    };
    connect(process, &QProcess::errorOccurred, this, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail();
    });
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
