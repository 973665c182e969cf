/*
 * Exercises MacDDCDisplayControl against the simulated machine from ddcworld, whose i2cdrv driver
 * records every transaction, the values written and the probe count per monitor, and can delay,
 * refuse or fail traffic. Each test starts from a fresh Machine built in init and must leave no
 * driver object outstanding or released twice. The first apply to a monitor probes it, saves its
 * value and writes synchronously. Later non-immediate requests go to a worker thread that writes
 * only the newest one, and a failure sends the monitor back to probing. restore writes the saved
 * value back, and resetRuntimeState forgets it.
 */
#include "ddcworld.h"

#include "display/macddcdisplaycontrol.h"
#include "sysapi/displays.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace ddcworld;

namespace {

constexpr DisplayEffect B = DisplayEffect::Brightness;
constexpr DisplayEffect T = DisplayEffect::Temperature;
constexpr int kHold = 600000;   // a slow monitor's wait, ended by the test

// Only brightness and the immediate flag are set; immediate makes apply write at once even when
// the worker would otherwise take the request.
DisplayRequest request(double brightness, bool immediate = false)
{
    DisplayRequest r;
    r.brightness = brightness;
    r.immediate = immediate;
    return r;
}

// Looks only at the transactions recorded for that one monitor.
bool anyOfKind(i2cdrv::MonitorId monitor, Transaction::Kind kind)
{
    for (const auto& t : i2cdrv::transactions(monitor))
        if (t.kind == kind)
            return true;
    return false;
}

// Ends the waits of a slow monitor and lets its next transactions through at once.
void letThrough(i2cdrv::MonitorId monitor)
{
    i2cdrv::setDelay(monitor, 0);
    i2cdrv::releaseWaits();
}

} // namespace

class TestDdcBackend : public QObject {
    Q_OBJECT

    Machine m;

    DisplayTarget target(sysapi::displays::DisplayNumber display) const
    {
        return {QStringLiteral("screen_x"), QString::number(display)};
    }

private slots:
    void init() { m = build(true); }

    void cleanup()
    {
        // Runs after every test, pass or fail: every driver object the control created must have
        // been released exactly once by now.
        QCOMPARE(i2cdrv::outstandingObjects(), 0);
        QCOMPARE(i2cdrv::overReleases(), 0);
    }

    void constructsAndDestroysWithoutDisplays()
    {
        dispdrv::clear();
        // Repeated construction and destruction with no displays must neither bind a transport nor
        // touch the bus.
        for (int i = 0; i < 20; ++i) {
            auto c = std::make_unique<MacDDCDisplayControl>();
            QVERIFY(qobject_cast<IDisplayControl*>(c.get()));
            QCOMPARE(c->ActiveTransportId(), "none");
        }
        QVERIFY(i2cdrv::transactions().isEmpty());
    }

    void onlyBrightness()
    {
        MacDDCDisplayControl c;
        // Only brightness is served: a set that also asks for temperature, or an empty set, is
        // refused before any bus traffic, as the empty transaction list shows.
        QVERIFY(!c.probeEligibility(target(m.left), B | T));
        QVERIFY(!c.probeEligibility(target(m.left), {}));
        QVERIFY(!c.apply(target(m.left), request(30), B | T));
        QVERIFY(i2cdrv::transactions().isEmpty());
        QVERIFY(c.probeEligibility(target(m.left), B));
        QVERIFY(c.apply(target(m.left), request(30), B));
        // The effect set of restore is not looked at.
        QVERIFY(c.restore(target(m.left), T));
        // 50 is the value the monitor held before the first apply, saved during its probe.
        QCOMPARE(i2cdrv::value(m.leftMonitor), 50u);
    }

    void badKeys_data()
    {
        QTest::addColumn<QString>("key");
        // Every key here must fail before any transaction: zero, empty, non-numeric, too large for
        // 32 bits, signed, and a number with no display; Init with no key fails too.
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("beyond 32 bits") << "4294967296";
        QTest::newRow("sign") << "-2";
        QTest::newRow("no such display") << "77";
    }
    void badKeys()
    {
        QFETCH(QString, key);
        MacDDCDisplayControl c;
        QVERIFY(!c.Init(&key));
        QVERIFY(!c.IsVaild());
        QVERIFY(!c.probeEligibility({QString(), key}, B));
        QVERIFY(!c.apply({QString(), key}, request(30), B));
        QVERIFY(!c.Init(nullptr));
        QVERIFY(i2cdrv::transactions().isEmpty());
    }

