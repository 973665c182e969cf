// The Display page on two screens: the mode buttons and the mode event, the sliders by day and
// by night with the preview of the other period, the monitor list with "All Monitors", a gone
// monitor, one monitor, reset, menu choices, the schedule switched off at night, a language
// change, and a transition step that asks for no layout.

#include "displaypagefixture.h"

#include "controls/tiplabel.h"
#include "display/monitoridentifyoverlay.h"
#include "core/eventnames.h"
#include "core/hotkeytype.h"
#include "core/qhelper.h"
#include "menu/contextmenumodel.h"
#include "sysapi/testing/input_driver.h"
#include "tests/common/layoutrequests.h"
#include "tests/core/settingsfixture.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

#include <mutex>

using namespace pagefixture;

namespace {
const QStringList kModeButtons{"pause_btn",  "health_btn",  "game_btn",    "movie_btn",
                               "office_btn", "editing_btn", "reading_btn", "custom_btn"};

// The texts of the checked entries of a submenu of the menu-bar menu.
QString checkedIn(const QList<ContextMenuModel::Item>& menu, const QString& submenu)
{
    QStringList out;
    for (const ContextMenuModel::Item& i : menu)
        if (i.text == submenu)
            for (const ContextMenuModel::Item& child : i.children)
                if (child.checked)
                    out << child.text;
    return out.join('/');
}

// The period the page shows (by its flag and its checked button), the values beside its
// sliders, and the values the menu checks.
QString periodShown(const Display& page)
{
    const QList<ContextMenuModel::Item> menu = ContextMenuModel::Build();
    const bool nightButton = child<QPushButton>(&page, "night_btn")->isChecked();
    return QStringLiteral("%1 shown, %2 button, %3 %4, menu %5 %6")
        .arg(page.isNightShown() ? "night" : "day", nightButton ? "night" : "day", text(page, "colortemp_label"),
             text(page, "brightness_label"), checkedIn(menu, "Color temperature"), checkedIn(menu, "Brightness"));
}

// The same for a period and its values; the menu lists 1500 K to 6500 K in steps of 500 and
// 10 % to 100 % in steps of 10.
QString periodShown(bool night, int kelvin, int brightness)
{
    const char* period = night ? "night" : "day";
    return QStringLiteral("%1 shown, %1 button, %2K %3%, menu %4 %5")
        .arg(period)
        .arg(kelvin)
        .arg(brightness)
        .arg(kelvin % 500 == 0 ? QStringLiteral("%1K").arg(kelvin) : QString(),
             brightness % 10 == 0 ? QStringLiteral("%1%").arg(brightness) : QString());
}

bool everyDisplayShows(double kelvin, double brightness)
{
    const auto displays = drv::numbers();
    return std::all_of(displays.cbegin(), displays.cend(), [&](quint32 d) { return tablesShow(d, kelvin, brightness); });
}

} // namespace

class TestDisplayPage : public QObject {
    Q_OBJECT
private slots:
    void init() { resetAll(); }
    void cleanup()
    {
        dialoghook::clearAnswers();
        sysapi::testing::clock::useRealTime();
    }

    void formAndStyle()
    {
        Display page;
        QCOMPARE(page.objectName(), QString("Display"));
        QCOMPARE(page.styleSheet(), qhelper::GetQssRes({":/res/qss/display.qss", ":/res/qss/common.qss"}));
        // The mode buttons are tool buttons, and the sheet selects them as such.
        QVERIFY(page.styleSheet().contains("QToolButton#pause_btn"));
        QVERIFY(!page.styleSheet().contains("QPushButton#pause_btn"));
        for (int i = 0; i < kModeButtons.size(); ++i)
            QCOMPARE(modeGroup(page)->id(child<QToolButton>(&page, kModeButtons[i])), i);
        QVERIFY(!slider(page, "colortemp_slider")->isTipVisible());
        QVERIFY(!slider(page, "brightness_slider")->isTipVisible());
        QCOMPARE(child<QPushButton>(&page, "reset_btn")->cursor().shape(), Qt::PointingHandCursor);
        // The value labels show values from the first refresh on.
        QCOMPARE(text(page, "colortemp_label"), QString("5000K"));
        QCOMPARE(text(page, "brightness_label"), QString("90%"));
        QVERIFY(child<QPushButton>(&page, "day_btn")->isChecked());
    }

