#include "platform/threadtimer.h"

#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

class TestThreadTimer : public QObject {
    Q_OBJECT
private slots:
    void ticksArriveOnTheOwnersThread()
    {
        ThreadTimer timer;
        QList<QThread*> threads;
        connect(&timer, &ThreadTimer::timeout, this, [&] { threads.append(QThread::currentThread()); });
        timer.start(5);
        QTRY_VERIFY(timer.isActive());
        QTRY_VERIFY(threads.size() >= 3);
        QVERIFY(timer.timerThread() != QThread::currentThread());
        for (QThread* t : threads)
            QCOMPARE(t, QThread::currentThread());
        timer.stop();
        QVERIFY(!timer.isActive());
    }

    void stopRightAfterStartStops()
    {
        ThreadTimer timer;
        int ticks = 0;
        connect(&timer, &ThreadTimer::timeout, this, [&] { ++ticks; });
        for (int round = 0; round < 20; ++round) {
            timer.start(2);
            timer.stop();
            QVERIFY(!timer.isActive());
        }
        QTest::qWait(60);
        QCOMPARE(ticks, 0);
        QVERIFY(!timer.isActive());
    }

    // Ticks the timer thread sent before stop() returned wait in this thread's queue; the owner
    // must not see them after it stopped the timer.
    void ticksQueuedBeforeStopAreDropped()
    {
        ThreadTimer timer;
        int ticks = 0;
        connect(&timer, &ThreadTimer::timeout, this, [&] { ++ticks; });
        timer.start(1);
        QTRY_VERIFY(timer.isActive());
        ticks = 0;
        QThread::msleep(30);   // ticks pile up in this thread's queue, undelivered
        timer.stop();
        QTest::qWait(30);
        QCOMPARE(ticks, 0);
    }

    void stopOfAnIdleTimerDoesNotWaitForTheTimerThread()
    {
        ThreadTimer timer;
        QObject onTimerThread;
        onTimerThread.moveToThread(timer.timerThread());
        // The timer thread stays busy until stop() has returned here: a stop() that waited for
        // that thread would return only once the busy call gave up, after it.
        QSemaphore stopReturned;
        std::atomic<bool> gaveUp = false;
        QMetaObject::invokeMethod(
            &onTimerThread, [&] { gaveUp = !stopReturned.tryAcquire(1, 10000); }, Qt::QueuedConnection);
        timer.stop();
        stopReturned.release();
        // The busy call must end before the object is moved back / destroyed.
        QMetaObject::invokeMethod(&onTimerThread, [] {}, Qt::BlockingQueuedConnection);
        onTimerThread.moveToThread(nullptr);
        QVERIFY2(!gaveUp, "stop() of a timer that never started waited for the timer thread");
    }

    void startOnARunningTimerRestartsWithTheNewInterval()
    {
        ThreadTimer timer;
        int ticks = 0;
        connect(&timer, &ThreadTimer::timeout, this, [&] { ++ticks; });
        timer.start(60000);
        QTRY_VERIFY(timer.isActive());
        timer.start(5);
        QTRY_VERIFY(ticks >= 2);
        QVERIFY(timer.isActive());
        timer.stop();
    }

    void destroyingARunningTimerEndsItsThread()
    {
        auto timer = std::make_unique<ThreadTimer>();
        bool finished = false;
        connect(timer->timerThread(), &QThread::finished, this, [&] { finished = true; }, Qt::DirectConnection);
        int ticks = 0;
        connect(timer.get(), &ThreadTimer::timeout, this, [&] { ++ticks; });
        timer->start(1);
        QTRY_VERIFY(ticks > 0);
        QThread::msleep(20);   // let ticks queue up for the owner
        timer.reset();
        QVERIFY(finished);
        const int before = ticks;
        QTest::qWait(20);
        QCOMPARE(ticks, before);   // nothing queued for the destroyed owner is delivered
    }