    void builtInDisplayNeverEligible()
    {
        // Even with a monitor that would answer on it.
        i2cdrv::attachMonitor(m.panel);
        MacDDCDisplayControl c;
        const QString key = QString::number(m.panel);
        QVERIFY(!c.probeEligibility(target(m.panel), B));
        QVERIFY(!c.Init(&key));
        // Even an immediate request, which skips the queue, is refused for the built-in panel.
        QVERIFY(!c.apply(target(m.panel), request(30, true), B));
        QVERIFY(i2cdrv::transactions().isEmpty());
    }

    void firstWriteSynchronousLaterOnesQueued()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(40), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 40u);   // written before apply returned
        QCOMPARE(getRequests(m.leftMonitor), 1);
        // Active now: the next one goes to the worker, bound from the caches without a probe.
        i2cdrv::setDelay(m.leftMonitor, kHold);
        QVERIFY(c.apply(target(m.left), request(60), B));
        // The worker is now blocked inside the slow write of 60, so the monitor still shows 40
        // until letThrough.
        QTRY_COMPARE(i2cdrv::waitingTransactions(), 1);
        QCOMPARE(i2cdrv::value(m.leftMonitor), 40u);
        letThrough(m.leftMonitor);
        QTRY_COMPARE(i2cdrv::value(m.leftMonitor), 60u);
        QCOMPARE(getRequests(m.leftMonitor), 1);
        // setValues lists every write in order, so this also shows that nothing was written twice.
        QCOMPARE(setValues(m.leftMonitor), (QList<int>{40, 60}));
    }

    void burstDuringSlowWriteCostsOneWrite()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(10), B));
        i2cdrv::setDelay(m.leftMonitor, kHold);
        QVERIFY(c.apply(target(m.left), request(20), B));
        QTRY_COMPARE(i2cdrv::waitingTransactions(), 1);   // the worker is writing 20
        // Both requests arrive while 20 is still being written; the worker keeps only the newest,
        // so 30 is never sent.
        QVERIFY(c.apply(target(m.left), request(30), B));
        QVERIFY(c.apply(target(m.left), request(70), B));
        letThrough(m.leftMonitor);
        QTRY_COMPARE(setValues(m.leftMonitor), (QList<int>{10, 20, 70}));
    }

    void immediateWritesAtOnce()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(10), B));
        // Immediate writes bypass the worker even when the monitor is active, so 33 is on the
        // monitor when apply returns.
        QVERIFY(c.apply(target(m.left), request(33, true), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 33u);
    }

    void failedWriteProbesAgain()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(10), B));
        // An immediate write that fails: the monitor leaves the active set.
        i2cdrv::setRefuseWrites(m.leftMonitor, true);
        // The failure is reported as false and costs no probe yet; the probe count rises only on
        // the next apply.
        QVERIFY(!c.apply(target(m.left), request(20, true), B));
        QCOMPARE(getRequests(m.leftMonitor), 1);
        i2cdrv::setRefuseWrites(m.leftMonitor, false);
        // So the next one is written at once, after a new probe.
        QVERIFY(c.apply(target(m.left), request(30), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 30u);
        QCOMPARE(getRequests(m.leftMonitor), 2);

        // A queued write that fails does the same.
        i2cdrv::failNext(m.leftMonitor, 3);
        // apply still returns true because the write is queued; the failure shows only in the
        // transaction log.
        QVERIFY(c.apply(target(m.left), request(40), B));
        QTRY_COMPARE(i2cdrv::transactions(m.leftMonitor).last().result, int(sysapi::i2c::Failure));
        // Retried until a later apply finds the monitor inactive and probes it again, bringing the
        // count to 3.
        QTRY_VERIFY(c.apply(target(m.left), request(50), B) && getRequests(m.leftMonitor) == 3);
        QTRY_COMPARE(i2cdrv::value(m.leftMonitor), 50u);
    }

    void scaling_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<int>("value");
        // The brightness is clamped to 0..100, with NaN taken as 0, then scaled to the monitor's
        // maximum and rounded half up: 37.5 gives 38, 50 of 255 gives 127.5 and so 128, and 150
        // clamps to 100.
        QTest::newRow("37.4") << 100 << 37.4 << 37;
        QTest::newRow("37.5") << 100 << 37.5 << 38;
        QTest::newRow("50 of 255") << 255 << 50.0 << 128;
        QTest::newRow("100 of 65535") << 65535 << 100.0 << 65535;
        QTest::newRow("above 100") << 100 << 150.0 << 100;
        QTest::newRow("below 0") << 100 << -10.0 << 0;
        QTest::newRow("not a number") << 100 << qQNaN() << 0;
        QTest::newRow("0") << 80 << 0.0 << 0;
    }
    void scaling()
    {
        QFETCH(int, maximum);
        QFETCH(double, brightness);
        QFETCH(int, value);
        // The maximum is set before the control exists, so its probe reads it.
        i2cdrv::setMaximum(m.leftMonitor, quint32(maximum));
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(brightness, true), B));
        QCOMPARE(setValues(m.leftMonitor), QList<int>{value});
    }

    void transportOrder_data()
    {
        QTest::addColumn<bool>("appleSilicon");
        QTest::addColumn<bool>("avService");
        QTest::addColumn<int>("kind");
        // On Apple silicon with an AV service the AV path is taken; without one, or on Intel,
        // writes go through framebuffer bus requests.
        QTest::newRow("apple silicon") << true << true << int(Transaction::AvWrite);
        QTest::newRow("apple silicon, framebuffer only") << true << false << int(Transaction::BusRequest);
        QTest::newRow("intel") << false << true << int(Transaction::BusRequest);
    }
    void transportOrder()
    {
        QFETCH(bool, appleSilicon);
        QFETCH(bool, avService);
        QFETCH(int, kind);
        sysapi::testing::hardware::setArm64(appleSilicon);
        // The driver is cleared and the left display gets a fresh monitor with the chosen spec;
        // its id stands in for m.leftMonitor in this row.
        i2cdrv::clear();
        i2cdrv::MonitorSpec spec;
        spec.avService = avService;
        const auto monitor = i2cdrv::attachMonitor(m.left, spec);
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(25), B));
        QCOMPARE(i2cdrv::value(monitor), 25u);
        for (const auto& t : i2cdrv::transactions(monitor))
            QCOMPARE(int(t.kind == Transaction::AvRead ? Transaction::AvWrite : t.kind), kind);
    }

    void failingCachedTransportIsForgotten()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(40), B));
        QVERIFY(anyOfKind(m.leftMonitor, Transaction::AvWrite));
        // restore forgets the saved value, so the next bind probes the cached transport.
        QVERIFY(c.restore(target(m.left), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 50u);
        // With AV service creation failing, the cached AV transport fails its probe and is
        // dropped; the framebuffer then carries the write, so apply still succeeds.
        i2cdrv::setAvCreateFails(i2cdrv::avServiceOf(m.leftMonitor), true);
        i2cdrv::clearTransactions();
        QVERIFY(c.apply(target(m.left), request(60, true), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 60u);
        QVERIFY(!anyOfKind(m.leftMonitor, Transaction::AvWrite));
        // The framebuffer is cached now: the next bind asks it alone.
        QVERIFY(c.restore(target(m.left), B));
        i2cdrv::setAvCreateFails(i2cdrv::avServiceOf(m.leftMonitor), false);
        i2cdrv::clearTransactions();
        QVERIFY(c.apply(target(m.left), request(70, true), B));
        QVERIFY(!anyOfKind(m.leftMonitor, Transaction::AvWrite));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 70u);
    }

    void restoreOfAMonitorOnlyProbed()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.probeEligibility(target(m.left), B));
        i2cdrv::clearTransactions();
        QVERIFY(c.restore(target(m.left), B));
        // A probe alone saves nothing, so restore has nothing to write and still reports success.
        QVERIFY(i2cdrv::transactions().isEmpty());
    }

    void restorePutsTheMonitorsOwnValueBack()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(40), B));
        QVERIFY(c.apply(target(m.right), request(40), B));
        QVERIFY(c.restore(target(m.left), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 50u);
        // restore acts per monitor: the right one keeps 40.
        QCOMPARE(i2cdrv::value(m.rightMonitor), 40u);
        // Only the saved value was forgotten: the next bind reads the value then current.
        i2cdrv::setValue(m.leftMonitor, 77);
        QVERIFY(c.apply(target(m.left), request(30, true), B));
        QVERIFY(c.restore(target(m.left), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 77u);
    }

    void resetMakesTheNextProbeTheSavedValue()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(40), B));
        c.resetRuntimeState(target(m.left));
        QVERIFY(i2cdrv::transactions(m.leftMonitor).size() > 0);
        const int probes = getRequests(m.leftMonitor);
        // Not active any more: written at once, after a probe that reads 40.
        QVERIFY(c.apply(target(m.left), request(20), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 20u);
        QCOMPARE(getRequests(m.leftMonitor), probes + 1);
        QVERIFY(c.restore(target(m.left), B));
        // The value saved at that probe was 40, not the original 50, so restore writes 40.
        QCOMPARE(i2cdrv::value(m.leftMonitor), 40u);
        // After a reset there is nothing to put back.
        c.resetRuntimeState(target(m.left));
        i2cdrv::clearTransactions();
        QVERIFY(c.restore(target(m.left), B));
        QVERIFY(i2cdrv::transactions().isEmpty());
    }

    void restoreFailsWhenTheMonitorIsGone()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(40), B));
        i2cdrv::setRefuseWrites(m.leftMonitor, true);
        // A refused write makes restore return false.
        QVERIFY(!c.restore(target(m.left), B));
        i2cdrv::setRefuseWrites(m.leftMonitor, false);
        // The saved value is kept for a later attempt.
        QVERIFY(c.restore(target(m.left), B));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 50u);
    }

    void directOperations()
    {
        MacDDCDisplayControl c;
        const QString key = QString::number(m.left);
        // Before Init nothing is bound, so the direct setter fails; Init with the display key
        // binds the AV transport.
        QVERIFY(!c.SetTemperatureBrightness(50, 6500, DM_Office));
        QVERIFY(c.Init(&key));
        QVERIFY(c.IsVaild());
        QCOMPARE(c.ActiveTransportId(), "apple_silicon_ioav");
        QVERIFY(c.SetTemperatureBrightness(25, 6500, DM_Office));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 25u);
        unsigned cur = 0, max = 0;
        QVERIFY(c.ReadDisplayBrightness(m.left, cur, max));
        QCOMPARE(cur, 25u);
        QVERIFY(c.SetDisplayBrightness(m.left, 12));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 12u);
        // Colour temperature is not served over this path, so the call fails.
        QVERIFY(!c.SetDisplayColorTemperature(m.left, 6500));
        QVERIFY(c.Restore());
        QCOMPARE(i2cdrv::value(m.leftMonitor), 50u);
        // After UnInit the control is unbound: reads fail and leave cur at 0, and writes and
        // Restore fail, yet transports can still be looked up by id.
        QVERIFY(c.UnInit());
        QVERIFY(!c.IsVaild());
        QCOMPARE(c.ActiveTransportId(), "none");
        QVERIFY(!c.ReadDisplayBrightness(m.left, cur, max));
        QCOMPARE(cur, 0u);
        QVERIFY(!c.SetDisplayBrightness(m.left, 12));
        QVERIFY(!c.Restore());
        QCOMPARE(c.FindTransportById("ioframebuffer_i2c")->id(), "ioframebuffer_i2c");
        QVERIFY(!c.FindTransportById("other"));
    }

    void resolveDisplayId()
    {
        unsigned id = 0;
        QVERIFY(MacDDCDisplayControl::ResolveDisplayId(QString::number(m.right), id));
        QCOMPARE(id, unsigned(m.right));
        // A leading zero still resolves, but the key 0 itself is rejected and the id is set to 0.
        QVERIFY(MacDDCDisplayControl::ResolveDisplayId(QStringLiteral("0") + QString::number(m.right), id));
        QCOMPARE(id, unsigned(m.right));
        QVERIFY(!MacDDCDisplayControl::ResolveDisplayId(QStringLiteral("0"), id));
        QCOMPARE(id, 0u);
    }

    void destructorWritesWhatIsPendingAndRestoresNothing()
    {
        auto c = std::make_unique<MacDDCDisplayControl>();
        QVERIFY(c->apply(target(m.left), request(10), B));
        i2cdrv::setDelay(m.leftMonitor, kHold);
        QVERIFY(c->apply(target(m.left), request(20), B));
        QTRY_COMPARE(i2cdrv::waitingTransactions(), 1);
        QVERIFY(c->apply(target(m.left), request(35), B));
        letThrough(m.leftMonitor);
        // Destroying the control lets the worker write the pending 35 but does not restore, so the
        // monitor keeps 35 rather than 50.
        c.reset();
        QCOMPARE(setValues(m.leftMonitor), (QList<int>{10, 20, 35}));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 35u);
    }

    // probeEligibility stays off the bus while the worker writes.
    void probeWaitsForTheWorkersWrite()
    {
        MacDDCDisplayControl c;
        QVERIFY(c.apply(target(m.left), request(10), B));
        i2cdrv::setDelay(m.leftMonitor, kHold);
        QVERIFY(c.apply(target(m.left), request(20), B));
        QTRY_COMPARE(i2cdrv::waitingTransactions(), 1);
        std::atomic<bool> started{false};
        bool eligible = false;
        Qt::HANDLE prober = nullptr;
        std::thread t([&] {
            // The prober's thread id separates its transactions from the worker's; it is read only
            // after join.
            prober = QThread::currentThreadId();
            started = true;
            eligible = c.probeEligibility(target(m.left), B);
        });
        QTRY_VERIFY(started.load());
        letThrough(m.leftMonitor);
        t.join();
        QVERIFY(eligible);
        quint64 writeEnded = 0;
        // writeEnded ends as the sequence number of the last AV write made off the probing thread,
        // which is the slow write of 20.
        for (const auto& tr : i2cdrv::transactions(m.leftMonitor))
            if (tr.thread != prober && tr.kind == Transaction::AvWrite)
                writeEnded = tr.seq;
        QCOMPARE(setValues(m.leftMonitor), (QList<int>{10, 20}));
        int probeTraffic = 0;
        for (const auto& tr : i2cdrv::transactions(m.leftMonitor)) {
            if (tr.thread == prober) {
                ++probeTraffic;
                // Every probe transaction must start after that write, so the probe waited for the
                // bus rather than interleaving with it.
                QVERIFY2(tr.startSeq > writeEnded, "the probe talked to the monitor during the write");
            }
        }
        // The probe must also have talked to the monitor at all.
        QVERIFY(probeTraffic > 0);
    }

    // A request the worker took before a restore or reset of its monitor is not written after
    // it. The left monitor is slow and holds the bus through a synchronous write, so the worker,
    // having taken the right monitor's request, waits for the bus.
    void takenRequestDroppedByRestoreOrReset_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("restore") << false;
        QTest::newRow("reset") << true;
    }
    void takenRequestDroppedByRestoreOrReset()
    {
        QFETCH(bool, reset);
        auto c = std::make_unique<MacDDCDisplayControl>();
        const QString right = QString::number(m.right);
        QVERIFY(c->apply(target(m.left), request(10), B));
        QVERIFY(c->apply(target(m.right), request(10), B));
        i2cdrv::setDelay(m.leftMonitor, kHold);
        // holder makes a synchronous write to the slow left monitor and keeps the bus until
        // letThrough.
        std::thread holder([&] { c->apply(target(m.left), request(30, true), B); });
        QTRY_COMPARE(i2cdrv::waitingTransactions(), 1);
        QVERIFY(c->apply(target(m.right), request(70), B));
        QTRY_VERIFY(!c->HasPendingRequest(right));   // taken by the worker
        if (reset) {
            c->resetRuntimeState(target(m.right));
            letThrough(m.leftMonitor);
        } else {
            // restore waits for the bus too; the slow write ends a little later. Either way
            // round, the monitor must end restored.
            const auto slow = m.leftMonitor;
            std::thread releaser([slow] {
                // The delay lets restore reach its wait for the bus first, though the assertions
                // do not depend on which comes first.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                letThrough(slow);
            });
            QVERIFY(c->restore(target(m.right), B));
            releaser.join();
        }
        holder.join();
        c.reset();   // the worker has finished too
        // Reset drops 70 and writes nothing, leaving 10; restore drops 70 and writes the saved 50.
        QCOMPARE(setValues(m.rightMonitor), reset ? QList<int>{10} : (QList<int>{10, 50}));
        QCOMPARE(i2cdrv::value(m.rightMonitor), reset ? 10u : 50u);
        QCOMPARE(i2cdrv::value(m.leftMonitor), 30u);
    }

    void resetFromAnotherThreadWhileWriting()
    {
        // The controller resets from its GUI thread while its transition thread applies.
        MacDDCDisplayControl c;
        std::atomic<bool> stop{false};
        // Loops apply and restore on one thread while this thread resets and probes, with i
        // cycling through 0 to 99. Only eligibility is asserted here; cleanup then checks that no
        // driver object leaked.
        std::thread applier([&] {
            for (int i = 0; !stop; i = (i + 1) % 100) {
                c.apply(target(m.left), request(i), B);
                c.apply(target(m.right), request(100 - i), B);
                if (i % 10 == 0)
                    c.restore(target(m.right), B);
            }
        });
        for (int i = 0; i < 200; ++i) {
            c.resetRuntimeState(target(m.left));
            c.resetRuntimeState(target(m.right));
            QVERIFY(c.probeEligibility(target(i % 2 ? m.left : m.right), B));
        }
        stop = true;
        applier.join();
    }
};

QTEST_MAIN(TestDdcBackend)
#include "tst_ddcbackend.moc"
