// The countdown, driven by the settable clock: each row runs operations, clock advances and
// ticks, and lists the signals they give, in order.

#include "breaks/countdowntimer.h"
#include "platform/threadtimer.h"
#include "sysapi/testing/clock_driver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <functional>

namespace {

// Logs every signal of a countdown as text: "time 24:59 1499", "state Running", "finished".
class Recorder : public QObject {
public:
    // Turns each signal into one line of text, so a row's expectation is a plain list. The
    // connections are direct, so lines appear in the order the signals are emitted.
    // QMetaEnum::fromType needs TimerStatus registered with the meta-object system.
    explicit Recorder(CountdownTimer* timer)
    {
        connect(timer, &CountdownTimer::timeChanged, this,
                [this](const QString& text, int seconds) { log << QStringLiteral("time %1 %2").arg(text).arg(seconds); });
        connect(timer, &CountdownTimer::stateChanged, this, [this](CountdownTimer::TimerStatus s) {
            log << QStringLiteral("state ") + QLatin1String(QMetaEnum::fromType<CountdownTimer::TimerStatus>().valueToKey(s));
        });
        connect(timer, &CountdownTimer::finished, this, [this] { log << QStringLiteral("finished"); });
    }
    QStringList log;
};

// Wraps a function as an event filter. The function's result decides whether the event is eaten;
// the test's filter returns false, so watching changes no delivery.
class EventFilter : public QObject {
public:
    explicit EventFilter(std::function<bool(QObject*, QEvent*)> f) : m_f(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return m_f(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> m_f;
};

// The countdown's own QTimer child, found by type. Tests read whether it is active and its
// interval to see when the next wake-up is armed.
QTimer* tickOf(CountdownTimer& timer)
{
    return timer.findChild<QTimer*>();
}

} // namespace

class TestCountdownTimer : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with the monotonic clock frozen at 1000000 ms, so time moves only through
    // advance().
    void init() { sysapi::testing::clock::setMonotonic(1000000); }
    // Returns the clock to real time, so no frozen clock carries into the next test.
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    // A new countdown is stopped at one hour. Its tick is single-shot, precise and not armed, so
    // each wake-up has to re-arm it.
    void initialState()
    {
        CountdownTimer timer;
        QCOMPARE(timer.status(), CountdownTimer::Stopped);
        QCOMPARE(timer.timeText(), QStringLiteral("01:00:00"));
        QVERIFY(!tickOf(timer)->isActive());
        QVERIFY(tickOf(timer)->isSingleShot());
        QCOMPARE(tickOf(timer)->timerType(), Qt::PreciseTimer);
        QVERIFY(QMetaType::fromName("CountdownTimer::TimerStatus").isValid());
    }

    // Steps: "dur N", "start", "pause", "resume", "stop", "add N", "finish" (operations);
    // "adv MS" (move the clock), "tick" (the tick slot); "armed MS" and "idle" check the tick.
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("finalState");

