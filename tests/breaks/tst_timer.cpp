// The work/break cycle: work periods counted down on the settable clock, the notice at 30 s,
// a break window on each of two screens, the sounds, the lock at the end of a break, pomodoro
// cycles, do-not-disturb, "take a break now", the floating window and the menu-bar title.

#include "timerfixture.h"

#include "breaks/floatwindow.h"
#include "controls/switch.h"
#include "controls/valuestepper.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "menu/menubarstatus.h"
#include "options/optionsgeneral.h"
#include "platform/fullscreendetector.h"
#include "sysapi/testing/ax_driver.h"
#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/testing/session_driver.h"
#include "tests/core/eventrecorder.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace timerfixture;
namespace session = sysapi::testing::session;

namespace {

// Process id given to the program put in front in the do-not-disturb test.
constexpr sysapi::apps::Pid kPlayer = 200;

// Path that the frameworks driver marks as missing in the lock-failure test, and as present again
// at that test's end.
const QString kLoginLib = QStringLiteral("/System/Library/PrivateFrameworks/login.framework/Versions/Current/login");

// URL that the break-start player is expected to carry for the default sound pair. It is compared
// with the played signal's argument and with the player's source.
QUrl startSoundUrl()
{
    return SoundPlayer::urlForSound(SoundCatalog::breakStartSoundId(SoundCatalog::defaultSoundPairId()));
}

// The same for the break-end sound, which the alert player plays.
QUrl endSoundUrl()
{
    return SoundPlayer::urlForSound(SoundCatalog::breakEndSoundId(SoundCatalog::defaultSoundPairId()));
}

// Reads the cycle label. In pomodoro mode it reads "#n(m)", where n counts work periods and m, as
// the pomodoro test shows, runs from 1 to 4 and then starts at 1 again.
QString cyclesText(Timer& t)
{
    return t.findChild<QLabel*>(QStringLiteral("text_cycles"))->text();
}

// Posts through the application-wide EventBus, with an empty QVariant when no payload is given.
// Tests use it where a menu or the detector would post.
void post(const QString& event, const QVariant& payload = QVariant())
{
    EventBus::instance()->post(event, payload);
}

// Every text the mini window's clock showed, read at each of its paints.
class PaintedTexts : public QObject {
public:
    // The filter is installed on the application, so it sees every object's events, including the
    // paints of the floating window's label. Qt drops the filter when this object is destroyed.
    PaintedTexts() { QCoreApplication::instance()->installEventFilter(this); }
    QStringList texts() const { return m_texts; }
    // Returns false on an empty list, so a wait on lastIs keeps waiting until at least one paint
    // has been seen.
    bool lastIs(const QString& text) const { return !m_texts.isEmpty() && m_texts.last() == text; }
    void clear() { m_texts.clear(); }

protected:
    // Records the label's text at each of its paints, which is what reached the screen rather than
    // every setText in between. The static_cast takes any object named timeLabel_w to be a QLabel.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("timeLabel_w"))
            m_texts.append(static_cast<QLabel*>(watched)->text());
        // Returning false lets the paint go ahead.
        return false;
    }

private:
    QStringList m_texts;
};

} // namespace

// Each slot builds a fresh Timer page through make(). Holding it in a unique_ptr lets a test
// destroy the page in the middle of a break.
class TestTimer : public QObject {
    Q_OBJECT

    std::unique_ptr<Timer> make()
    {
        return std::make_unique<Timer>();
    }

private slots:
    void initTestCase()
    {
        // The tests expect one break window per screen, so the whole case needs exactly two
        // screens.
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }
    void init()
    {
        resetAll();
    }
    void cleanup()
    {
        closeLeftovers();
        // The menu-bar item is a shared instance, so the visibility and title that the title test
        // sets are undone before the next test.
        MenuBarStatus::instance()->setVisible(false);
        MenuBarStatus::instance()->setTitle(QString());
    }

