// A tiny program around SingleApplication for the single-instance tests: it reports on stdout
// what the guard decided and every activation it receives.
//
// singleapp_helper [key [barrier]]: with a barrier (a FIFO), the program opens it, says "ready"
// and waits for its end of file before the guard runs, so a test can release many copies at
// the same instant.
// singleapp_helper --hold-lock path: takes the start-up lock at path, says "locked" and waits
// to be killed with the lock still held.

#include "core/instancelock.h"
#include "core/singleapplication.h"

#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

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
    if (argc > 2) {
        const int fd = ::open(argv[2], O_RDONLY);
        if (fd < 0)
            return 2;
        out << "ready" << Qt::endl;
        char byte;
        while (::read(fd, &byte, 1) > 0) {
        }
        ::close(fd);
    }

    const QString key = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("org.soflumina.test");
    SingleApplication app(argc, argv, key);
    if (app.isRunning()) {
        out << (app.guardFailed() ? "failed" : "running") << Qt::endl;
        return app.refusalExitCode();
    }
    out << "serving " << app.serverName() << Qt::endl;
    QObject::connect(&app, &SingleApplication::instanceActivated, &app, [&out]() { out << "activated" << Qt::endl; });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);   // never outlive a broken test for long
    return app.exec();
}
