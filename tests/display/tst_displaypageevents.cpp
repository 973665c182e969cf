// What reaches the Display page without a click: hotkeys, display options, another application
// coming to the front, monitors plugged in and out, the controller's applied values, and the
// look-up of sunrise and sunset when the page starts.

#include "displaypagefixture.h"
#include "geoservices.h"

#include "core/eventnames.h"
#include "core/hotkeytype.h"
#include "display/sunrisesunsetworker.h"
#include "menu/contextmenumodel.h"
#include "platform/appactivationmonitor.h"
#include "tests/core/settingsfixture.h"
#include "tests/sysapi/pluggedscreen.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

using namespace pagefixture;

namespace {

// Runs on the worker's thread once it runs its event loop, so the thread has started and its
// start-up call to the page has been posted.
void waitForWorkerLoop(Display& page)
{
    std::atomic<bool> ran {false};
    QMetaObject::invokeMethod(page.sunriseSunsetWorker(), [&ran] { ran = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(ran.load(), 10000);
}

const QByteArray kBerlin = R"({"lat": 52.52, "lon": 13.405})";

QString idOf(const drv::DisplaySpec& spec)
{
    return MakeScreenId(MakeDeviceId(spec.vendor, spec.model, *spec.number, spec.serial));
}

// Three monitors of one model on displays 1 to 3, the third to be plugged in while the page
// runs, with serial numbers that give the one on display `lowest` the smallest screen id.
QList<drv::DisplaySpec> monitorsOfOneModel(quint32 lowest)
{
    for (quint32 serial = 10;; serial += 10) {
        QList<drv::DisplaySpec> specs;
        QStringList ids;
        for (quint32 n = 1; n <= 3; ++n) {
            drv::DisplaySpec spec;
            spec.number = n;
            spec.serial = serial + n;
            spec.name = QStringLiteral("Monitor %1").arg(n);
            specs << spec;
            ids << idOf(spec);
        }
        if (*std::min_element(ids.cbegin(), ids.cend()) == ids[int(lowest) - 1])
            return specs;
    }
}

// Only the first monitors are connected; every one holds all monitors' values until a test
// gives it values of its own.
void connectFirst(const QList<drv::DisplaySpec>& specs, int connected)
{
    drv::clear();
    for (int i = 0; i < connected; ++i)
        drv::addDisplay(specs[i]);
    for (const drv::DisplaySpec& spec : specs) {
        settings()->SetScreenWorkType(idOf(spec), DM_Health);
        settings()->Restore(idOf(spec), DM_Health);
    }
}

void keepOwnValues(const drv::DisplaySpec& spec, int kelvin, int percent)
{
    settings()->SetColorTemp(idOf(spec), DM_Health, kelvin);
    settings()->SetBrightness(idOf(spec), DM_Health, percent);
}

// What differs between the labels, the handles beside them and the values they should show.
QString labelsAgainstHandles(const Display& page, int kelvin, int percent)
{
    QStringList faults;
    for (const bool colorTemp : {true, false}) {
        const QString expected = labelFor(colorTemp, colorTemp ? kelvin : percent);
        const QString label = labelOf(page, colorTemp);
        const QString handle = labelFor(colorTemp, valueAt(colorTemp, sliderOf(page, colorTemp)->value()));
        if (label != expected || handle != expected)
            faults << QStringLiteral("label %1 and handle %2 for %3").arg(label, handle, expected);
    }
    return faults.join(QStringLiteral("; "));
}

#define LABELS_SHOW(page, kelvin, percent)                                                                             \
    do {                                                                                                               \
        const QString faults = labelsAgainstHandles(page, kelvin, percent);                                            \
        QVERIFY2(faults.isEmpty(), qPrintable(faults));                                                                \
    } while (false)

// One key steps all monitors' value of one dimension, the hotkey or an arrow on the slider,
// from what the label and the handle show: both show the new value at once and once the screens
// are there; while the screens ramp there, the label shows only values between the two.
void stepOnce(Display& page, bool hotkey, bool colorTemp)
{
    DisplayCtrl& ctrl = page.displayController();
    ColorSlider* s = sliderOf(page, colorTemp);
    const int from = valueAt(colorTemp, s->value());
    const int other = valueAt(!colorTemp, sliderOf(page, !colorTemp)->value());
    QList<int> shown;
    QObject reports;
    QObject::connect(&ctrl, &DisplayCtrl::UpdateDisplayTips, &reports,
                     [&] { shown << labelOf(page, colorTemp).chopped(1).toInt(); }, Qt::QueuedConnection);
    int to = 0;
    if (hotkey) {
        to = colorTemp ? from - 50 : from + 5;
        EventBus::instance()->post(Events::DisplayHotkey, int(colorTemp ? DecreaseColorTemp : IncreaseBrightness));
    } else {
        to = valueAt(colorTemp, s->value() - 1);
        PostCounter stateChanged(Events::DisplayStateChanged);
        QTest::keyClick(s, Qt::Key_Left);
        // The key stays up: the run ends and stores its value.
        sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(stateChanged.count, 1, 10000);
    }
    QCOMPARE(storedValue(kAll, DM_Health, false, colorTemp), to);
    LABELS_SHOW(page, colorTemp ? to : other, colorTemp ? other : to);
    PAGE_SETTLE(ctrl);
    LABELS_SHOW(page, colorTemp ? to : other, colorTemp ? other : to);
    for (const int value : std::as_const(shown))
        QVERIFY2(value >= std::min(from, to) && value <= std::max(from, to),
                 qPrintable(QStringLiteral("%1 on the way from %2 to %3").arg(value).arg(from).arg(to)));
}

} // namespace

class TestDisplayPageEvents : public QObject {
    Q_OBJECT

    // "All Monitors" chosen while monitors keep values of their own, at a start from such a file
    // or plugged in while the page runs: once the screens are there, the labels show what the
    // handles show, all monitors' values, and a key steps from them. In three parts, which run
    // side by side.
    enum class Own { TheFirst, EveryOne, PluggedIn };   // the monitors keeping values of their own
    static void allMonitorsColumns()
    {
        QTest::addColumn<int>("ownT");
        QTest::addColumn<int>("ownB");
        QTest::addColumn<bool>("hotkey");   // else an arrow on the slider
        QTest::addColumn<bool>("colorTemp");
    }
    static void allMonitorsLabels(Own own)
    {
        QFETCH(int, ownT);
        QFETCH(int, ownB);
        QFETCH(bool, hotkey);
        QFETCH(bool, colorTemp);
        const bool plugged = own == Own::PluggedIn;
        // The one keeping values of its own has the smallest id, first wherever ids are in order.
        const QList<drv::DisplaySpec> specs = monitorsOfOneModel(plugged ? 3 : 1);
        QList<QPair<int, int>> kept(3, {kDayT, kDayB});
        kept[plugged ? 2 : 0] = {ownT, ownB};
        if (own == Own::EveryOne)
            kept[1] = {ownT + 500, ownB - 15};
        connectFirst(specs, 2);
        for (int i = 0; i < 3; ++i)
            keepOwnValues(specs[i], kept[i].first, kept[i].second);
        settings()->SaveSetting();
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        QCOMPARE(monitorList(page)->currentData().toString(), kAll);
        PAGE_SETTLE(ctrl);
        LABELS_SHOW(page, kDayT, kDayB);

        PluggedScreen* extra = nullptr;
        const auto unplug = qScopeGuard([&] {
            if (!extra)
                return;
            drv::removeDisplay(*specs[2].number);
            PluggedScreen::unplug(extra);
        });
        if (plugged) {
            drv::addDisplay(specs[2]);
            extra = PluggedScreen::plugIn(QRect(3360, 0, 1280, 1024), QStringLiteral("Extra"));
            QCOMPARE(listedIds(page), QStringList({kAll, idOf(specs[0]), idOf(specs[1]), idOf(specs[2])}));
            QCOMPARE(monitorList(page)->currentData().toString(), kAll);
            // The schedule's next step gives it its own values.
            QTRY_COMPARE_WITH_TIMEOUT(target(ctrl, idOf(specs[2])).colorTemp, double(ownT), 20000);
        }
        // A new monitor has every monitor given back its own table, and the tint again a moment
        // later.
        for (int i = 0; i < (plugged ? 3 : 2); ++i)
            QTRY_VERIFY_WITH_TIMEOUT(tablesShow(*specs[i].number, kept[i].first, kept[i].second), 20000);
        PAGE_SETTLE(ctrl);
        LABELS_SHOW(page, kDayT, kDayB);
        PAGE_CHECKED(stepOnce(page, hotkey, colorTemp));
    }

private slots:
    void init() { resetAll(); }
    void cleanup()
    {
        sysapi::testing::clock::useRealTime();
        useZone("UTC");
    }

    // Every hotkey refreshes the page, also one the controller ignores.
    void hotkeysRefresh_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("stored");
        QTest::newRow("ignored 0x1005") << 0x1005 << 3000;
        QTest::newRow("ignored 7") << 7 << 3000;
        QTest::newRow("colour temperature up") << int(IncreaseColorTemp) << 3050;
        QTest::newRow("colour temperature down") << int(DecreaseColorTemp) << 2950;
    }
    void hotkeysRefresh()
    {
        QFETCH(int, type);
        QFETCH(int, stored);
        Display page;
        settings()->SetColorTemp(kAll, DM_Health, 3000);
        EventBus::instance()->post(Events::DisplayHotkey, type);
        QCOMPARE(storedValue(kAll, DM_Health, false, true), stored);
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(stored));
    }