    // A mode from its button or from the menu's event: stored, checked, described, announced
    // once. Numbers outside 0 to 7 change no mode and still refresh and announce.
    void modeButtonsAndEvent_data()
    {
        QTest::addColumn<bool>("button");
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shown");
        const int modes[] = {DM_Pause, DM_Health, DM_Game, DM_Movie, DM_Office, DM_Editing, DM_Reading, DM_Custom};
        for (int i = 0; i < 8; ++i) {
            QTest::addRow("event %d", i) << false << QVariant(i) << modes[i] << i;
            QTest::addRow("button %d", i) << true << QVariant(i) << modes[i] << i;
        }
        QTest::newRow("event 8") << false << QVariant(8) << int(DM_Health) << 1;
        QTest::newRow("event -1") << false << QVariant(-1) << int(DM_Health) << 1;
        QTest::newRow("event \"3\"") << false << QVariant(QStringLiteral("3")) << int(DM_Movie) << 3;
        // No number is no mode (not Pause, which 0 would be).
        QTest::newRow("event without payload") << false << QVariant() << int(DM_Health) << 1;
        QTest::newRow("event \"dark\"") << false << QVariant(QStringLiteral("dark")) << int(DM_Health) << 1;
    }
    void modeButtonsAndEvent()
    {
        QFETCH(bool, button);
        QFETCH(QVariant, index);
        QFETCH(int, mode);
        QFETCH(int, shown);
        Display page;
        PostCounter stateChanged(Events::DisplayStateChanged);
        if (button)
            child<QToolButton>(&page, kModeButtons[index.toInt()])->click();
        else
            EventBus::instance()->post(Events::DisplayModeChanged, index);
        QCOMPARE(int(storedMode(kAll)), mode);
        QCOMPARE(modeGroup(page)->checkedId(), shown);
        QCOMPARE(child<QStackedWidget>(&page, "modeDesStack")->currentIndex(), shown);
        QCOMPARE(stateChanged.count, 1);
        QVERIFY(stateChanged.payloads.value(0).isNull());
    }

    void pauseDisablesBothSliders()
    {
        Display page;
        EventBus::instance()->post(Events::DisplayModeChanged, 0);
        QVERIFY(!slider(page, "colortemp_slider")->isEnabled());
        QVERIFY(!slider(page, "brightness_slider")->isEnabled());
        QCOMPARE(text(page, "colortemp_label"), QString("6500K"));
        QCOMPARE(text(page, "brightness_label"), QString("100%"));
        QCOMPARE(slider(page, "colortemp_slider")->value(), 100);
        QCOMPARE(slider(page, "brightness_slider")->value(), 100);
        EventBus::instance()->post(Events::DisplayModeChanged, 2);
        QVERIFY(slider(page, "colortemp_slider")->isEnabled());
        QVERIFY(slider(page, "brightness_slider")->isEnabled());
    }

