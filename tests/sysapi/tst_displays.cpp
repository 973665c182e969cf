/*
 * Tests the sysapi displays API against a simulated world that the testing driver (drv) inspects
 * and alters. listAll reads the online display numbers, and record collects reconfiguration events
 * into the Recorded object passed as the callback's info pointer. init resets the World singleton
 * before every test slot, so driver settings such as injected results and added displays never
 * reach the next slot. Several slots run calls on a QThread to check which thread builds the
 * default world and how off-thread calls are logged. The last slot reaches the grayscale driver
 * through symbols resolved from a framework handle.
 */
#include "sysapi/displays.h"
#include "sysapi/displays_state.h"
#include "sysapi/frameworks.h"
#include "sysapi/grayscale.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/grayscale_driver.h"
#include "sysapi/world.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTest>

using namespace sysapi;
namespace drv = sysapi::testing::displays;

namespace {
// Uses two calls: one with zero capacity and a null buffer that only asks for the count, then one
// that fills a buffer of that size. The list is then cut to the number actually written. For
// example, if the first call reports 2 and the second writes 0, the result is empty. A failed
// first call also gives an empty list; the second call's result is not checked.
QList<displays::DisplayNumber> listAll()
{
    quint32 count = 0;
    if (displays::onlineDisplayList(0, nullptr, &count) != displays::Success)
        return {};
    QList<displays::DisplayNumber> out(int(count), 0);
    quint32 got = 0;
    displays::onlineDisplayList(count, out.data(), &got);
    out.resize(int(got));
    return out;
}

struct Recorded {
    QList<QPair<displays::DisplayNumber, quint32>> events;
};
// Matches the callback signature that registerReconfigurationCallback takes; info must point to a
// Recorded, as reconfigurationCallbacks passes &rec.
void record(displays::DisplayNumber d, quint32 flags, void* info)
{
    static_cast<Recorded*>(info)->events.append({d, flags});
}
} // namespace

class TestDisplays : public QObject {
    Q_OBJECT
private slots:
    // Before any reset and before this thread asked: the application's start built the world,
    // so another thread asking first reads it.
    void initTestCase()
    {
        // -1 means the thread never wrote the value, so it can never be mistaken for a real count.
        qsizetype seen = -1;
        std::unique_ptr<QThread> t(QThread::create([&seen] { seen = listAll().size(); }));
        t->start();
        // seen is read only after wait() returns, so the thread's write to it has finished.
        t->wait();
        QCOMPARE(seen, 2);
    }
    // Without this reset, state left by an earlier slot would change what the next one reads.
    void init() { World::instance().reset(); }

    void defaultWorldHasOneDisplayPerScreen()
    {
        const auto numbers = listAll();
        QCOMPARE(numbers.size(), QGuiApplication::screens().size());
        QCOMPARE(numbers.size(), 2);
        QVERIFY(displays::isMain(numbers[0]));
        QVERIFY(displays::isBuiltin(numbers[0]));
        QVERIFY(!displays::isMain(numbers[1]));
        const auto scr = displays::screens();
        QCOMPARE(scr.size(), 2);
        QCOMPARE(*scr[1].localizedName, QString("Right"));
        for (auto n : numbers) {
            // The default displays hold 256-entry identity ramps where entry i is i/255, so entry
            // 128 is 128/255 and entry 255 is 1.0.
            QCOMPARE(displays::gammaTableCapacity(n), 256u);
            const auto t = drv::tables(n);
            QCOMPARE(t.red.size(), 256);
            QCOMPARE(t.red[0], 0.0f);
            QCOMPARE(t.green[128], 128.0f / 255.0f);
            QCOMPARE(t.blue[255], 1.0f);
        }
        // A window on the second Qt screen is on the second display.
        QWindow w;
        w.setScreen(QGuiApplication::screens().at(1));
        const auto desc = displays::screenOfWindow(&w);
        QVERIFY(desc && desc->screenNumber);
        QCOMPARE(*desc->screenNumber, numbers[1]);
        // A null window gives an empty result instead of a descriptor.
        QVERIFY(!displays::screenOfWindow(nullptr));
    }

