/*
 * Checks the item list that ContextMenuModel::Build returns: the top-level texts and their order,
 * which timer entries are enabled in each timer state, the action and payload each entry carries,
 * which submenu children are checked for the stored display settings, and the texts in German.
 * Each case first writes the process-wide CSetting singleton and then calls Build, which reads it.
 * init restores the timer settings, selects the "screen" record and pins the test clock to midday
 * so day values apply. cleanup hands the clock back to real time. The helpers below flatten a
 * level to its texts and find entries by text.
 */
#include "menu/contextmenumodel.h"

#include "core/csetting.h"
#include "core/languagemanager.h"
#include "display/displaymodeindex.h"
#include "sysapi/testing/clock_driver.h"
#include "tests/core/settingsfixture.h"

#include <QTest>

using Item = ContextMenuModel::Item;

namespace {

// The expected top-level texts in order, with an empty string for each separator. The cases index
// entries by position in this list: 1 is "Pause", 2 "Delay", 9 "Display mode", 10 "Brightness", 11
// "Color temperature" and 17 "Exit".
const QStringList kTopLevel{"Show window", "Pause", "Delay", "Take a break now", "Restart timer", "",
                            "Reading Focus", "Spotlight Focus", "", "Display mode", "Brightness",
                            "Color temperature", "", "Options", "Feedback", "Check for updates", "", "Exit"};

// Turns each separator into a null QString, whatever text the item holds, so separators compare
// equal to the empty strings in kTopLevel. Only the given level is read; children are not visited.
QStringList texts(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        out << (i.kind == ContextMenuModel::Separator ? QString() : i.text);
    return out;
}

// Returns the first item at this level whose text matches exactly. When none matches, it returns a
// function-local static default-constructed Item, so the caller always gets a valid reference. A
// match refers into the list passed in and lives only as long as that list.
const Item& entry(const QList<Item>& menu, const QString& text)
{
    for (const Item& i : menu)
        if (i.text == text)
            return i;
    static const Item none;
    return none;
}

// The texts of the checked children of a submenu.
QStringList checkedIn(const QList<Item>& menu, const QString& submenu)
{
    QStringList out;
    for (const Item& i : entry(menu, submenu).children)
        if (i.checked)
            out << i.text;
    return out;
}

// CSetting is one instance for the whole process, so every value a case changes would carry into
// the next case or data row. This puts back rest timer on, strict off, snoozing on with 3 delays
// allowed, no delays taken, not paused and spotlight off.
void resetTimerState()
{
    CSetting* s = CSetting::GetInstance();
    s->EnableRestTimer(true);
    s->EnableForceRest(false);
    s->EnableDelayTimer(true);
    s->SetDelayTimes(3);
    // Clears the counter that timerStates raises with AddTimerDelayedTimes, so a row's
    // snoozesTaken is the whole count.
    s->ResetTimerDelayedTimes();
    s->SetTimerPaused(false);
    s->EnableFocusBlur(false);
}

} // namespace