    // A timer that only samples never wakes its owner's thread: by the third sample two ticks
    // would have been sent, and none arrives.
    void aSamplingOnlyTimerSendsNoTicks()
    {
        ThreadTimer t;
        t.setDeliversTicks(false);
        std::atomic<int> samples{0};
        int ticks = 0;
        connect(&t, &ThreadTimer::timeout, this, [&] { ++ticks; });
        t.setSampler([&] { ++samples; });
        t.start(5, 1);
        QVERIFY(QTest::qWaitFor([&] { return samples.load() >= 3; }, 10000));
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 0);
        t.stop();
        t.setSampler({});
    }

    // Aligned to another timer of this thread (whose owner calls alignTo() at each of its
    // wake-ups, as the break countdown does), the tick runs in that timer's wake-ups, from the
    // call, and keeps its period; its samples still run on the timer thread.
    void alignedTickSharesTheOtherTimersWakeUp_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("other");
        QTest::addColumn<int>("first");
        QTest::newRow("same period, first soon") << 200 << 200 << 30;
        QTest::newRow("same period, first later") << 200 << 200 << 150;
        QTest::newRow("same period, a whole one") << 200 << 200 << 200;
        QTest::newRow("other wakes twice as often") << 200 << 100 << 60;
    }
    void alignedTickSharesTheOtherTimersWakeUp()
    {
        QFETCH(int, period);
        QFETCH(int, other);
        QFETCH(int, first);
        SharedTick* tick = SharedTick::instance();
        QStringList seen;
        bool inOther = false;
        QObject client;
        std::atomic<int> samples{0};
        tick->join(&client, period, [&] { seen << (inOther ? "tick" : "tick-alone"); }, [&] { ++samples; });
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [&] {
            inOther = true;
            seen << "other";
            timer.start(other);
            tick->alignTo(other);
            inOther = false;
        });
        timer.start(first);
        tick->alignTo(first);
        QTRY_VERIFY_WITH_TIMEOUT(seen.count("other") >= 4 * period / other, 20000);
        timer.stop();
        tick->leave(&client);
        QCOMPARE(tick->interval(), 0);
        const QString all = seen.join(' ');
        QVERIFY2(!seen.contains("tick-alone"), qPrintable(all));
        // A tick every period / other wake-ups of the other timer, give or take the first.
        const qsizetype ticks = seen.count("tick");
        const qsizetype wakes = seen.count("other");
        QVERIFY2(qAbs(ticks * (period / other) - wakes) <= period / other + 1, qPrintable(all));
        QVERIFY(samples.load() >= 2);
    }

    // Polls share one tick at the greatest common divisor of their periods: equal periods fire
    // on the same tick, a double period on every second one.
    void sharedTickFoldsThePolls_data()
    {
        QTest::addColumn<int>("fast");
        QTest::addColumn<int>("slow");
        QTest::addColumn<int>("interval");
        QTest::newRow("equal periods") << 10 << 10 << 10;
        QTest::newRow("double period") << 10 << 20 << 10;
        QTest::newRow("two and three ticks") << 20 << 30 << 10;
    }
    void sharedTickFoldsThePolls()
    {
        QFETCH(int, fast);
        QFETCH(int, slow);
        QFETCH(int, interval);
        SharedTick* tick = SharedTick::instance();
        QObject a, b;
        int fastTicks = 0, slowTicks = 0;
        QList<int> slowAtFast;   // the slow count at each fast tick
        tick->join(&a, fast, [&] { slowAtFast.append(slowTicks); ++fastTicks; });
        tick->join(&b, slow, [&] { ++slowTicks; });
        QCOMPARE(tick->interval(), interval);
        QVERIFY(tick->hasJoined(&a) && tick->hasJoined(&b));
        QTRY_VERIFY(fastTicks >= 6);
        // Counted in ticks of one timer: at the fast poll's (i+1)-th call, on tick t, the slow
        // one (called after it on a shared tick) has run on every slow/interval-th tick before t.
        for (int i = 0; i < slowAtFast.size(); ++i) {
            const int t = (i + 1) * fast / interval;
            QCOMPARE(slowAtFast[i], (t - 1) / (slow / interval));
        }
        tick->leave(&a);
        QCOMPARE(tick->interval(), slow);
        QVERIFY(!tick->hasJoined(&a));
        tick->leave(&b);
        QCOMPARE(tick->interval(), 0);
    }

    void aDestroyedClientLeavesTheSharedTick()
    {
        SharedTick* tick = SharedTick::instance();
        int ticks = 0;
        {
            QObject client;
            tick->join(&client, 5, [&] { ++ticks; });
            QTRY_VERIFY(ticks >= 2);
        }
        QCOMPARE(tick->interval(), 0);
        // A client may leave from its own call.
        QObject self;
        tick->join(&self, 5, [&] { tick->leave(&self); });
        QTRY_VERIFY(!tick->hasJoined(&self));
        QCOMPARE(tick->interval(), 0);
    }

    // A client's sample runs on the timer thread ahead of each of its ticks, so the tick
    // normally finds it done (under load it may find the one before); leaving drops the sample
    // before leave() returns.
    void samplesRunOnTheTimerThreadBeforeTheTick()
    {
        SharedTick* tick = SharedTick::instance();
        struct Seen {
            std::atomic<int> samples{0};
            std::atomic<QThread*> thread{nullptr};
        };
        auto seen = std::make_shared<Seen>();
        QObject client;
        QList<int> samplesAtTick;
        tick->join(&client, 5, [&] { samplesAtTick.append(seen->samples.load()); }, [seen] {
            seen->thread = QThread::currentThread();
            ++seen->samples;
        });
        QTRY_VERIFY(samplesAtTick.size() >= 3 && samplesAtTick.last() >= 3);
        QVERIFY(seen->thread.load() != nullptr);
        QVERIFY(seen->thread.load() != QThread::currentThread());
        for (int i = 1; i < samplesAtTick.size(); ++i)
            QVERIFY(samplesAtTick[i] >= samplesAtTick[i - 1]);
        tick->leave(&client);
        QCOMPARE(seen.use_count(), 1);   // the timer thread holds no sample any more

        // A client without a sample leaves the others' samples in place.
        QObject plain;
        int plainTicks = 0;
        tick->join(&client, 5, [] {}, [seen] { ++seen->samples; });
        const long held = seen.use_count();
        tick->join(&plain, 5, [&] { ++plainTicks; });
        tick->leave(&plain);
        QCOMPARE(seen.use_count(), held);
        const int before = seen->samples.load();
        QTRY_VERIFY(seen->samples.load() > before);
        tick->leave(&client);
        QCOMPARE(seen.use_count(), 1);
        QCOMPARE(tick->interval(), 0);
    }
};

QTEST_GUILESS_MAIN(TestThreadTimer)
#include "tst_threadtimer.moc"
