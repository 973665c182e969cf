// Interruptions of the break cycle: snoozes, timed pauses from the menu, pauses and restarts
// after the pointer rested, and the restart after a screen unlock.

#include "timerfixture.h"

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "sysapi/testing/session_driver.h"

#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <memory>

using namespace timerfixture;
namespace session = sysapi::testing::session;

namespace {

void post(const QString& event, const QVariant& payload = QVariant())
{
    EventBus::instance()->post(event, payload);
}

QTimer* pauseResumeTimerOf(Timer& t)
{
    return t.findChild<QTimer*>(QStringLiteral("pauseResumeTimer"));
}

// Fires the timed resume as if its time had come.
void fire(QTimer* timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

} // namespace

class TestTimerPauses : public QObject {
    Q_OBJECT

    // A running 45-minute period.
    std::unique_ptr<Timer> running()
    {
        CSetting::GetInstance()->EnableRestTimer(true);
        auto t = std::make_unique<Timer>();
        return t;
    }

private slots:
    void init()
    {
        resetAll();
    }
    void cleanup()
    {
        closeLeftovers();
    }

    // Snoozes per work period: as many as delay_times allows, each adding its minutes.
    void snoozeLimit_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QStringList>("afterEach");
        QTest::newRow("3") << 3 << QStringList{"47:00", "52:00", "01:02:00", "01:02:00"};
        QTest::newRow("0") << 0 << QStringList{"45:00", "45:00", "45:00", "45:00"};
        QTest::newRow("negative") << -1 << QStringList{"45:00", "45:00", "45:00", "45:00"};
    }
    void snoozeLimit()
    {
        QFETCH(int, allowed);
        QFETCH(QStringList, afterEach);
        CSetting* s = CSetting::GetInstance();
        s->SetDelayTimes(allowed);
        s->EnableDelayTimer(false);   // the snooze itself does not look at it
        auto t = running();
        QSignalSpy closes(t.get(), &Timer::notifyBreakminderClose);
        const QList<int> minutes{2, 5, 10, 2};
        for (int i = 0; i < minutes.size(); ++i) {
            post(Events::TimerDelay, minutes[i]);
            QCOMPARE(timeText(*t), afterEach[i]);
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        }
        QCOMPARE(s->GetTimerDelayedTimes(), unsigned(std::max(allowed, 0)));
        QCOMPARE(closes.count(), std::max(allowed, 0));
    }

    // The count belongs to the work period: a pause and its resume keep it, a start clears it.
    void snoozeCountLivesForOnePeriod()
    {
        CSetting* s = CSetting::GetInstance();
        auto t = running();
        post(Events::TimerDelay, 2);
        post(Events::TimerDelay, 2);
        post(Events::TimerPaused, 30);
        QCOMPARE(s->GetTimerDelayedTimes(), 2u);
        post(Events::TimerDelay, 2);   // a snooze while paused lengthens the paused period
        QCOMPARE(timeText(*t), QStringLiteral("51:00"));
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        post(Events::TimerResume);
        QCOMPARE(s->GetTimerDelayedTimes(), 3u);
        post(Events::TimerDelay, 2);
        QCOMPARE(timeText(*t), QStringLiteral("51:00"));

        post(Events::TimerRestart);
        QCOMPARE(s->GetTimerDelayedTimes(), 0u);
        post(Events::TimerDelay, 2);
        QCOMPARE(timeText(*t), QStringLiteral("47:00"));
    }

