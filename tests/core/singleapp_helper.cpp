// A tiny program around SingleApplication for the single-instance tests: it reports on stdout
// what the guard decided, every activation it receives and the end of a copy it started past
// ("took over"), and quits on SIGTERM as the program does.
//
// singleapp_helper [--waits quit,busy,startlock] [key [barrier]]: --waits shortens the guard's
// waits (milliseconds). With a barrier (a FIFO), the program opens it, says "ready" and waits for
// its end of file before the guard runs, so a test can release many copies at the same instant.
// singleapp_helper --hold-lock path: takes the start-up lock at path, says "locked" and waits
// to be killed with the lock still held.
// singleapp_helper [--waits ...] --quit-slowly ms key: serves, and quits also on a line on
// stdin: "quit" at once, "busy-quit" after blocking its loop until the line "go" (it says
// "busy"; requests sent meanwhile are not read). After its loop it says "quitting" and takes ms
// more to end, as window teardown and the final save do, or less when the line "end" comes first.

#include "core/instancelock.h"
#include "core/quitsignals.h"
#include "core/singleapplication.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// One line from stdin, without its end; empty at the end of the input.
QByteArray readLine()
{
    QByteArray line;
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n')
        line += byte;
    return line;
}
} // namespace

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    if (argc > 2 && qstrcmp(argv[1], "--hold-lock") == 0) {
        InstanceLock lock(QString::fromLocal8Bit(argv[2]));
        if (!lock.acquire(5000))
            return 2;
        out << "locked" << Qt::endl;
        QThread::sleep(60);
        return 0;
    }
    SingleApplication::Waits waits;
    if (argc > 2 && qstrcmp(argv[1], "--waits") == 0) {
        const QList<QByteArray> ms = QByteArray(argv[2]).split(',');
        if (ms.size() != 3)
            return 2;
        waits = {ms[0].toInt(), ms[1].toInt(), ms[2].toInt()};
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    int quitDelayMs = -1;
    QString key = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("org.soflumina.test");
    if (argc > 3 && qstrcmp(argv[1], "--quit-slowly") == 0) {
        quitDelayMs = QByteArray(argv[2]).toInt();
        key = QString::fromLocal8Bit(argv[3]);
        argc = 1;
    } else if (argc > 2) {
        const int fd = ::open(argv[2], O_RDONLY);
        if (fd < 0)
            return 2;
        out << "ready" << Qt::endl;
        char byte;
        while (::read(fd, &byte, 1) > 0) {
        }
        ::close(fd);
    }

    SingleApplication app(argc, argv, key, waits);
    if (app.isRunning()) {
        out << (app.guardFailed() ? "failed" : "running") << Qt::endl;
        return app.refusalExitCode();
    }
    // Before it says it serves, so a signal the test sends from then on is handled as in the program.
    quitsignals::install();
    out << "serving " << app.serverName() << Qt::endl;
    QObject::connect(&app, &SingleApplication::instanceActivated, &app, [&out]() { out << "activated" << Qt::endl; });
    QObject::connect(&app, &SingleApplication::quittingInstanceEnded, &app, [&out]() { out << "took over" << Qt::endl; });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);   // never outlive a broken test for long
    if (quitDelayMs < 0)
        return app.exec();

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&commands, &out]() {
        const QByteArray line = readLine();
        if (line == "busy-quit") {
            out << "busy" << Qt::endl;
            QByteArray next;
            do
                next = readLine();
            while (!next.isEmpty() && next != "go");
        }
        if (line == "quit" || line == "busy-quit") {
            commands.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    const int result = app.exec();
    out << "quitting" << Qt::endl;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const QDeadlineTimer ending(quitDelayMs);
    while (!ending.hasExpired() && ::poll(&input, 1, int(ending.remainingTime())) > 0) {
        const QByteArray line = readLine();
        if (line.isEmpty() || line == "end")
            break;
    }
    return result;
}
