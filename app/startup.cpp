#include "startup.h"

#include "core/csetting.h"
#include "core/languagemanager.h"
#include "core/quitsignals.h"
#include "core/singleapplication.h"
#include "core/startupargs.h"
#include "display/displayctrl.h"
#include "focus/focusread.h"
#include "platform/osxhelper.h"
#include "platform/qhotkey.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QIcon>
#include <QMetaType>
#include <QPixmap>
#include <QSharedPointer>
#include <cstdio>
#include <functional>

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

// The copy this one started past has ended. Its last acts put the displays' own tables back
// under ours, and its key grabs kept our hotkeys from registering: both are ours again now.
void takeOverFromEndedCopy(MainWindow& window)
{
    if (auto* displays = window.findChild<DisplayCtrl*>())
        displays->TakeOverDisplays();
    QList<QHotkey*> hotkeys = window.findChildren<QHotkey*>();
    // The reading band's own Escape key lives with the band, outside the window.
    hotkeys += FocusRead::instance()->findChildren<QHotkey*>();
    for (QHotkey* hotkey : std::as_const(hotkeys))
        hotkey->registerAgain();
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
    quitsignals::install();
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
    QObject::connect(&app, &SingleApplication::quittingInstanceEnded, w, [w] { takeOverFromEndedCopy(*w); });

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

int run(int argc, char** argv, const SingleApplication::Waits& waits)
{
    prepareProcess();

    // The bundle identifier names the single-instance socket.
    SingleApplication app(argc, argv, OSXHelper::bundleIdentifier(), waits);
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
