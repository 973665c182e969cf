// The main window runs the break cycle: it builds the Timer page before the Focus page, starts
// the monitors the cycle depends on, turns their signals into events and stops them again. Every
// web address points at local servers.

#include "tests/breaks/timerfixture.h"

#include "core/eventnames.h"
#include "focus/focus.h"
#include "platform/fullscreendetector.h"
#include "shell/mainwindow.h"
#include "shell/rightcontent.h"
#include "shell/sidebar.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/session_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/core/eventrecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStackedWidget>
#include <QTest>

using namespace timerfixture;
namespace session = sysapi::testing::session;

namespace {

// One process id ties the test app, its frontmost state and its window's owner together.
constexpr sysapi::apps::Pid kGame = 100;

// Flattens the recorder's posts into names, marking each one that carries a valid payload, so a
// comparison fails when an event arrives with a payload where none is expected. A bare
// "system_locked" stays as is, but one with a payload becomes "system_locked with a payload" and
// no longer matches QStringList{Events::SystemLocked}.
QStringList postedNames(const EventRecorder& recorder)
{
    QStringList names;
    for (const auto& [name, payload] : recorder.posted) {
        if (payload.isValid())
            names << name + QStringLiteral(" with a payload");
        else
            names << name;
    }
    return names;
}

} // namespace

class TestMainWindowBreaks : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LocalEndpoints> servers;