    // A hotkey acts on what the screens show, the period in force, whichever period the page
    // shows: the file and the screens take the new value, and the page shows that period with it.
    void aHotkeyActsOnThePeriodInForce_data()
    {
        QTest::addColumn<bool>("nightInForce");
        QTest::addColumn<int>("type");
        QTest::newRow("day in force, night shown, brightness down") << false << int(DecreaseBrightness);
        QTest::newRow("night in force, day shown, colour temperature up") << true << int(IncreaseColorTemp);
    }
    void aHotkeyActsOnThePeriodInForce()
    {
        QFETCH(bool, nightInForce);
        QFETCH(int, type);
        resetAll(nightInForce ? kMidnight : kNoon);
        settings()->EnableSmooth(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        click(page, nightInForce ? "day_btn" : "night_btn");
        const bool colorTemp = type == IncreaseColorTemp;
        const int t = health(nightInForce, true);
        const int b = health(nightInForce, false);
        const int stepped = colorTemp ? t + 50 : b - 5;

        EventBus::instance()->post(Events::DisplayHotkey, type);
        QCOMPARE(storedValue(kAll, DM_Health, nightInForce, colorTemp), stepped);
        QCOMPARE(savedValue(kAll, nightInForce, colorTemp), stepped);
        QCOMPARE(storedValue(kAll, DM_Health, !nightInForce, colorTemp), health(!nightInForce, colorTemp));
        QCOMPARE(page.isNightShown(), nightInForce);
        const QString label = colorTemp ? QString("%1K").arg(stepped) : QString("%1%").arg(stepped);
        QCOMPARE(text(page, colorTemp ? "colortemp_label" : "brightness_label"), label);
        PAGE_SETTLE(ctrl);
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, colorTemp ? stepped : t, colorTemp ? b : stepped));
        QCOMPARE(text(page, colorTemp ? "colortemp_label" : "brightness_label"), label);
    }

    // Every reader asks one answer for the period in force: at the sunset, before a step of the
    // schedule has taken it in, a hotkey and a menu choice change the night, and the page and the
    // menu show it, the values the screens then take.
    void atTheSunsetEveryReaderTakesTheNight()
    {
        resetAll(QDateTime(QDate(2024, 3, 12), QTime(17, 59)));
        settings()->EnableSmooth(false);
        settings()->EnableTransition(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        QVERIFY(!page.isNightShown());
        // The transition thread waits in a write: no step of the schedule runs meanwhile.
        const QList<quint32> displays = drv::numbers();
        for (quint32 d : displays)
            drv::holdNextWrite(d);
        const auto letGo = [&] {
            for (quint32 d : displays)
                drv::releaseWrite(d);
        };
        auto failed = qScopeGuard(letGo);
        ctrl.SetGammaDirty(true);
        QVERIFY2(drv::waitUntilWriteHeld(displays.first(), 10000), "the transition thread never wrote");
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), QTime(18, 0)));

        EventBus::instance()->post(Events::DisplayHotkey, int(IncreaseColorTemp));
        EventBus::instance()->post(Events::DisplayBrightnessChanged, 50);
        QCOMPARE(storedValue(kAll, DM_Health, true, true), kNightT + 50);
        QCOMPARE(storedValue(kAll, DM_Health, true, false), 50);
        QCOMPARE(storedValue(kAll, DM_Health, false, true), kDayT);
        QCOMPARE(storedValue(kAll, DM_Health, false, false), kDayB);
        QVERIFY(page.isNightShown());
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kNightT + 50));
        QCOMPARE(text(page, "brightness_label"), QString("50%"));
        for (const ContextMenuModel::Item& submenu : ContextMenuModel::Build()) {
            if (submenu.text != "Brightness")
                continue;
            QStringList checked;
            for (const ContextMenuModel::Item& entry : submenu.children)
                if (entry.checked)
                    checked << entry.text;
            QCOMPARE(checked, QStringList{"50%"});
        }

        failed.dismiss();
        letGo();
        PAGE_SETTLE(ctrl);
        for (quint32 d : displays)
            QVERIFY(tablesShow(d, kNightT + 50, 50));
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kNightT + 50));
    }

    void advApiRetargets()
    {
        // Off, so no day/night pass takes the stored values up by itself.
        settings()->SetEnableSunset(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        settings()->SetColorTemp(kAll, DM_Health, 3200);
        passBarrier(ctrl);
        const QString first = screenIds(page).first();
        QCOMPARE(target(ctrl, first).colorTemp, double(kDayT));
        EventBus::instance()->post(Events::DisplayConfigChanged, DisplayConfigOption::AdvApi);
        QCOMPARE(target(ctrl, first).colorTemp, 3200.0);
        PAGE_SETTLE(ctrl);
        QVERIFY(tablesShow(drv::numbers().first(), 3200, kDayB));
    }

    void widerRangesRefresh()
    {
        Display page;
        ColorSlider* colorTemp = slider(page, "colortemp_slider");
        ColorSlider* brightness = slider(page, "brightness_slider");
        QCOMPARE(colorTemp->value(), 70);   // 5000 K of 1500 to 6500 K
        QCOMPARE(brightness->minimum(), 10);
        settings()->EnableWiderColorTempRange(true);
        EventBus::instance()->post(Events::DisplayConfigChanged, DisplayConfigOption::WiderColorTemp);
        QCOMPARE(colorTemp->value(), 50);   // of 0 to 10000 K
        QCOMPARE(text(page, "colortemp_label"), QString("5000K"));
        settings()->EnableWiderBrightnessRange(true);
        EventBus::instance()->post(Events::DisplayConfigChanged, DisplayConfigOption::WiderBrightness);
        QCOMPARE(brightness->minimum(), 0);
    }

    // Other option names, the page's own empty payload and other spellings change nothing.
    void otherOptionsChangeNothing_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::newRow("software_cursor") << QVariant(DisplayConfigOption::SoftwareCursor);
        QTest::newRow("background_color") << QVariant(DisplayConfigOption::BackgroundColor);
        QTest::newRow("empty") << QVariant();
        QTest::newRow("ADV_API") << QVariant(QStringLiteral("ADV_API"));
        QTest::newRow("wider_colortemp ") << QVariant(QStringLiteral("wider_colortemp "));
    }
    void otherOptionsChangeNothing()
    {
        QFETCH(QVariant, payload);
        settings()->SetEnableSunset(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        settings()->SetColorTemp(kAll, DM_Health, 3200);
        settings()->EnableWiderColorTempRange(true);
        EventBus::instance()->post(Events::DisplayConfigChanged, payload);
        passBarrier(ctrl);
        QCOMPARE(target(ctrl, screenIds(page).first()).colorTemp, double(kDayT));
        QCOMPARE(slider(page, "colortemp_slider")->value(), 70);
        QCOMPARE(text(page, "colortemp_label"), QString("5000K"));
    }

    // Another application in front: every screen is written once more.
    void activatedApplicationRewritesEveryScreen()
    {
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        const auto displays = drv::numbers();
        drv::WriteWatch first(displays[0]);
        drv::WriteWatch second(displays[1]);
        emit AppActivationMonitor::instance()->appActivated(QStringLiteral("Other"), Platform::WindowHandle(7),
                                                            Platform::WindowHandle());
        QVERIFY(first.wait(10000));
        QVERIFY(second.wait(10000));
        passBarrier(ctrl);
        QCOMPARE(first.count(), 1);
        QCOMPARE(second.count(), 1);
        QVERIFY(tablesShow(displays[0], kDayT, kDayB));
    }

    void allMonitorsLabelsBesideTheFirstsOwn_data()
    {
        allMonitorsColumns();
        QTest::newRow("arrow, brightness") << 4000 << 75 << false << false;
        // Stepped, the first holds all monitors' values again, ramping from further away.
        QTest::newRow("hotkey, brightness") << kDayT << 75 << true << false;
    }
    void allMonitorsLabelsBesideTheFirstsOwn() { allMonitorsLabels(Own::TheFirst); }
    void allMonitorsLabelsBesideEveryOnesOwn_data()
    {
        allMonitorsColumns();
        QTest::newRow("arrow, colour") << 4000 << 75 << false << true;
        QTest::newRow("hotkey, brightness") << 4000 << 75 << true << false;
    }
    void allMonitorsLabelsBesideEveryOnesOwn() { allMonitorsLabels(Own::EveryOne); }
    void allMonitorsLabelsAfterAPlugIn_data()
    {
        allMonitorsColumns();
        QTest::newRow("arrow, brightness") << 4000 << 75 << false << false;
        // Stepped, the plugged one holds all monitors' values again, ramping from further away.
        QTest::newRow("hotkey, colour") << 4000 << kDayB << true << true;
    }
    void allMonitorsLabelsAfterAPlugIn() { allMonitorsLabels(Own::PluggedIn); }

    // A monitor plugged in: every screen is restored, the list grows without the shown period
    // being read again, and the screens are written again 2, 4 and 6 s later. Unplugged, the
    // list shrinks again.
    void screensPluggedInAndOut()
    {
        // Off, so no day/night pass gives the new monitor its target before the timed writes.
        settings()->SetEnableSunset(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        const auto displays = drv::numbers();
        QVERIFY(tablesShow(displays[0], kDayT, kDayB));
        click(page, "night_btn");

        SpyControl::Log spy;
        ctrl.RunOnTransitionSync([&] {
            for (const QString& id : {QStringLiteral("gamma"), QStringLiteral("mac_grayscale")}) {
                BackendRegistration* backend = ctrl.FindBackend(id);
                backend->control = std::make_unique<SpyControl>(id, std::move(backend->control), &spy);
            }
        });
        const auto pluggedIn = std::chrono::steady_clock::now();
        PluggedScreen* extra = PluggedScreen::plugIn(QRect(3360, 0, 1280, 1024), QStringLiteral("Extra"));
        // Restored at once; the next writes are the timed ones.
        drv::WriteWatch watch(displays[0]);
        QCOMPARE(drv::numbers().size(), 3);
        QCOMPARE(listedIds(page).size(), 4);
        QCOMPARE(monitorList(page)->itemText(3), QString("Extra"));
        QVERIFY(showsIdentity(displays[0]));
        QVERIFY(showsIdentity(displays[1]));
        for (quint32 d : displays)
            for (const QString& backend : {QStringLiteral("gamma"), QStringLiteral("mac_grayscale")})
                QVERIFY(spy.texts().contains(QStringLiteral("reset %1 %2").arg(backend).arg(d)));
        QVERIFY(page.isNightShown());

        QTRY_VERIFY_WITH_TIMEOUT(watch.count() >= 3, 20000);
        for (int n = 1; n <= 3; ++n) {
            const auto written = watch.wait(0, n);
            QVERIFY(written);
            const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(*written - pluggedIn).count();
            QVERIFY2(after >= 1900 * n, qPrintable(QStringLiteral("write %1 after %2 ms").arg(n).arg(after)));
        }
        passBarrier(ctrl);
        QCOMPARE(watch.count(), 3);
        QVERIFY(tablesShow(displays[0], kDayT, kDayB));

        PluggedScreen::unplug(extra);
        QCOMPARE(drv::numbers().size(), 2);
        QCOMPARE(listedIds(page).size(), 3);
        QVERIFY(page.isNightShown());
    }

    // The labels follow the values on the screens; for all monitors, those of a monitor that
    // holds all monitors' values: here none does, and they keep what the handles show.
    void labelsFollowTheAppliedValues()
    {
        MacDisplayInfoProvider provider;
        QList<DisplayInfo> infos;
        provider.GetDispisplayInfo(true, infos);
        QStringList ids;
        for (const DisplayInfo& info : infos)
            ids << info.screenId;
        std::sort(ids.begin(), ids.end());
        settings()->SetColorTemp(ids[0], DM_Health, 4100);
        settings()->SetBrightness(ids[0], DM_Health, 61);
        settings()->SetColorTemp(ids[1], DM_Health, 2900);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        page.UpdateDisplayTipsSlots(true);
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kDayT));
        QCOMPARE(text(page, "brightness_label"), QString("%1%").arg(kDayB));
        settings()->SetCurrentScreenId(ids[0]);
        page.UpdateDisplayTipsSlots(false);
        QCOMPARE(text(page, "colortemp_label"), QString("4100K"));
        QCOMPARE(text(page, "brightness_label"), QString("61%"));
        settings()->SetCurrentScreenId(ids[1]);
        page.UpdateDisplayTipsSlots(false);
        QCOMPARE(text(page, "colortemp_label"), QString("2900K"));
        // A screen without applied values leaves the labels.
        settings()->SetCurrentScreenId(QStringLiteral("screen_00000000"));
        page.UpdateDisplayTipsSlots(true);
        QCOMPARE(text(page, "colortemp_label"), QString("2900K"));
    }

    // The labels follow the screens only while those show the period the page shows, the one
    // in force; beside the other period's handles they keep that period's values, whatever the
    // screens go through.
    void labelsFollowOnlyThePeriodShown_data()
    {
        QTest::addColumn<bool>("nightInForce");
        QTest::addColumn<bool>("nightShown");
        QTest::newRow("day in force, day shown") << false << false;
        QTest::newRow("day in force, night shown") << false << true;
        QTest::newRow("night in force, night shown") << true << true;
        QTest::newRow("night in force, day shown") << true << false;
    }
    void labelsFollowOnlyThePeriodShown()
    {
        QFETCH(bool, nightInForce);
        QFETCH(bool, nightShown);
        resetAll(nightInForce ? kMidnight : kNoon);
        settings()->EnableSmooth(false);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        QCOMPARE(page.isNightShown(), nightInForce);
        click(page, nightShown ? "night_btn" : "day_btn");
        const QString shownT = text(page, "colortemp_label");
        const QString shownB = text(page, "brightness_label");
        QCOMPARE(shownT, nightShown ? QString("3700K") : QString("5000K"));

        // The period in force takes other values, which the screens go to.
        for (const auto& [t, b] : {std::pair {4350, 85}, {2900, 40}}) {
            if (nightInForce) {
                settings()->SetNightColorTemp(kAll, DM_Health, t);
                settings()->SetNightBrightness(kAll, DM_Health, b);
            } else {
                settings()->SetColorTemp(kAll, DM_Health, t);
                settings()->SetBrightness(kAll, DM_Health, b);
            }
            ctrl.RestoreCurrentColorTemp(false);
            PAGE_SETTLE(ctrl);
            QVERIFY(tablesShow(drv::numbers().first(), t, b));
            const bool follows = nightShown == nightInForce;
            QCOMPARE(text(page, "colortemp_label"), follows ? QString("%1K").arg(t) : shownT);
            QCOMPARE(text(page, "brightness_label"), follows ? QString("%1%").arg(b) : shownB);
        }
    }

    // The look-up when the page starts: only with automatic location on, and stored only while
    // the schedule is on too, one hour later in summer under the daylight-saving option.
    void startUpLookup_data()
    {
        QTest::addColumn<bool>("autoLocation");
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("daylightSaving");
        QTest::addColumn<bool>("stored");
        QTest::newRow("automatic location off") << false << true << false << false;
        QTest::newRow("schedule off") << true << false << false << false;
        QTest::newRow("both on") << true << true << false << true;
        QTest::newRow("both on, daylight saving") << true << true << true << true;
    }
    void startUpLookup()
    {
        QFETCH(bool, autoLocation);
        QFETCH(bool, schedule);
        QFETCH(bool, daylightSaving);
        QFETCH(bool, stored);
        useZone("Europe/Berlin");
        const QDate day(2024, 7, 10);
        sysapi::testing::clock::setLocalNow(QDateTime(day, QTime(12, 0)));
        FakeGeoServices geo;
        geo[0].answer(kBerlin);
        settings()->EnableAutoLocation(autoLocation);
        settings()->SetEnableSunset(schedule);
        settings()->EnableAutoDaylightSavingTime(daylightSaving);
        settings()->SetSunrise(PackTimeOfDay(6, 0));
        settings()->SetSunset(PackTimeOfDay(18, 0));

        SolarTimes::TimeSpan sunrise, sunset;
        QVERIFY(SolarTimes::ComputeSunriseSunset(day, 52.52f, 13.405f, QTimeZone("Europe/Berlin"), sunrise, sunset));
        const int shift = daylightSaving ? 3600 : 0;

        Display page;
        waitForWorkerLoop(page);
        QCoreApplication::processEvents();
        if (!autoLocation) {
            QVERIFY(geo[0].requests().isEmpty());
            QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(geo[0].requests().size(), 1, 10000);
        QTRY_VERIFY(!page.sunriseSunsetWorker()->IsBusy());
        if (!stored) {
            QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
            QCOMPARE(settings()->GetSunset(), PackTimeOfDay(18, 0));
            return;
        }
        QCOMPARE(settings()->GetSunrise(), SolarTimes::PackTimeOfDay(sunrise, shift));
        QCOMPARE(settings()->GetSunset(), SolarTimes::PackTimeOfDay(sunset, shift));
        const auto saved = loadSettings();
        QCOMPARE(saved->GetSunrise(), SolarTimes::PackTimeOfDay(sunrise, shift));
        // In Berlin in July the sun rises before 06:00 summer time.
        QVERIFY(PackedHour(settings()->GetSunrise()) < 6);
    }

    // No service answers: nothing is stored.
    void failedStartUpLookupStoresNothing()
    {
        FakeGeoServices geo;
        for (int i = 0; i < 4; ++i)
            geo[i].setMode(FakeGeoService::Mode::Close);
        settings()->EnableAutoLocation(true);
        Display page;
        // A closed connection is asked once more by the network layer.
        QTRY_VERIFY_WITH_TIMEOUT(!geo[3].requests().isEmpty() && !page.sunriseSunsetWorker()->IsBusy(), 20000);
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
        QCOMPARE(settings()->GetSunset(), PackTimeOfDay(18, 0));
    }

    // One look-up at a time: a dialog's request while the start-up look-up waits does nothing.
    void oneLookupAtATime()
    {
        SunriseSunSetWorker worker;
        QVERIFY(worker.TryMarkBusy());
        QVERIFY(!worker.TryMarkBusy());
        QVERIFY(worker.IsBusy());
        worker.ClearBusy();
        QVERIFY(worker.TryMarkBusy());
        worker.ClearBusy();

        FakeGeoServices geo;
        CGeoLocation::SetTimeoutForTesting(300);
        settings()->EnableAutoLocation(true);
        std::atomic<bool> dialogRequestDone {false};
        Display page;
        SunriseSunSetWorker* w = page.sunriseSunsetWorker();
        // Inside the start-up look-up's waiting: ask as the dialog does, on the worker's thread,
        // and keep the look-up waiting until the worker has handled the request.
        QTimer poll;
        bool asked = false;
        bool busyWhenAsked = false;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (asked || geo[0].requests().isEmpty())
                return;
            asked = true;
            busyWhenAsked = w->IsBusy();
            QMetaObject::invokeMethod(w, &SunriseSunSetWorker::FetchSunriseSunset, Qt::QueuedConnection);
            QMetaObject::invokeMethod(w, [&] { dialogRequestDone = true; }, Qt::QueuedConnection);
            QEventLoop wait;
            QTimer check;
            connect(&check, &QTimer::timeout, &wait, [&] {
                if (dialogRequestDone)
                    wait.quit();
            });
            check.start(5);
            wait.exec();
        });
        poll.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(dialogRequestDone.load(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->IsBusy(), 20000);
        QVERIFY(asked);
        QVERIFY(busyWhenAsked);
        QCOMPARE(geo[0].requests().size(), 1);
    }
};

QTEST_MAIN(TestDisplayPageEvents)
#include "tst_displaypageevents.moc"
