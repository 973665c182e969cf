// The main window as the program builds it, every web address on a local server: its form and
// pages, the event handlers, the menu-bar item, the platform monitors and the shut-down.

#include "shell/mainwindow.h"

#include "breaks/timer.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/languagemanager.h"
#include "core/qhelper.h"
#include "breaks/countdowntimer.h"
#include "breaks/timer.h"
#include "display/display.h"
#include "display/macgammadisplaycontrol.h"
#include "focus/focus.h"
#include "focus/focusblurmanager.h"
#include "options/options.h"
#include "platform/fullscreendetector.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/osxhelper.h"
#include "platform/qhotkey.h"
#include "shell/about.h"
#include "shell/feedback.h"
#include "menu/menubarstatus.h"
#include "shell/rightcontent.h"
#include "shell/sidebar.h"
#include "sysapi/apps.h"
#include "sysapi/session.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/testing/session_driver.h"
#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"
#include "tests/common/localendpoints.h"
#include "tests/common/queuedcalls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QCloseEvent>
#include <QTest>

namespace drv = sysapi::testing::statusbar;

namespace {

constexpr int kSettleMs = 200;

drv::StatusItemInfo trayItem()
{
    const auto items = drv::statusItems();
    return items.isEmpty() ? drv::StatusItemInfo{} : *drv::statusItem(items.first());
}

QString firstMenuEntry(int index)
{
    const auto entries = drv::items(trayItem().menu);
    return index < entries.size() ? entries[index].title : QString();
}

// The checked entry of the menu-bar menu's "Display mode" submenu.
QString checkedDisplayMode()
{
    for (const drv::ItemInfo& entry : drv::items(trayItem().menu)) {
        if (entry.title != "Display mode")
            continue;
        for (const drv::ItemInfo& mode : entry.children)
            if (mode.state == 1)
                return mode.title;
    }
    return QString();
}

QStackedWidget* pages(MainWindow& window)
{
    return window.findChild<RightContent*>("content")->stack();
}

QString checkedButton(MainWindow& window)
{
    return window.findChild<Sidebar*>("sidebar")->findChild<QButtonGroup*>()->checkedButton()->objectName();
}

bool dockIconShown()
{
    return sysapi::apps::activationPolicy() == sysapi::apps::ActivationPolicy::Regular;
}

// The event loop until the program quits, or `missed` after 5 s. The guard goes with the call:
// an exit left pending would end every later event loop of the test at once.
int runUntilQuit(int missed)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [missed] { QCoreApplication::exit(missed); });
    guard.start(5000);
    return QCoreApplication::exec();
}

