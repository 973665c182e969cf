// A tiny program around SingleApplication for the single-instance tests: it reports on stdout
// what the guard decided and every activation it receives.

#include "core/singleapplication.h"

#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    const QString key = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("org.soflumina.test");
    SingleApplication app(argc, argv, key);
    QTextStream out(stdout);
    if (app.isRunning()) {
        out << (app.guardFailed() ? "failed" : "running") << Qt::endl;
        return app.refusalExitCode();
    }
    out << "serving " << app.serverName() << Qt::endl;
    QObject::connect(&app, &SingleApplication::instanceActivated, &app, [&out]() { out << "activated" << Qt::endl; });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);   // never outlive a broken test for long
    return app.exec();
}