private slots:
    // Resets the fixture's shared state first, then gives each test fresh local servers for every
    // web address the window calls.
    void init()
    {
        resetAll();
        servers = std::make_unique<LocalEndpoints>();
    }
    void cleanup()
    {
        // Leftover windows are closed while the servers still exist; the servers go last.
        closeLeftovers();
        servers.reset();
    }

    void timerPageAndMonitors()
    {
        {
            // The window lives only inside this block, so the checks after it test what its
            // destruction stops.
            MainWindow window;
            QStackedWidget* pages = window.findChild<RightContent*>()->stack();
            Timer* timer = window.findChild<Timer*>();
            QVERIFY(timer);
            QCOMPARE(pages->indexOf(timer), int(Sidebar::Timer));
            QCOMPARE(pages->indexOf(window.findChild<Focus*>()), int(Sidebar::Focus));
            QCOMPARE(pages->currentIndex(), int(Sidebar::Display));

            MouseInactivityMonitor* inactivity = MouseInactivityMonitor::GetInstance();
            // The monitors may start after construction returns, so these checks wait rather than
            // read once.
            QTRY_VERIFY(inactivity->isMonitoring());
            QCOMPARE(inactivity->inactivityThreshold(), 30);
            QTRY_VERIFY(FullScreenDetector::GetInstance()->isDetecting());
        }
        QVERIFY(!MouseInactivityMonitor::GetInstance()->isMonitoring());
        QVERIFY(!FullScreenDetector::GetInstance()->isDetecting());
        // No monitor is left to re-post a lock.
        EventRecorder recorder;
        session::lockSession();
        session::unlockSession();
        QTest::qWait(20);
        QCOMPARE(postedNames(recorder), QStringList());
    }

    // A foreign full-screen window, seen by the detector and re-posted, skips the break.
    void fullScreenApplicationSkipsTheBreak()
    {
        // With a one-minute work period, 30 s bring no reminder, and at 60 s the break falls due
        // while the game is full screen.
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        s->SetEasyWorkDuration(1);
        sysapi::testing::apps::addApp(kGame, QStringLiteral("Game"));
        sysapi::testing::apps::setFrontmost(kGame);
        sysapi::windows::WindowInfo info;
        info.ownerPid = kGame;
        info.ownerName = QStringLiteral("Game");
        info.layer = 0;
        info.alpha = 1.0;
        // An opaque window at layer 0 with these bounds is what the detector reports as full
        // screen; shrinking it at the update below ends that.
        info.bounds = QRectF(0, 0, 1920, 1080);
        const auto game = sysapi::testing::windows::addWindow(info);

        MainWindow window;
        Timer* timer = window.findChild<Timer*>();
        EventRecorder recorder;
        FullScreenDetector* detector = FullScreenDetector::GetInstance();
        // Checked twice with nothing changed, so the count of one shows the detection is posted
        // once, not on every check.
        detector->checkFullScreenApps();
        detector->checkFullScreenApps();
        QVERIFY(detector->hasFullScreenApp());
        QCOMPARE(postedNames(recorder).count(Events::FullscreenAppDetected), 1);
        QVERIFY(!postedNames(recorder).contains(Events::FullscreenAppDetected + QStringLiteral(" with a payload")));

        tick(*timer, 30);
        QVERIFY(!timer->reminderWindow());
        tick(*timer, 30);
        QVERIFY(timer->breakWindows().isEmpty());
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Running);
        // The skipped break leaves the countdown running from a fresh 01:00.
        QCOMPARE(timeText(*timer), QStringLiteral("01:00"));

        sysapi::testing::windows::updateWindow(game, [](sysapi::windows::WindowInfo& i) { i.bounds = QRectF(100, 100, 800, 600); });
        // Same double check for the exit; after it, the next full period ends in two break
        // windows.
        detector->checkFullScreenApps();
        detector->checkFullScreenApps();
        QCOMPARE(postedNames(recorder).count(Events::FullscreenAppExited), 1);
        tick(*timer, 60);
        QCOMPARE(timer->breakWindows().size(), 2);
    }

    // The screen lock monitor's lock and unlock become events; a display wake counts as an
    // unlock and restarts the work period.
    void unlockAndWakeRestartTheWorkPeriod_data()
    {
        QTest::addColumn<bool>("sleep");
        QTest::newRow("lock and unlock") << false;
        QTest::newRow("display sleep and wake") << true;
    }
    // The default period is 45 minutes, so 600 s leave 35:00. Locking, or display sleep, leaves
    // the time as it is; unlocking, or waking, restarts it at 45:00. Both rows must post exactly
    // SystemLocked, then SystemUnlocked.
    void unlockAndWakeRestartTheWorkPeriod()
    {
        QFETCH(bool, sleep);
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        s->EnableAutoRestartTimer(true);
        MainWindow window;
        Timer* timer = window.findChild<Timer*>();
        tick(*timer, 600);
        QCOMPARE(timeText(*timer), QStringLiteral("35:00"));
        EventRecorder recorder;
        sleep ? session::sleepDisplays() : session::lockSession();
        QTRY_COMPARE(postedNames(recorder), QStringList{Events::SystemLocked});
        QCOMPARE(timeText(*timer), QStringLiteral("35:00"));
        sleep ? session::wakeDisplays() : session::unlockSession();
        QTRY_COMPARE(postedNames(recorder), (QStringList{Events::SystemLocked, Events::SystemUnlocked}));
        QCOMPARE(timeText(*timer), QStringLiteral("45:00"));
    }

    // While a break shows, a key changes nothing in the main window under it, where the focus
    // stays; once the break is over, however it ended, the next key acts there, before the
    // closed break windows are deleted.
    void keysActAgainOnceTheBreakIsOver_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("the break runs out") << QStringLiteral("runs out");
        QTest::newRow("the break is skipped") << QStringLiteral("skipped");
        QTest::newRow("the screen is unlocked") << QStringLiteral("unlocked");
    }
    void keysActAgainOnceTheBreakIsOver()
    {
        QFETCH(QString, end);
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        s->EnableAutoRestartTimer(true);
        s->SetEasyWorkDuration(1);
        MainWindow window;
        // The window must be active, or the synthetic key would reach no focus widget in it.
        window.ShowForegroundWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Timer);
        Timer* timer = window.findChild<Timer*>();
        // The unchecked mode button is the probe: Space toggles it only if the key reaches the
        // main window.
        auto* pomodoro = timer->findChild<QAbstractButton*>(QStringLiteral("mode_btn"));
        QVERIFY(pomodoro && pomodoro->isVisible() && !pomodoro->isChecked());
        pomodoro->setFocus(Qt::TabFocusReason);
        QVERIFY(pomodoro->hasFocus());
        // The key goes to whatever holds the focus at the moment, so a focus moved into a break
        // window would send the key there, and the focus check below would fail.
        const auto typeSpace = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };

        tick(*timer, 60);
        const QList<LockScreenWindow*> breakWindows = timer->breakWindows();
        QCOMPARE(breakWindows.size(), 2);
        typeSpace();
        QVERIFY2(!pomodoro->isChecked(), "a key reached the window under the break");
        QCOMPARE(QApplication::focusWidget(), pomodoro);

        // Three ways to end the break: the break time runs out, the hold gesture on a break window
        // skips it, or an unlock ends it. The unlock path ends asynchronously, hence the long
        // wait.
        if (end == QLatin1String("runs out")) {
            runBreakOut(*timer);
        } else if (end == QLatin1String("skipped")) {
            breakfixture::completeHold(breakWindows.first());
        } else {
            session::lockSession();
            session::unlockSession();
            QTRY_VERIFY_WITH_TIMEOUT(timer->breakWindows().isEmpty(), 10000);
        }
        QVERIFY(timer->breakWindows().isEmpty());
        // Each end restarts the one-minute work period.
        QCOMPARE(timeText(*timer), QStringLiteral("01:00"));
        typeSpace();
        QVERIFY2(pomodoro->isChecked(), "once the break was over, a key still did not reach the window");
    }

    // The Timer page takes the inactivity monitor's signals directly.
    void inactivityPausesTheRunningPeriod()
    {
        // idle(180) goes well past the monitor's 30 s threshold, which pauses the running
        // countdown; a mouse move resumes it at once, with no event-bus step in between.
        CSetting::GetInstance()->EnableRestTimer(true);
        MainWindow window;
        Timer* timer = window.findChild<Timer*>();
        idle(180);
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Paused);
        moveMouse();
        QCOMPARE(timer->countdownTimer()->status(), CountdownTimer::Running);
    }
};

QTEST_MAIN(TestMainWindowBreaks)
#include "tst_mainwindowbreaks.moc"