// Notes whether the menu-bar menu was still open or settling when a window first showed.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QWidget& window) { window.installEventFilter(this); }
    bool shown = false;
    bool menuBusyAtShow = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            menuBusyAtShow = MenuBarStatus::instance()->isNativeMenuLifecycleActive();
        }
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LocalEndpoints> servers;

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }

    void init()
    {
        servers = std::make_unique<LocalEndpoints>();
        CSetting* settings = CSetting::GetInstance();
        settings->EnableClose2Tray(true);
        settings->EnableShowTrayCountdownText(false);
        settings->SetTimerPaused(false);
        settings->EnableAutoUpdate(false);
    }

    void cleanup()
    {
        drv::whenMenuOpens({});
        dialoghook::clearAnswers();
        servers.reset();
    }

    void formAsBuilt()
    {
        MainWindow window;
        QCOMPARE(window.styleSheet(), qhelper::GetQssRes({":/res/qss/main.qss", ":/res/qss/common.qss"}));
        QCOMPARE(window.windowTitle(), QString("Soflumina"));
        QCOMPARE(window.objectName(), QString("MainWindow"));
        QCOMPARE(window.size(), QSize(738, 508));
        QCOMPARE(window.minimumSize(), QSize(738, 508));
        QCOMPARE(window.maximumSize(), QSize(738, 508));
        QCOMPARE(window.windowFlags() & (Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
                 Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        // The header is the drag area; the native title bar stands in for it.
        QVERIFY(window.findChild<QWidget*>("header")->isHidden());
        QCOMPARE(window.findChild<Sidebar*>("sidebar")->parentWidget()->objectName(), QString("left_container"));
        QCOMPARE(window.findChild<RightContent*>("content")->parentWidget()->objectName(), QString("right_container"));
    }

    // The pages are built inside the page stack, under the window's sheet, not moved into it
    // afterwards (which would polish each page again).
    void pagesBuiltInTheStack()
    {
        struct PageMoves : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::ParentChange
                    && (qobject_cast<Display*>(watched) || qobject_cast<Timer*>(watched) || qobject_cast<Focus*>(watched)
                        || qobject_cast<Options*>(watched) || qobject_cast<About*>(watched)))
                    ++count;
                return false;
            }
            int count = 0;
        } moves;
        qApp->installEventFilter(&moves);
        MainWindow window;
        qApp->removeEventFilter(&moves);
        QCOMPARE(moves.count, 0);
        QCOMPARE(pages(window)->count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(pages(window)->widget(i)->parentWidget(), pages(window));
    }

    // Every page once, in page order; after construction the Display page shows with its
    // button checked (the stack had the Timer page until then).
    void pagesInOrderAndDisplayShown()
    {
        MainWindow window;
        QStackedWidget* stack = pages(window);
        QStringList names;
        for (int i = 0; i < stack->count(); ++i)
            names << stack->widget(i)->objectName();
        QCOMPARE(names, (QStringList{"display", "timer", "focus", "options", "about"}));
        // The Display page alone holds the display controller.
        QVERIFY(qobject_cast<Display*>(stack->widget(Sidebar::Display)));
        const auto controllers = window.findChildren<DisplayCtrl*>();
        QCOMPARE(controllers.size(), 1);
        QCOMPARE(controllers.first()->parent(), stack->widget(Sidebar::Display));
        QCOMPARE(window.findChildren<Focus*>().size(), 1);
        QCOMPARE(window.findChildren<Options*>().size(), 1);
        QCOMPARE(stack->widget(Sidebar::Focus)->metaObject()->className(), "Focus");
        QCOMPARE(stack->widget(Sidebar::Options)->metaObject()->className(), "Options");
        QCOMPARE(window.findChildren<QWidget*>("about").size(), 1);
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(checkedButton(window), QString("display_btn"));

        auto* sidebar = window.findChild<Sidebar*>("sidebar");
        sidebar->findChild<QAbstractButton*>("about_btn")->click();
        QCOMPARE(stack->currentWidget()->objectName(), QString("about"));
        for (int outside : {-1, 5}) {
            sidebar->SwitchPage(Sidebar::Tab(outside));
            QCOMPARE(stack->currentIndex(), 4);
            QCOMPARE(checkedButton(window), QString("about_btn"));
        }
        sidebar->SwitchPage(Sidebar::Timer);
        QCOMPARE(stack->currentWidget()->objectName(), QString("timer"));
        QCOMPARE(checkedButton(window), QString("timer_btn"));
    }

    // The window applies the stored display values while it lives and gives the displays back
    // what they had when it goes.
    void displaysTintedWhileTheWindowLives()
    {
        namespace drv = sysapi::testing::displays;
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
        const auto numbers = drv::numbers();
        QVERIFY(!numbers.isEmpty());
        const auto before = drv::tables(numbers.first());
        {
            MainWindow window;
            // Health by day: 5000 K at 90 %, reached from the neutral values in 30 steps of 50 K.
            const float blue = float(ColorTemperatureToChannels(5000).blue) / 255.0f * 0.9f;
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(drv::tables(numbers.first()).blue.last() - blue) < 1e-6f, 20000);
            QVERIFY(drv::writes(numbers.first()) >= 30);
        }
        const auto after = drv::tables(numbers.first());
        QCOMPARE(after.red, before.red);
        QCOMPARE(after.green, before.green);
        QCOMPARE(after.blue, before.blue);
        sysapi::testing::clock::useRealTime();
    }

    // The Focus page is built with the window: its stored hotkeys register and a stored
    // spotlight switches itself on.
    void focusPageStartsTheFocusTools()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableFocusBlur(true);
        settings->SetFocusHotKey("Ctrl+Shift+R");
        {
            MainWindow window;
            QCOMPARE(pages(window)->widget(Sidebar::Focus)->metaObject()->className(), "Focus");
            QVERIFY(FocusBlurManager::instance()->isEnabled());
            QCOMPARE(sysapi::testing::hotkeys::registrations(),
                     QList<sysapi::hotkeys::Chord>{*QHotkey::nativeChord(QKeySequence("Ctrl+Shift+R"))});
        }
        settings->EnableFocusBlur(false);
        settings->SetFocusHotKey(QString());
        FocusBlurManager::instance()->setEnabled(false);
        QVERIFY(sysapi::testing::hotkeys::registrations().isEmpty());
    }

    // "app_exiting" ends the event loop with 0, on a later turn: posted before the loop runs,
    // an immediate quit would be lost and the loop would run on until the guard timer.
    void appExitingQuitsOnNextTurn()
    {
        MainWindow window;
        window.show();
        EventBus::instance()->post(Events::AppExiting);
        QVERIFY(window.isVisible());
        QCOMPARE(runUntilQuit(3), 0);
    }

    // The quit is queued on the application object: it happens even if the window went first.
    void appExitingQuitBelongsToTheApplication()
    {
        {
            MainWindow window;
            EventBus::instance()->post(Events::AppExiting);
        }
        QCOMPARE(runUntilQuit(5), 0);
    }

    void showForegroundWindowAfterHideAndMinimise()
    {
        MainWindow window;
        window.showMinimized();
        window.hide();
        OSXHelper::hideDockIcon();
        QVERIFY(!dockIconShown());
        window.ShowForegroundWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QVERIFY(dockIconShown());
    }

    void closeButtonHides()
    {
        MainWindow window;
        window.show();
        window.findChild<QPushButton*>("closeButton")->click();
        QVERIFY(!window.isVisible());
    }

    // "app_close" hides the window; the Dock icon goes one turn later, and only while the
    // menu-bar icon is on. Without it a Dock click brings the window back, later.
    void appCloseAndTheDockIcon_data()
    {
        QTest::addColumn<bool>("close2Tray");
        QTest::newRow("menu-bar icon on") << true;
        QTest::newRow("menu-bar icon off") << false;
    }

    void appCloseAndTheDockIcon()
    {
        QFETCH(bool, close2Tray);
        CSetting::GetInstance()->EnableClose2Tray(close2Tray);
        MainWindow window;
        window.show();
        QVERIFY(dockIconShown());
        EventBus::instance()->post(Events::AppClose);
        QVERIFY(!window.isVisible());
        QVERIFY(dockIconShown());
        QCoreApplication::processEvents();
        QCOMPARE(dockIconShown(), !close2Tray);

        sysapi::testing::apps::clickDockIcon(false);
        QVERIFY(!window.isVisible());
        QTRY_VERIFY(window.isVisible());
        QVERIFY(dockIconShown());
    }

    // Windows are opened only once the menu-bar menu has closed and settled.
    void windowJobsWaitForTheMenu_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("page");
        QTest::newRow("float_lclick") << "float_lclick" << "display";
        QTest::newRow("ui_options") << "ui_options" << "options";
        QTest::newRow("ui_feedback") << "ui_feedback" << "display";
    }

    void windowJobsWaitForTheMenu()
    {
        QFETCH(QString, event);
        QFETCH(QString, page);
        MainWindow window;
        QVERIFY(!window.isVisible());
        QPointer<QDialog> ran;
        bool shownBeforeDialog = false;
        dialoghook::answerDialogs([&](QDialog& dialog) {
            ran = &dialog;
            shownBeforeDialog = window.isVisible();
            return int(QDialog::Rejected);
        });
        // Started before the menu closes, so it never counts less than the time since the close.
        QElapsedTimer sinceClose;
        drv::whenMenuOpens([&](drv::Menu m) {
            EventBus::instance()->post(event);
            QCoreApplication::processEvents();
            QVERIFY(!window.isVisible());
            sinceClose.start();
            drv::dismiss(m);
        });
        ShowWatcher watcher(window);
        QVERIFY(drv::clickButton(drv::statusItems().first()));
        QVERIFY2(sinceClose.isValid(), "the menu's script did not run");
        // Generous, as on a loaded machine the settle and the job's turn can come late, and
        // waited once: each row ends within its own time.
        QVERIFY2(QTest::qWaitFor([&] { return watcher.shown; }, 30000), "the window was not shown");
        QVERIFY(window.isVisible());
        // Shown once the menu had closed and settled, however late this thread got to run.
        QVERIFY(!watcher.menuBusyAtShow);
        QVERIFY(sinceClose.elapsed() >= kSettleMs - 5);
        QCOMPARE(pages(window)->currentWidget()->objectName(), page);
        if (event == "ui_feedback") {
            QVERIFY2(QTest::qWaitFor([&] { return shownBeforeDialog; }, 30000), "the dialog did not run");
            QVERIFY(!ran);   // destroyed when the run returned
        } else {
            QVERIFY(!shownBeforeDialog);
        }
    }

    // With the menu idle the job runs on the next turn, not inside the post.
    void feedbackDialogRunsModallyWithTheWindowAsParent()
    {
        MainWindow window;
        QWidget* parentSeen = nullptr;
        QString classSeen;
        dialoghook::answerDialogs([&](QDialog& dialog) {
            parentSeen = dialog.parentWidget();
            classSeen = dialog.metaObject()->className();
            return int(QDialog::Rejected);
        });
        EventBus::instance()->post(Events::UiFeedback);
        QVERIFY(classSeen.isEmpty());
        QTRY_COMPARE(classSeen, QString("Feedback"));
        QCOMPARE(parentSeen, &window);
        QVERIFY(window.isVisible());
    }

    void menuBarItem()
    {
        CSetting* settings = CSetting::GetInstance();
        auto window = std::make_unique<MainWindow>();
        MenuBarStatus* status = MenuBarStatus::instance();
        QVERIFY(status->isVisible());
        QVERIFY(trayItem().visible);
        QCOMPARE(status->displayMode(), MenuBarStatus::IconOnly);
        QVERIFY(trayItem().button.image);
        QVERIFY(trayItem().button.image->isTemplate);
        QCOMPARE(firstMenuEntry(0), QString("Show window"));

        // The countdown and icon options take effect at once; countdown off clears the text.
        settings->EnableShowTrayCountdownText(true);
        EventBus::instance()->post(Events::SettingTrayCountdownTextChanged, true);
        QCOMPARE(status->displayMode(), MenuBarStatus::IconAndText);
        status->setTitle("24:59");
        settings->EnableShowTrayCountdownText(false);
        EventBus::instance()->post(Events::SettingTrayCountdownTextChanged, false);
        QCOMPARE(status->title(), QString());
        settings->EnableClose2Tray(false);
        EventBus::instance()->post(Events::AppTray, false);
        QVERIFY(!trayItem().visible);
        settings->EnableClose2Tray(true);
        EventBus::instance()->post(Events::AppTray, true);
        QVERIFY(trayItem().visible);

        // Gone with the window: no menu, no item shown.
        window.reset();
        QCOMPARE(trayItem().menu, drv::Menu(0));
        QVERIFY(!trayItem().visible);
    }

    // Timer, display and focus events re-read the menu on the next turn.
    void stateEventsResyncTheMenuNextTurn_data()
    {
        QTest::addColumn<QString>("event");
        for (const char* name : {"timer_paused", "timer_resume", "timer_restart", "timer_delay", "timer_break",
                                 "timer_config_changed", "display_config_changed", "display_state_changed",
                                 "focus_config_changed"})
            QTest::newRow(name) << name;
    }

    // The menu shows the current screen's mode, which none of these events changes itself.
    void stateEventsResyncTheMenuNextTurn()
    {
        QFETCH(QString, event);
        CSetting* settings = CSetting::GetInstance();
        const QString screen = settings->GetCurrentScreenId();
        settings->SetScreenWorkType(screen, DM_Health);
        MainWindow window;
        QTRY_COMPARE(checkedDisplayMode(), QString("Health"));
        settings->SetScreenWorkType(screen, DM_Pause);
        EventBus::instance()->post(event);
        QCOMPARE(checkedDisplayMode(), QString("Health"));
        QTRY_COMPARE(checkedDisplayMode(), QString("Pause"));
        settings->SetScreenWorkType(screen, DM_Health);
    }

    // A language switch rebuilds the menu and re-translates the window, keeping the sidebar's
    // leading blank.
    void languageSwitch()
    {
        MainWindow window;
        QVERIFY(LanguageManager::instance()->applyLanguage("de_DE"));
        QTRY_COMPARE(firstMenuEntry(0), QString::fromUtf8("Fenster anzeigen"));
        const QString display = window.findChild<QAbstractButton*>("display_btn")->text();
        QVERIFY2(display.startsWith(' ') && display != " Display", qPrintable(display));
        QVERIFY(window.findChild<QAbstractButton*>("about_btn")->text().startsWith(' '));
        QVERIFY(LanguageManager::instance()->applyLanguage("en_US"));
        QTRY_COMPARE(firstMenuEntry(0), QString("Show window"));
        QCOMPARE(window.findChild<QAbstractButton*>("display_btn")->text(), QString(" Display"));
        QCOMPARE(window.windowTitle(), QString("Soflumina"));
    }

    void monitorsRunAndTheirSignalsBecomeEvents()
    {
        MainWindow window;
        QVERIFY(MouseInactivityMonitor::GetInstance()->isMonitoring());
        QCOMPARE(MouseInactivityMonitor::GetInstance()->inactivityThreshold(), 30);
        QVERIFY(FullScreenDetector::GetInstance(nullptr)->isDetecting());

        QSignalSpy posted(EventBus::instance(), &EventBus::eventPosted);
        emit FullScreenDetector::GetInstance(nullptr)->fullScreenAppDetected("Player");
        emit FullScreenDetector::GetInstance(nullptr)->fullScreenAppExited();
        sysapi::testing::session::lockSession();
        QTRY_COMPARE(posted.count(), 3);
        sysapi::testing::session::unlockSession();
        QTRY_COMPARE(posted.count(), 4);
        const QStringList expected = {"fullscreen_app_detected", "fullscreen_app_exited", "system_locked", "system_unlocked"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(posted[i][0].toString(), expected[i]);
            QVERIFY(!posted[i][1].isValid());
        }
    }

    // Shut-down: item hidden, monitors stopped, a Dock click or a later lock reaches nothing.
    void destructionStopsEverything()
    {
        auto window = std::make_unique<MainWindow>();
        window.reset();
        QVERIFY(!trayItem().visible);
        QVERIFY(!MouseInactivityMonitor::GetInstance()->isMonitoring());
        QVERIFY(!FullScreenDetector::GetInstance(nullptr)->isDetecting());
        QSignalSpy posted(EventBus::instance(), &EventBus::eventPosted);
        sysapi::testing::session::lockSession();
        sysapi::testing::apps::clickDockIcon(false);
        sysapi::testing::session::unlockSession();
        drainQueuedCalls();
        QCOMPARE(posted.count(), 0);
    }

    // The foreground poll has no caller in the program; called, it reports each change once.
    void foregroundPollReportsChangesOnce()
    {
        MainWindow window;
        QSignalSpy changes(&window, &MainWindow::foregroundWindowChange);
        sysapi::testing::windows::setKeyWindow(sysapi::windows::numberForView(window.winId()));
        window.MonitorForegroundWindowChange();
        const Platform::WindowHandle front = Platform::WindowManager::instance()->getForegroundWindow();
        QVERIFY(front != Platform::WindowHandle());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes[0][0].value<Platform::WindowHandle>(), Platform::WindowHandle());
        QCOMPARE(changes[0][1].value<Platform::WindowHandle>(), front);
        window.CommonTimerTimeout();
        QCOMPARE(changes.count(), 1);
    }

    // Start at login follows the setting at start and the General page's event.
    void loginItemFollowsTheSetting()
    {
        using sysapi::session::LoginItemStatus;
        const QString id = OSXHelper::loginItemIdentifier();
        CSetting::GetInstance()->EnableAutoRun(true);
        MainWindow window;
        QCOMPARE(sysapi::session::loginItemStatus(id), LoginItemStatus::Enabled);
        EventBus::instance()->post(Events::AppAutoRun, false);
        QCOMPARE(sysapi::session::loginItemStatus(id), LoginItemStatus::NotRegistered);
        EventBus::instance()->post(Events::AppAutoRun, true);
        QCOMPARE(sysapi::session::loginItemStatus(id), LoginItemStatus::Enabled);
    }

    // One report per start, after everything else.
    void oneReportPerStart()
    {
        {
            MainWindow window;
            QTRY_COMPARE(servers->report.records().size(), 1);
            QCOMPARE(servers->report.records()[0].path(), QString("/soflumina/v1/main/report.php"));
        }
        MainWindow second;
        QTRY_COMPARE(servers->report.records().size(), 2);
        QCOMPARE(servers->report.records()[1].queryItems().value(0), servers->report.records()[0].queryItems().value(0));
    }

    // The report's failure is only a warning: the window is built as usual.
    void failedReportChangesNothing()
    {
        servers->report.setMode(LocalHttpServer::Mode::Close);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ReportActive failed error: "));
        MainWindow window;
        QVERIFY(window.findChild<QAbstractButton*>("display_btn")->isChecked());
        QTRY_VERIFY(window.findChildren<QNetworkAccessManager*>().isEmpty());
    }

    // The window manager's close (title-bar button, Alt+F4) hides the window like its own button:
    // the break timer runs on and the menu-bar item stays. (That no quit follows on a real X
    // server is checked with the program itself in tst_quitsignals.)
    void windowManagersCloseOnlyHides()
    {
        MainWindow window;
        window.show();
        Timer* timer = pages(window)->findChild<Timer*>();
        QVERIFY(timer);
        timer->StartTimer();
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Running);

        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        QVERIFY(!window.isVisible());
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Running);
        QVERIFY(trayItem().visible);

        window.ShowForegroundWindow();
        QVERIFY(window.isVisible());
        timer->StopTimer();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