    // Work 1 min, break 1 min, sounds and lock on, from the notice to the next period.
    void simpleCycleEndToEnd()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        s->SetEasyWorkDuration(1);
        s->SetEasyShortDuration(1);
        s->SetPlayBreakStartSoundEnabled(true);
        s->SetPlayBreakEndSoundEnabled(true);
        auto t = make();
        QSignalSpy started(breakStartSoundOf(*t), &SoundPlayer::played);
        QSignalSpy ended(alertSoundOf(*t), &SoundPlayer::played);
        // With the rest timer on, the period starts running from 01:00 as soon as the page is
        // built.
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(*t), QStringLiteral("01:00"));

        // After 29 seconds the display reads 00:31 and no notice is up yet. The 30th second brings
        // the notice.
        tickEach(*t, 29);
        QVERIFY(!t->reminderWindow());
        tick(*t, 1);
        QPointer<PreBreakReminder> notice = t->reminderWindow();
        QVERIFY(notice);
        QVERIFY(!notice->isPreview());
        QVERIFY(!notice->isCompact());

        // "+2 min": one snooze, 2:30 left, the notice goes.
        button(notice, "btnAdd2m")->click();
        // The 30 s left plus the 2-minute snooze give 02:30, and the snooze count becomes 1.
        QCOMPARE(s->GetTimerDelayedTimes(), 1u);
        QCOMPARE(timeText(*t), QStringLiteral("02:30"));
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        finishNotice(notice);
        QVERIFY(!notice);

        // After 120 s more the period is back at 00:30, so a second notice comes.
        tick(*t, 120);
        notice = t->reminderWindow();
        QVERIFY(notice);
        QCOMPARE(started.count(), 0);

        // The last 30 s end the period. The countdown stops, the start sound plays once, and each
        // screen gets a 60 s break window whose skip button needs a 3 s hold.
        tick(*t, 30);
        QCOMPARE(timeText(*t), QStringLiteral("00:00"));
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toUrl(), startSoundUrl());
        const QList<LockScreenWindow*> windows = t->breakWindows();
        QCOMPARE(windows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(windows[i]->geometry(), QGuiApplication::screens().at(i)->geometry());
            QCOMPARE(windows[i]->remainingSeconds(), 60);
            QCOMPARE(breakfixture::skipOf(windows[i])->waitSeconds(), 3);
            QVERIFY(windows[i]->isVisible());
        }
        QVERIFY(!button(t.get(), "start_btn")->isHidden());
        QVERIFY(button(t.get(), "stop_btn")->isHidden());
        // The state change at the end sends the notice away.
        QCOMPARE(breakfixture::animation(notice, "slideOut")->state(), QAbstractAnimation::Running);
        // The snooze count is back to 0 once the break has begun.
        QCOMPARE(s->GetTimerDelayedTimes(), 0u);

        // Held to skip on the second screen.
        const QPointer<LockScreenWindow> first = windows[0], second = windows[1];
        // Finishing the hold on either window ends the break on both. The result is one lock
        // request, one end sound and a new 60000 ms period running.
        breakfixture::completeHold(second);
        QCOMPARE(session::lockRequests(), 1);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toUrl(), endSoundUrl());
        QVERIFY(t->breakWindows().isEmpty());
        // The windows are deleted later, so the QPointers clear only once the pending deletes have
        // run.
        breakfixture::flushDeletes();
        QVERIFY(!first);
        QVERIFY(!second);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(t->countdownTimer()->durationMs(), qint64(60000));
        QCOMPARE(timeText(*t), QStringLiteral("01:00"));
        QVERIFY(button(t.get(), "start_btn")->isHidden());
    }

    // The notice comes only when a tick lands on 30 s exactly.
    void noticeOnlyWhenATickShowsThirty()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        CSetting::GetInstance()->SetEasyWorkDuration(1);
        auto t = make();
        tick(*t, 29);
        tick(*t, 2);   // 00:31, then 00:29
        QCOMPARE(timeText(*t), QStringLiteral("00:29"));
        QVERIFY(!t->reminderWindow());
    }

    void noticeStyles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("compact");
        QTest::newRow("full") << int(REMIND_FULL) << true << false;
        QTest::newRow("compact") << int(REMIND_SIMPLE) << true << true;
        QTest::newRow("none") << int(REMIND_NONE) << false << false;
    }
    void noticeStyles()
    {
        QFETCH(int, mode);
        QFETCH(bool, shown);
        QFETCH(bool, compact);
        CSetting::GetInstance()->SetRemindMode(EnumRemindMode(mode));
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = make();
        // 45 * 60 - 30 = 2670 s into the 45-minute default period leaves exactly 30 s, which is
        // the notice point.
        tick(*t, 45 * 60 - 30);
        QCOMPARE(bool(t->reminderWindow()), shown);
        if (shown)
            QCOMPARE(t->reminderWindow()->isCompact(), compact);
        // A notice asked for while one shows replaces it.
        QPointer<PreBreakReminder> old = t->reminderWindow();
        // Only rows that showed a notice check the replacement. In those rows the old notice must
        // start sliding out.
        t->ShowReminderPop(false);
        if (shown) {
            QVERIFY(t->reminderWindow() != old.data());
            QCOMPARE(breakfixture::animation(old, "slideOut")->state(), QAbstractAnimation::Running);
        }
    }

    // Pomodoro with long_delay 4: three short breaks of short_duration seconds, then a long one,
    // and the session locked as the lock options say.
    void pomodoroBreaksAndLocks_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("shortLock");
        QTest::addColumn<QList<int>>("locksAfterEachBreak");
        // Lock counts add up over the five breaks. With lock on but short lock off, only the
        // fourth break, the long one, locks. With both on, every break locks. With lock off and
        // short lock on, none does.
        QTest::newRow("long breaks only") << true << false << QList<int>{0, 0, 0, 1, 1};
        QTest::newRow("every break") << true << true << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("never") << false << true << QList<int>{0, 0, 0, 0, 0};
    }
    void pomodoroBreaksAndLocks()
    {
        QFETCH(bool, lock);
        QFETCH(bool, shortLock);
        QFETCH(QList<int>, locksAfterEachBreak);
        CSetting* s = CSetting::GetInstance();
        s->EnablePomodoro(true);
        s->EnableRestTimer(true);
        s->EnableLockWorkStation(lock);
        s->EnableShortLockWorkStation(shortLock);
        auto t = make();
        QCOMPARE(cyclesText(*t), QStringLiteral("#1(1)"));
        QCOMPARE(timeText(*t), QStringLiteral("25:00"));

        // Lengths of the five breaks: three 5 s short breaks, one 15-minute long break, then a
        // short one again, because the cycle position wraps after four.
        const QList<int> breakSeconds{5, 5, 5, 15 * 60, 5};
        const QStringList labels{"#2(2)", "#3(3)", "#4(4)", "#5(1)", "#6(2)"};
        // Each round runs a 25-minute work period to its end, checks both windows and the label,
        // then plays the break out.
        for (int i = 0; i < breakSeconds.size(); ++i) {
            tick(*t, 25 * 60);
            const QList<LockScreenWindow*> windows = t->breakWindows();
            QCOMPARE(windows.size(), 2);
            QCOMPARE(windows[0]->remainingSeconds(), breakSeconds[i]);
            QCOMPARE(cyclesText(*t), labels[i]);
            runBreakOut(*t);
            QCOMPARE(session::lockRequests(), locksAfterEachBreak[i]);
            QCOMPARE(timeText(*t), QStringLiteral("25:00"));
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        }
        // Six work periods have begun: the first one plus one after each of the five breaks.
        QCOMPARE(t->pomodoroWorkCount(), 6u);
    }

    void storedCycleLengthBelowOne()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnablePomodoro(true);
        s->EnableRestTimer(true);
        // A stored cycle length of 0 makes every break long and keeps the position at 1.
        s->SetLongDelay(0);
        auto t = make();
        for (int i = 0; i < 2; ++i) {
            tick(*t, 25 * 60);
            QCOMPARE(t->breakWindows().value(0)->remainingSeconds(), 15 * 60);   // every break is long
            QCOMPARE(t->pomodoroCyclePosition(), 1u);
            runBreakOut(*t);
        }
    }

    // A full-screen program in front, with the General page's "Do not disturb in full screen"
    // switched as listed and the cycle reading what the page saved; the program is seen by the
    // full-screen detector and re-posted as the main window does.
    void doNotDisturb_data()
    {
        QTest::addColumn<bool>("offInOldFile");   // only fullscreen_colortemp off, as older switches left it
        QTest::addColumn<QList<bool>>("switched");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("suppressed");
        // The switch starts on unless the old file had only fullscreen_colortemp off, and switched
        // lists the values it is then set to, in order. A break is expected to be suppressed only
        // when the last state is on and a program fills the screen.
        QTest::newRow("on, full screen") << false << QList<bool>() << true << true;
        QTest::newRow("on, no full screen") << false << QList<bool>() << false << false;
        QTest::newRow("off, full screen") << false << QList<bool>{false} << true << false;
        QTest::newRow("off, no full screen") << false << QList<bool>{false} << false << false;
        QTest::newRow("off and on again, full screen") << false << QList<bool>{false, true} << true << true;
        QTest::newRow("off in an old file, full screen") << true << QList<bool>() << true << false;
        QTest::newRow("on after an old file, full screen") << true << QList<bool>{true} << true << true;
    }
    void doNotDisturb()
    {
        QFETCH(bool, offInOldFile);
        QFETCH(QList<bool>, switched);
        QFETCH(bool, fullScreen);
        QFETCH(bool, suppressed);
        CSetting* s = CSetting::GetInstance();
        s->EnablePomodoro(true);
        s->SetWorkDuration(1);
        s->EnableRestTimer(true);
        s->SetPlayBreakStartSoundEnabled(true);
        if (offInOldFile)
            s->SetFullScreenColorTempEnable(false);
        // Saved first. The switch must then show on unless the old-file value was set.
        s->SaveSetting();
        {
            // The page lives only in this block, so it is gone before ReadSettings reloads the
            // settings.
            OptionsGeneral page;
            Switch* box = page.findChild<Switch*>(QStringLiteral("checkDoNotDisturbFullscreen"));
            QCOMPARE(box->isChecked(), !offInOldFile);
            for (bool on : switched)
                box->setChecked(on);
        }
        // As after a restart: the cycle follows the file the page saved.
        s->ReadSettings();

        auto t = make();
        QSignalSpy started(breakStartSoundOf(*t), &SoundPlayer::played);
        FullScreenDetector* detector = FullScreenDetector::GetInstance();
        // Deletes the detector singleton when the test returns, so its state and connections do
        // not carry into the next test.
        const auto forget = qScopeGuard([] { delete FullScreenDetector::GetInstance(); });
        // The detector's signals are re-posted as events with the Timer as context, so these
        // connections end with the Timer.
        connect(detector, &FullScreenDetector::fullScreenAppDetected, t.get(), [] { post(Events::FullscreenAppDetected); });
        connect(detector, &FullScreenDetector::fullScreenAppExited, t.get(), [] { post(Events::FullscreenAppExited); });
        const QRectF screen = FullScreenDetectorImpl::screens().value(0).frame;
        // The windowed case uses half the screen's width and half its height, placed at the
        // screen's top-left corner.
        const QRectF windowed(screen.topLeft(), screen.size() / 2);
        const sysapi::windows::Number window = showFrontProgram(kPlayer, QStringLiteral("Player"), fullScreen ? screen : windowed);
        // The detector's verdict takes two agreeing looks, as two polls make.
        const auto look = [detector] {
            detector->checkFullScreenApps();
            detector->checkFullScreenApps();
        };
        look();
        QCOMPARE(detector->hasFullScreenApp(), fullScreen);

        // In a 1-minute pomodoro period, 30 s is the notice point and 30 s more is the end. When
        // suppressed, no notice and no break come, the label stays at #1(1) and a new 01:00 period
        // starts.
        tick(*t, 30);
        QCOMPARE(bool(t->reminderWindow()), !suppressed);
        tick(*t, 30);
        QCOMPARE(t->breakWindows().size(), suppressed ? 0 : 2);
        QCOMPARE(started.count(), suppressed ? 0 : 1);
        QCOMPARE(cyclesText(*t), suppressed ? QStringLiteral("#1(1)") : QStringLiteral("#2(2)"));
        QCOMPARE(t->countdownTimer()->status(), suppressed ? CountdownTimer::Running : CountdownTimer::Stopped);
        if (suppressed)
            QCOMPARE(timeText(*t), QStringLiteral("01:00"));

        // "Take a break now" is suppressed the same way.
        runBreakOut(*t);
        post(Events::TimerBreak);
        QCOMPARE(t->breakWindows().size(), suppressed ? 0 : 2);
        QCOMPARE(t->countdownTimer()->status(), suppressed ? CountdownTimer::Running : CountdownTimer::Stopped);

        // The program leaves full screen: breaks come again.
        runBreakOut(*t);
        // Shrinks the program's window to half size, then looks twice so that the detector's
        // verdict flips back.
        sysapi::testing::windows::updateWindow(window, [windowed](sysapi::windows::WindowInfo& i) { i.bounds = windowed; });
        look();
        QVERIFY(!detector->hasFullScreenApp());
        post(Events::TimerBreak);
        QCOMPARE(t->breakWindows().size(), 2);
    }

    // "timer_break" during a break replaces its windows by a fresh break.
    void takeABreakDuringABreak()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = make();
        post(Events::TimerBreak);
        // Held through QPointer so that the test can watch the replaced windows being deleted.
        const QList<QPointer<LockScreenWindow>> old{t->breakWindows().value(0), t->breakWindows().value(1)};
        QVERIFY(old[0] && old[1]);
        // One countdown step takes the default 5-minute break to 299 s, so a fresh window can be
        // told apart by its 300.
        old[0]->updateCountdown();
        QCOMPARE(old[0]->remainingSeconds(), 5 * 60 - 1);
        post(Events::TimerBreak);
        breakfixture::flushDeletes();
        QVERIFY(!old[0] && !old[1]);
        const QList<LockScreenWindow*> fresh = t->breakWindows();
        QCOMPARE(fresh.size(), 2);
        QCOMPARE(fresh[0]->remainingSeconds(), 5 * 60);
        // The fresh break may still report its end.
        runBreakOut(*t);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
    }

    // With the cycle off, "timer_break" gives a break and then the work period that follows it.
    void takeABreakWithTheCycleOff()
    {
        // The rest timer is left off here. After the break a 45:00 period runs, while the stored
        // setting stays off.
        auto t = make();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
        post(Events::TimerBreak);
        QCOMPARE(t->breakWindows().size(), 2);
        runBreakOut(*t);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
        QVERIFY(!CSetting::GetInstance()->IsEnableRestTimer());
    }

    void restartStartsAFullPeriod()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = make();
        // 600 s into 45:00 leaves 35:00. The restart event brings back a full 45:00 and keeps it
        // running.
        tick(*t, 600);
        QCOMPARE(timeText(*t), QStringLiteral("35:00"));
        post(Events::TimerRestart);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
    }

    void reminderPreviewPostsNothing()
    {
        auto t = make();
        post(Events::TimerReminderPreview);
        // This is the preview notice. None of its four buttons may post an event or start a break.
        PreBreakReminder* notice = t->reminderWindow();
        QVERIFY(notice);
        QVERIFY(notice->isPreview());
        // The recorder is created only after the preview is up, so it catches only what the button
        // clicks post.
        EventRecorder recorder;
        for (const char* name : {"btnAdd2m", "btnAdd5m", "btnAdd10m", "btnStartBreak"})
            button(notice, name)->click();
        QVERIFY(recorder.posted.isEmpty());
        QVERIFY(t->breakWindows().isEmpty());
    }

    // Lengths of 0: no work period, a break of one second.
    void zeroLengths()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        // With an easy work length of 0, neither building the page nor pressing Start runs a
        // period.
        s->SetEasyWorkDuration(0);
        {
            auto t = make();
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
            button(t.get(), "start_btn")->click();
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
        }
        s->EnableRestTimer(true);   // the click above switched it off
        s->SetEasyWorkDuration(45);
        s->SetWorkDuration(0);
        s->SetEasyShortDuration(0);
        auto t = make();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        // Switching to a mode of length 0 stops the running period first, then starts nothing.
        t->findChild<QAbstractButton*>(QStringLiteral("mode_btn"))->setChecked(true);
        // Checking mode_btn switches to pomodoro mode, whose work length is 0. The running period
        // stops and nothing new starts.
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
        QCOMPARE(s->GetWorkDuration(), 0u);
        t->findChild<QAbstractButton*>(QStringLiteral("mode_btn"))->setChecked(false);

        post(Events::TimerBreak);
        QPointer<LockScreenWindow> window = t->breakWindows().value(0);
        // A short break of 0 shows 0 s. One countdown step, one second later, ends it and starts
        // the next work period.
        QCOMPARE(window->remainingSeconds(), 0);
        window->updateCountdown();   // one second later
        QVERIFY(t->breakWindows().isEmpty());
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
    }

    // A sleep longer than the whole period: one break when the clock catches up.
    void clockJumpGivesOneBreak()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = make();
        QSignalSpy finished(t->countdownTimer(), &CountdownTimer::finished);
        // A 5-hour jump in one go, far past the 45-minute period. The extra updateTimerState
        // afterwards must not finish the period a second time.
        tick(*t, 5 * 3600);
        t->countdownTimer()->updateTimerState();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(t->breakWindows().size(), 2);
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        // Exactly two break windows exist among all top-level widgets, so no second break was
        // opened.
        QCOMPARE(std::count_if(windows.cbegin(), windows.cend(), [](QWidget* w) { return qobject_cast<LockScreenWindow*>(w); }), 2);
    }

    // The session does not lock: a warning, and the next period still starts.
    void lockFailureKeepsTheCycleGoing()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        // With the login library missing and accessibility untrusted, every lock path shown here
        // fails.
        sysapi::testing::frameworks::setLibraryPresent(kLoginLib, false);
        sysapi::testing::ax::setTrusted(false);
        auto t = make();
        post(Events::TimerBreak);
        // Each expected warning is registered before it is emitted. QtTest fails a test when a
        // registered message never appears, so these lines also check that each failure is
        // reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to open login.framework"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("requires Accessibility permission"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to lock macOS session\\.$"));
        QTest::ignoreMessage(QtWarningMsg, "Failed to lock macOS session at break end.");
        runBreakOut(*t);
        // No lock request reaches the session, yet the break still closes and the next period
        // runs.
        QCOMPARE(session::lockRequests(), 0);
        QVERIFY(t->breakWindows().isEmpty());
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        sysapi::testing::frameworks::setLibraryPresent(kLoginLib, true);
    }

    // The break-start sound stops when the break ends; Stop silences both.
    void soundsStopWhereTheyShould()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        s->SetPlayBreakStartSoundEnabled(true);
        s->SetPlayBreakEndSoundEnabled(true);
        auto t = make();
        SoundPlayer* start = breakStartSoundOf(*t);
        SoundPlayer* end = alertSoundOf(*t);
        // Each player is set to play its sound once per start.
        QCOMPARE(start->loopCount(), 1);
        QCOMPARE(end->loopCount(), 1);
        QSignalSpy endPlayed(end, &SoundPlayer::played);
        post(Events::TimerBreak);
        QCOMPARE(start->source(), startSoundUrl());
        runBreakOut(*t);
        // The start sound is no longer playing once the break has run out.
        QVERIFY(!start->isPlaying());
        QCOMPARE(endPlayed.count(), 1);
        button(t.get(), "stop_btn")->click();
        QVERIFY(!start->isPlaying());
        QVERIFY(!end->isPlaying());

        // Sounds switched off play nothing.
        s->SetPlayBreakStartSoundEnabled(false);
        s->SetPlayBreakEndSoundEnabled(false);
        // With both sounds off, a further break plays neither. endPlayed stays at the 1 from the
        // first break.
        QSignalSpy startPlayed(start, &SoundPlayer::played);
        post(Events::TimerBreak);
        runBreakOut(*t);
        QCOMPARE(startPlayed.count(), 0);
        QCOMPARE(endPlayed.count(), 1);
    }

    // The floating window follows FloatWnd and float_progress, and the countdown.
    void floatingWindow()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnableFloatWnd(true);
        s->EnableRestTimer(true);
        auto t = make();
        QPointer<FloatWindow> clock = t->floatingWindow();
        QVERIFY(clock);
        QCOMPARE(clock->floatMode(), FloatWindow::ClockMode);
        QVERIFY(clock->isVisible());
        auto* clockLabel = clock->findChild<QLabel*>(QStringLiteral("timeLabel_w"));
        // 9 minutes into 45 leaves 36:00 on the clock window.
        tick(*t, 9 * 60);
        QCOMPARE(clockLabel->text(), QStringLiteral("36:00"));

        s->EnableFloatProgress(true);
        // Turning on progress mode replaces the clock window with a new progress window, so the
        // old QPointer clears.
        post(Events::TimerConfigChanged);
        QVERIFY(!clock);
        QPointer<FloatWindow> strip = t->floatingWindow();
        QVERIFY(strip);
        QCOMPARE(strip->floatMode(), FloatWindow::ProgressMode);
        auto* bar = strip->findChild<QProgressBar*>(QStringLiteral("float_progressBar"));
        // 27:00 left of 45:00 means 18 minutes have passed, and 18 / 45 = 40 %.
        tick(*t, 9 * 60);   // 27:00 of 45:00 left
        QCOMPARE(bar->value(), 40);

        // After a pause, the run starts again from 0 % over the time that was left.
        post(Events::TimerPaused, 5);
        post(Events::TimerResume);
        // After the pause and resume the bar counts over the 27 minutes left, so 27 * 60 / 2 = 810
        // s later it stands at 50 %.
        tick(*t, 27 * 60 / 2);
        QCOMPARE(bar->value(), 50);

        // Same mode again: kept.
        post(Events::TimerConfigChanged);
        QCOMPARE(t->floatingWindow(), strip.data());

        // Stopping shows 00:00 and an empty strip.
        button(t.get(), "stop_btn")->click();
        QCOMPARE(bar->value(), 0);
        QCOMPARE(strip->findChild<QLabel*>(QStringLiteral("timeLabel"))->text(), QStringLiteral("00:00"));

        // With the floating window off, the config event deletes it and the page holds none.
        s->EnableFloatWnd(false);
        post(Events::TimerConfigChanged);
        QVERIFY(!strip);
        QVERIFY(!t->floatingWindow());
    }

    // Whatever changes the period, the mini window shows in the same turn what the page shows,
    // before any second has passed, and never "00:00" on the way to a new period.
    void miniWindowShowsEachNewPeriodAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Restart timer") << QStringLiteral("restart") << QStringLiteral("45:00");
        QTest::newRow("Stop") << QStringLiteral("stop") << QStringLiteral("00:00");
        QTest::newRow("Start after a new work time") << QStringLiteral("start") << QStringLiteral("30:00");
        QTest::newRow("Delay") << QStringLiteral("delay") << QStringLiteral("40:00");
        QTest::newRow("Delay while paused") << QStringLiteral("paused delay") << QStringLiteral("40:00");
        QTest::newRow("Pause and Resume") << QStringLiteral("pause") << QStringLiteral("35:00");
        QTest::newRow("a skipped break") << QStringLiteral("skip") << QStringLiteral("45:00");
        QTest::newRow("pomodoro mode switched on") << QStringLiteral("pomodoro") << QStringLiteral("25:00");
        QTest::newRow("the mini window switched on") << QStringLiteral("mini window") << QStringLiteral("35:00");
    }
    void miniWindowShowsEachNewPeriodAtOnce()
    {
        QFETCH(QString, change);
        QFETCH(QString, shown);
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(true);
        // Every row except "mini window" starts with the floating window on. That row switches it
        // on as its change.
        s->EnableFloatWnd(change != QLatin1String("mini window"));
        auto t = make();
        // 600 s into the 45-minute period, the display reads 35:00.
        tick(*t, 600);
        QCOMPARE(timeText(*t), QStringLiteral("35:00"));
        const auto miniLabel = [&]() -> QLabel* {
            return t->floatingWindow() ? t->floatingWindow()->findChild<QLabel*>(QStringLiteral("timeLabel_w")) : nullptr;
        };
        PaintedTexts painted;
        // When the mini window exists, the test waits for a paint of 35:00 so that the later
        // checks start from a known painted state.
        if (miniLabel())
            QVERIFY2(QTest::qWaitFor([&] { return painted.lastIs(QStringLiteral("35:00")); }, 10000),
                     "the mini window was never painted");

        if (change == QLatin1String("restart")) {
            post(Events::TimerRestart);   // as the menu's "Restart timer" does
        } else if (change == QLatin1String("stop")) {
            button(t.get(), "stop_btn")->click();
        } else if (change == QLatin1String("start")) {
            button(t.get(), "stop_btn")->click();
            // The stop must have been painted as 00:00 before the new work length is set. painted
            // is then cleared, so the check below covers only the start.
            QTRY_VERIFY_WITH_TIMEOUT(painted.lastIs(QStringLiteral("00:00")), 10000);
            t->findChild<ValueStepper*>(QStringLiteral("interval_edit"))->setValue(30);
            painted.clear();
            button(t.get(), "start_btn")->click();
        } else if (change == QLatin1String("delay")) {
            // 35:00 plus the delay of 5 gives 40:00. The paused delay in the next branch expects
            // the same.
            post(Events::TimerDelay, 5);
        } else if (change == QLatin1String("paused delay")) {
            post(Events::TimerPaused, 10);
            post(Events::TimerDelay, 5);
        } else if (change == QLatin1String("pause")) {
            // A pause and a resume with no time passing in between keep 35:00.
            post(Events::TimerPaused, 10);
            post(Events::TimerResume);
        } else if (change == QLatin1String("skip")) {
            // 35 more minutes end the period, and the break is allowed to show 00:00. The paints
            // are then cleared, and skipping the break starts 45:00.
            tick(*t, 35 * 60);
            QCOMPARE(t->breakWindows().size(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(painted.lastIs(QStringLiteral("00:00")), 10000);
            painted.clear();
            breakfixture::completeHold(t->breakWindows().first());
            QVERIFY(t->breakWindows().isEmpty());
        } else if (change == QLatin1String("pomodoro")) {
            t->findChild<QAbstractButton*>(QStringLiteral("mode_btn"))->click();
        } else {
            s->EnableFloatWnd(true);
            post(Events::TimerConfigChanged);
        }

        // In the same turn, before the clock has moved on.
        QVERIFY(miniLabel());
        // The page and the mini label must agree right after the change, with no tick in between.
        QCOMPARE(timeText(*t), shown);
        QCOMPARE(miniLabel()->text(), shown);
        QVERIFY2(QTest::qWaitFor([&] { return painted.lastIs(shown); }, 10000),
                 qPrintable(QStringLiteral("the mini window showed %1").arg(painted.texts().join(QLatin1String(", ")))));
        // For every row except Stop, the mini window must not have painted 00:00 at any point
        // since painted was created or last cleared.
        if (shown != QLatin1String("00:00"))
            QVERIFY2(!painted.texts().contains(QStringLiteral("00:00")),
                     qPrintable(QStringLiteral("the mini window showed %1").arg(painted.texts().join(QLatin1String(", ")))));
    }

    // The countdown goes into the menu-bar title only while the item shows text.
    void menuBarTitle_data()
    {
        // The title is expected to be written only when the item is visible, the countdown text is
        // on and the mode shows text.
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("countdownText");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("written");
        QTest::newRow("icon and text") << true << true << int(MenuBarStatus::IconAndText) << true;
        QTest::newRow("text only") << true << true << int(MenuBarStatus::TextOnly) << true;
        QTest::newRow("icon only") << true << true << int(MenuBarStatus::IconOnly) << false;
        QTest::newRow("countdown text off") << true << false << int(MenuBarStatus::IconAndText) << false;
        QTest::newRow("item hidden") << false << true << int(MenuBarStatus::IconAndText) << false;
    }
    void menuBarTitle()
    {
        QFETCH(bool, visible);
        QFETCH(bool, countdownText);
        QFETCH(int, mode);
        QFETCH(bool, written);
        MenuBarStatus* status = MenuBarStatus::instance();
        status->setVisible(visible);
        status->setDisplayMode(MenuBarStatus::DisplayMode(mode));
        // The title is preset to "-", so a title still reading "-" means the countdown was not
        // written.
        status->setTitle(QStringLiteral("-"));
        CSetting::GetInstance()->EnableShowTrayCountdownText(countdownText);
        CSetting::GetInstance()->SetEasyWorkDuration(90);
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = make();
        // A 90-minute period reads 01:29:59 after 1 s. 30 minutes later it reads 59:59, without
        // the hour part.
        tick(*t, 1);
        QCOMPARE(status->title(), written ? QStringLiteral("01:29:59") : QStringLiteral("-"));
        tick(*t, 30 * 60);
        QCOMPARE(status->title(), written ? QStringLiteral("59:59") : QStringLiteral("-"));
        // Stopping leaves the last text.
        button(t.get(), "stop_btn")->click();
        QCOMPARE(status->title(), written ? QStringLiteral("59:59") : QStringLiteral("-"));
    }

    void formatDisplayTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Below an hour the text is MM:SS, and from 3600 s it is HH:MM:SS. Hours do not wrap at 24
        // or stop at two digits: 360061 s is 100 h 1 min 1 s.
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("30 s") << 30 << "00:30";
        QTest::newRow("last before an hour") << 3599 << "59:59";
        QTest::newRow("an hour") << 3600 << "01:00:00";
        QTest::newRow("a day") << 86400 << "24:00:00";
        QTest::newRow("hours, minutes, seconds") << 3723 << "01:02:03";
        QTest::newRow("a hundred hours and more") << 360061 << "100:01:01";
    }
    void formatDisplayTime()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(Timer::FormatDisplayTime(seconds), text);
        CountdownTimer countdown;
        // The countdown's own text is compared only for positive lengths, so a duration of 0 is
        // left out.
        if (seconds > 0) {
            countdown.setDuration(seconds);
            QCOMPARE(countdown.timeText(), text);
        }
    }

    // Paused or stopped, with no notice and no break, nothing of the page keeps a timer running.
    void noTimerRunsWhileIdle()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = make();
        // Counts the active QTimers among the children of the page and of the countdown. The names
        // are gathered, but only their count is returned.
        auto activeTimers = [&t] {
            QStringList names;
            QList<QTimer*> timers = t->findChildren<QTimer*>();
            timers += t->countdownTimer()->findChildren<QTimer*>();
            for (QTimer* timer : std::as_const(timers))
                if (timer->isActive())
                    names << timer->objectName();
            return names.size();
        };
        // While running, only the countdown's tick is active. 180 s without input pauses it and
        // leaves no timer active, a mouse move brings the tick back, and Stop ends it.
        QCOMPARE(activeTimers(), 1);   // the countdown's tick
        idle(180);                      // paused by inactivity
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        QCOMPARE(activeTimers(), 0);
        moveMouse();
        QCOMPARE(activeTimers(), 1);
        button(t.get(), "stop_btn")->click();
        QCOMPARE(activeTimers(), 0);
    }

    // The page forgets its windows when it goes; they close by themselves.
    void destroyingThePageDuringABreak()
    {
        CSetting::GetInstance()->EnableFloatWnd(true);
        auto t = make();
        post(Events::TimerBreak);
        const QPointer<LockScreenWindow> window = t->breakWindows().value(0);
        QPointer<FloatWindow> floating = t->floatingWindow();
        // Destroying the page takes the floating window with it, while the break window outlives
        // the page.
        t.reset();
        QVERIFY(!floating);
        QVERIFY(window);
        // The surviving window plays its break out on its own and is deleted once the pending
        // deletes run.
        runBreakOutAlone(window);
        breakfixture::flushDeletes();
        QVERIFY(!window);
    }

private:
    // Steps the lone window's countdown until the window is hidden or deleted, for at most 1000
    // steps. After each step it finishes the fadeOut animation at once, if the window still
    // exists, so no real time has to pass.
    static void runBreakOutAlone(const QPointer<LockScreenWindow>& window)
    {
        for (int i = 0; window && window->isVisible() && i < 1000; ++i) {
            window->updateCountdown();
            if (window)
                breakfixture::finish(breakfixture::animation(window, "fadeOut"));
        }
    }
};

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
