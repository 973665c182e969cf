/*
 * Checks the World singleton and the services that read through it. The call log stamps each entry
 * with a sequence number and whether it ran on the GUI thread, holds a bounded number of entries
 * and records only while recording is on. A separate counter tracks GUI-only calls made off the
 * GUI thread. Further cases cover the controllable monotonic and wall clocks, copying the platform
 * UUID into a caller's buffer, and the frameworks loader, whose handles can outlive a world reset.
 * init resets the world before each case, and the program runs without a GUI, so the test's own
 * thread is the GUI thread.
 */
#include "sysapi/clock.h"
#include "sysapi/hardware.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/hardware_driver.h"
#include "sysapi/testing/world_driver.h"
#include "sysapi/world.h"
#include "sysapi/frameworks.h"
#include "sysapi/testing/frameworks_driver.h"

#include <QScopeGuard>
#include <QThread>
#include <QTest>

using namespace sysapi;

class TestWorld : public QObject {
    Q_OBJECT
private slots:
    void init() { World::instance().reset(); }

    // Only log calls enter the log; guiOnly calls add nothing to it, so two entries remain. The
    // off-thread count takes only the guiOnly call made from the worker thread.
    void callLogRecordsOrderAndThread()
    {
        World::instance().log("a.first");
        QThread* t = QThread::create([] {
            World::instance().log("a.second", "x");
            World::instance().guiOnly("a.guiOnly");
        });
        t->start();
        t->wait();
        delete t;
        World::instance().guiOnly("a.guiOnlyHere");
        const auto calls = World::instance().calls();
        QCOMPARE(calls.size(), 2);
        // Sequence numbers rise in the order the calls were made, across threads.
        QVERIFY(calls[0].seq < calls[1].seq);
        QVERIFY(calls[0].onGuiThread);
        QVERIFY(!calls[1].onGuiThread);
        QCOMPARE(calls[1].detail, QString("x"));
        QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{"a.guiOnly"});
        World::instance().reset();
        QCOMPARE(World::instance().calls().size(), 0);
        QCOMPARE(World::instance().offGuiThreadCalls(), 0);
    }

    // The log keeps the latest calls only, in order, however long the program runs.
    void callLogKeepsTheLatestCalls()
    {
        // Ten more calls than the log holds: the ten oldest (details 0 to 9) fall out, so the
        // first kept detail is "10" and the last is capacity + 9.
        const qsizetype extra = 10;
        for (qsizetype i = 0; i < World::CallLogCapacity + extra; ++i)
            World::instance().log(i % 2 ? "a.odd" : "a.even", QString::number(i));
        const auto calls = World::instance().calls();
        QCOMPARE(calls.size(), World::CallLogCapacity);
        QCOMPARE(calls.first().detail, QString::number(extra));
        QCOMPARE(calls.last().detail, QString::number(World::CallLogCapacity + extra - 1));
        for (qsizetype i = 1; i < calls.size(); ++i)
            QCOMPARE(calls[i].seq, calls[i - 1].seq + 1);
        // Filtering by call name works on the kept entries only; their details alternate, so half
        // of them are odd.
        const auto odd = World::instance().calls("a.odd");
        QCOMPARE(odd.size(), World::CallLogCapacity / 2);
        QCOMPARE(odd.last().detail, QString::number(World::CallLogCapacity + extra - 1));

        // One more call pushes out the next oldest, so the first detail becomes "11".
        World::instance().log("a.after");
        QCOMPARE(World::instance().calls().last().call, QString("a.after"));
        QCOMPARE(World::instance().calls().first().detail, QString::number(extra + 1));
        // A reset empties the log, and recording continues from nothing.
        World::instance().reset();
        World::instance().log("a.fresh");
        QCOMPARE(World::instance().calls().size(), 1);

        // GUI-only calls from other threads: every one counted, names kept to the same bound.
        QThread* t = QThread::create([] {
            for (qsizetype i = 0; i < World::CallLogCapacity + extra; ++i)
                World::instance().guiOnly("a.offThread");
        });
        t->start();
        t->wait();
        delete t;
        // The count covers every off-thread call, while the list of their names stops at the log's
        // capacity.
        QCOMPARE(World::instance().offGuiThreadCalls(), int(World::CallLogCapacity + extra));
        QCOMPARE(World::instance().offGuiThreadCallNames().size(), World::CallLogCapacity);
    }

    // The program keeps no log: it records only in test programs, which switch it on at start.
    void callLogRecordsOnlyWhenAsked()
    {
        QVERIFY(World::instance().recording());
        testing::world::setRecording(false);
        // The guard switches recording back on even if a check returns early, so later cases still
        // find it on.
        auto on = qScopeGuard([] { testing::world::setRecording(true); });
        for (int i = 0; i < 100; ++i)
            World::instance().log("a.unrecorded", QString::number(i));
        QThread* t = QThread::create([] { World::instance().guiOnly("a.offThread"); });
        t->start();
        t->wait();
        delete t;
        QVERIFY(World::instance().calls().isEmpty());
        // Counting goes on while recording is off; only the names are not kept.
        QCOMPARE(World::instance().offGuiThreadCalls(), 1);   // a count costs nothing
        QVERIFY(World::instance().offGuiThreadCallNames().isEmpty());

        testing::world::setRecording(true);
        World::instance().log("a.recorded");
        QCOMPARE(World::instance().calls().size(), 1);
    }

    void clockFreezesAndAdvances()
    {
        const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
        // Setting the monotonic value freezes the clock there; advance then moves the monotonic
        // and both wall clocks by the same 2500 ms.
        testing::clock::setMonotonic(1000);
        testing::clock::setLocalNow(start);
        QCOMPARE(clock::monotonicMs(), 1000);
        testing::clock::advance(2500);
        QCOMPARE(clock::monotonicMs(), 3500);
        QCOMPARE(clock::localNow(), start.addMSecs(2500));
        QCOMPARE(clock::epochMs(), start.toMSecsSinceEpoch() + 2500);
        World::instance().reset();
        // The reset drops the frozen clocks, and every reading follows real time again.
        QVERIFY(clock::localNow().secsTo(QDateTime::currentDateTime()) < 5);
        QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - clock::epochMs()) < 5000);
    }

    // Freezing the monotonic clock stops the wall clock too, at the time it had, or at the one
    // a test set before.
    void freezingTheMonotonicClockFreezesTheWallClock()
    {
        // Freezing at 0 also stops localNow. The retry waits until real time is at least 20 ms
        // past the frozen value, which shows the reading did not move.
        testing::clock::setMonotonic(0);
        const QDateTime frozen = clock::localNow();
        QTRY_VERIFY(QDateTime::currentDateTime() > frozen.addMSecs(20));
        QCOMPARE(clock::localNow(), frozen);
        QCOMPARE(clock::monotonicMs(), 0);
        testing::clock::advance(1000);
        QCOMPARE(clock::localNow(), frozen.addMSecs(1000));

        World::instance().reset();
        const QDateTime set(QDate(2026, 3, 1), QTime(8, 0));
        // A local time set before the freeze is the one the frozen wall clock keeps.
        testing::clock::setLocalNow(set);
        testing::clock::setMonotonic(500);
        QCOMPARE(clock::localNow(), set);
    }

    // Columns: whether the platform service exists, the raw property (an invalid QVariant means
    // there is none), the buffer size, the expected result and the expected text.
    void platformUuidConversion_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<QVariant>("raw");   // invalid: no property
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QByteArray>("text");
        using R = hardware::UuidResult;
        const QByteArray uuid("01234567-89AB-CDEF-0123-456789ABCDEF");
        QTest::newRow("present") << true << QVariant(uuid) << 128 << int(R::Ok) << uuid;
        QTest::newRow("no service") << false << QVariant(uuid) << 128 << int(R::NoService) << QByteArray();
        QTest::newRow("no property") << true << QVariant() << 128 << int(R::NoProperty) << QByteArray();
        // Bytes outside ASCII cannot be converted.
        QTest::newRow("non-ascii") << true << QVariant(QByteArray("caf\xc3\xa9")) << 128 << int(R::ConversionFailed)
                                   << QByteArray();
        // The result needs a terminating NUL, so 128 characters fail in a 128-byte buffer, while
        // 127 fit exactly.
        QTest::newRow("too long") << true << QVariant(QByteArray(128, 'A')) << 128 << int(R::ConversionFailed)
                                  << QByteArray();
        QTest::newRow("fits exactly") << true << QVariant(QByteArray(127, 'A')) << 128 << int(R::Ok)
                                      << QByteArray(127, 'A');
    }
    void platformUuidConversion()
    {
        QFETCH(bool, service);
        QFETCH(QVariant, raw);
        QFETCH(int, bufferSize);
        QFETCH(int, expected);
        QFETCH(QByteArray, text);
        testing::hardware::setPlatformService(service);
        // The invalid QVariant becomes nullopt, meaning the property is absent.
        testing::hardware::setPlatformUuid(raw.isValid() ? std::optional<QByteArray>(raw.toByteArray()) : std::nullopt);
        // The buffer is filled with non-zero bytes, so reading it as a C string ends only at a
        // terminator the copy wrote.
        QByteArray buffer(bufferSize, '\x7f');
        QCOMPARE(int(hardware::copyPlatformUuid(buffer.data(), std::size_t(bufferSize))), expected);
        if (expected == int(hardware::UuidResult::Ok))
            QCOMPARE(QByteArray(buffer.constData()), text);
    }

    void frameworksOpenFindClose()
    {
        // A lambda without captures converts to a plain function pointer, so the counter it bumps
        // has to be static.
        static int called = 0;
        void (*fn)() = [] { ++called; };
        // provide registers the symbol under that library path in the simulated world; open then
        // succeeds and the world counts the handle.
        frameworks::provide("/lib/Test.framework", "doThing", reinterpret_cast<void*>(fn));
        auto h = frameworks::open("/lib/Test.framework");
        QVERIFY(h);
        QCOMPARE(testing::frameworks::openHandles("/lib/Test.framework"), 1);
        auto sym = reinterpret_cast<void (*)()>(frameworks::findSymbol(h, "doThing"));
        QVERIFY(sym);
        sym();
        QCOMPARE(called, 1);
        QVERIFY(!frameworks::findSymbol(h, "other"));
        // A failed lookup leaves an error that names the missing symbol.
        QVERIFY(frameworks::lastError().contains("other"));
        // Hiding the symbol makes lookups through an open handle fail as well.
        testing::frameworks::setSymbolPresent("/lib/Test.framework", "doThing", false);
        QVERIFY(!frameworks::findSymbol(h, "doThing"));
        frameworks::close(h);
        QCOMPARE(testing::frameworks::openHandles("/lib/Test.framework"), 0);
        // With the library withdrawn, open fails just as it does for a path that was never
        // provided, and both leave an error.
        testing::frameworks::setLibraryPresent("/lib/Test.framework", false);
        QVERIFY(!frameworks::open("/lib/Test.framework"));
        QVERIFY(!frameworks::open("/lib/Missing.framework"));
        QVERIFY(!frameworks::lastError().isEmpty());
    }

    // A handle kept across a world reset, as the brightness backend keeps its handles until
    // exit, still names its library in the new world; its close counts only in its own world.
    void frameworkHandlesOutliveAReset()
    {
        static int called = 0;
        void (*fn)() = [] { ++called; };
        const QString lib = QStringLiteral("/lib/Kept.framework");
        frameworks::provide(lib, "doThing", reinterpret_cast<void*>(fn));
        const auto kept = frameworks::open(lib);
        QVERIFY(kept);
        // The reset world has no provided libraries and counts no handles.
        World::instance().reset();

        // The reset world has no such library: the old handle finds nothing, and says so.
        QVERIFY(!frameworks::findSymbol(kept, "doThing"));
        QVERIFY(frameworks::lastError().contains("doThing"));
        // Providing the library again in the new world lets the old handle resolve through its
        // path.
        frameworks::provide(lib, "doThing", reinterpret_cast<void*>(fn));
        auto sym = reinterpret_cast<void (*)()>(frameworks::findSymbol(kept, "doThing"));
        QVERIFY(sym);
        sym();
        QCOMPARE(called, 1);

        const auto fresh = frameworks::open(lib);
        QVERIFY(fresh);
        QVERIFY(fresh != kept);
        // The count covers only handles opened in the current world, so closing the handle from
        // before the reset leaves it at 1.
        QCOMPARE(testing::frameworks::openHandles(lib), 1);
        frameworks::close(kept);
        QCOMPARE(testing::frameworks::openHandles(lib), 1);
        QVERIFY(!frameworks::findSymbol(kept, "doThing"));   // closed
        frameworks::close(kept);                             // twice: nothing
        frameworks::close(fresh);
        QCOMPARE(testing::frameworks::openHandles(lib), 0);

        // The login framework of the default world, through a handle from before a reset.
        const QString login = QStringLiteral("/System/Library/PrivateFrameworks/login.framework/Versions/Current/login");
        // The default world provides this library without a provide call; the handle opened here
        // is used after a reset.
        const auto lock = frameworks::open(login);
        World::instance().reset();
        QVERIFY(frameworks::findSymbol(lock, "SACLockScreenImmediate"));
        frameworks::close(lock);
        QCOMPARE(testing::frameworks::openHandles(login), 0);
    }
};

// No GUI application is needed here, and the main thread counts as the GUI thread.
QTEST_GUILESS_MAIN(TestWorld)
#include "tst_world.moc"
