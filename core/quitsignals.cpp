#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may do next to nothing: it writes one byte, and the event loop that reads
// it does the quitting. [0] is written by the handler, [1] read by the loop.
int quitSignalSockets[2] = {-1, -1};

void onQuitSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitSignalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

namespace quitsignals {

void install()
{
    auto* app = QCoreApplication::instance();
    const QString name = QStringLiteral("quitSignalNotifier");
    if (!app || app->findChild<QSocketNotifier*>(name, Qt::FindDirectChildrenOnly))
        return;
    if (quitSignalSockets[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, quitSignalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitSignalSockets[1], QSocketNotifier::Read, app);
    notifier->setObjectName(name);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(quitSignalSockets[1], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGHUP too: closing the terminal or ending the session must not leave the displays tinted.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace quitsignals
