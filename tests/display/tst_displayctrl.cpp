// The display controller's transition thread against the simulated displays: ramps, which
// thread calls the backends, plan switches, the final restore, the task queue, failures, and
// a stress run of GUI operations against a running ramp.

#include "displayctrlfixture.h"

#include "core/hotkeytype.h"
#include "sysapi/testing/grayscale_driver.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace gray = sysapi::testing::grayscale;

namespace {
const QString kAll = QStringLiteral("screen");

// A change made on the GUI thread to the current screen's values, different in every round.
using Change = std::function<void(DisplayCtrl&, int round)>;

// What a day/night step reads for a screen by day: its stored mode and that mode's values.
ScreenValue storedByDay(const QString& id)
{
    ScreenValue v;
    v.mode = DisplayCtrl::StoredMode(id);
    int colorTemp = 0;
    int brightness = 0;
    DisplayCtrl::StoredValues(id, v.mode, false, colorTemp, brightness);
    v.colorTemp = colorTemp;
    v.brightness = brightness;
    return v;
}

bool sameValue(const ScreenValue& a, const ScreenValue& b)
{
    return a.colorTemp == b.colorTemp && a.brightness == b.brightness && a.mode == b.mode;
}

// Generous: only a broken wait ever gets near it. A busy wait gives no time away between
// checks: it must see the very moment the wait ends.
bool waitFor(const std::function<bool()>& done, bool busy = false)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!busy)
            std::this_thread::yield();
    }
    return true;
}

// Runs inside on the transition thread, from a thread of its own: the transition thread makes
// no pass until inside returns.
class Pinned {
public:
    Pinned(DisplayCtrl& c, std::function<void()> inside)
        : m_thread([&c, this, work = std::move(inside)] {
            c.RunOnTransitionSync([&] {
                m_started = true;
                work();
            });
        })
    {
    }
    ~Pinned() { m_thread.join(); }
    // Waits until inside runs; false when it never does.
    bool started() const { return waitFor([this] { return m_started.load(); }); }

private:
    std::atomic<bool> m_started {false};
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestDisplayCtrl : public QObject {
    Q_OBJECT

    DisplayCtrlFixture fx;

    // Three displays tinted at once, keeping their tables through reconfigurations or not; the
    // gamma backend's calls are logged from here on.
    void startThreeTinted(bool survive)
    {
        fx.setUp(3);
        drv::setTablesSurviveReconfiguration(survive);
        CSetting::GetInstance()->EnableSmooth(false);
        fx.start();
        for (const QString& id : std::as_const(fx.screenIds))
            fx.setTarget(id, 3400, 80, DM_Health);
        SETTLE(fx);
        fx.spyOn(QStringLiteral("gamma"));
    }

    Qt::HANDLE transitionThread()
    {
        Qt::HANDLE id = nullptr;
        fx.ctrl->RunOnTransitionSync([&] { id = QThread::currentThreadId(); });
        return id;
    }

    // The hotkeys, the Display page's slider, the tray's items (values stored, then those in
    // force applied) and the mode buttons, on the first screen by day with the schedule on.
    static void addChanges()
    {
        QTest::addColumn<Change>("change");
        const auto step = [](int up, int down) {
            return Change([up, down](DisplayCtrl& c, int round) { c.OnHotKey(round % 2 ? up : down, false); });
        };
        QTest::newRow("brightness hotkeys") << step(IncreaseBrightness, DecreaseBrightness);
        QTest::newRow("colour temperature hotkeys") << step(IncreaseColorTemp, DecreaseColorTemp);
        QTest::newRow("slider release") << Change([](DisplayCtrl& c, int round) {
            c.OnSliderBrightnessPos(30 + round % 50, false, false);
        });
        QTest::newRow("tray item") << Change([](DisplayCtrl& c, int round) {
            const QString id = CSetting::GetInstance()->GetCurrentScreenId();
            CSetting::GetInstance()->SetBrightness(id, DisplayCtrl::StoredMode(id), 50 + round % 40);
            c.RestoreCurrentColorTemp(false);
        });
        QTest::newRow("mode buttons") << Change([](DisplayCtrl& c, int round) {
            c.OnModeChange(round % 2 ? DM_Office : DM_Game);
        });
    }

    void startWithTheScheduleOn()
    {
        CSetting* s = CSetting::GetInstance();
        s->SetEnableSunset(true);
        s->SetCurrentScreenId(fx.screenIds[0]);
        DisplayCtrl& c = fx.start();
        c.SetCurrentScreenId(fx.screenIds[0]);
        c.InitDisplay();
        SETTLE(fx);
    }

private slots:
    void init() { fx.setUp(); }
    void cleanup() { fx.ctrl.reset(); }

    // ---- the controller as a whole ----

    void registryAndLookups()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Display plan validation error")));
        DisplayCtrl& c = fx.start();
        const char* ids[] = {"gamma", "ddc", "native", "mac_grayscale"};
        const int effects[] = {7, 1, 1, 8};
        for (int i = 0; i < 4; ++i) {
            BackendRegistration* b = c.FindBackend(QString::fromLatin1(ids[i]));
            QVERIFY(b);
            QCOMPARE(int(b->supportedEffects.toInt()), effects[i]);
            QVERIFY(b->flagA && b->flagB);
            QVERIFY(b->control);
        }
        QVERIFY(!c.FindBackend(QStringLiteral("mag")));

        QList<QString> out{QStringLiteral("kept")};
        c.GetAllScreenIds(out);
        QCOMPARE(out, (QList<QString>{QStringLiteral("kept"), fx.screenIds[0], fx.screenIds[1]}));
        QCOMPARE(c.GetScreenIdByDeviceId(fx.screenIds[1]), fx.screenIds[1]);
        QCOMPARE(c.GetScreenIdByDeviceId(QStringLiteral("screen_00000000")), kAll);
        QCOMPARE(c.GetScreenNameByDeviceId(fx.screenIds[1]), QStringLiteral("Display 1"));
        QCOMPARE(c.GetScreenNameByDeviceId(QStringLiteral("screen_00000000")), QString());
        QList<QString> numbers;
        QVERIFY(c.GetDeviceNameByDeviceId(kAll, numbers));
        QVERIFY(c.GetDeviceNameByDeviceId(fx.screenIds[0], numbers));
        QVERIFY(!c.GetDeviceNameByDeviceId(QStringLiteral("screen_00000000"), numbers));
        const QString d0 = QString::number(fx.displays[0]), d1 = QString::number(fx.displays[1]);
        QCOMPARE(numbers, (QList<QString>{d0, d1, d0}));
        QString screenId = QStringLiteral("unchanged");
        QVERIFY(!c.GetScreenIdByHWND(nullptr, screenId));
        QCOMPARE(screenId, QStringLiteral("unchanged"));
        QVERIFY(c.CreateDisplayInfoProvider());

        // A screen id looked up for the first time reads as neutral without a mode.
        const ScreenValue fresh = fx.target(QStringLiteral("screen_0000abcd"));
        QCOMPARE(fresh.colorTemp, 6500.0);
        QCOMPARE(fresh.brightness, 100.0);
        QCOMPARE(int(fresh.mode), -1);
        QVERIFY(!c.IsNight());
    }

