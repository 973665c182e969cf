/*
 * Checks the singleton MouseInactivityMonitor against a simulated clock and pointer. Each test
 * starts monitoring, moves the fake monotonic clock forward by hand, and takes samples itself with
 * checkMouseActivity or lets the monitor's timer take them. It then compares the
 * userInactive/userActive reports and currentInactivityTime with expected values, where idle time
 * is counted in whole seconds. init puts the clock and pointer in a known state before every test.
 * cleanup releases the singleton so that no threshold or idle start carries over to the next test.
 */
#include "platform/mouseinactivitymonitor.h"
#include "sysapi/clock.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/world.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace clk = sysapi::testing::clock;
namespace inp = sysapi::testing::input;

class TestMouseInactivityMonitor : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Clears every simulated driver so pointer moves, clock values and call logs from the
        // previous test are gone.
        sysapi::World::instance().reset();
        clk::setLocalNow(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        // With the monotonic clock at 0, the sum of the advance() values is exactly the elapsed
        // time the monitor sees.
        clk::setMonotonic(0);
        inp::movePointer({100, 100});
    }
    void cleanup()
    {
        // Without the release, the next GetInstance would return a monitor still holding this
        // test's threshold and idle start.
        MouseInactivityMonitor::ReleaseInstance();
        // Fails the test if any simulated system call was made from a thread other than the GUI
        // thread.
        QCOMPARE(sysapi::World::instance().offGuiThreadCallNames(), QStringList());
    }

    // Each step: advance the clock by ms, optionally move the pointer, then one sample.
    void samples_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QList<int>>("advanceMs");
        QTest::addColumn<QList<int>>("moveAt");   // step indexes at which the pointer moves first
        QTest::addColumn<QStringList>("expected");

        // Cumulative times are 29000, 29999, 30000, 31000 and 32000 ms, which truncate to 29, 29,
        // 30, 31 and 32 s, so the reports begin exactly at the threshold and repeat on each later
        // sample.
        QTest::newRow("reports from the threshold on, once per sample")
            << 30 << QList<int>{29000, 999, 1, 1000, 1000} << QList<int>{}
            << QStringList{"inactive 30", "inactive 31", "inactive 32"};
        // At 30000 and 31000 ms the pointer is still, so two reports; the move at step 2 (32000
        // ms) gives one "active 0"; at 33000 ms the idle time is only 1 s, below 30.
        QTest::newRow("a move after idling reports active 0 once")
            << 30 << QList<int>{30000, 1000, 1000, 1000} << QList<int>{2}
            << QStringList{"inactive 30", "inactive 31", "active 0"};
        // Moving at 21000 ms restarts the idle time, so the last sample sees only 20 s; no
        // "active" is sent because nothing idle was reported before the move.
        QTest::newRow("a move before the threshold reports nothing")
            << 30 << QList<int>{20000, 1000, 20000} << QList<int>{1} << QStringList{};
        // After the move at 21000 ms, 29 s pass (29 s idle, silent) and then 1 s more reaches 30.
        QTest::newRow("the idle time restarts at a move")
            << 30 << QList<int>{20000, 1000, 29000, 1000} << QList<int>{1} << QStringList{"inactive 30"};
        // With threshold 0 even the first sample at 0 ms reports, and two samples with no time
        // between them both report 1.
        QTest::newRow("threshold 0 reports every still sample")
            << 0 << QList<int>{0, 1000, 0} << QList<int>{} << QStringList{"inactive 0", "inactive 1", "inactive 1"};
    }
    void samples()
    {
        QFETCH(int, threshold);
        QFETCH(QList<int>, advanceMs);
        QFETCH(QList<int>, moveAt);
        QFETCH(QStringList, expected);
        auto* m = MouseInactivityMonitor::GetInstance();
        QStringList got;
        // Both signals feed one list, so the test checks the order of inactive and active reports,
        // not only their counts.
        connect(m, &MouseInactivityMonitor::userInactive, this, [&](int s) { got << QString("inactive %1").arg(s); });
        connect(m, &MouseInactivityMonitor::userActive, this, [&](int s) { got << QString("active %1").arg(s); });
        m->startMonitoring(60000, threshold);   // samples are driven by hand below
        for (int i = 0; i < advanceMs.size(); ++i) {
            clk::advance(advanceMs[i]);
            // The x coordinate 101 + i differs from the start and from every earlier step, so each
            // listed step is a real move.
            if (moveAt.contains(i))
                inp::movePointer({100 + i + 1, 100});
            m->checkMouseActivity();
        }
        QCOMPARE(got, expected);
        m->stopMonitoring();
    }

    // Calling startMonitoring again while idle clears the idle time to 0; the move after it then
    // yields no userActive, and the threshold of 5 is kept.
    void restartWhileIdleClearsWithoutReporting()
    {
        auto* m = MouseInactivityMonitor::GetInstance();
        QSignalSpy inactive(m, &MouseInactivityMonitor::userInactive);
        QSignalSpy active(m, &MouseInactivityMonitor::userActive);
        m->startMonitoring(60000, 5);
        clk::advance(6000);
        m->checkMouseActivity();
        QCOMPARE(inactive.count(), 1);
        // 6000 ms of stillness reads as 6 whole seconds.
        QCOMPARE(m->currentInactivityTime(), 6);
        m->startMonitoring(60000, 5);
        QCOMPARE(m->currentInactivityTime(), 0);
        inp::movePointer({300, 300});
        m->checkMouseActivity();
        QCOMPARE(active.count(), 0);
        QCOMPARE(m->inactivityThreshold(), 5);
        m->stopMonitoring();
    }

    // Elapsed time, not the difference of the clock's faces: the local clock jumps an hour here.
    void idleTimeAcrossADaylightSavingChange()
    {
        const QTimeZone berlin("Europe/Berlin");
        // Needs the time zone database; without it the test fails here instead of giving a
        // misleading comparison later.
        QVERIFY(berlin.isValid());
        // The start is 30 s before the clocks go forward an hour, so the local time crosses the
        // gap during the wait.
        clk::setLocalNow(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 30), berlin));
        auto* m = MouseInactivityMonitor::GetInstance();
        m->startMonitoring(60000, 60);
        clk::advance(59999);
        // 59999 ms truncates to 59, not 60.
        QCOMPARE(m->currentInactivityTime(), 59);   // whole seconds
        clk::advance(1);
        // The local clock now reads 61 minutes later, yet the idle time below is 60 s.
        QCOMPARE(sysapi::clock::localNow().time(), QTime(3, 0, 30));
        QCOMPARE(m->currentInactivityTime(), 60);
        m->stopMonitoring();
    }

    // The wall clock set an hour on or back (by hand, by NTP, on resume) while the pointer rests
    // is neither rest nor activity: the idle time and the report follow elapsed time.
    void wallClockStep_data()
    {
        QTest::addColumn<int>("stepMinutes");
        QTest::newRow("an hour on") << 60;
        QTest::newRow("an hour back") << -60;
    }
    void wallClockStep()
    {
        QFETCH(int, stepMinutes);
        auto* m = MouseInactivityMonitor::GetInstance();
        QStringList got;
        connect(m, &MouseInactivityMonitor::userInactive, this, [&](int s) { got << QString("inactive %1").arg(s); });
        connect(m, &MouseInactivityMonitor::userActive, this, [&](int s) { got << QString("active %1").arg(s); });
        m->startMonitoring(60000, 30);   // samples are driven by hand below
        clk::advance(10000);
        // addSecs(stepMinutes * 60) moves the local time by ±3600 s while the monotonic clock
        // stays put.
        clk::setLocalNow(sysapi::clock::localNow().addSecs(stepMinutes * 60));
        m->checkMouseActivity();
        // Only the 10 s of monotonic time count; the step neither adds an hour nor restarts the
        // idle time.
        QCOMPARE(m->currentInactivityTime(), 10);
        clk::advance(19000);
        m->checkMouseActivity();
        // At 29 s there is still no report, and no "active" either: the clock step was not taken
        // as pointer activity.
        QCOMPARE(got, QStringList());
        clk::advance(1000);
        m->checkMouseActivity();
        QCOMPARE(got, QStringList{"inactive 30"});
        m->stopMonitoring();
    }

    void samplesComeFromTheTimer()
    {
        auto* m = MouseInactivityMonitor::GetInstance();
        // The same pointer twice: GetInstance hands out one shared monitor.
        QCOMPARE(MouseInactivityMonitor::GetInstance(), m);
        // A fresh instance (cleanup released the last one) starts with a threshold of 60.
        QCOMPARE(m->inactivityThreshold(), 60);
        QSignalSpy inactive(m, &MouseInactivityMonitor::userInactive);
        // A 5 ms period and a 1 s threshold let the timer report within the QTRY timeout.
        m->startMonitoring(5, 1);
        // Polls the event loop until the monitor says it is running.
        QTRY_VERIFY(m->isMonitoring());
        clk::advance(1500);
        // After 1500 ms of stillness a timer sample sees 1 whole second, which meets the
        // threshold.
        QTRY_VERIFY(inactive.count() >= 1);
        QCOMPARE(inactive.first().first().toInt(), 1);
        m->stopMonitoring();
        QVERIFY(!m->isMonitoring());
        // A stop straight after a start must win: after 30 ms of event processing the monitor is
        // still not running.
        m->startMonitoring(5, 1);
        m->stopMonitoring();   // right after the start
        QTest::qWait(30);
        QVERIFY(!m->isMonitoring());
    }
};

QTEST_MAIN(TestMouseInactivityMonitor)
#include "tst_mouseinactivitymonitor.moc"
