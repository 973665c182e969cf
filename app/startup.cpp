#include "startup.h"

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
#include <functional>

namespace {

// The application writes no log: every message after start-up is dropped here.
void customLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(type);
    Q_UNUSED(context);
    Q_UNUSED(message);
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

std::unique_ptr<MainWindow> createMainWindow(SingleApplication& app, const QStringList& arguments)
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/images/main.ico")));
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

int run(int argc, char** argv)
{
    prepareProcess();

    // The bundle identifier names the single-instance socket.
    SingleApplication app(argc, argv, OSXHelper::bundleIdentifier());
    if (app.isRunning())
        return app.refusalExitCode();

    configureApplication(true);
    const std::unique_ptr<MainWindow> window = createMainWindow(app, QCoreApplication::arguments());
    return QApplication::exec();
}

} // namespace startup