    void equalNamesAreNumbered()
    {
        fx.setUp(0);
        for (int i = 0; i < 3; ++i) {
            drv::DisplaySpec spec;
            spec.serial = 7 + quint32(i);
            spec.name = QStringLiteral("Twin");
            drv::addDisplay(spec);
        }
        DisplayCtrl& c = fx.start();
        const auto infos = c.GetAllScreenInfos();
        QCOMPARE(infos.size(), 3);
        QCOMPARE(infos[0].name, QStringLiteral("Twin"));
        QCOMPARE(infos[1].name, QStringLiteral("Twin-1"));
        QCOMPARE(infos[2].name, QStringLiteral("Twin-2"));
        // Renaming leaves the identity alone.
        QCOMPARE(infos[1].screenId, MakeScreenId(infos[1].deviceId));
    }

    // ---- ramps ----

    void ramps_data()
    {
        QTest::addColumn<double>("kelvin");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("writes");
        QTest::newRow("6500 to 3400 K") << 3400.0 << 100.0 << int(DM_Health) << true << 62;
        QTest::newRow("with brightness 80") << 3400.0 << 80.0 << int(DM_Health) << true << 62;
        QTest::newRow("brightness only") << 6500.0 << 90.0 << int(DM_Health) << true << 10;
        QTest::newRow("smoothing off") << 3400.0 << 80.0 << int(DM_Health) << false << 1;
        QTest::newRow("mode only") << 6500.0 << 100.0 << int(DM_Pause) << true << 1;
    }
    void ramps()
    {
        QFETCH(double, kelvin);
        QFETCH(double, brightness);
        QFETCH(int, mode);
        QFETCH(bool, smooth);
        QFETCH(int, writes);
        CSetting::GetInstance()->EnableSmooth(smooth);
        DisplayCtrl& c = fx.start();
        c.EnableSmooth(true);
        std::atomic<int> ends {0};
        connect(&c, &DisplayCtrl::UpdateDisplayTips, &c, [&](bool end) { ends += end ? 1 : 0; },
                Qt::DirectConnection);
        drv::WriteWatch first(fx.displays[0]);
        drv::WriteWatch second(fx.displays[1]);
        // Even the first application ramps from the neutral values.
        fx.setTarget(fx.screenIds[0], kelvin, brightness, EnumDisplayMode(mode));
        QVERIFY(first.wait(20000, writes));
        SETTLE(fx);
        QCOMPARE(first.count(), writes);
        QCOMPARE(second.count(), 0);
        // One arrival, plus the other screen, rewritten at its neutral values by the raised flag.
        QCOMPARE(ends.load(), 2);
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(kelvin, brightness)));
        QVERIFY(fx.showsOriginal(1));
        const ScreenValue applied = c.GetLastScreenValue().value(fx.screenIds[0]);
        QCOMPARE(applied.colorTemp, kelvin);
        QCOMPARE(applied.brightness, brightness);
        QCOMPARE(int(applied.mode), mode);
    }

    void reachedTargetWritesNothing()
    {
        DisplayCtrl& c = fx.start();
        c.EnableSmooth(true);
        c.SetTargetTransitionValue(fx.screenIds[0], 6000, 95, DM_Health);
        SETTLE(fx);
        std::atomic<int> tips {0};
        connect(&c, &DisplayCtrl::UpdateDisplayTips, &c, [&] { ++tips; }, Qt::DirectConnection);
        drv::WriteWatch watch(fx.displays[0]);
        for (int i = 0; i < 5; ++i)
            fx.passBarrier();
        QCOMPARE(watch.count(), 0);
        QCOMPARE(tips.load(), 0);
        // A raised flag writes the reached values once more.
        c.SetGammaDirty(true);
        QVERIFY(watch.wait(10000));
        fx.passBarrier();
        QCOMPARE(watch.count(), 1);
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(6000, 95)));
    }

    void initDisplayRampsEveryScreenFromNeutral_data()
    {
        QTest::addColumn<bool>("schedule");
        QTest::newRow("schedule off") << false;
        QTest::newRow("schedule on, by day") << true;
    }
    void initDisplayRampsEveryScreenFromNeutral()
    {
        QFETCH(bool, schedule);
        CSetting::GetInstance()->SetEnableSunset(schedule);
        DisplayCtrl& c = fx.start();
        drv::WriteWatch first(fx.displays[0]);
        drv::WriteWatch second(fx.displays[1]);
        c.UpdateDeviceIdScreenId();
        c.InitDisplay();
        // Health by day: 5000 K, 90 %: 30 steps of 50 K with the brightness in proportion.
        QVERIFY(first.wait(20000, 30));
        QVERIFY(second.wait(20000, 30));
        SETTLE(fx);
        QCOMPARE(first.count(), 30);
        QCOMPARE(second.count(), 30);
        for (int i = 0; i < 2; ++i)
            QVERIFY(fx.sameTables(drv::tables(fx.displays[i]), fx.expectedTables(5000, 90)));
    }

    // ---- threads ----

    void everyBackendCallOnTheTransitionThread()
    {
        DisplayCtrl& c = fx.start();
        fx.spyOn(QStringLiteral("gamma"));
        fx.spyOn(QStringLiteral("mac_grayscale"));
        const Qt::HANDLE transition = transitionThread();
        QVERIFY(transition != QThread::currentThreadId());
        c.InitDisplay();
        c.OnModeChange(fx.screenIds[0], DM_Reading);
        QTRY_VERIFY_WITH_TIMEOUT(gray::enabled(), 20000);
        c.RestoreCurrentColorTemp(true);
        c.NotifyDisplayChange();
        c.OnModeChange(fx.screenIds[1], DM_Health);
        SETTLE(fx);
        fx.ctrl.reset();

        const auto calls = fx.spyLog.all();
        QVERIFY(calls.size() > 10);
        for (const auto& call : calls)
            QVERIFY2(call.thread == transition, qPrintable(call.text));
        QVERIFY(fx.spyLog.texts(QStringLiteral("reset gamma")).size() == 2);
        const auto writes = sysapi::World::instance().calls(QStringLiteral("displays.setTransferTables"))
                            + sysapi::World::instance().calls(QStringLiteral("grayscale.set"));
        QVERIFY(writes.size() > 10);
        for (const auto& w : writes)
            QCOMPARE(w.thread, transition);
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.showsOriginal(1));
        QVERIFY(!gray::enabled());
    }

    void destructionRestoresOriginals_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("mid-ramp") << "ramp";
        QTest::newRow("in Reading") << "reading";
        QTest::newRow("gammaDirty raised") << "dirty";
        QTest::newRow("write held at the gate") << "held";
    }
    void destructionRestoresOriginals()
    {
        QFETCH(QString, when);
        for (int round = 0; round < 5; ++round) {
            fx.setUp();
            DisplayCtrl& c = fx.start();
            c.EnableSmooth(true);
            drv::WriteWatch watch(fx.displays[0]);
            std::thread releaser;
            if (when == QLatin1String("reading")) {
                c.OnModeChange(fx.screenIds[0], DM_Reading);
                QTRY_VERIFY_WITH_TIMEOUT(gray::enabled(), 20000);
                c.SetTargetTransitionValue(fx.screenIds[0], 2000, 40, DM_Reading);
                QVERIFY(watch.wait(10000, 3 + round));
            } else {
                c.SetTargetTransitionValue(kAll, 1800, 30, DM_Health);
                c.SetTargetTransitionValue(fx.screenIds[0], 1800, 30, DM_Health);
                c.SetTargetTransitionValue(fx.screenIds[1], 2500, 60, DM_Office);
                QVERIFY(watch.wait(10000, 2 + round));
            }
            if (when == QLatin1String("dirty")) {
                // The rest of the ramp in one step: only the settled state matters here.
                c.EnableSmooth(false);
                SETTLE(fx);
                c.SetGammaDirty(true);
            } else if (when == QLatin1String("held")) {
                drv::holdNextWrite(fx.displays[1]);
                QVERIFY(drv::waitUntilWriteHeld(fx.displays[1], 10000));
                // The destructor waits for the thread, which waits at the gate.
                releaser = std::thread([n = fx.displays[1]] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    drv::releaseWrite(n);
                });
            }
            fx.ctrl.reset();
            if (releaser.joinable())
                releaser.join();

            QVERIFY2(fx.showsOriginal(0), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY2(fx.showsOriginal(1), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY(!gray::enabled());
            // The restore was the last write: nothing runs any more that could write again.
            const auto log = sysapi::World::instance().calls();
            QVERIFY(!log.isEmpty());
            QCOMPARE(log.last().call, QStringLiteral("displays.setTransferTables"));
        }
    }

    // ---- the task queue ----

    void taskWithinATaskRunsDirectly()
    {
        DisplayCtrl& c = fx.start();
        Qt::HANDLE outer = nullptr, inner = nullptr;
        c.RunOnTransitionSync([&] {
            outer = QThread::currentThreadId();
            c.RunOnTransitionSync([&] { inner = QThread::currentThreadId(); });
        });
        QVERIFY(outer);
        QCOMPARE(inner, outer);
        QVERIFY(outer != QThread::currentThreadId());
    }

    void exceptionReachesTheCaller()
    {
        DisplayCtrl& c = fx.start();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 c.RunOnTransitionSync([] { throw std::runtime_error("task failed"); }));
        QVERIFY_THROWS_EXCEPTION(std::bad_function_call, c.RunOnTransitionSync(std::function<void()>()));
        // The thread lives on.
        bool ran = false;
        c.RunOnTransitionSync([&] { ran = true; });
        QVERIFY(ran);
        c.EnableSmooth(true);
        drv::WriteWatch watch(fx.displays[0]);
        c.SetTargetTransitionValue(fx.screenIds[0], 6300, 100, DM_Health);
        QVERIFY(watch.wait(10000, 4));
    }

    void runOnTheGuiThread()
    {
        QObject page;
        auto* c = new DisplayCtrl(&page);
        const Qt::HANDLE gui = QThread::currentThreadId();
        std::atomic<Qt::HANDLE> asyncRan {nullptr};
        // Handed over from the transition thread, run later on the parent's thread.
        c->RunOnTransitionSync([&] { c->RunOnUIAsync([&] { asyncRan = QThread::currentThreadId(); }); });
        QTRY_COMPARE(asyncRan.load(), gui);
        // From another thread it waits for the GUI thread; on the GUI thread it runs directly.
        std::atomic<Qt::HANDLE> syncRan {nullptr};
        std::atomic<bool> returned {false};
        std::thread other([&] {
            c->RunOnUISync([&] { syncRan = QThread::currentThreadId(); });
            returned = true;
        });
        QTRY_VERIFY(returned.load());
        other.join();
        QCOMPARE(syncRan.load(), gui);
        bool direct = false;
        c->RunOnUISync([&] { direct = true; });
        QVERIFY(direct);
    }

    void twoRaisesBeforeAPassMakeOnePass()
    {
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 6000, 100, DM_Health);
        SETTLE(fx);
        // Pin the thread inside a task while the flag is raised twice.
        std::atomic<bool> pinned {false}, release {false};
        std::thread helper([&] {
            c.RunOnTransitionSync([&] {
                pinned = true;
                while (!release)
                    std::this_thread::yield();
            });
        });
        QTRY_VERIFY(pinned.load());
        drv::WriteWatch watch(fx.displays[0]);
        c.SetGammaDirty(true);
        c.SetGammaDirty(true);
        release = true;
        helper.join();
        QVERIFY(watch.wait(10000));
        fx.passBarrier();
        QCOMPARE(watch.count(), 1);
    }

    void delayedReapplicationTwiceGivesSix()
    {
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 6000, 100, DM_Health);
        SETTLE(fx);
        drv::WriteWatch watch(fx.displays[0]);
        c.DelaySetGammaDirty(20, 3);
        c.DelaySetGammaDirty(20, 3);
        c.DelaySetGammaDirty(20, 0);
        const auto timers = c.findChildren<QTimer*>();
        QCOMPARE(timers.size(), 2);
        // After each raise the GUI thread waits for its pass, so no two raises fall together.
        int fired = 0;
        bool lost = false;
        for (QTimer* t : timers)
            connect(t, &QTimer::timeout, this, [&] {
                ++fired;
                lost = lost || !watch.wait(10000, fired);
            });
        QTRY_COMPARE_WITH_TIMEOUT(fired, 6, 20000);
        QVERIFY(!lost);
        fx.passBarrier();
        QCOMPARE(watch.count(), 6);
        QTRY_VERIFY(c.findChildren<QTimer*>().isEmpty());
    }

    // ---- plans ----

    void readingToHealthRestoresGrayscaleThenGamma()
    {
        CSetting::GetInstance()->EnableSmooth(false);
        fx.start();
        fx.spyOn(QStringLiteral("gamma"));
        fx.spyOn(QStringLiteral("mac_grayscale"));
        const QString d0 = QString::number(fx.displays[0]);
        fx.setTarget(fx.screenIds[0], 5500, 85, DM_Reading);
        SETTLE(fx);
        QVERIFY(gray::enabled());
        QCOMPARE(fx.spyLog.texts(QStringLiteral("apply")),
                 (QStringList{"apply gamma " + d0, "apply mac_grayscale " + d0}));

        fx.spyLog.clear();
        fx.setTarget(fx.screenIds[0], 5000, 90, DM_Health);
        SETTLE(fx);
        QStringList switched = fx.spyLog.texts();
        switched.removeIf([](const QString& s) { return s.startsWith(QLatin1String("probe")); });
        QCOMPARE(switched, (QStringList{"restore mac_grayscale " + d0, "restore gamma " + d0, "apply gamma " + d0}));
        QVERIFY(!gray::enabled());
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(5000, 90)));

        // The same plan again: only apply.
        fx.spyLog.clear();
        fx.setTarget(fx.screenIds[0], 4000, 70, DM_Office);
        SETTLE(fx);
        QCOMPARE(fx.spyLog.texts(), (QStringList{"probe gamma " + d0, "apply gamma " + d0}));
        fx.spyLog.clear();
        fx.setTarget(fx.screenIds[0], 4100, 70, DM_Office);
        SETTLE(fx);
        QCOMPARE(fx.spyLog.texts(), (QStringList{"apply gamma " + d0}));
    }

    void modeWithoutPlanLeavesReading_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("1") << 1;
        QTest::newRow("6") << 6;
        QTest::newRow("-1") << -1;
    }
    void modeWithoutPlanLeavesReading()
    {
        QFETCH(int, mode);
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 5500, 85, DM_Reading);
        SETTLE(fx);
        fx.spyOn(QStringLiteral("gamma"));
        fx.spyOn(QStringLiteral("mac_grayscale"));
        c.SetTargetTransitionValue(fx.screenIds[0], 3000, 50, EnumDisplayMode(mode));
        SETTLE(fx);
        QVERIFY(gray::enabled());
        QVERIFY(fx.spyLog.texts(QStringLiteral("apply")).isEmpty());
        QVERIFY(fx.spyLog.texts(QStringLiteral("restore")).isEmpty());
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(5500, 85)));
        // The Reading plan is still on record: the exit undoes it.
        fx.ctrl.reset();
        QVERIFY(!gray::enabled());
        QVERIFY(fx.showsOriginal(0));
    }

    void candidateClearsKeepOtherScreens()
    {
        DisplayCtrl& c = fx.start();
        fx.spyOn(QStringLiteral("gamma"));
        const DisplayTarget one{QStringLiteral("screen_1"), QString::number(fx.displays[0])};
        const DisplayTarget ten{QStringLiteral("screen_10"), QString::number(fx.displays[1])};
        auto probeBoth = [&] {
            c.RunOnTransitionSync([&] {
                QCOMPARE(c.GetCandidatePlans(one, DM_Health).size(), 1);
                QCOMPARE(c.GetCandidatePlans(ten, DM_Health).size(), 1);
            });
            return fx.spyLog.texts(QStringLiteral("probe")).size();
        };
        QCOMPARE(c.MakeCandidatePlanCacheKey(one, DM_Health), QStringLiteral("screen_1|%1|9").arg(one.displayId));
        QCOMPARE(c.MakeAppliedPlanCacheKey(ten), QStringLiteral("screen_10|%1").arg(ten.displayId));
        QCOMPARE(probeBoth(), 2);
        QCOMPARE(probeBoth(), 2);   // cached
        c.ClearCandidatePlanCache(QStringLiteral("screen_1"));
        QCOMPARE(probeBoth(), 3);   // screen_10 kept its entry
        c.ClearCandidatePlanCache(kAll);
        QCOMPARE(probeBoth(), 5);

        // A clear that meets a probe in flight still forces a new probe next time.
        fx.spyLog.onProbe = [&] { c.ClearCandidatePlanCache(QStringLiteral("screen_1")); };
        c.ClearCandidatePlanCache(QStringLiteral("screen_1"));
        c.RunOnTransitionSync([&] { c.GetCandidatePlans(one, DM_Health); });
        fx.spyLog.onProbe = nullptr;
        const int before = int(fx.spyLog.texts(QStringLiteral("probe")).size());
        c.RunOnTransitionSync([&] { c.GetCandidatePlans(one, DM_Health); });
        QCOMPARE(int(fx.spyLog.texts(QStringLiteral("probe")).size()), before + 1);
        c.RunOnTransitionSync([&] { c.GetCandidatePlans(one, DM_Health); });
        QCOMPARE(int(fx.spyLog.texts(QStringLiteral("probe")).size()), before + 1);
    }

    void restoreOfAllEmptiesTheAppliedCache()
    {
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 4000, 80, DM_Health);
        c.SetTargetTransitionValue(fx.screenIds[1], 4000, 80, DM_Editing);
        SETTLE(fx);
        const DisplayTarget gone{QStringLiteral("screen_0badf00d"), QStringLiteral("77")};
        c.RunOnTransitionSync([&] {
            c.SetLastAppliedPlanId(gone, QStringLiteral("mac_normal_gamma"));
            QCOMPARE(c.GetLastAppliedPlanId({fx.screenIds[1], QString::number(fx.displays[1])}),
                     QStringLiteral("mac_edit_gamma"));
            c.RestoreDefaultColorTempInternal(kAll);
            QCOMPARE(c.GetLastAppliedPlanId(gone), QString());
            QCOMPARE(c.GetLastAppliedPlanId({fx.screenIds[0], QString::number(fx.displays[0])}), QString());
        });
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.showsOriginal(1));
        // The applied values stay: the next pass writes nothing until the flag is raised.
        drv::WriteWatch watch(fx.displays[0]);
        fx.passBarrier();
        QCOMPARE(watch.count(), 0);
        c.SetGammaDirty(true);
        QVERIFY(watch.wait(10000));
    }

    // ---- mended faults ----

    void displayChangeDuringAHeldWrite()
    {
        DisplayCtrl& c = fx.start();
        c.EnableSmooth(true);
        drv::WriteWatch watch(fx.displays[0]);
        c.SetTargetTransitionValue(fx.screenIds[0], 3400, 100, DM_Health);
        QVERIFY(watch.wait(10000, 5));
        drv::holdNextWrite(fx.displays[0]);
        QVERIFY(drv::waitUntilWriteHeld(fx.displays[0], 10000));
        std::thread releaser([n = fx.displays[0]] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            drv::releaseWrite(n);
        });
        c.NotifyDisplayChange();   // waits behind the held write
        releaser.join();
        SETTLE(fx);
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(3400, 100)));
        fx.ctrl.reset();
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.showsOriginal(1));
    }

    // A table capacity that changes with no screen change (a new mode): the tables from before
    // the first change go back at the new capacity and the values are applied again at it, so
    // the quit still gives the display its own. From 256 to 86 entries every third is kept.
    void aCapacityChangeRestoresAndAppliesAgain()
    {
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 3400, 80, DM_Health);
        SETTLE(fx);
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(3400, 80)));

        drv::WriteWatch watch(fx.displays[0]);
        drv::setCapacity(fx.displays[0], 86);
        QTRY_VERIFY_WITH_TIMEOUT(watch.count() >= 2, 20000);   // the restore, and the values once more
        QTRY_VERIFY_WITH_TIMEOUT(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(3400, 80, 86)), 20000);
        fx.ctrl.reset();
        drv::Tables own;
        for (int j = 0; j < 86; ++j) {
            own.red << fx.originals[0].red[3 * j];
            own.green << fx.originals[0].green[3 * j];
            own.blue << fx.originals[0].blue[3 * j];
        }
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), own));
        QVERIFY(fx.showsOriginal(1));
    }

    void readingWithIgnoredGrayscaleIsUndoneAtExit()
    {
        gray::setIgnoreSets(true);
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 4000, 60, DM_Reading);
        SETTLE(fx);
        QVERIFY(!gray::enabled());
        // The gamma step applied before the grayscale step failed.
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(4000, 60)));
        // The failed plan is on record, so a switch undoes its first step too.
        c.SetTargetTransitionValue(fx.screenIds[0], 4000, 60, DM_Health);
        SETTLE(fx);
        c.SetTargetTransitionValue(fx.screenIds[0], 4500, 70, DM_Reading);
        SETTLE(fx);
        fx.ctrl.reset();
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.showsOriginal(1));
    }

    // The copy this one took over from gave every display its own tables back and turned the
    // grayscale filter off as it ended: taking over shows every display's applied values again at
    // once, greyscale included, without a restore first; the quit still gives back their own.
    void takingOverAppliesEveryDisplayAgain_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Health") << int(DM_Health);
        QTest::newRow("Editing: inverted") << int(DM_Editing);
        QTest::newRow("Reading: greyscale too") << int(DM_Reading);
    }
    void takingOverAppliesEveryDisplayAgain()
    {
        QFETCH(int, mode);
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        for (const QString& id : std::as_const(fx.screenIds))
            fx.setTarget(id, 3400, 80, EnumDisplayMode(mode));
        SETTLE(fx);
        QCOMPARE(gray::enabled(), mode == DM_Reading);
        QList<drv::Tables> shown;
        for (int i = 0; i < fx.displays.size(); ++i) {
            QVERIFY(!fx.showsOriginal(i));
            shown.append(drv::tables(fx.displays[i]));
            drv::setTables(fx.displays[i], fx.originals[i]);
        }
        gray::setEnabled(false);
        fx.spyOn(QStringLiteral("gamma"));
        fx.spyOn(QStringLiteral("mac_grayscale"));

        c.TakeOverDisplays();
        for (int i = 0; i < fx.displays.size(); ++i)
            QVERIFY(fx.sameTables(drv::tables(fx.displays[i]), shown[i]));
        QCOMPARE(gray::enabled(), mode == DM_Reading);
        QCOMPARE(fx.spyLog.texts(QStringLiteral("restore")), QStringList());
        QCOMPARE(fx.spyLog.texts(QStringLiteral("apply gamma")).size(), fx.displays.size());

        fx.ctrl.reset();
        for (int i = 0; i < fx.displays.size(); ++i)
            QVERIFY(fx.showsOriginal(i));
        QVERIFY(!gray::enabled());
    }

    // Where the displays keep their tables through a reconfiguration (an X server's outputs), a
    // display that stays keeps its values and its backend's state: only those that came, went or
    // changed are restored and reset, and one whose output went (its number now names a monitor
    // on another output) is reset without a restore, which would land on the new one. Elsewhere
    // every display is restored and reset, as before. The quit still gives each its own.
    void onlyChangedDisplaysAreRestored_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("survive");
        QTest::addColumn<QList<int>>("restored");
        QTest::addColumn<QList<int>>("reset");
        QTest::newRow("a display added") << "added" << true << QList<int>{} << QList<int>{3};
        QTest::newRow("a display removed") << "removed" << true << QList<int>{} << QList<int>{};
        QTest::newRow("a display's output replaced") << "replaced" << true << QList<int>{} << QList<int>{2};
        QTest::newRow("a capacity changed") << "capacity" << true << QList<int>{2} << QList<int>{2};
        QTest::newRow("a screen change, no display changed") << "none" << true << QList<int>{} << QList<int>{};
        QTest::newRow("tables not kept through changes") << "none" << false << QList<int>{0, 1, 2}
                                                         << QList<int>{0, 1, 2};
    }
    void onlyChangedDisplaysAreRestored()
    {
        QFETCH(QString, change);
        QFETCH(bool, survive);
        QFETCH(QList<int>, restored);
        QFETCH(QList<int>, reset);
        startThreeTinted(survive);
        if (QTest::currentTestFailed())
            return;
        DisplayCtrl& c = *fx.ctrl;
        const auto d = [&](int i) { return QString::number(fx.displays[i]); };

        if (change == "added") {
            fx.addDisplay();
            QTRY_VERIFY_WITH_TIMEOUT(fx.spyLog.texts().contains("reset gamma " + d(3)), 20000);
        } else if (change == "removed") {
            drv::removeDisplay(fx.displays[2]);
            QTRY_COMPARE_WITH_TIMEOUT(c.GetAllScreenInfos().size(), qsizetype(2), 20000);
        } else if (change == "replaced") {
            drv::removeDisplay(fx.displays[2]);
            drv::DisplaySpec spec;
            spec.serial = 4202;
            spec.name = QStringLiteral("Display 2");
            spec.number = fx.displays[2];
            drv::addDisplay(spec);
            QTRY_VERIFY_WITH_TIMEOUT(fx.spyLog.texts().contains("reset gamma " + d(2)), 20000);
        } else if (change == "capacity") {
            drv::setCapacity(fx.displays[2], 86);
            QTRY_VERIFY_WITH_TIMEOUT(fx.spyLog.texts().contains("reset gamma " + d(2)), 20000);
        } else {
            c.NotifyDisplayChange();
        }

        QStringList expected;
        for (const int i : restored)
            expected << "restore gamma " + d(i);
        for (const int i : reset)
            expected << "reset gamma " + d(i);
        QStringList logged = fx.spyLog.texts();
        logged.removeIf([](const QString& t) { return t.startsWith(QLatin1String("probe")); });
        QCOMPARE(logged, expected);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(fx.showsOriginal(i), restored.contains(i));

        fx.ctrl.reset();
        for (int i = 0; i < 2; ++i)
            QVERIFY(fx.showsOriginal(i));
    }

    // A display whose output moved to another CRTC shows none of its tint: the values go to it
    // again at once, with nothing restored or reset, and not only when the delayed
    // re-applications come (no timer runs here: only the report's queued call is delivered).
    void lostTablesAreWrittenAgainAtOnce()
    {
        startThreeTinted(true);
        if (QTest::currentTestFailed())
            return;
        DisplayCtrl& c = *fx.ctrl;
        drv::WriteWatch watch(fx.displays[2]);
        drv::loseTables(fx.displays[2], fx.originals[2]);
        QCoreApplication::sendPostedEvents(&c, QEvent::MetaCall);
        QVERIFY(watch.wait(20000));
        QVERIFY(fx.sameTables(drv::tables(fx.displays[2]), fx.expectedTables(3400, 80)));
        const QStringList logged = fx.spyLog.texts();
        QVERIFY2(std::none_of(logged.begin(), logged.end(),
                              [](const QString& t) { return t.startsWith("restore") || t.startsWith("reset"); }),
                 qPrintable(logged.join(", ")));
        fx.ctrl.reset();
        for (int i = 0; i < 3; ++i)
            QVERIFY(fx.showsOriginal(i));
    }

    // ---- failures ----

    void emptyDisplayListReachesNoBackend()
    {
        fx.setUp(0);
        DisplayCtrl& c = fx.start();
        fx.spyOn(QStringLiteral("gamma"));
        fx.spyOn(QStringLiteral("mac_grayscale"));
        QVERIFY(c.GetAllScreenInfos().isEmpty());
        c.UpdateDeviceIdScreenId();
        c.InitDisplay();
        c.OnHotKey(IncreaseBrightness, false);
        c.OnModeChange(DM_Reading);
        c.OnSliderColorTempPos(30, true, false);
        c.OnSliderColorTempPos(30, false, false);
        c.NotifyDisplayChange();
        QTRY_VERIFY_WITH_TIMEOUT(c.GetLastScreenValue().value(kAll).mode == DM_Reading, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(c.GetLastScreenValue().value(kAll).colorTemp, 3000.0, 20000);
        fx.ctrl.reset();
        QVERIFY(fx.spyLog.all().isEmpty());
        QVERIFY(sysapi::World::instance().calls(QStringLiteral("displays.setTransferTables")).isEmpty());
        QVERIFY(sysapi::World::instance().calls(QStringLiteral("grayscale.set")).isEmpty());
    }

    void refusedTablesKeepThePassesGoing()
    {
        drv::setWriteResult(fx.displays[0], sysapi::displays::Failure);
        DisplayCtrl& c = fx.start();
        c.EnableSmooth(true);
        drv::WriteWatch watch(fx.displays[0]);
        c.SetTargetTransitionValue(fx.screenIds[0], 5000, 90, DM_Health);
        c.SetTargetTransitionValue(fx.screenIds[1], 5000, 90, DM_Health);
        SETTLE(fx);
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.sameTables(drv::tables(fx.displays[1]), fx.expectedTables(5000, 90)));
        // Not retried until the flag is raised or the target moves.
        drv::setWriteResult(fx.displays[0], sysapi::displays::Success);
        fx.passBarrier();
        QCOMPARE(watch.count(), 0);
        c.SetGammaDirty(true);
        QVERIFY(watch.wait(10000));
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(5000, 90)));
        drv::setWriteResult(fx.displays[1], sysapi::displays::Failure);
        fx.ctrl.reset();
        QVERIFY(fx.showsOriginal(0));
    }

    // ---- changes made on the GUI thread while the transition thread runs ----

    // The transition thread's day/night step sets targets from the stored values, so a change
    // must be stored before it makes a pass due: the step it wakes would put the old values back,
    // and the change would wait for the idle pass. Here the thread reads the stored values the
    // moment a pass is due, as the woken thread does.
    void storedBeforeAPassIsDue_data() { addChanges(); }
    void storedBeforeAPassIsDue()
    {
        QFETCH(Change, change);
        startWithTheScheduleOn();
        DisplayCtrl& c = *fx.ctrl;
        const QString id = fx.screenIds[0];
        for (int round = 0; round < 100; ++round) {
            // The last round's change has had its pass.
            QVERIFY(waitFor([&] { return !c.IsPassDue(); }));
            ScreenValue read;
            bool due = false;
            {
                const Pinned pinned(c, [&] {
                    due = waitFor([&] { return c.IsPassDue(); }, true);
                    read = storedByDay(id);
                });
                QVERIFY(pinned.started());
                change(c, round);
            }
            QVERIFY2(due, qPrintable(QStringLiteral("round %1").arg(round)));
            const ScreenValue stored = storedByDay(id);
            QVERIFY2(sameValue(read, stored), qPrintable(QStringLiteral("round %1: read %2 K %3 %, stored %4 K %5 %")
                                                             .arg(round)
                                                             .arg(read.colorTemp)
                                                             .arg(read.brightness)
                                                             .arg(stored.colorTemp)
                                                             .arg(stored.brightness)));
        }
    }

    // A day/night step that read the stored values before a change and set its target after
    // it puts the old values back; the smoothing step then takes the raised flag. The thread
    // must not sleep on that: a pass stays due until a day/night step has begun after the change.
    void changeOvertakingADayNightStepIsPassedAgain_data() { addChanges(); }
    void changeOvertakingADayNightStepIsPassedAgain()
    {
        QFETCH(Change, change);
        startWithTheScheduleOn();
        DisplayCtrl& c = *fx.ctrl;
        const QString id = fx.screenIds[0];
        for (int round = 0; round < 4; ++round) {
            std::atomic<bool> changed {false};
            bool seen = false;
            bool due = false;
            {
                const Pinned pinned(c, [&] {
                    const ScreenValue read = fx.target(id);   // what a step reading now sets
                    seen = waitFor([&] { return changed.load(); });
                    c.SetTargetTransitionValue(id, read.colorTemp, read.brightness, read.mode);
                    c.SmoothChangeColorTemp();
                    due = c.IsPassDue();
                });
                QVERIFY(pinned.started());
                change(c, round);
                changed = true;
            }
            QVERIFY(seen);
            QVERIFY2(due, qPrintable(QStringLiteral("round %1").arg(round)));
            // The next pass puts the change in place.
            QTRY_VERIFY_WITH_TIMEOUT(sameValue(fx.target(id), storedByDay(id)), 20000);
            SETTLE(fx);
        }
    }

    // ---- everything at once ----

    void stressOperationsAgainstARamp()
    {
        CSetting::GetInstance()->SetEnableSunset(true);
        DisplayCtrl& c = fx.start();
        c.InitDisplay();
        std::atomic<bool> stop {false};
        std::thread other([&] {
            int i = 0;
            while (!stop) {
                c.SetTargetTransitionValue(fx.screenIds[i % 2], 2000 + (i * 97) % 4000, 20 + i % 80, DM_Office);
                c.SetGammaDirty(true);
                c.GetLastScreenValue();
                c.CheckTargetMode(DM_Reading);
                c.RunOnTransitionSync([] {});
                ++i;
            }
        });
        const int hotkeys[] = {IncreaseColorTemp, DecreaseBrightness, ToggleColorTemp, ToggleReadingMode,
                               ToggleEditingMode, 0x1007, IncreaseBrightness, DecreaseColorTemp};
        quint32 extra = 0;
        for (int i = 0; i < 120; ++i) {
            c.OnHotKey(hotkeys[i % 8], i % 3 == 0);
            c.OnSliderColorTempPos(i % 100, i % 5 != 4, false);
            c.OnSliderBrightnessPos(50, false, true);
            c.OnModeChange(i % 2 ? fx.screenIds[0] : kAll, i % 7 == 0 ? DM_Reading : DM_Game);
            c.ClearCandidatePlanCache(fx.screenIds[1]);
            c.TransitionPreviewSlots(i % 11 == 0);
            if (i % 10 == 0) {
                if (extra) {
                    drv::removeDisplay(extra);
                    extra = 0;
                } else {
                    drv::DisplaySpec spec;
                    spec.serial = 99;
                    extra = drv::addDisplay(spec);
                }
                c.NotifyDisplayChange();
            }
            if (i % 13 == 0)
                c.RestoreCurrentColorTemp(i % 2 == 0);
            if (i % 4 == 0)
                QTest::qWait(1);
        }
        stop = true;
        other.join();
        fx.ctrl.reset();
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.showsOriginal(1));
        QVERIFY(!gray::enabled());
    }
};

QTEST_MAIN(TestDisplayCtrl)
#include "tst_displayctrl.moc"