class TestContextMenuBuild : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetTimerState();
        // The display cases store their values under "screen", and Build reads the record of the
        // current screen.
        CSetting::GetInstance()->SetCurrentScreenId("screen");
        // By day: the checked values are then the day's, whatever the real time.
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
    }
    // Undoes the pinned clock from init and from theValuesInForceAreChecked.
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    void timerStates_data()
    {
        QTest::addColumn<bool>("timerOn");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("snoozing");
        QTest::addColumn<int>("snoozesTaken");
        // Enabled flags of: Pause (or Resume timer), Delay, Take a break now, Restart timer.
        QTest::addColumn<QList<bool>>("enabled");
        // Turning the timer off disables all four entries. In these rows, strict mode disables
        // only Pause and Restart timer. Delay is disabled at 3 of 3 snoozes or with snoozing off,
        // but not at 2 taken.
        QTest::newRow("timer off") << false << false << false << true << 0 << QList<bool>{false, false, false, false};
        QTest::newRow("on") << true << false << false << true << 2 << QList<bool>{true, true, true, true};
        QTest::newRow("on, strict") << true << true << false << true << 0 << QList<bool>{false, true, true, false};
        QTest::newRow("paused") << true << false << true << true << 0 << QList<bool>{true, true, true, true};
        QTest::newRow("paused, strict") << true << true << true << true << 0 << QList<bool>{false, true, true, false};
        QTest::newRow("3 of 3 snoozes") << true << false << false << true << 3 << QList<bool>{true, false, true, true};
        QTest::newRow("snoozing off") << true << false << false << false << 0 << QList<bool>{true, false, true, true};
    }
    void timerStates()
    {
        QFETCH(bool, timerOn);
        QFETCH(bool, strict);
        QFETCH(bool, paused);
        QFETCH(bool, snoozing);
        QFETCH(int, snoozesTaken);
        QFETCH(QList<bool>, enabled);
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(timerOn);
        s->EnableForceRest(strict);
        s->SetTimerPaused(paused);
        s->EnableDelayTimer(snoozing);
        // Counts up from zero because init reset the counter, e.g. the "3 of 3 snoozes" row adds
        // exactly 3.
        for (int i = 0; i < snoozesTaken; ++i)
            s->AddTimerDelayedTimes();

        const QList<Item> menu = ContextMenuModel::Build();
        QStringList expectedTexts = kTopLevel;
        // While paused, entry 1 is the "Resume timer" command with the ResumeTimer id. Otherwise
        // it is the "Pause" submenu with action id 0. The comparison of the texts makes sure only
        // one of them is present.
        if (paused)
            expectedTexts[1] = "Resume timer";   // never both
        QCOMPARE(texts(menu), expectedTexts);
        QCOMPARE(menu[1].kind, paused ? ContextMenuModel::Command : ContextMenuModel::Submenu);
        QCOMPARE(menu[1].action.id, paused ? int(ContextMenuModel::ResumeTimer) : 0);

        QCOMPARE((QList<bool>{menu[1].enabled, menu[2].enabled, menu[3].enabled, menu[4].enabled}), enabled);
        // These are all the non-separator indices other than 1 to 4; separators sit at 5, 8, 12
        // and 16. They must stay enabled in every row, and QVERIFY2 names the failing entry by its
        // text.
        for (int i : {0, 6, 7, 9, 10, 11, 13, 14, 15, 17})
            QVERIFY2(menu[i].enabled, qPrintable(menu[i].text));
        // Snooze entries stay enabled inside a disabled submenu.
        for (const Item& child : menu[2].children)
            QVERIFY(child.enabled);
    }

    // Runs with init's defaults, so index 1 is the Pause submenu. A plain command carries {id, 0,
    // false} and no children. A submenu carries a default Action, and its payloads sit in its
    // children.
    void commandsAndPayloads()
    {
        const QList<Item> menu = ContextMenuModel::Build();
        const QList<QPair<int, int>> top{{0, ContextMenuModel::ShowWindow},     {3, ContextMenuModel::TakeBreakNow},
                                         {4, ContextMenuModel::RestartTimer},   {6, ContextMenuModel::ToggleReadingFocus},
                                         {7, ContextMenuModel::ToggleSpotlightFocus}, {13, ContextMenuModel::OpenOptions},
                                         {14, ContextMenuModel::OpenFeedback},  {15, ContextMenuModel::CheckForUpdates},
                                         {17, ContextMenuModel::ExitApp}};
        for (const auto& [index, id] : top) {
            QCOMPARE(menu[index].action, (ContextMenuModel::Action{id, 0, false}));
            QVERIFY(menu[index].children.isEmpty());
        }
        for (int i : {1, 2, 9, 10, 11})
            QCOMPARE(menu[i].action, ContextMenuModel::Action{});

        // The plural word for every count, "1 minutes" included.
        QCOMPARE(texts(menu[1].children),
                 (QStringList{"1 minutes", "10 minutes", "30 minutes", "60 minutes", "120 minutes", "180 minutes"}));
        // A child's payload is its number of minutes: "1 minutes" gives {PauseFor, 1, true}, and
        // the third Delay child, "8 minutes", gives {DelayBreak, 8, true}.
        QCOMPARE(menu[1].children[0].action, (ContextMenuModel::Action{ContextMenuModel::PauseFor, 1, true}));
        QCOMPARE(texts(menu[2].children), (QStringList{"3 minutes", "5 minutes", "8 minutes"}));
        QCOMPARE(menu[2].children[2].action, (ContextMenuModel::Action{ContextMenuModel::DelayBreak, 8, true}));
        // The two timer submenus are joined into one list; their children are plain commands,
        // unlike the display children below, which are checkable.
        for (const Item& child : menu[1].children + menu[2].children)
            QVERIFY(!child.checkable && !child.checked);

        QCOMPARE(texts(menu[9].children),
                 (QStringList{"Pause", "Health", "Game", "Movie", "Office", "Editing", "Reading", "Custom"}));
        // Child i of "Display mode" carries SetDisplayMode with payload i, so Pause to Custom map
        // to 0 to 7.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(menu[9].children[i].action, (ContextMenuModel::Action{ContextMenuModel::SetDisplayMode, i, true}));
        QCOMPARE(menu[10].children.size(), 10);
        QCOMPARE(menu[10].children.first().text, QString("10%"));
        QCOMPARE(menu[10].children.last().action, (ContextMenuModel::Action{ContextMenuModel::SetBrightness, 100, true}));
        QCOMPARE(menu[11].children.size(), 11);
        QCOMPARE(menu[11].children.first().text, QString("1500K"));
        // Temperature runs in 11 entries from 1500K; index 5 is 4000K. Brightness has 10 entries
        // from "10%" to a last payload of 100.
        QCOMPARE(menu[11].children[5].action,
                 (ContextMenuModel::Action{ContextMenuModel::SetColorTemperature, 4000, true}));
        for (int i : {9, 10, 11})
            for (const Item& child : menu[i].children)
                QVERIFY(child.checkable && child.enabled);
    }

    // Build returns a snapshot, so it must be called again after EnableFocusBlur to see the new
    // check on "Spotlight Focus".
    void focusEntries()
    {
        QList<Item> menu = ContextMenuModel::Build();
        QVERIFY(!menu[6].checkable && !menu[6].checked);
        QVERIFY(menu[7].checkable && !menu[7].checked);
        CSetting::GetInstance()->EnableFocusBlur(true);
        menu = ContextMenuModel::Build();
        QVERIFY(menu[7].checked);
        QVERIFY(!menu[6].checked);   // "Reading Focus" is never checked
    }

    void displayChecks_data()
    {
        QTest::addColumn<int>("mode");
        // -1 in either column means nothing is stored for that mode. "pause" then expects 100% and
        // 6500K checked. "custom" stores values but expects no brightness or temperature checked.
        // The rows for modes 1 and 6 expect nothing checked at all.
        QTest::addColumn<int>("brightness");   // stored day value of that mode, -1: leave
        QTest::addColumn<int>("kelvin");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<QStringList>("brightnesses");
        QTest::addColumn<QStringList>("temperatures");
        QTest::newRow("pause") << int(DM_Pause) << -1 << -1 << QStringList{"Pause"} << QStringList{"100%"}
                               << QStringList{"6500K"};
        QTest::newRow("health 40 %, 3500 K") << int(DM_Health) << 40 << 3500 << QStringList{"Health"}
                                             << QStringList{"40%"} << QStringList{"3500K"};
        QTest::newRow("custom 55 %, 4200 K") << int(DM_Custom) << 55 << 4200 << QStringList{"Custom"} << QStringList{}
                                             << QStringList{};
        QTest::newRow("mode 1") << 1 << -1 << -1 << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("mode 6") << 6 << -1 << -1 << QStringList{} << QStringList{} << QStringList{};
    }
    void displayChecks()
    {
        QFETCH(int, mode);
        QFETCH(int, brightness);
        QFETCH(int, kelvin);
        QFETCH(QStringList, modes);
        QFETCH(QStringList, brightnesses);
        QFETCH(QStringList, temperatures);
        CSetting* s = CSetting::GetInstance();
        s->SetScreenWorkType("screen", EnumDisplayMode(mode));
        // Values are stored per screen and per mode, and written only for columns that are not
        // negative.
        if (brightness >= 0)
            s->SetBrightness("screen", EnumDisplayMode(mode), brightness);
        if (kelvin >= 0)
            s->SetColorTemp("screen", EnumDisplayMode(mode), kelvin);
        const QList<Item> menu = ContextMenuModel::Build();
        QCOMPARE(checkedIn(menu, "Display mode"), modes);
        QCOMPARE(checkedIn(menu, "Brightness"), brightnesses);
        QCOMPARE(checkedIn(menu, "Color temperature"), temperatures);
    }

    // The values of the period in force are checked: the day's by day, the night's at night,
    // and the day's at any time while the schedule is off.
    void theValuesInForceAreChecked_data()
    {
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("brightness");
        QTest::addColumn<QStringList>("temperature");
        QTest::newRow("by day") << true << QTime(12, 0) << QStringList{"40%"} << QStringList{"2500K"};
        QTest::newRow("at night") << true << QTime(23, 30) << QStringList{"70%"} << QStringList{"2000K"};
        QTest::newRow("at night, schedule off") << false << QTime(23, 30) << QStringList{"40%"} << QStringList{"2500K"};
    }
    // Movie mode gets different day values (40, 2500) and night values (70, 2000), so the checked
    // entries show which period Build used.
    void theValuesInForceAreChecked()
    {
        QFETCH(bool, schedule);
        QFETCH(QTime, time);
        QFETCH(QStringList, brightness);
        QFETCH(QStringList, temperature);
        CSetting* s = CSetting::GetInstance();
        s->SetEnableSunset(schedule);
        s->EnableAutoLocation(false);
        // Same date as init, with the row's time: 12:00 by day, 23:30 at night.
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), time));
        s->SetScreenWorkType("screen", DM_Movie);
        s->SetBrightness("screen", DM_Movie, 40);
        s->SetNightBrightness("screen", DM_Movie, 70);
        s->SetColorTemp("screen", DM_Movie, 2500);
        s->SetNightColorTemp("screen", DM_Movie, 2000);
        const QList<Item> menu = ContextMenuModel::Build();
        QCOMPARE(checkedIn(menu, "Brightness"), brightness);
        QCOMPARE(checkedIn(menu, "Color temperature"), temperature);
        QCOMPARE(checkedIn(menu, "Display mode"), QStringList{"Movie"});
    }

    // A current screen without a record gets a copy of the all-monitors record.
    void currentScreenWithoutRecord()
    {
        CSetting* s = CSetting::GetInstance();
        s->SetScreenWorkType("screen", DM_Game);
        s->SetBrightness("screen", DM_Game, 60);
        // "screen_0badc0de" has no record yet. The checks below expect Game and 60%, the values
        // just stored under "screen".
        QVERIFY(s->SetCurrentScreenId("screen_0badc0de"));
        const QList<Item> menu = ContextMenuModel::Build();
        QCOMPARE(checkedIn(menu, "Display mode"), QStringList{"Game"});
        QCOMPARE(checkedIn(menu, "Brightness"), QStringList{"60%"});
        // After the save, the mode must also be in the file under the new id, so the copied record
        // is stored as well as read.
        s->SaveSetting();
        QCOMPARE(fileValue("screen_0badc0de", "mode"), QString::number(DM_Game));
    }

    void germanTextsNumbersUntranslated()
    {
        QVERIFY(LanguageManager::instance()->applyLanguage("de_DE"));
        const QList<Item> menu = ContextMenuModel::Build();
        // Switches back to en_US right after Build and before any comparison. A failing QCOMPARE
        // returns from the case early, and German would otherwise stay applied for later cases.
        LanguageManager::instance()->applyLanguage("en_US");
        QCOMPARE(menu[0].text, QString::fromUtf8("Fenster anzeigen"));
        QCOMPARE(menu[17].text, QString::fromUtf8("Beenden"));
        // German, like English, uses the plural word for one minute.
        QCOMPARE(menu[1].children[0].text, QString::fromUtf8("1 Minuten"));
        // The mode entry "Pause" and the timer submenu share one translation.
        QCOMPARE(menu[9].children[0].text, menu[1].text);
        QCOMPARE(menu[9].children[1].text, QString::fromUtf8("Gesundheit"));
        // Percentages and kelvin values keep the same text in both languages.
        QCOMPARE(menu[10].children[4].text, QString("50%"));
        QCOMPARE(menu[11].children[0].text, QString("1500K"));
    }
};

QTEST_MAIN(TestContextMenuBuild)
#include "tst_contextmenubuild.moc"