    // Qt's screens belong to the GUI thread: a world reset there builds the default world at
    // once, for every thread to read.
    void theGuiThreadBuildsTheDefaultWorld()
    {
        QList<displays::DisplayNumber> seen;
        std::unique_ptr<QThread> t(QThread::create([&seen] { seen = listAll(); }));
        t->start();
        t->wait();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen, listAll());
    }

    // Another thread that asks first after a reset made off the GUI thread finds no displays
    // rather than reading Qt's screens itself; the GUI thread's next call builds them.
    void anotherThreadNeverBuildsTheDefaultWorld()
    {
        qsizetype seen = -1;
        std::unique_ptr<QThread> t(QThread::create([&seen] {
            // This reset runs off the GUI thread, so the listing right after it sees no displays.
            // The listAll on the GUI thread below then finds both.
            World::instance().reset();
            seen = listAll().size();
        }));
        t->start();
        t->wait();
        QCOMPARE(seen, 0);
        QCOMPARE(listAll().size(), 2);
        QCOMPARE(*displays::screens().at(1).localizedName, QString("Right"));
    }

    void tablesReadBackWhatWasWritten()
    {
        const auto n = listAll().first();
        // Three entries is within the 256 capacity and at least the minimum of two, so the write
        // is accepted. The read below reports 3 samples, not the buffer size of 256.
        const float r[3] = {0.f, .25f, .5f}, g[3] = {0.f, .5f, 1.f}, b[3] = {0.f, .1f, .2f};
        QCOMPARE(displays::setTransferTables(n, 3, r, g, b), int(displays::Success));
        float rr[256], gg[256], bb[256];
        quint32 samples = 0;
        QCOMPARE(displays::getTransferTables(n, 256, rr, gg, bb, &samples), int(displays::Success));
        QCOMPARE(samples, 3u);
        QCOMPARE(gg[1], .5f);
        QCOMPARE(bb[2], .2f);
        QCOMPARE(drv::writes(n), 1);
        // A write of more entries than the display holds, or fewer than two, is refused.
        QCOMPARE(displays::setTransferTables(n, 1, r, g, b), int(displays::IllegalArgument));
        // 9999 is not one of the listed display numbers, so the read returns InvalidDisplay.
        QCOMPARE(displays::getTransferTables(9999, 256, rr, gg, bb, &samples), int(displays::InvalidDisplay));
        const auto log = World::instance().calls("displays.setTransferTables");
        QVERIFY(!log.isEmpty());
        // The logged detail begins with the display number that was written.
        QVERIFY(log.first().detail.startsWith(QString::number(n)));
    }

    void failureInjection()
    {
        const auto n = listAll().first();
        float rr[256], gg[256], bb[256];
        // Starting at 99 proves that the reported 0 was written by the call.
        quint32 samples = 99;

        drv::setReportedSamples(n, 0u);
        QCOMPARE(displays::getTransferTables(n, 256, rr, gg, bb, &samples), int(displays::Success));
        QCOMPARE(samples, 0u);
        // The driver's forced sample count passes through unchanged, even though no write ever
        // stored 100 entries.
        drv::setReportedSamples(n, 100u);
        displays::getTransferTables(n, 256, rr, gg, bb, &samples);
        QCOMPARE(samples, 100u);

        drv::setReadResult(n, displays::Failure);
        QCOMPARE(displays::getTransferTables(n, 256, rr, gg, bb, &samples), int(displays::Failure));

        drv::setWriteResult(n, displays::Failure);
        // The snapshot shows that a failed write leaves the red table and the write count as they
        // were.
        const auto before = drv::tables(n);
        QCOMPARE(displays::setTransferTables(n, 256, rr, gg, bb), int(displays::Failure));
        QCOMPARE(drv::tables(n).red, before.red);
        QCOMPARE(drv::writes(n), 0);

        // The count query still reports 2, but the filling call writes none. This is the case
        // where listAll cuts its list to empty.
        drv::setDataCallReportsNone(true);
        quint32 count = 0;
        displays::DisplayNumber numbers[4];
        QCOMPARE(displays::onlineDisplayList(0, nullptr, &count), int(displays::Success));
        QCOMPARE(count, 2u);
        QCOMPARE(displays::onlineDisplayList(4, numbers, &count), int(displays::Success));
        QCOMPARE(count, 0u);

        drv::setListResult(displays::Failure);
        QCOMPARE(displays::onlineDisplayList(0, nullptr, &count), int(displays::Failure));

        // Both overrides are restored before clear() removes every display, so the empty list
        // comes only from clear.
        drv::setListResult(displays::Success);
        drv::setDataCallReportsNone(false);
        drv::clear();
        QVERIFY(listAll().isEmpty());
    }

    void reconfigurationCallbacks()
    {
        Recorded rec;
        // Events are appended in the order the driver changes happen. The addDisplay after
        // removeReconfigurationCallback is not recorded, which leaves exactly four events, all for
        // the added display.
        QCOMPARE(displays::registerReconfigurationCallback(&record, &rec), int(displays::Success));
        const auto added = drv::addDisplay({});
        drv::setMirror(added, listAll().first());
        QVERIFY(displays::isInMirrorSet(added));
        QVERIFY(displays::isInMirrorSet(listAll().first()));
        QCOMPARE(displays::mirrorsDisplay(added), listAll().first());
        drv::setMain(added);
        QVERIFY(displays::isMain(added));
        drv::removeDisplay(added);
        QCOMPARE(displays::removeReconfigurationCallback(&record, &rec), int(displays::Success));
        drv::addDisplay({});
        const QList<quint32> flags = {displays::Added, displays::MirrorChanged, displays::SetMain, displays::Removed};
        QCOMPARE(rec.events.size(), flags.size());
        for (int i = 0; i < flags.size(); ++i) {
            QCOMPARE(rec.events[i].first, added);
            QCOMPARE(rec.events[i].second, flags[i]);
        }
    }

    // The real outputs read again: a display whose output now shows through another CRTC is
    // reported as having lost its tables, whatever else changed with it; one that stays where
    // it was, or comes, is not.
    void anOutputOnAnotherCrtcLosesItsTables_data()
    {
        // Every row starts from CRTC 0x41 with capacity 256. The flags column holds the OR of
        // every flag expected for display 7.
        QTest::addColumn<quint32>("crtcAfter");
        QTest::addColumn<quint32>("capacityAfter");
        QTest::addColumn<quint32>("flags");
        QTest::newRow("on the same CRTC") << 0x41u << 256u << 0u;
        QTest::newRow("on another CRTC") << 0x42u << 256u << quint32(displays::TablesLost);
        QTest::newRow("on another CRTC of another size") << 0x42u << 1024u
                                                          << quint32(displays::TablesLost | displays::CapacityChanged);
    }
    void anOutputOnAnotherCrtcLosesItsTables()
    {
        QFETCH(quint32, crtcAfter);
        QFETCH(quint32, capacityAfter);
        QFETCH(quint32, flags);
        namespace d = displays::detail;
        // A single display, output 0x60 on CRTC 0x41. Updating an empty State with it reports
        // Added and then SetMain, because the first display becomes main.
        d::Display shown;
        shown.number = 7;
        shown.x11Output = 0x60;
        shown.x11Crtc = 0x41;
        d::State s;
        d::Changes came = d::updateRealDisplays(s, {shown});
        QCOMPARE(came, d::Changes({{7, displays::Added}, {7, displays::SetMain}}));
        d::Display after = shown;
        after.x11Crtc = crtcAfter;
        after.capacity = capacityAfter;
        QList<quint32> got;
        for (const auto& [number, f] : d::updateRealDisplays(s, {after})) {
            QCOMPARE(number, 7u);
            got.append(f);
        }
        // OR-ing the flags makes the check independent of how the changes are split into entries.
        // For example, TablesLost and CapacityChanged may come as one entry or as two.
        quint32 all = 0;
        for (const quint32 f : std::as_const(got))
            all |= f;
        QCOMPARE(all, flags);
        // The state keeps the new CRTC, so a later update compares against it.
        QCOMPARE(s.displays.first().x11Crtc, crtcAfter);
    }

    void callableFromAnotherThread()
    {
        const auto n = listAll().first();
        int result = -1;
        QThread* t = QThread::create([&] {
            const float ramp[2] = {0.f, 1.f};
            result = displays::setTransferTables(n, 2, ramp, ramp, ramp);
        });
        t->start();
        t->wait();
        // The thread is created with a raw pointer, so it is deleted by hand once wait() has
        // returned.
        delete t;
        QCOMPARE(result, int(displays::Success));
        const auto log = World::instance().calls("displays.setTransferTables");
        // Exactly one entry, because init reset the log. It is marked as made off the GUI thread,
        // yet offGuiThreadCalls stays 0.
        QCOMPARE(log.size(), 1);
        QVERIFY(!log.first().onGuiThread);
        QCOMPARE(World::instance().offGuiThreadCalls(), 0);
    }

    void grayscaleThroughTheFramework()
    {
        namespace gdrv = sysapi::testing::grayscale;
        auto handle = frameworks::open(QString::fromLatin1(gdrv::kFrameworkPath));
        QVERIFY(handle);
        // The resolved symbols are cast to the signatures the driver exports: set takes an int,
        // and query returns the current state.
        auto set = reinterpret_cast<void (*)(int)>(frameworks::findSymbol(handle, gdrv::kSetSymbol));
        auto query = reinterpret_cast<int (*)()>(frameworks::findSymbol(handle, gdrv::kQuerySymbol));
        QVERIFY(set && query);
        QCOMPARE(query(), 0);
        set(1);
        QCOMPARE(query(), 1);
        QVERIFY(gdrv::enabled());
        // While sets are ignored, set(0) is still counted but the state stays 1, so setCalls
        // reports both calls.
        gdrv::setIgnoreSets(true);
        set(0);
        QCOMPARE(query(), 1);
        QCOMPARE(gdrv::setCalls(), 2);
        frameworks::close(handle);
    }
};

// Because QtGui is included, QTEST_MAIN creates a QGuiApplication before the slots run. That start
// is what builds the default world that initTestCase reads.
QTEST_MAIN(TestDisplays)
#include "tst_displays.moc"