    // "timer_paused" with 5: paused now, resumed by a single shot five minutes later.
    void timedPause()
    {
        CSetting* s = CSetting::GetInstance();
        auto t = running();
        tick(*t, 60);
        QVERIFY(!pauseResumeTimerOf(*t));
        post(Events::TimerPaused, 5);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        QVERIFY(s->IsTimerPaused());
        QTimer* resume = pauseResumeTimerOf(*t);
        QVERIFY(resume);
        QVERIFY(resume->isActive());
        QVERIFY(resume->isSingleShot());
        QCOMPARE(resume->interval(), 300000);
        QCOMPARE(resume->parent(), t.get());

        sysapi::testing::clock::advance(300000);
        fire(resume);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QVERIFY(!s->IsTimerPaused());
        tick(*t, 1);
        QCOMPARE(timeText(*t), QStringLiteral("43:59"));   // the paused minutes do not count

        // A resume from the menu first: the timed resume is cancelled.
        post(Events::TimerPaused, 5);
        post(Events::TimerResume);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QVERIFY(!resume->isActive());
        QCOMPARE(pauseResumeTimerOf(*t), resume);   // the one timer is kept

        // Two pauses: the second one's minutes count, from the second.
        post(Events::TimerPaused, 30);
        QCOMPARE(resume->interval(), 1800000);
        post(Events::TimerPaused, 5);
        QVERIFY(resume->isActive());
        QCOMPARE(resume->interval(), 300000);
        fire(resume);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);

