// Entry point: brings the application up in a fixed order, runs the event loop and takes the
// application down again when the loop returns.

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

// The application writes no log: every message after start-up is dropped here.
void customLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(type);
    Q_UNUSED(context);
    Q_UNUSED(message);
}

int main(int argc, char** argv)
{
    // Before any Qt object exists, so every panel window created later can be made non-activating.
    OSXHelper::installNonactivatingPanelSwizzle();

    qRegisterMetaType<QSharedPointer<QPixmap>>("QSharedPointer<QPixmap>");
    qRegisterMetaType<std::function<void()>>("std::function<void()>");

    // The bundle identifier names the single-instance socket.
    SingleApplication app(argc, argv, OSXHelper::bundleIdentifier());
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    if (app.isRunning())
        return app.refusalExitCode();

    // Tabular digits, so counting times do not jitter.
    QFont font = QApplication::font();
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    font.setFeature(QFont::Tag("tnum"), 1);
#endif
    QApplication::setFont(font);

    qInstallMessageHandler(customLogHandler);

    // The first read of the language setting loads the settings file: from here on the whole
    // configuration is in memory, before any window exists.
    LanguageManager::instance()->initialize();

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/images/main.ico")));
    const bool autoStarted = startupargs::isAutoStart(QCoreApplication::arguments());
    qDebug() << "Startup auto-start detection:" << "autoStarted=" << autoStarted;

    MainWindow window;
    QObject::connect(&app, &SingleApplication::instanceActivated, &window,
                     [&window] { window.ShowForegroundWindow(); });

    if (autoStarted)
        OSXHelper::hideDockIcon();
    else
        window.show();

    return QApplication::exec();
}