    // Day and Night only choose what the sliders show: nothing is stored or applied.
    void nightShownGivesNightValuesAndColour()
    {
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        const QString first = screenIds(page).first();
        click(page, "night_btn");
        QVERIFY(page.isNightShown());
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kNightT));
        QCOMPARE(text(page, "brightness_label"), QString("%1%").arg(kNightB));
        for (const char* name : {"colortemp_slider", "brightness_slider"}) {
            QCOMPARE(slider(page, name)->handleColor(), QColor(0xFF, 0xA4, 0x21));
            QCOMPARE(slider(page, name)->tipBackgroundColor(), QColor(0xFF, 0xA4, 0x21));
        }
        QCOMPARE(child<QPushButton>(&page, "day_btn")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(child<QPushButton>(&page, "night_btn")->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(target(ctrl, first).colorTemp, double(kDayT));
        click(page, "day_btn");
        QCOMPARE(slider(page, "colortemp_slider")->handleColor(), QColor(0x1A, 0xA6, 0xBA));
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kDayT));
    }

    // A night value dragged by day shows on the screens while the handle moves; the release
    // stores it, puts the day values back and says so below the pointer for 2 s; the labels keep
    // the night's values.
    void nightDragByDayPreviews()
    {
        Display page;
        page.show();
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        const auto displays = drv::numbers();
        QCOMPARE(displays.size(), 2);
        sysapi::testing::input::movePointer(QPoint(300, 400));
        PostCounter stateChanged(Events::DisplayStateChanged);

        click(page, "night_btn");
        ColorSlider* s = slider(page, "colortemp_slider");
        emit s->mousePress(s->value());
        s->setValue(20);   // 2500 K
        QCOMPARE(text(page, "colortemp_label"), QString("2500K"));
        PAGE_SETTLE(ctrl);
        for (quint32 d : displays)
            QVERIFY(tablesShow(d, 2500, kNightB));

        auto* tip = child<TipLabel>(&page, "previewTip");
        QVERIFY(!tip->isVisible());
        QElapsedTimer shown;
        emit s->mouseRelease(s->value());
        shown.start();
        QCOMPARE(storedValue(kAll, DM_Health, true, true), 2500);
        QCOMPARE(storedValue(kAll, DM_Health, false, true), kDayT);
        int saved = 0;
        loadSettings()->GetNightColorTemp(kAll, DM_Health, saved);
        QCOMPARE(saved, 2500);
        QCOMPARE(stateChanged.count, 1);

        QVERIFY(tip->isVisible());
        QCOMPARE(tip->text(), QString("Preview mode"));
        QVERIFY(tip->geometry().top() > 400);
        QVERIFY(tip->geometry().left() <= 300 && tip->geometry().right() >= 300);
        PAGE_SETTLE(ctrl);
        for (quint32 d : displays)
            QVERIFY(tablesShow(d, kDayT, kDayB));
        QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 10000);
        QVERIFY(shown.elapsed() >= 1900);
        // The night is still what the page shows and edits, and the labels say its values, not
        // those the screens went back to.
        QVERIFY(page.isNightShown());
        QCOMPARE(s->value(), 20);
        QCOMPARE(text(page, "colortemp_label"), QString("2500K"));
        QCOMPARE(text(page, "brightness_label"), QString("%1%").arg(kNightB));
    }

    // The period in force edited: stored and applied, no preview bubble.
    void dayDragByDayApplies()
    {
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        ColorSlider* s = slider(page, "brightness_slider");
        emit s->mousePress(s->value());
        s->setValue(40);
        emit s->mouseRelease(40);
        QCOMPARE(storedValue(kAll, DM_Health, false, false), 40);
        QVERIFY(!child<TipLabel>(&page, "previewTip")->isVisible());
        PAGE_SETTLE(ctrl);
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, kDayT, 40));
    }

    // Choosing "All Monitors" gives every monitor the all-monitors mode and its four values;
    // the other modes' values stay.
    void allMonitorsCopiesModeAndValues()
    {
        settings()->SetScreenWorkType(kAll, DM_Game);
        settings()->SetColorTemp(kAll, DM_Game, 4100);
        settings()->SetBrightness(kAll, DM_Game, 71);
        settings()->SetNightColorTemp(kAll, DM_Game, 3100);
        settings()->SetNightBrightness(kAll, DM_Game, 61);
        Display page;
        const QStringList ids = screenIds(page);
        QCOMPARE(ids.size(), 2);
        settings()->SetScreenWorkType(ids[0], DM_Movie);
        settings()->SetColorTemp(ids[0], DM_Game, 2000);
        settings()->SetNightBrightness(ids[1], DM_Game, 30);
        settings()->SetColorTemp(ids[1], DM_Office, 2200);
        settings()->SetCurrentScreenId(ids[1]);
        page.UpdatePanel(false);
        QCOMPARE(monitorList(page)->currentData().toString(), ids[1]);

        PostCounter configChanged(Events::DisplayConfigChanged);
        monitorList(page)->setCurrentIndex(0);
        emit monitorList(page)->activated(0);
        QCOMPARE(settings()->GetCurrentScreenId(), kAll);
        const auto saved = loadSettings();
        for (const QString& id : ids) {
            EnumDisplayMode mode = DM_Custom;
            saved->GetScreenWorkType(id, mode);
            QCOMPARE(mode, DM_Game);
            int v = 0;
            saved->GetColorTemp(id, DM_Game, v);
            QCOMPARE(v, 4100);
            saved->GetBrightness(id, DM_Game, v);
            QCOMPARE(v, 71);
            saved->GetNightColorTemp(id, DM_Game, v);
            QCOMPARE(v, 3100);
            saved->GetNightBrightness(id, DM_Game, v);
            QCOMPARE(v, 61);
        }
        QCOMPARE(storedValue(ids[1], DM_Office, false, true), 2200);
        QCOMPARE(saved->GetCurrentScreenId(), kAll);
        QCOMPARE(configChanged.count, 1);
        QVERIFY(configChanged.payloads.value(0).isNull());
    }

    void chosenMonitorBecomesCurrent()
    {
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        const QStringList ids = screenIds(page);
        QCOMPARE(listedIds(page), QStringList({kAll, ids[0], ids[1]}));
        QCOMPARE(monitorList(page)->itemText(0), QString("All Monitors"));
        QCOMPARE(monitorList(page)->itemText(1), QString("Main"));
        QCOMPARE(monitorList(page)->itemText(2), QString("Side"));
        settings()->SetColorTemp(ids[1], DM_Health, 3300);
        monitorList(page)->setCurrentIndex(2);
        emit monitorList(page)->activated(2);
        QCOMPARE(loadSettings()->GetCurrentScreenId(), ids[1]);
        QCOMPARE(text(page, "colortemp_label"), QString("3300K"));
        PAGE_SETTLE(ctrl);
        QCOMPARE(target(ctrl, ids[1]).colorTemp, 3300.0);
        QVERIFY(tablesShow(drv::numbers()[1], 3300, kDayB));
        QVERIFY(tablesShow(drv::numbers()[0], kDayT, kDayB));
        // A mode chosen now is the chosen monitor's.
        click(page, "office_btn");
        QCOMPARE(storedMode(ids[1]), DM_Office);
        QCOMPARE(storedMode(ids[0]), DM_Health);
    }

    // A stored monitor that is gone: the first one becomes current, in the settings, in the
    // controller and in the list.
    void goneMonitorMakesTheFirstCurrent()
    {
        settings()->SetCurrentScreenId(QStringLiteral("screen_0badc0de"));
        Display page;
        const QStringList ids = screenIds(page);
        QCOMPARE(settings()->GetCurrentScreenId(), ids[0]);
        QCOMPARE(monitorList(page)->currentData().toString(), ids[0]);
        click(page, "game_btn");
        QCOMPARE(storedMode(ids[0]), DM_Game);
        QCOMPARE(storedMode(ids[1]), DM_Health);
    }

    // One monitor: nothing to choose, the list keeps what it showed, edits go to the current id.
    void oneMonitorHidesTheList()
    {
        Display page;
        QCOMPARE(listedIds(page).size(), 3);
        QVERIFY(!child<QWidget>(&page, "monitor_panel_2")->isHidden());
        drv::removeDisplay(drv::numbers().last());
        page.OnScreenChanged(nullptr);
        QVERIFY(child<QWidget>(&page, "monitor_panel_2")->isHidden());
        QCOMPARE(listedIds(page).size(), 3);
        QCOMPARE(settings()->GetCurrentScreenId(), kAll);
        click(page, "movie_btn");
        QCOMPARE(storedMode(kAll), DM_Movie);
    }

    void resetRestoresTheModesDefaults()
    {
        settings()->SetColorTemp(kAll, DM_Health, 2600);
        settings()->SetNightBrightness(kAll, DM_Health, 33);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        QCOMPARE(text(page, "colortemp_label"), QString("2600K"));
        click(page, "reset_btn");
        QCOMPARE(storedValue(kAll, DM_Health, false, true), kDayT);
        QCOMPARE(storedValue(kAll, DM_Health, true, false), kNightB);
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kDayT));
        PAGE_SETTLE(ctrl);
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, kDayT, kDayB));
    }

    // A menu choice is stored for the period in force, what the screens show, and applied at
    // once, schedule or not, whichever period the page shows; the page then shows that period.
    void menuChoicesStoreAndApply_data()
    {
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("nightInForce");
        QTest::addColumn<bool>("otherShown");
        QTest::addColumn<bool>("colorTemp");
        QTest::newRow("colour, schedule off") << false << false << false << true;
        QTest::newRow("brightness, schedule off") << false << false << false << false;
        QTest::newRow("colour, schedule on") << true << false << false << true;
        QTest::newRow("colour, night shown by day") << true << false << true << true;
        QTest::newRow("brightness, night shown by day") << true << false << true << false;
        QTest::newRow("brightness, day shown at night") << true << true << true << false;
    }
    void menuChoicesStoreAndApply()
    {
        QFETCH(bool, schedule);
        QFETCH(bool, nightInForce);
        QFETCH(bool, otherShown);
        QFETCH(bool, colorTemp);
        resetAll(nightInForce ? kMidnight : kNoon);
        settings()->SetEnableSunset(schedule);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        if (otherShown)
            click(page, nightInForce ? "day_btn" : "night_btn");
        PostCounter stateChanged(Events::DisplayStateChanged);
        const int chosen = colorTemp ? 3000 : 50;
        EventBus::instance()->post(colorTemp ? Events::DisplayColorTempChanged : Events::DisplayBrightnessChanged,
                                   chosen);
        QCOMPARE(stateChanged.count, 1);
        QCOMPARE(storedValue(kAll, DM_Health, nightInForce, colorTemp), chosen);
        QCOMPARE(savedValue(kAll, nightInForce, colorTemp), chosen);
        QCOMPARE(storedValue(kAll, DM_Health, !nightInForce, colorTemp), health(!nightInForce, colorTemp));
        // The page shows the period in force with the choice, and the screens show it.
        QCOMPARE(page.isNightShown(), nightInForce);
        const double t = colorTemp ? chosen : health(nightInForce, true);
        const double b = !colorTemp ? chosen : health(nightInForce, false);
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(t));
        QCOMPARE(text(page, "brightness_label"), QString("%1%").arg(b));
        PAGE_SETTLE(ctrl);
        for (quint32 d : drv::numbers())
            QVERIFY(tablesShow(d, t, b));
    }

    // A menu choice without a number stores nothing (0 K or 0 % would be no choice).
    void menuChoiceWithoutANumber_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariant>("payload");
        QTest::newRow("colour, no payload") << Events::DisplayColorTempChanged << QVariant();
        QTest::newRow("colour, text") << Events::DisplayColorTempChanged << QVariant(QStringLiteral("warm"));
        QTest::newRow("brightness, no payload") << Events::DisplayBrightnessChanged << QVariant();
    }
    void menuChoiceWithoutANumber()
    {
        QFETCH(QString, event);
        QFETCH(QVariant, payload);
        Display page;
        PostCounter stateChanged(Events::DisplayStateChanged);
        EventBus::instance()->post(event, payload);
        QCOMPARE(storedValue(kAll, DM_Health, false, true), kDayT);
        QCOMPARE(storedValue(kAll, DM_Health, false, false), kDayB);
        QCOMPARE(stateChanged.count, 0);
    }

    void scheduleSwitch()
    {
        Display page;
        auto* content = child<QWidget>(&page, "day_night_content");
        auto* config = child<QWidget>(&page, "config_btn");
        QVERIFY(!content->isHidden());
        QVERIFY(!config->isHidden());
        click(page, "night_btn");
        click(page, "daynight_btn");
        QVERIFY(!loadSettings()->IsEnableSunset());
        QVERIFY(content->isHidden());
        QVERIFY(config->isHidden());
        // Read again from the controller: by day.
        QVERIFY(!page.isNightShown());
        // Hidden buttons keep their place.
        QVERIFY(config->sizePolicy().retainSizeWhenHidden());
        click(page, "daynight_btn");
        QVERIFY(loadSettings()->IsEnableSunset());
        QVERIFY(!content->isHidden());
    }

    // With the schedule off no time of day is night. Switched off at night, the page, the menu
    // and every screen show the day at once (through the values between where smoothing is on),
    // and a hotkey changes the day's values; switched on again, the night is back everywhere. A
    // start with it off at night shows the same as switching it off.
    void scheduleOffAtNightIsDay_data()
    {
        QTest::addColumn<bool>("switched");   // false: started with the schedule off
        QTest::addColumn<bool>("smooth");
        QTest::newRow("switched off, smoothing") << true << true;
        QTest::newRow("switched off, no smoothing") << true << false;
        QTest::newRow("started off") << false << true;
    }
    void scheduleOffAtNightIsDay()
    {
        QFETCH(bool, switched);
        QFETCH(bool, smooth);
        resetAll(kMidnight);
        settings()->EnableSmooth(smooth);
        settings()->SetEnableSunset(switched);
        Display page;
        DisplayCtrl& ctrl = page.displayController();
        PAGE_SETTLE(ctrl);
        const QString first = screenIds(page).first();
        std::mutex mutex;
        QList<double> applied;   // the first screen's colour at every step after the switch
        if (switched) {
            QCOMPARE(periodShown(page), periodShown(true, kNightT, kNightB));
            QVERIFY(everyDisplayShows(kNightT, kNightB));
            connect(&ctrl, &DisplayCtrl::UpdateDisplayTips, &page, [&](bool) {
                const double colorTemp = ctrl.GetLastScreenValue().value(first).colorTemp;
                std::lock_guard<std::mutex> lock(mutex);
                applied << colorTemp;
            }, Qt::DirectConnection);
            click(page, "daynight_btn");
            QVERIFY(!loadSettings()->IsEnableSunset());
        }
        QCOMPARE(periodShown(page), periodShown(false, kDayT, kDayB));
        const QStringList ids = screenIds(page);
        const auto everyTargetIs = [&](int kelvin, int brightness) {
            return std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) {
                return target(ctrl, id).colorTemp == kelvin && target(ctrl, id).brightness == brightness;
            });
        };
        // The schedule's next step, woken by the switch, puts the values in force on the screens.
        QTRY_VERIFY_WITH_TIMEOUT(everyTargetIs(kDayT, kDayB), 20000);
        PAGE_SETTLE(ctrl);
        QVERIFY(everyDisplayShows(kDayT, kDayB));
        QCOMPARE(periodShown(page), periodShown(false, kDayT, kDayB));
        if (switched) {
            disconnect(&ctrl, &DisplayCtrl::UpdateDisplayTips, &page, nullptr);
            std::lock_guard<std::mutex> lock(mutex);
            QVERIFY(!applied.isEmpty());
            QCOMPARE(applied.last(), double(kDayT));
            QVERIFY(std::is_sorted(applied.cbegin(), applied.cend()));
            const bool between = std::any_of(applied.cbegin(), applied.cend(),
                                             [](double t) { return t > kNightT && t < kDayT; });
            QCOMPARE(between, smooth);
        }

        EventBus::instance()->post(Events::DisplayHotkey, int(IncreaseColorTemp));
        QCOMPARE(storedValue(kAll, DM_Health, false, true), kDayT + 50);
        QCOMPARE(storedValue(kAll, DM_Health, true, true), kNightT);
        QCOMPARE(periodShown(page), periodShown(false, kDayT + 50, kDayB));
        PAGE_SETTLE(ctrl);
        QVERIFY(everyDisplayShows(kDayT + 50, kDayB));

        click(page, "daynight_btn");
        QVERIFY(loadSettings()->IsEnableSunset());
        QCOMPARE(periodShown(page), periodShown(true, kNightT, kNightB));
        QTRY_VERIFY_WITH_TIMEOUT(everyTargetIs(kNightT, kNightB), 20000);
        PAGE_SETTLE(ctrl);
        QVERIFY(everyDisplayShows(kNightT, kNightB));
        QCOMPARE(periodShown(page), periodShown(true, kNightT, kNightB));
    }

    // A stored schedule switch that is off stays off while the page fills it.
    void switchFilledFromTheSettings()
    {
        settings()->SetEnableSunset(false);
        Display page;
        QVERIFY(!child<QAbstractButton>(&page, "daynight_btn")->isChecked());
        QVERIFY(child<QWidget>(&page, "day_night_content")->isHidden());
    }

    void languageChangeShowsValuesAgain()
    {
        Display page;
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&page, &change);
        QCOMPARE(text(page, "colortemp_label"), QString("%1K").arg(kDayT));
        QCOMPARE(text(page, "brightness_label"), QString("%1%").arg(kDayB));
        QCOMPARE(text(page, "warm_label"), QString("Warm"));
    }

    // Each step of a transition shows its values in the page's labels and repaints them, and
    // asks neither the page nor its window for a new layout: nothing on the page moves, and the
    // window does not measure its other pages again.
    void aTransitionStepAsksForNoLayout()
    {
        settings()->SetEnableSunset(false);   // only the steps below move the screens
        settings()->EnableSmooth(false);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* page = new Display;
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DisplayCtrl& ctrl = page->displayController();
        PAGE_SETTLE(ctrl);
        deliverPostedEvents();
        QLabel* kelvin = child<QLabel>(page, "colortemp_label");
        QLabel* percent = child<QLabel>(page, "brightness_label");
        const QRect kelvinPlace = kelvin->geometry(), percentPlace = percent->geometry();

        LayoutRequests requests({&window, page});
        for (const auto& [t, b] : {std::pair {4350, 85}, {4300, 84}, {1500, 10}, {6500, 100}}) {
            ctrl.RunOnTransitionSync([&, t = t, b = b] {
                for (const QString& id : screenIds(*page))
                    ctrl.SetTargetTransitionValue(id, t, b, DM_Health);
                ctrl.SmoothChangeColorTemp();
            });
            deliverPostedEvents();   // the step's tips, and all they post
            QCOMPARE(kelvin->text(), QString("%1K").arg(t));
            QCOMPARE(percent->text(), QString("%1%").arg(b));
            QVERIFY2(requests.seen().isEmpty(), qPrintable(requests.seen().join(QStringLiteral(", "))));
            QCOMPARE(kelvin->geometry(), kelvinPlace);
            QCOMPARE(percent->geometry(), percentPlace);
        }
    }

    // The page going (with the main window) gives the displays back what they showed, also
    // while a one-day preview plays, and takes its identify badges along.
    void displaysComeBackWhenThePageGoes_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("badges");
        QTest::newRow("settled") << false << false;
        QTest::newRow("preview running") << true << false;
        QTest::newRow("badges showing") << false << true;
    }
    void displaysComeBackWhenThePageGoes()
    {
        QFETCH(bool, preview);
        QFETCH(bool, badges);
        const auto displays = drv::numbers();
        QList<QPointer<QWidget>> shown;
        {
            Display page;
            PAGE_SETTLE(page.displayController());
            QVERIFY(!showsIdentity(displays[0]));
            if (preview) {
                drv::WriteWatch watch(displays[0]);
                emit page.TransitionPreview(true);
                QVERIFY(watch.wait(10000, 2));
            }
            if (badges) {
                click(page, "aim_btn");
                for (QWidget* badge : page.identifyBadges())
                    shown << badge;
                QCOMPARE(shown.size(), 2);
            }
        }
        for (quint32 d : displays)
            QVERIFY(showsIdentity(d));
        for (const auto& badge : shown)
            QVERIFY(badge && !badge->isVisible());
    }
};

QTEST_MAIN(TestDisplayPage)
#include "tst_displaypage.moc"
