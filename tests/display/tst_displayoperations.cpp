// The display controller's operations for the Display page and the hotkeys: what each one
// stores and which targets it sets. The schedule is off, so only the operations set targets.

#include "displayctrlfixture.h"

#include "colorbrightnesspercentconvert.h"
#include "core/hotkeytype.h"
#include "tests/core/settingsfixture.h"

#include <functional>

namespace {

// The id for all monitors at once; its target and settings are kept apart from each monitor's own.
const QString kAll = QStringLiteral("screen");

// A screen's expected target; screen -1 is the id "screen".
struct Expect {
    int screen;
    double colorTemp;
    double brightness;
    // -1 when no mode was ever targeted; an untouched target reads 6500 K, 100 and mode -1.
    int mode;
};

struct OperationCase {
    int current = 0;   // the screen the page edits: 0 or 1, -1 for "screen"
    // Runs after the controller starts and the current screen is set.
    std::function<void(DisplayCtrlFixture&)> act;
    QList<Expect> targets;
    // Further checks of what was stored; empty when there are none.
    std::function<void(DisplayCtrlFixture&)> verify;
};

CSetting* settings()
{
    return CSetting::GetInstance();
}

int stored(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind)
{
    // Starts at -1, so a getter that writes nothing, or a kind outside the switch, yields -1.
    int v = -1;
    switch (kind) {
    case ScreenData::DayColorTemp:
        settings()->GetColorTemp(id, mode, v);
        break;
    case ScreenData::DayBrightness:
        settings()->GetBrightness(id, mode, v);
        break;
    case ScreenData::NightColorTemp:
        settings()->GetNightColorTemp(id, mode, v);
        break;
    case ScreenData::NightBrightness:
        settings()->GetNightBrightness(id, mode, v);
        break;
    }
    return v;
}

EnumDisplayMode storedMode(const QString& id)
{
    // Starts at DM_Health, so a monitor whose getter writes nothing reads as Health.
    EnumDisplayMode m = DM_Health;
    settings()->GetScreenWorkType(id, m);
    return m;
}

void hotkeys(DisplayCtrl& c, QList<int> types, bool night = false)
{
    // Presses each hotkey in order with the same night flag.
    for (int t : types)
        c.OnHotKey(t, night);
}

} // namespace

Q_DECLARE_METATYPE(OperationCase)

class TestDisplayOperations : public QObject {
    Q_OBJECT

    DisplayCtrlFixture fx;

    // -1 maps to kAll, any other value to that monitor's id from the fixture.
    QString idOf(int screen) const { return screen < 0 ? kAll : fx.screenIds[screen]; }

private slots:
    // A fresh fixture for each row; cleanup drops the controller so the next row starts a new one.
    void init() { fx.setUp(); }
    void cleanup() { fx.ctrl.reset(); }

