#include "platform/threadtimer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QtTest>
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
        QMetaObject::invokeMethod(&onTimerThread, [] { QThread::msleep(400); }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        timer.stop();
        QVERIFY2(clock.elapsed() < 200, "stop() of a timer that never started made a cross-thread call");
        // The sleeping call must end before the object is moved back / destroyed.
        QMetaObject::invokeMethod(&onTimerThread, [] {}, Qt::BlockingQueuedConnection);
        onTimerThread.moveToThread(nullptr);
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
};

QTEST_GUILESS_MAIN(TestThreadTimer)
#include "tst_threadtimer.moc"
