/*
 * Tests ScreenUnlockMonitor against simulated session, clock and notification drivers. start()
 * adds observers in the Distributed and Workspace notification centers, and stop() or destruction
 * removes them. Session lock and unlock, and display sleep and wake, become screenLocked and
 * screenUnlocked signals stamped with the simulated clock. isScreenLocked is a separate probe that
 * leaves the reported state alone. After each test, cleanup requires that no sysapi call was made
 * off the GUI thread.
 */
#include "platform/screenunlockmonitor.h"

#include "sysapi/notify.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/notify_driver.h"
#include "sysapi/testing/session_driver.h"
#include "sysapi/world.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace sysapi;
namespace sess = sysapi::testing::session;
using sysapi::notify::Center;

class TestScreenUnlockMonitor : public QObject {
    Q_OBJECT
    static int observers()
    {
        // Observers are summed over both centers. A started monitor registers four observers, two
        // in each center, as refusedObserversAreNotStored shows.
        return testing::notify::observerCount(Center::Distributed) + testing::notify::observerCount(Center::Workspace);
    }

private slots:
    void init()
    {
        World::instance().reset();
        // A fixed start time makes the stamps predictable. Each step in sequences advances the
        // clock by 1000 ms, so the first step is stamped 1'700'000'001'000.
        testing::clock::setLocalNow(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
    }
    // The world records the names of sysapi calls made off the GUI thread, and that list must be
    // empty after every test.
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{}); }

    void factory()
    {
        QObject parent;
        // A monitor created with a parent is owned by that parent. It starts inactive, reports
        // unlocked, and has a timestamp of 0.
        ScreenUnlockMonitor* m = ScreenUnlockMonitorFactory::createMonitor(&parent);
        QVERIFY(m);
        QCOMPARE(m->parent(), &parent);
        QCOMPARE(m->getPlatformName(), QString("macOS"));
        QCOMPARE(ScreenUnlockMonitorFactory::getCurrentPlatformName(), QString("macOS"));
        QVERIFY(ScreenUnlockMonitorFactory::isPlatformSupported());
        QVERIFY(!m->isActive());
        QVERIFY(!m->lockedState());
        QCOMPARE(m->lastChangeTimestamp(), 0);
    }

    // Steps: L lock, U unlock, S display sleep, W display wake. Signals: + locked, - unlocked.
    void sequences_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("signalsSeen");
        QTest::newRow("lock, unlock") << "LU" << "+-";
        QTest::newRow("two locks") << "LLU" << "+-";
        QTest::newRow("unlock while unlocked") << "U" << "";
        QTest::newRow("sleep, wake") << "SW" << "+-";
        // Each step sets the state directly: L and S lock, U and W unlock, with no combining of
        // causes. For example, SLUW emits + at S, nothing at L, - at U, and nothing at W.
        QTest::newRow("lock, sleep, wake, unlock") << "LSWU" << "+-";
        QTest::newRow("sleep, lock, unlock, wake") << "SLUW" << "+-";
        QTest::newRow("lock, unlock, lock") << "LUL" << "+-+";
    }
    void sequences()
    {
        QFETCH(QString, steps);
        QFETCH(QString, signalsSeen);
        std::unique_ptr<ScreenUnlockMonitor> m(ScreenUnlockMonitorFactory::createMonitor());
        QString seen;
        QList<qlonglong> stamps;
        connect(m.get(), &ScreenUnlockMonitor::screenLocked, this, [&](qlonglong t) { seen += '+'; stamps << t; });
        connect(m.get(), &ScreenUnlockMonitor::screenUnlocked, this, [&](qlonglong t) { seen += '-'; stamps << t; });
        QSignalSpy errors(m.get(), &ScreenUnlockMonitor::error);
        QVERIFY(m->start());
        QList<qlonglong> expectedStamps;
        qint64 now = 1'700'000'000'000;
        QString state;   // what the monitor should report after each step
        for (QChar step : steps) {
            testing::clock::advance(1000);
            now += 1000;
            // A stamp is expected only for a step that changes the reported state, and it is the
            // clock time of that step.
            const bool wantLocked = step == 'L' || step == 'S';
            if (wantLocked != m->lockedState())
                expectedStamps << now;
            switch (step.toLatin1()) {
            case 'L': sess::lockSession(); break;
            case 'U': sess::unlockSession(); break;
            case 'S': sess::sleepDisplays(); break;
            case 'W': sess::wakeDisplays(); break;
            }
            QCOMPARE(m->lockedState(), wantLocked);
        }
        QCOMPARE(seen, signalsSeen);
        QCOMPARE(stamps, expectedStamps);
        // lastChangeTimestamp must equal the stamp of the last emitted signal.
        if (!stamps.isEmpty())
            QCOMPARE(m->lastChangeTimestamp(), stamps.last());
        QCOMPARE(errors.count(), 0);
    }

    void startStopAndDestruction()
    {
        auto* m = ScreenUnlockMonitorFactory::createMonitor();
        QSignalSpy locked(m, &ScreenUnlockMonitor::screenLocked);
        m->stop();   // inactive: nothing
        QCOMPARE(observers(), 0);
        QVERIFY(m->start());
        // A second start on a running monitor succeeds without adding observers, so the count
        // stays at four.
        QVERIFY(m->start());
        QVERIFY(m->isActive());
        QCOMPARE(observers(), 4);
        m->stop();
        QVERIFY(!m->isActive());
        QCOMPARE(observers(), 0);
        sess::lockSession();
        QCOMPARE(locked.count(), 0);   // not observing: nothing, and start() does not probe
        QVERIFY(m->start());
        // start() does not probe the current session, so the lock made while stopped is not picked
        // up.
        QVERIFY(!m->lockedState());
        delete m;
        QCOMPARE(observers(), 0);
        // Deleting the monitor removed its observers, so a later notification has nowhere to go.
        sess::unlockSession();   // nothing may reach the deleted monitor
    }

    // The newest monitor receives the notifications; an older one going away does not take
    // them from it.
    void newestMonitorKeepsReceiving()
    {
        auto* older = ScreenUnlockMonitorFactory::createMonitor();
        std::unique_ptr<ScreenUnlockMonitor> newer(ScreenUnlockMonitorFactory::createMonitor());
        QSignalSpy locked(newer.get(), &ScreenUnlockMonitor::screenLocked);
        QVERIFY(newer->start());
        // The older monitor was never started. Deleting it must not remove the newer monitor's
        // observers.
        delete older;
        sess::lockSession();
        QCOMPARE(locked.count(), 1);
    }

    void refusedObserversAreNotStored()
    {
        // The Distributed center refuses observers, yet start() still succeeds with only the two
        // Workspace observers. Display sleep still reaches the monitor through those observers.
        testing::notify::setRefuseObservers(Center::Distributed, true);
        std::unique_ptr<ScreenUnlockMonitor> m(ScreenUnlockMonitorFactory::createMonitor());
        QSignalSpy locked(m.get(), &ScreenUnlockMonitor::screenLocked);
        QVERIFY(m->start());
        QCOMPARE(observers(), 2);
        sess::sleepDisplays();
        QCOMPARE(locked.count(), 1);
        m->stop();
        // Refused observers were never stored, so stop has only the Workspace observers to remove
        // and the count returns to 0.
        QCOMPARE(observers(), 0);
    }

    void lockProbe_data()
    {
        QTest::addColumn<bool>("fadeAvailable");
        QTest::addColumn<QVariant>("dictionary");   // invalid: no session dictionary
        QTest::addColumn<bool>("expected");
        // The helper builds a session dictionary and adds the CGSSessionScreenIsLocked entry only
        // when a valid value is given.
        const auto dict = [](const QVariant& v) {
            QVariantMap d;
            if (v.isValid())
                d.insert("CGSSessionScreenIsLocked", v);
            return QVariant(d);
        };
        // When a fade reservation can be taken, the probe reports unlocked even though the
        // dictionary says locked. Otherwise only a boolean true under the key counts as locked, so
        // false, a missing key, 1, or no dictionary all report unlocked.
        QTest::newRow("fade reservation works") << true << dict(true) << false;
        QTest::newRow("locked") << false << dict(true) << true;
        QTest::newRow("key false") << false << dict(false) << false;
        QTest::newRow("key missing") << false << dict({}) << false;
        QTest::newRow("key not a boolean") << false << dict(1) << false;
        QTest::newRow("no dictionary") << false << QVariant() << false;
    }
    void lockProbe()
    {
        QFETCH(bool, fadeAvailable);
        QFETCH(QVariant, dictionary);
        QFETCH(bool, expected);
        sess::setFadeReservationAvailable(fadeAvailable);
        sess::setSessionDictionary(dictionary.isValid() ? std::optional(dictionary.toMap()) : std::nullopt);
        std::unique_ptr<ScreenUnlockMonitor> m(ScreenUnlockMonitorFactory::createMonitor());
        QSignalSpy locked(m.get(), &ScreenUnlockMonitor::screenLocked);
        QCOMPARE(m->isScreenLocked(), expected);
        // Every fade reservation the probe takes must be released again before it returns.
        QCOMPARE(sess::heldFadeReservations(), 0);
        QVERIFY(!m->lockedState());   // the probe leaves the reported state alone
        QCOMPARE(locked.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestScreenUnlockMonitor)
#include "tst_screenunlockmonitor.moc"
