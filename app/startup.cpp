#include "startup.h"

#include "core/csetting.h"
#include "core/languagemanager.h"
#include "core/singleapplication.h"
#include "core/startupargs.h"
#include "platform/osxhelper.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QIcon>
#include <QMetaType>
#include <QPixmap>
#include <QSharedPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A shipped build keeps its debug output to itself; warnings and errors go to stderr, and so to
// the journal when the desktop started the program. Their emitters tell a lasting failure once.
void customLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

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

namespace startup {

void prepareProcess()
{
    // Before any Qt object exists, so every panel window created later can be made non-activating.
    OSXHelper::installNonactivatingPanelSwizzle();

    qRegisterMetaType<QSharedPointer<QPixmap>>("QSharedPointer<QPixmap>");
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
}

void configureApplication(bool quietLog)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));

    // Tabular digits, so counting times do not jitter.
    QFont font = QApplication::font();
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    font.setFeature(QFont::Tag("tnum"), 1);
#endif
    QApplication::setFont(font);

    if (quietLog)
        qInstallMessageHandler(customLogHandler);

    // The first read of the language setting loads the settings file: from here on the whole
    // configuration is in memory, before any window exists.
    LanguageManager::instance()->initialize();
}

void quitOnTerminationSignals()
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

std::unique_ptr<MainWindow> createMainWindow(SingleApplication& app, const QStringList& arguments)
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/images/main.ico")));
    // The program lives in the menu-bar item and its timers: no window closing or hiding ends it,
    // only "Exit" and the termination signals do.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool autoStarted = startupargs::isAutoStart(arguments);
    qDebug() << "Startup auto-start detection:" << "autoStarted=" << autoStarted;

    auto window = std::make_unique<MainWindow>();
    MainWindow* w = window.get();
    QObject::connect(&app, &SingleApplication::instanceActivated, w, [w] { w->ShowForegroundWindow(); });

    if (autoStarted)
        OSXHelper::hideDockIcon();
    else
        window->show();
    return window;
}

void shutDown(std::unique_ptr<MainWindow> window)
{
    window.reset();
    CSetting* settings = CSetting::GetInstance();
    settings->SaveSetting();
    // Saves are written on a thread of their own: the program ends once they are on disk.
    settings->WaitForSaved();
}

int run(int argc, char** argv)
{
    prepareProcess();

    // The bundle identifier names the single-instance socket.
    SingleApplication app(argc, argv, OSXHelper::bundleIdentifier());
    if (app.isRunning())
        return app.refusalExitCode();

    configureApplication(true);
    quitOnTerminationSignals();
    std::unique_ptr<MainWindow> window = createMainWindow(app, QCoreApplication::arguments());
    const int result = QApplication::exec();
    shutDown(std::move(window));
    return result;
}

} // namespace startup