        // Stopped, the timeout has nothing to resume.
        post(Events::TimerPaused, 5);
        button(t.get(), "stop_btn")->click();
        QVERIFY(!resume->isActive());
        post(Events::TimerPaused, 5);
        fire(resume);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
    }

    // Defaults: paused after 3 idle minutes and resumed by a move; after 15, a fresh period.
    void inactivityPausesAndResumes()
    {
        auto t = running();
        idle(179);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        idle(1);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));   // no tick ran; the pause froze 42:00
        idle(60);
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        tick(*t, 1);
        QCOMPARE(timeText(*t), QStringLiteral("41:59"));
    }

    void longInactivityRestarts()
    {
        auto t = running();
        idle(180);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        idle(720);   // 900 s in all
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
        // Both flags were used up: after a short rest, a move leaves a menu pause alone.
        post(Events::TimerPaused, 30);
        idle(200);
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
    }

    // One idle report of 900 s both pauses and makes the restart due.
    void oneLongIdleReport()
    {
        auto t = running();
        idle(900);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        moveMouse();
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
    }

    // A menu pause is the user's: moving the pointer does not end it, unless the inactivity
    // flag was left over from a break.
    void menuPauseAndMovement()
    {
        auto t = running();
        post(Events::TimerPaused, 30);
        idle(200);
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Paused);
        // After 15 idle minutes, even the menu pause gives way to a fresh period.
        idle(900);
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
    }

    void inactivityFlagSurvivesABreak()
    {
        auto t = running();
        post(Events::TimerBreak);
        QCOMPARE(t->breakWindows().size(), 2);
        idle(200);   // rests through the break: nothing to pause, the flag is kept
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
        moveMouse();
        runBreakOut(*t);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        post(Events::TimerPaused, 30);
        idle(61);
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
    }

    void inactivityOptionsOff_data()
    {
        QTest::addColumn<bool>("autoPause");
        QTest::addColumn<bool>("leaveRestart");
        QTest::addColumn<int>("pausedAfterIdle");   // CountdownTimer::TimerStatus
        QTest::addColumn<QString>("afterReturn");
        QTest::newRow("no auto pause") << false << true << int(CountdownTimer::Running) << "29:59";
        QTest::newRow("no restart") << true << false << int(CountdownTimer::Paused) << "41:59";
    }
    void inactivityOptionsOff()
    {
        QFETCH(bool, autoPause);
        QFETCH(bool, leaveRestart);
        QFETCH(int, pausedAfterIdle);
        QFETCH(QString, afterReturn);
        CSetting::GetInstance()->EnableAutoPauseTimer(autoPause);
        CSetting::GetInstance()->EnableLeaveRestartTimer(leaveRestart);
        auto t = running();
        idle(180);
        QCOMPARE(int(t->countdownTimer()->status()), pausedAfterIdle);
        idle(720);
        moveMouse();
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        tick(*t, 1);
        QCOMPARE(timeText(*t), afterReturn);
    }

    // The break-end sound stops at the next report of the monitor, idle or not.
    void endSoundStopsAtTheNextReport()
    {
        CSetting::GetInstance()->SetPlayBreakEndSoundEnabled(true);
        auto t = running();
        SoundPlayer* end = alertSoundOf(*t);
        post(Events::TimerBreak);
        idle(120);   // the pointer rests through the break
        runBreakOut(*t);
        QCOMPARE(end->source(), SoundPlayer::urlForSound(SoundCatalog::breakEndSoundId(SoundCatalog::defaultSoundPairId())));
        const bool wasPlaying = end->isPlaying();
        QSignalSpy stopped(end, &SoundPlayer::stopped);
        idle(1);
        QVERIFY(!end->isPlaying());
        QCOMPARE(stopped.count(), wasPlaying ? 1 : 0);
    }

    // A screen unlock, by the cycle's options and what is showing.
    void unlock_data()
    {
        QTest::addColumn<bool>("cycleOn");
        QTest::addColumn<bool>("autoRestart");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<bool>("inBreak");
        QTest::addColumn<bool>("restarts");
        for (bool cycleOn : {true, false})
            for (bool autoRestart : {true, false})
                for (bool strict : {false, true})
                    for (bool inBreak : {false, true}) {
                        const bool restarts = cycleOn && autoRestart && !(strict && inBreak);
                        QTest::addRow("cycle %s, restart %s, %s, %s", cycleOn ? "on" : "off", autoRestart ? "on" : "off",
                                      strict ? "strict" : "flexible", inBreak ? "break" : "working")
                            << cycleOn << autoRestart << strict << inBreak << restarts;
                    }
    }
    void unlock()
    {
        QFETCH(bool, cycleOn);
        QFETCH(bool, autoRestart);
        QFETCH(bool, strict);
        QFETCH(bool, inBreak);
        QFETCH(bool, restarts);
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(cycleOn);
        s->EnableAutoRestartTimer(autoRestart);
        s->EnableForceRest(strict);
        s->SetPlayBreakEndSoundEnabled(true);
        auto t = std::make_unique<Timer>();
        post(Events::TimerRestart);   // working, whether the cycle is on or not
        tick(*t, 600);
        if (inBreak)
            post(Events::TimerBreak);
        QSignalSpy endSound(alertSoundOf(*t), &SoundPlayer::played);

        post(Events::SystemUnlocked);
        QCOMPARE(endSound.count(), 0);
        QCOMPARE(session::lockRequests(), 0);
        if (restarts) {
            QVERIFY(t->breakWindows().isEmpty());
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
            QCOMPARE(timeText(*t), QStringLiteral("45:00"));
        } else if (inBreak) {
            QCOMPARE(t->breakWindows().size(), 2);
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Stopped);
        } else {
            QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
            QCOMPARE(timeText(*t), QStringLiteral("35:00"));
        }
        // A lock does nothing.
        post(Events::SystemLocked);
        QCOMPARE(t->breakWindows().size(), restarts || !inBreak ? 0 : 2);
    }

    // Strict mode holds only while a break window is there: windows already gone hold nothing.
    void unlockAfterTheBreakWindowsWentAway()
    {
        CSetting* s = CSetting::GetInstance();
        s->EnableAutoRestartTimer(true);
        s->EnableForceRest(true);
        auto t = running();
        post(Events::TimerBreak);
        post(Events::SystemUnlocked);
        QCOMPARE(t->breakWindows().size(), 2);
        qDeleteAll(t->breakWindows());
        post(Events::SystemUnlocked);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
    }

    // An unlock during a timed pause restarts a full period and cancels the timed resume.
    void unlockDuringAPause()
    {
        CSetting::GetInstance()->EnableAutoRestartTimer(true);
        auto t = running();
        tick(*t, 600);
        post(Events::TimerPaused, 5);
        post(Events::SystemUnlocked);
        QCOMPARE(t->countdownTimer()->status(), CountdownTimer::Running);
        QCOMPARE(timeText(*t), QStringLiteral("45:00"));
        QVERIFY(!pauseResumeTimerOf(*t)->isActive());
    }
};

QTEST_MAIN(TestTimerPauses)
#include "tst_timerpauses.moc"