    void operations_data()
    {
        QTest::addColumn<OperationCase>("op");
        using F = DisplayCtrlFixture;
        // Ids are read through the fixture when a row runs, since screenIds exist only after
        // setUp.
        const auto id0 = [](F& f) { return f.screenIds[0]; };
        const auto id1 = [](F& f) { return f.screenIds[1]; };

        // From 6480 a step up is clamped to 6500, and the clamped value is the one stored;
        // brightness stays at Health's 90.
        QTest::newRow("temperature up stops at 6500 K") << OperationCase{
            0, [&](F& f) {
                settings()->SetColorTemp(id0(f), DM_Health, 6480);
                f.ctrl->OnHotKey(IncreaseColorTemp, false);
            },
            {{0, 6500, 90, DM_Health}},
            [&](F& f) { QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 6500); }};
        QTest::newRow("second press stays at 6500 K") << OperationCase{
            0, [&](F& f) {
                settings()->SetColorTemp(id0(f), DM_Health, 6480);
                hotkeys(*f.ctrl, {IncreaseColorTemp, IncreaseColorTemp});
            },
            {{0, 6500, 90, DM_Health}},
            [&](F& f) { QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 6500); }};
        // The night step moves only the night value to 3650: the day value keeps Health's 5000,
        // and the night value is written to the settings file.
        QTest::newRow("night temperature down, saved") << OperationCase{
            0, [](F& f) { f.ctrl->OnHotKey(DecreaseColorTemp, true); },
            {{0, 3650, 80, DM_Health}},
            [&](F& f) {
                QCOMPARE(stored(id0(f), DM_Health, ScreenData::NightColorTemp), 3650);
                QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 5000);
                QCOMPARE(fileValue(id0(f), QStringLiteral("health_night_colortemp")), QStringLiteral("3650"));
            }};
        // In Pause the step still moves the target from 6500 to 6450, but neither Pause's nor
        // Health's stored value changes.
        QTest::newRow("temperature down in Pause stores nothing") << OperationCase{
            0, [&](F& f) {
                settings()->SetScreenWorkType(id0(f), DM_Pause);
                f.ctrl->OnHotKey(DecreaseColorTemp, false);
            },
            {{0, 6450, 100, DM_Pause}},
            [&](F& f) {
                QCOMPARE(stored(id0(f), DM_Pause, ScreenData::DayColorTemp), 6500);
                QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 5000);
            }};
        // From 12 a step down stops at 10; with the wider range in the next row, 3 goes down to 0.
        QTest::newRow("brightness down stops at 10") << OperationCase{
            0, [&](F& f) {
                settings()->SetBrightness(id0(f), DM_Health, 12);
                f.ctrl->OnHotKey(DecreaseBrightness, false);
            },
            {{0, 5000, 10, DM_Health}},
            [&](F& f) { QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayBrightness), 10); }};
        QTest::newRow("brightness down to 0 with the wider range") << OperationCase{
            0, [&](F& f) {
                settings()->EnableWiderBrightnessRange(true);
                settings()->SetBrightness(id0(f), DM_Health, 3);
                f.ctrl->OnHotKey(DecreaseBrightness, false);
            },
            {{0, 5000, 0, DM_Health}}, {}};
        // Only the edited monitor 1 gets a target; monitor 0 keeps the untouched default.
        QTest::newRow("brightness up stops at 100") << OperationCase{
            1, [&](F& f) {
                settings()->SetBrightness(id1(f), DM_Health, 98);
                f.ctrl->OnHotKey(IncreaseBrightness, false);
            },
            {{1, 5000, 100, DM_Health}, {0, 6500, 100, -1}}, {}};
        // Each press toggles between Health and Pause: three presses end in Pause, two end back in
        // Health at 5000 K and 90.
        QTest::newRow("Pause three times from Health") << OperationCase{
            0, [](F& f) { hotkeys(*f.ctrl, {ToggleColorTemp, ToggleColorTemp, ToggleColorTemp}); },
            {{0, 6500, 100, DM_Pause}},
            [&](F& f) { QCOMPARE(storedMode(id0(f)), DM_Pause); }};
        QTest::newRow("Pause twice is back in Health") << OperationCase{
            0, [](F& f) { hotkeys(*f.ctrl, {ToggleColorTemp, ToggleColorTemp}); },
            {{0, 5000, 90, DM_Health}},
            [&](F& f) { QCOMPARE(storedMode(id0(f)), DM_Health); }};
        // When the stored mode is already Pause, the press sets no target at all.
        QTest::newRow("Pause pressed in Pause first does nothing") << OperationCase{
            0, [&](F& f) {
                settings()->SetScreenWorkType(id0(f), DM_Pause);
                f.ctrl->OnHotKey(ToggleColorTemp, false);
            },
            {{0, 6500, 100, -1}},
            [&](F& f) { QCOMPARE(storedMode(id0(f)), DM_Pause); }};
        // Toggling Editing from monitor 0 changes both monitors, and the second toggle brings both
        // back to Health.
        QTest::newRow("Editing toggled twice switches both monitors back") << OperationCase{
            0, [](F& f) { hotkeys(*f.ctrl, {ToggleEditingMode, ToggleEditingMode}); },
            {{0, 5000, 90, DM_Health}, {1, 5000, 90, DM_Health}},
            [&](F& f) { QCOMPARE(storedMode(id1(f)), DM_Health); }};
        // Pause goes on and off over Reading, so both monitors end in Reading at 5500 K and 85.
        QTest::newRow("Reading then Pause then Pause") << OperationCase{
            0, [](F& f) { hotkeys(*f.ctrl, {ToggleReadingMode, ToggleColorTemp, ToggleColorTemp}); },
            {{0, 5500, 85, DM_Reading}, {1, 5500, 85, DM_Reading}}, {}};
        // Each of these values leaves both targets untouched and the stored mode and temperature
        // at Health's defaults.
        for (int ignored : {0x0FFF, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x100C, -1, 0}) {
            QTest::newRow(qPrintable(QStringLiteral("hotkey 0x%1 ignored").arg(ignored, 0, 16)))
                << OperationCase{0, [ignored](F& f) { f.ctrl->OnHotKey(ignored, false); },
                                 {{0, 6500, 100, -1}, {1, 6500, 100, -1}},
                                 [&](F& f) {
                                     QCOMPARE(storedMode(id0(f)), DM_Health);
                                     QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 5000);
                                 }};
        }
        // Both targets take the current monitor 0's Reading values, 5000 K and 70, while monitor 1
        // keeps its own stored 4000 K.
        QTest::newRow("Reading on one monitor switches both") << OperationCase{
            0, [&](F& f) {
                settings()->SetColorTemp(id0(f), DM_Reading, 5000);
                settings()->SetBrightness(id0(f), DM_Reading, 70);
                settings()->SetColorTemp(id1(f), DM_Reading, 4000);
                settings()->SetBrightness(id1(f), DM_Reading, 60);
                f.ctrl->OnModeChange(DM_Reading);
            },
            {{0, 5000, 70, DM_Reading}, {1, 5000, 70, DM_Reading}},
            [&](F& f) {
                QCOMPARE(storedMode(id1(f)), DM_Reading);
                QCOMPARE(stored(id1(f), DM_Reading, ScreenData::DayColorTemp), 4000);
                QVERIFY(f.ctrl->CheckTargetMode(DM_Reading));
                QVERIFY(!f.ctrl->CheckTargetMode(DM_Health));
            }};
        // Back in Health, both targets take monitor 0's 4200 K, yet monitor 1 keeps its stored
        // 4800.
        QTest::newRow("and back to Health with that monitor's values") << OperationCase{
            0, [&](F& f) {
                settings()->SetColorTemp(id0(f), DM_Health, 4200);
                settings()->SetColorTemp(id1(f), DM_Health, 4800);
                f.ctrl->OnModeChange(DM_Reading);
                f.ctrl->OnModeChange(DM_Health);
            },
            {{0, 4200, 90, DM_Health}, {1, 4200, 90, DM_Health}},
            [&](F& f) {
                QCOMPARE(storedMode(id1(f)), DM_Health);
                QCOMPARE(stored(id1(f), DM_Health, ScreenData::DayColorTemp), 4800);
            }};
        // Game changes only the edited monitor 1; monitor 0 keeps its untouched target and its
        // stored Health.
        QTest::newRow("Game on one monitor leaves the other") << OperationCase{
            1, [](F& f) { f.ctrl->OnModeChange(DM_Game); },
            {{1, 6500, 90, DM_Game}, {0, 6500, 100, -1}},
            [&](F& f) { QCOMPARE(storedMode(id0(f)), DM_Health); }};
        // With kAll current, the kAll entry and both monitors get Reading's 5500 K and 85,
        // replacing the earlier per-monitor targets.
        QTest::newRow("Reading for all monitors") << OperationCase{
            -1, [](F& f) {
                f.ctrl->SetTargetTransitionValue(f.screenIds[0], 1, 1, DM_Health);
                f.ctrl->SetTargetTransitionValue(f.screenIds[1], 2, 2, DM_Health);
                f.ctrl->OnModeChange(DM_Reading);
            },
            {{-1, 5500, 85, DM_Reading}, {0, 5500, 85, DM_Reading}, {1, 5500, 85, DM_Reading}},
            [&](F& f) {
                QCOMPARE(storedMode(kAll), DM_Reading);
                QCOMPARE(storedMode(id0(f)), DM_Reading);
                QCOMPARE(storedMode(id1(f)), DM_Reading);
            }};
        // The kAll target is copied to monitor 0, which already had a target of its own.
        QTest::newRow("\"screen\" reaches every monitor with a target") << OperationCase{
            -1, [](F& f) {
                f.ctrl->SetTargetTransitionValue(f.screenIds[0], 1, 1, DM_Health);
                f.ctrl->SetTargetTransitionValue(kAll, 4000, 50, DM_Office);
            },
            {{-1, 4000, 50, DM_Office}, {0, 4000, 50, DM_Office}}, {}};
        // Modes 1, 6 and -1 are stored and targeted as given, while temperature and brightness
        // stay at 6500 and 100.
        for (int mode : {1, 6, -1}) {
            QTest::newRow(qPrintable(QStringLiteral("mode %1 is stored and targeted").arg(mode))) << OperationCase{
                0, [mode](F& f) { f.ctrl->OnModeChange(f.screenIds[0], EnumDisplayMode(mode)); },
                {{0, 6500, 100, mode}, {1, 6500, 100, -1}},
                [&, mode](F& f) { QCOMPARE(int(storedMode(id0(f))), mode); }};
        }
        // An id with no connected monitor still gets a stored mode and a target entry at Office's
        // 5500 K, and monitor 0 is left alone.
        QTest::newRow("a monitor that is not connected") << OperationCase{
            0, [](F& f) { f.ctrl->OnModeChange(QStringLiteral("screen_0badf00d"), DM_Office); },
            {{0, 6500, 100, -1}},
            [](F& f) {
                QCOMPARE(storedMode(QStringLiteral("screen_0badf00d")), DM_Office);
                QCOMPARE(f.target(QStringLiteral("screen_0badf00d")).colorTemp, 5500.0);
            }};
        // The true calls drag and only set targets; the false calls release and save, storing 4500
        // for position 60 and night brightness 75. The target ends at 3700 K and 75.
        QTest::newRow("slider drag then release") << OperationCase{
            0, [](F& f) {
                f.ctrl->OnSliderColorTempPos(40, true, false);
                f.ctrl->OnSliderColorTempPos(60, false, false);
                f.ctrl->OnSliderBrightnessPos(70, true, true);
                f.ctrl->OnSliderBrightnessPos(75, false, true);
            },
            {{0, 3700, 75, DM_Health}},
            [&](F& f) {
                QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 4500);
                QCOMPARE(fileValue(id0(f), QStringLiteral("health_colortemp")), QStringLiteral("4500"));
                QCOMPARE(fileValue(id0(f), QStringLiteral("health_night_brightness")), QStringLiteral("75"));
            }};
        // Position 40 gives 3500 in memory and in the target, while the file keeps the 5000 saved
        // before.
        QTest::newRow("slider dragging targets without saving") << OperationCase{
            0, [&](F& f) {
                settings()->SetColorTemp(id0(f), DM_Health, 5000);
                settings()->SaveSetting();
                f.ctrl->OnSliderColorTempPos(40, true, false);
            },
            {{0, 3500, 90, DM_Health}},
            [&](F& f) {
                QCOMPARE(stored(id0(f), DM_Health, ScreenData::DayColorTemp), 3500);
                QCOMPARE(fileValue(id0(f), QStringLiteral("health_colortemp")), QStringLiteral("5000"));
            }};
        // RestoreCurrentColorTemp targets monitor 1 again from its stored Health values, 3333 K
        // and 90.
        QTest::newRow("stored values become the target again") << OperationCase{
            1, [&](F& f) {
                settings()->SetColorTemp(id1(f), DM_Health, 3333);
                f.ctrl->RestoreCurrentColorTemp(false);
            },
            {{1, 3333, 90, DM_Health}, {0, 6500, 100, -1}}, {}};
        // Syncing kAll gives monitor 0 4321 K, 43 and Movie and leaves kAll's own entry untouched;
        // the later sync from monitor 1 does not change monitor 0.
        QTest::newRow("sync copies \"screen\" to every other entry") << OperationCase{
            0, [](F& f) {
                f.ctrl->SetTargetTransitionValue(f.screenIds[0], 1, 1, DM_Health);
                f.ctrl->SyncTargetTransitionValue(kAll, 4321, 43, DM_Movie);
                f.ctrl->SyncTargetTransitionValue(f.screenIds[1], 1234, 12, DM_Game);
            },
            {{0, 4321, 43, DM_Movie}, {-1, 6500, 100, -1}}, {}};
        // With smooth on, the rule still gives both monitors Reading targets, yet the stored mode
        // stays Health.
        QTest::newRow("rule: Reading on every monitor, at once") << OperationCase{
            0, [](F& f) {
                f.ctrl->EnableSmooth(true);
                f.ctrl->ChangeColorTempByRule(nullptr, DM_Reading);
            },
            {{0, 5500, 85, DM_Reading}, {1, 5500, 85, DM_Reading}},
            [&](F& f) { QCOMPARE(storedMode(id0(f)), DM_Health); }};
        // The call with -1 leaves the target alone; the call with DM_Movie sets Movie's 6000 K and
        // 90.
        QTest::newRow("text hotkey with a mode") << OperationCase{
            0, [](F& f) {
                f.ctrl->ProcessHotkey(QStringLiteral("ignored"), -1);
                f.ctrl->ProcessHotkey(QStringLiteral("ignored"), DM_Movie);
            },
            {{0, 6000, 90, DM_Movie}}, {}};
        // Editing, then Reading, then disabling colour temperature leaves both monitors targeted
        // in Pause at 6500 K and 100, and GetTargetConfig reports the same.
        QTest::newRow("quick operations without callers") << OperationCase{
            0, [](F& f) {
                f.ctrl->OnEditingHotKey();
                f.ctrl->OnReadingHotKey();
                f.ctrl->OnDisableColorTemp();
            },
            {{0, 6500, 100, DM_Pause}, {1, 6500, 100, DM_Pause}},
            [](F& f) {
                ColorBrightnessMap::DisplayConfig config;
                EnumDisplayMode mode = DM_Custom;
                f.ctrl->GetTargetConfig(f.screenIds[1], config, mode);
                QCOMPARE(config.colorTemp, 6500.0);
                QCOMPARE(mode, DM_Pause);
            }};
    }
    // Sets the current screen in both the settings and the controller, runs the row's action,
    // compares each expected target, then runs any further checks.
    void operations()
    {
        QFETCH(OperationCase, op);
        DisplayCtrl& c = fx.start();
        const QString current = idOf(op.current);
        settings()->SetCurrentScreenId(current);
        c.SetCurrentScreenId(current);
        op.act(fx);
        for (const Expect& e : std::as_const(op.targets)) {
            const ScreenValue t = fx.target(idOf(e.screen));
            QCOMPARE(t.colorTemp, e.colorTemp);
            QCOMPARE(t.brightness, e.brightness);
            QCOMPARE(int(t.mode), e.mode);
        }
        if (op.verify)
            op.verify(fx);
    }

    // Office on the current monitor 1 writes tables for 5500 K and 85, while monitor 0's display
    // keeps its original tables.
    void modeChangeReachesTheDisplays()
    {
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        settings()->SetCurrentScreenId(fx.screenIds[1]);
        c.SetCurrentScreenId(fx.screenIds[1]);
        c.OnModeChange(DM_Office);
        SETTLE(fx);
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.sameTables(drv::tables(fx.displays[1]), fx.expectedTables(5500, 85)));
        // A mode without a plan is stored and targeted but reaches no display.
        c.OnModeChange(EnumDisplayMode(6));
        SETTLE(fx);
        QCOMPARE(int(c.GetLastScreenValue().value(fx.screenIds[1]).mode), 6);
        QCOMPARE(int(storedMode(fx.screenIds[1])), 6);
        // Monitor 1's tables still show Office's values.
        QVERIFY(fx.sameTables(drv::tables(fx.displays[1]), fx.expectedTables(5500, 85)));
        QVERIFY(fx.showsOriginal(0));
    }

    // A monitor connected after start is listed, but rewriting the displays leaves it unwritten
    // until an operation sets its target.
    void laterMonitorGetsNoTargetFromAScreenChange()
    {
        DisplayCtrl& c = fx.start();
        c.UpdateDeviceIdScreenId();
        c.InitDisplay();
        SETTLE(fx);
        const quint32 later = fx.addDisplay();
        c.NotifyDisplayChange();
        QCOMPARE(c.GetAllScreenInfos().size(), 3);
        c.SetGammaDirty(true);
        SETTLE(fx);
        QCOMPARE(drv::writes(later), 0);
        QVERIFY(fx.showsOriginal(2));
        // -1: the new monitor has no target yet.
        QCOMPARE(int(c.GetLastScreenValue().value(fx.screenIds[2]).mode), -1);
        // The connected monitors were restored and are written again from their unchanged targets.
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(5000, 90)));
        // The next operation that sets its target reaches it.
        settings()->SetCurrentScreenId(fx.screenIds[2]);
        // With monitor 2 current, the stored Health values, 5000 K and 90, become its target and
        // reach its tables.
        c.RestoreCurrentColorTemp(true);
        SETTLE(fx);
        QVERIFY(fx.sameTables(drv::tables(later), fx.expectedTables(5000, 90)));
    }
};

QTEST_MAIN(TestDisplayOperations)
#include "tst_displayoperations.moc"
