#pragma once
// One run of the program inside the test process, built by the same start-up steps as main:
// the main window from startup::createMainWindow, its pages and the menu-bar item reached as a
// user reaches them, and the end through the menu's "Exit" and the event loop, as main ends.

#include "app/startup.h"
#include "core/singleapplication.h"
#include "platform/osxhelper.h"
#include "shell/mainwindow.h"
#include "shell/rightcontent.h"
#include "shell/sidebar.h"
#include "sysapi/testing/statusbar_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>

#include <csignal>
#include <memory>

namespace e2e {

namespace sb = sysapi::testing::statusbar;

// The menu-bar item, when the program has one.
inline std::optional<sb::StatusItemInfo> menuBarItem()
{
    const auto items = sb::statusItems();
    return items.isEmpty() ? std::nullopt : sb::statusItem(items.first());
}

// The titles of the menu-bar menu's entries (separators as empty titles).
inline QStringList menuBarEntries()
{
    const auto item = menuBarItem();
    QStringList titles;
    if (item)
        for (const sb::ItemInfo& entry : sb::items(item->menu))
            titles << entry.title;
    return titles;
}

// The entry reached by titles through the submenus of the menu-bar menu.
inline std::optional<sb::ItemInfo> menuBarEntry(const QStringList& titles)
{
    const auto item = menuBarItem();
    if (!item || titles.isEmpty())
        return std::nullopt;
    QList<sb::ItemInfo> level = sb::items(item->menu);
    for (qsizetype depth = 0; depth < titles.size(); ++depth) {
        auto it = std::find_if(level.begin(), level.end(), [&](const sb::ItemInfo& e) { return e.title == titles[depth]; });
        if (it == level.end())
            return std::nullopt;
        if (depth == titles.size() - 1)
            return *it;
        level = it->children;
    }
    return std::nullopt;
}

// Clicks the menu-bar item and chooses the entry reached by titles, as the user would; the
// entry's work runs on later turns of the event loop, once the menu has closed and settled.
inline bool chooseInMenuBar(const QStringList& titles)
{
    const auto item = menuBarItem();
    if (!item)
        return false;
    bool chosen = false;
    sb::whenMenuOpens([&](sb::Menu menu) {
        chosen = sb::chooseItem(menu, titles);
        if (!chosen)
            sb::dismiss(menu);
    });
    const bool clicked = sb::clickButton(item->id);
    sb::whenMenuOpens({});
    return clicked && chosen;
}

// The application object made by main's steps, in main's order; the diagnostics keep Qt's own
// handler, so a warning shows. When another copy runs, it is returned as made: the caller
// leaves with its refusal.
inline std::unique_ptr<SingleApplication> startApplication(int& argc, char** argv)
{
    startup::prepareProcess();
    auto app = std::make_unique<SingleApplication>(argc, argv, OSXHelper::bundleIdentifier());
    if (app->isRunning())
        return app;
    startup::configureApplication(false);
    startup::quitOnTerminationSignals();
    return app;
}

// How a run of this test's own program went: exit code 0 when every check it made held.
struct OwnRun {
    int exitCode = -1;
    QString output;   // stdout and stderr
};

// Runs this test's own program again with env, as a start of the program on the same home, and
// waits up to ms for it to end (then it is killed, and its output says so).
inline OwnRun runOwnProgram(const QProcessEnvironment& env, const QStringList& arguments, int ms)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    const bool ended = process.waitForFinished(ms);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    OwnRun run;
    run.output = QString::fromLocal8Bit(process.readAll());
    if (!ended)
        run.output += QStringLiteral("\n(killed: still running after %1 ms)").arg(ms);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

class ProgramRun {
public:
    explicit ProgramRun(SingleApplication& app)
        : m_app(app)
    {
    }
    ~ProgramRun() { m_window.reset(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    MainWindow& start(const QStringList& arguments = {})
    {
        QStringList args{QCoreApplication::applicationFilePath()};
        args << arguments;
        m_window = startup::createMainWindow(m_app, args);
        return *m_window;
    }

    bool running() const { return bool(m_window); }
    MainWindow& window() { return *m_window; }

    template <typename Page>
    Page* page() const
    {
        return m_window->findChild<Page*>();
    }
    QStackedWidget* pages() const { return m_window->findChild<RightContent*>()->stack(); }

    // A click on the sidebar button of the page.
    template <typename Page>
    Page* open(const char* sidebarButton)
    {
        m_window->findChild<QAbstractButton*>(QString::fromLatin1(sidebarButton))->click();
        return qobject_cast<Page*>(pages()->currentWidget());
    }

    // "Exit" from the menu-bar menu, then the event loop and the shut-down as main runs them.
    // Answers the loop's result, or -1 when "Exit" could not be chosen.
    int exitFromMenu()
    {
        if (!chooseInMenuBar({QCoreApplication::translate("QObject", "Exit")}))
            return -1;
        return runUntilQuit();
    }

    // SIGTERM to the process, as a service manager or kill sends it, then the same.
    int terminate()
    {
        ::raise(SIGTERM);
        return runUntilQuit();
    }

private:
    // Nothing else spins the loop before exec runs, so the quit that is on its way reaches it.
    int runUntilQuit()
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(20000);
        const int result = QApplication::exec();
        startup::shutDown(std::move(m_window));
        return result;
    }

    SingleApplication& m_app;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace e2e