        // Start arms the tick for a full second. After exactly one second, 1499 s are left, and
        // the next wake-up is again 1000 ms away.
        QTest::newRow("25 minutes count down a second")
            << QStringList{"dur 1500", "start", "armed 1000", "adv 1000", "tick", "armed 1000"}
            << QStringList{"time 25:00 1500", "state Running", "time 24:59 1499"} << int(CountdownTimer::Running);
        // 3600 s shows an hours field; 3599 s drops it and shows 59:59.
        QTest::newRow("an hour drops its hours field")
            << QStringList{"dur 3600", "start", "adv 1000", "tick"}
            << QStringList{"time 01:00:00 3600", "state Running", "time 59:59 3599"} << int(CountdownTimer::Running);
        // At zero the signals come as time 00:00, then Stopped, then finished. The tick is
        // disarmed, and a further tick emits nothing.
        QTest::newRow("the end: zero, stopped, finished, no tick")
            << QStringList{"dur 2", "start", "adv 1000", "tick", "adv 1000", "tick", "idle", "tick"}
            << QStringList{"time 00:02 2", "state Running", "time 00:01 1", "time 00:00 0", "state Stopped", "finished"}
            << int(CountdownTimer::Stopped);
        // Traced: 2500 ms into 10 s leaves 7500 ms, shown rounded up as 8. Pausing freezes that
        // amount, so 60 s while paused change nothing. Resume arms 500 ms, the fraction to the
        // next whole second. After 499 ms, 7001 ms still show 8; the last 1 ms brings 00:07.
        QTest::newRow("pause and resume lose no time")
            << QStringList{"dur 10", "start", "adv 2500", "tick", "pause", "idle", "adv 60000", "tick", "resume",
                           "armed 500", "adv 499", "tick", "adv 1", "tick"}
            << QStringList{"time 00:10 10", "state Running", "time 00:08 8", "state Paused", "state Running",
                           "time 00:07 7"}
            << int(CountdownTimer::Running);
        // Start on a paused countdown resumes it instead of restarting. 4000 ms leave 6000, the
        // 9999 ms while paused are ignored, and 6000 more reach zero.
        QTest::newRow("start from paused continues too")
            << QStringList{"dur 10", "start", "adv 4000", "pause", "adv 9999", "start", "adv 6000", "tick"}
            << QStringList{"time 00:10 10", "state Running", "state Paused", "state Running", "time 00:00 0",
                           "state Stopped", "finished"}
            << int(CountdownTimer::Stopped);
        QTest::newRow("resume while running does nothing")
            << QStringList{"dur 10", "start", "resume"} << QStringList{"time 00:10 10", "state Running"}
            << int(CountdownTimer::Running);
        QTest::newRow("resume while stopped does nothing")
            << QStringList{"dur 10", "resume", "idle"} << QStringList{"time 00:10 10"} << int(CountdownTimer::Stopped);
        // 5000 ms pass with no tick, so the one second runs out unseen. Pause still reports
        // Paused, and resume with nothing left stays Paused.
        QTest::newRow("resume with nothing left does nothing")
            << QStringList{"dur 1", "start", "adv 5000", "pause", "resume", "idle"}
            << QStringList{"time 00:01 1", "state Running", "state Paused"} << int(CountdownTimer::Paused);
        // At 20 s left, adding 120 s gives 140 s. The new time is emitted at once, and the run
        // carries on with its tick armed for a full second.
        QTest::newRow("add 120 s at 20 s while running")
            << QStringList{"dur 30", "start", "adv 10000", "tick", "add 120", "armed 1000", "adv 1000", "tick"}
            << QStringList{"time 00:30 30", "state Running", "time 00:20 20", "time 02:20 140", "time 02:19 139"}
            << int(CountdownTimer::Running);
        // While paused, 20 s + 120 s = 140000 ms. After resume, 139999 ms leave 1 ms, shown as
        // 00:01, and the last 1 ms ends the run.
        QTest::newRow("add 120 s at 20 s while paused")
            << QStringList{"dur 30", "start", "adv 10000", "pause", "add 120", "idle", "resume", "adv 139999",
                           "tick", "adv 1", "tick"}
            << QStringList{"time 00:30 30", "state Running", "state Paused", "time 02:20 140", "state Running",
                           "time 00:01 1", "time 00:00 0", "state Stopped", "finished"}
            << int(CountdownTimer::Stopped);
        QTest::newRow("add to a stopped countdown keeps it stopped")
            << QStringList{"dur 30", "add 120", "idle"} << QStringList{"time 00:30 30", "time 02:30 150"}
            << int(CountdownTimer::Stopped);
        // 10400 ms in leaves 19600 ms, and adding 60 s gives 79600 ms. That shows as 80 s, with
        // the tick re-armed for the 600 ms fraction, so the milliseconds are kept.
        QTest::newRow("add keeps milliseconds")
            << QStringList{"dur 30", "start", "adv 10400", "add 60", "armed 600"}
            << QStringList{"time 00:30 30", "state Running", "time 01:20 80"} << int(CountdownTimer::Running);
        // 20 s − 60 s is floored at 0 and emitted. The tick already armed then reports 00:00 a
        // second time and finishes.
        QTest::newRow("negative add floors at zero, the armed tick ends it")
            << QStringList{"dur 30", "start", "adv 10000", "add -60", "tick"}
            << QStringList{"time 00:30 30", "state Running", "time 00:00 0", "time 00:00 0", "state Stopped",
                           "finished"}
            << int(CountdownTimer::Stopped);
        // While paused, the floored zero is emitted but does not finish the run. Resume then
        // refuses, since nothing is left.
        QTest::newRow("negative add while paused stays paused")
            << QStringList{"dur 30", "start", "pause", "add -60", "resume", "idle"}
            << QStringList{"time 00:30 30", "state Running", "state Paused", "time 00:00 0"}
            << int(CountdownTimer::Paused);
        // finishNow on a stopped countdown still emits all three signals. A start afterwards does
        // nothing, because no time is left.
        QTest::newRow("finish now from stopped emits all three")
            << QStringList{"finish", "idle", "start", "idle"}
            << QStringList{"time 00:00 0", "state Stopped", "finished"} << int(CountdownTimer::Stopped);
        // After finishNow, start does nothing until a new positive duration is set.
        QTest::newRow("after finish now start waits for a duration")
            << QStringList{"dur 10", "start", "finish", "start", "dur 5", "start", "armed 1000"}
            << QStringList{"time 00:10 10", "state Running", "time 00:00 0", "state Stopped", "finished",
                           "time 00:05 5", "state Running"}
            << int(CountdownTimer::Running);
        QTest::newRow("finish now while paused")
            << QStringList{"dur 10", "start", "pause", "finish", "idle"}
            << QStringList{"time 00:10 10", "state Running", "state Paused", "time 00:00 0", "state Stopped",
                           "finished"}
            << int(CountdownTimer::Stopped);
        // Non-positive durations are ignored without any signal.
        QTest::newRow("zero or negative duration emits nothing")
            << QStringList{"dur 0", "dur -5"} << QStringList{} << int(CountdownTimer::Stopped);
        QTest::newRow("a bad duration keeps the last one")
            << QStringList{"dur 20", "dur 0", "start", "adv 1000", "tick"}
            << QStringList{"time 00:20 20", "state Running", "time 00:19 19"} << int(CountdownTimer::Running);
        // 999 ms in, 1499001 ms are left, which still shows 1500, so nothing is emitted. The tick
        // re-arms for the 1 ms to the next whole second, then for a full second.
        QTest::newRow("armed 1000 ms at 1500000 ms left, 1 ms at 1499001")
            << QStringList{"dur 1500", "start", "armed 1000", "adv 999", "tick", "armed 1", "adv 1", "tick",
                           "armed 1000"}
            << QStringList{"time 25:00 1500", "state Running", "time 24:59 1499"} << int(CountdownTimer::Running);
        // 300 ms in, 9700 ms still show 10, so nothing is emitted and the tick re-arms for the
        // remaining 700 ms.
        QTest::newRow("an early tick emits nothing and re-arms")
            << QStringList{"dur 10", "start", "adv 300", "tick", "armed 700"}
            << QStringList{"time 00:10 10", "state Running"} << int(CountdownTimer::Running);
        // 3500 ms in leaves 6500 ms, shown as 7. Seconds 9 and 8 are skipped, and 500 ms are
        // armed.
        QTest::newRow("a late tick reports the current second")
            << QStringList{"dur 10", "start", "adv 3500", "tick", "armed 500"}
            << QStringList{"time 00:10 10", "state Running", "time 00:07 7"} << int(CountdownTimer::Running);
        // The remainder is clamped at zero, so the huge jump finishes once and the second tick, on
        // a stopped countdown, emits nothing.
        QTest::newRow("a jump far past the end finishes once")
            << QStringList{"dur 5", "start", "adv 100000000", "tick", "tick", "idle"}
            << QStringList{"time 00:05 5", "state Running", "time 00:00 0", "state Stopped", "finished"}
            << int(CountdownTimer::Stopped);
        // A second stop and a tick while stopped emit nothing.
        QTest::newRow("stop, then stop again")
            << QStringList{"dur 10", "start", "stop", "idle", "stop", "tick"}
            << QStringList{"time 00:10 10", "state Running", "state Stopped"} << int(CountdownTimer::Stopped);
        // A duration set mid-run emits the new time and leaves the tick disarmed. The next start
        // emits Running again and arms a full second.
        QTest::newRow("a new duration while running leaves no tick")
            << QStringList{"dur 10", "start", "dur 20", "idle", "start", "armed 1000"}
            << QStringList{"time 00:10 10", "state Running", "time 00:20 20", "state Running"}
            << int(CountdownTimer::Running);
        // Pause before any start, and a second pause, emit nothing.
        QTest::newRow("pause while paused or stopped does nothing")
            << QStringList{"pause", "dur 10", "start", "pause", "pause"}
            << QStringList{"time 00:10 10", "state Running", "state Paused"} << int(CountdownTimer::Paused);
        // 3000000 s is 3e9 ms, beyond the int limit of 2147483647, so this row checks that such
        // remainders still count correctly. Hours grow past two digits: 3000000 s is 833 h 20 min.
        QTest::newRow("milliseconds beyond 32 bits")
            << QStringList{"dur 3000000", "start", "armed 1000", "adv 1000", "tick"}
            << QStringList{"time 833:20:00 3000000", "state Running", "time 833:19:59 2999999"}
            << int(CountdownTimer::Running);
    }
    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, finalState);
        CountdownTimer timer;
        Recorder recorder(&timer);
        QTimer* tick = tickOf(timer);
        for (const QString& step : steps) {
            const QStringList parts = step.split(QLatin1Char(' '));
            const QString op = parts.at(0);
            // Numbers are read as 64-bit, so large clock jumps such as adv 100000000 fit. Duration
            // and add values are narrowed to int for the countdown's API.
            const qint64 n = parts.size() > 1 ? parts.at(1).toLongLong() : 0;
            if (op == QLatin1String("dur"))
                timer.setDuration(int(n));
            else if (op == QLatin1String("start"))
                timer.start();
            else if (op == QLatin1String("pause"))
                timer.pause();
            else if (op == QLatin1String("resume"))
                timer.resume();
            else if (op == QLatin1String("stop"))
                timer.stop();
            else if (op == QLatin1String("add"))
                timer.addSeconds(int(n));
            else if (op == QLatin1String("finish"))
                timer.finishNow();
            else if (op == QLatin1String("adv"))
                sysapi::testing::clock::advance(n);
            else if (op == QLatin1String("tick"))
                timer.updateTimerState();
            else if (op == QLatin1String("armed")) {
                // An armed tick must be active and set to exactly the expected interval.
                QVERIFY2(tick->isActive(), qPrintable(step));
                QCOMPARE(tick->interval(), int(n));
            } else if (op == QLatin1String("idle"))
                QVERIFY2(!tick->isActive(), qPrintable(step));
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // The log is compared whole, so an extra, missing or reordered signal fails the row.
        QCOMPARE(recorder.log, expected);
        QCOMPARE(int(timer.status()), finalState);
    }

    // Over a queued connection, the states arrive later through the event loop and still in order.
    // Queuing the enum needs it registered as a metatype. QTRY_COMPARE spins the loop until both
    // states have arrived.
    void queuedStateSignal()
    {
        CountdownTimer timer;
        QList<CountdownTimer::TimerStatus> seen;
        connect(&timer, &CountdownTimer::stateChanged, this,
                [&seen](CountdownTimer::TimerStatus s) { seen << s; }, Qt::QueuedConnection);
        timer.setDuration(5);
        timer.start();
        timer.pause();
        QTRY_COMPARE(seen, (QList<CountdownTimer::TimerStatus>{CountdownTimer::Running, CountdownTimer::Paused}));
    }

    // With the clock standing still for a few real seconds, the real tick comes at most once a
    // second; a slow machine can only make it come less often.
    void wakesAtMostOncePerSecond()
    {
        CountdownTimer timer;
        QSignalSpy ticks(tickOf(timer), &QTimer::timeout);
        QSignalSpy times(&timer, &CountdownTimer::timeChanged);
        timer.setDuration(1500);
        timer.start();
        QElapsedTimer real;
        real.start();
        QTest::qWait(2500);
        const qint64 ms = real.elapsed();
        // With 2500 ms of real time, at most 2500 / 1000 + 1 = 3 ticks are allowed.
        QVERIFY2(ticks.size() <= ms / 1000 + 1, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks.size()).arg(ms)));
        QCOMPARE(times.size(), 1);   // only setDuration: the frozen second never changed
        QVERIFY(tickOf(timer)->isActive());
    }

    // Pause and stop both disarm the tick, so no timeout fires even after the clock moves and 1.2
    // real seconds pass.
    void noTimerWhilePausedOrStopped()
    {
        CountdownTimer timer;
        QSignalSpy ticks(tickOf(timer), &QTimer::timeout);
        timer.setDuration(10);
        timer.start();
        timer.pause();
        QVERIFY(!tickOf(timer)->isActive());
        sysapi::testing::clock::advance(5000);
        QTest::qWait(1200);
        QCOMPARE(ticks.size(), 0);
        timer.resume();
        timer.stop();
        QVERIFY(!tickOf(timer)->isActive());
        QTest::qWait(1200);
        QCOMPARE(ticks.size(), 0);
    }

    // The platform's polls tick in the countdown's wake-ups, from its own tick, and keep their
    // period. The clock is frozen 100 ms before a second ends, so the countdown wakes every
    // 100 ms of real time.
    void pollsTickInTheCountdownsWakeUps()
    {
        CountdownTimer timer;
        QStringList seen;
        bool inCountdown = false;
        // The timer's event comes before any slot of its timeout: from there until the last slot.
        const auto filter = [&](QObject*, QEvent* e) {
            if (e->type() == QEvent::Timer)
                inCountdown = true;
            return false;
        };
        // The filter marks the start of a countdown wake-up when its timer event arrives. The
        // test's timeout slot, connected after the countdown's own, clears the mark. A poll that
        // runs in between sees it set.
        EventFilter countdownEvents(filter);
        tickOf(timer)->installEventFilter(&countdownEvents);
        connect(tickOf(timer), &QTimer::timeout, this, [&] {
            seen << "countdown";
            inCountdown = false;
        });
        QObject poll;
        // A 300 ms poll joined to the shared tick; it records whether it ran inside a countdown
        // wake-up.
        SharedTick::instance()->join(&poll, 300, [&] { seen << (inCountdown ? "poll" : "poll-alone"); });
        timer.setDuration(10);
        timer.start();
        sysapi::testing::clock::advance(900);
        // Twelve wake-ups at about 100 ms each take over a second of real time. The 20 s limit
        // leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(seen.count("countdown") >= 12, 20000);
        SharedTick::instance()->leave(&poll);
        timer.stop();
        const QString all = seen.join(' ');
        // No poll may fire from its own timer while the countdown is running.
        QVERIFY2(!seen.contains("poll-alone"), qPrintable(all));
        // A poll every third countdown wake-up, give or take one for the first.
        const qsizetype polls = seen.count("poll");
        const qsizetype countdowns = seen.count("countdown");
        // With 100 ms wake-ups and a 300 ms period, polls are about a third of the wake-ups. For
        // 12 wake-ups, 3 to 5 polls pass: 9 ≥ 9 and 15 ≤ 15.
        QVERIFY2(polls * 3 >= countdowns - 3 && polls * 3 <= countdowns + 3, qPrintable(all));
    }

    void realTicksFollowTheClock()
    {
        // The real tick drives the count once the clock has moved.
        CountdownTimer timer;
        Recorder recorder(&timer);
        timer.setDuration(3);
        timer.start();
        // Once the clock has moved 3 s, the next real wake-up sees the end. The log goes straight
        // from 3 to 0, with no seconds in between.
        sysapi::testing::clock::advance(3000);
        QTRY_COMPARE(timer.status(), CountdownTimer::Stopped);
        QCOMPARE(recorder.log,
                 (QStringList{"time 00:03 3", "state Running", "time 00:00 0", "state Stopped", "finished"}));
    }
};

QTEST_MAIN(TestCountdownTimer)
#include "tst_countdowntimer.moc"
