/*
 * Tests the timer options page together with the General page, the settings store, the event bus,
 * the folder dialog hook and the sound preview players. Each test starts from the option-page
 * defaults written by loadOptionPages, optionally with overrides, and compares save counts, the
 * watched posts a BusRecorder captured and the stored values read back with fileValue. Building
 * the page already runs the slots of controls whose stored value differs from the form, so most
 * tests build first, then call saves.take() and start the recorder, counting only what the step
 * under test causes. The folder hook answers with an empty path and counts each request, so
 * building can be shown never to ask for one.
 */
#include "options/optionsgeneral.h"
#include "options/optionstimer.h"

#include "controls/switch.h"
#include "controls/valuestepper.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventnames.h"
#include "core/soundcatalog.h"
#include "core/soundplayer.h"
#include "tests/controls/test_translator.h"
#include "timersettings.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

namespace {

// A function: the event names are globals of another library, not yet made at static start-up.
QStringList watched()
{
    // The events a BusRecorder is asked to record in most tests here.
    return {Events::TimerConfigChanged, Events::AppTray, Events::SettingTrayVisibilityChanged,
            Events::SettingTrayCountdownTextChanged, Events::TimerReminderPreview};
}

// Logs the missing object name before returning null, so a renamed control is named in the test
// output.
template <typename T>
T* child(QWidget& page, const QString& name)
{
    T* widget = page.findChild<T*>(name);
    if (!widget)
        qWarning("no %s", qPrintable(name));
    return widget;
}

// What a control shows, as one text: a combo's item ("<none>" without one), a stepper's value, a
// check state.
QString shown(QWidget& page, const QString& name)
{
    QWidget* w = page.findChild<QWidget*>(name);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() < 0 ? QStringLiteral("<none>") : combo->currentText();
    if (auto* stepper = qobject_cast<ValueStepper*>(w))
        return QString::number(stepper->value());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    // An unmatched name gives a text no expected value equals, so the comparison fails and prints
    // it.
    return QStringLiteral("<no such control>");
}

// The recorded posts' event names in posting order, without their payloads.
QStringList names(const BusRecorder& bus)
{
    QStringList out;
    for (const auto& [name, data] : bus.posts)
        out << name;
    return out;
}

} // namespace

class TestOptionsTimer : public QObject {
    Q_OBJECT
private:
    SaveCounter saves;
    // Folder dialog requests seen since init.
    int folderRequests = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(saves.valid());
        // Each folder request is answered at once with an empty path instead of a dialog, and
        // counted.
        dialoghook::answerFolders([this](const dialoghook::FolderRequest&) {
            ++folderRequests;
            return QString();
        });
    }

    void init()
    {
        // Defaults written again before every test, and the saves this causes dropped.
        QVERIFY(loadOptionPages());
        saves.take();
        folderRequests = 0;
    }

    // Loading runs, with the signals live, the slot of every control whose stored value differs
    // from the form: each writes the same value back and saves.
    void buildingFromDefaultsWritesTheSameValues()
    {
        // The recorder starts before building, because here the build's own posts are checked.
        BusRecorder bus(watched());
        OptionsTimer page;
        // From defaults, 16 controls' slots run and each saves once, but only 15 post
        // TimerConfigChanged: one of those slots saves without posting.
        QCOMPARE(saves.take(), 16);
        QCOMPARE(names(bus), QStringList(15, Events::TimerConfigChanged));
        // Every default is still stored exactly, so those writes changed no value.
        for (const StoredKey& k : optionPageDefaults())
            QVERIFY2(fileValue(k.section, k.key) == QLatin1String(k.value), k.key);

        QTest::qWait(0);   // no sound change is queued
        QCOMPARE(bus.posts.size(), 15);
        QCOMPARE(folderRequests, 0);
    }

    void storedValueWhileBuilding_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expectedShown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expectedStored");

        // 55 is not listed: the combo shows 50% and 50 is written back.
        QTest::newRow("float_alpha 55") << QStringList{"rest/float_alpha=55"} << "comboTransparency" << "50%"
                                        << "float_alpha" << "50";
        // 5 is not listed either, but no item is chosen and 5 stays stored.
        QTest::newRow("float_alpha 5") << QStringList{"rest/float_alpha=5"} << "comboTransparency" << "<none>"
                                       << "float_alpha" << "5";
        QTest::newRow("float_alpha 100") << QStringList{"rest/float_alpha=100"} << "comboTransparency" << "100%"
                                         << "float_alpha" << "100";
        QTest::newRow("delay_times 7") << QStringList{"rest/delay_times=7"} << "comboDelayTimes" << "<none>"
                                       << "delay_times" << "7";
        // 120 is written back as 99 and 0 as 3, while 60 is kept as is.
        QTest::newRow("pause_interval 120") << QStringList{"rest/pause_interval=120"} << "spinInactiveMinutes" << "99"
                                            << "pause_interval" << "99";
        QTest::newRow("pause_interval 60") << QStringList{"rest/pause_interval=60"} << "spinInactiveMinutes" << "60"
                                           << "pause_interval" << "60";
        QTest::newRow("pause_interval 0") << QStringList{"rest/pause_interval=0"} << "spinInactiveMinutes" << "3"
                                          << "pause_interval" << "3";
        // 37 shows 30% and stores 30; 5 and 3 both show 5%, yet 3 stays stored as 3.
        QTest::newRow("lock_alpha 37") << QStringList{"rest/lock_alpha=37"} << "comboLockScreenTransparency" << "30%"
                                       << "lock_alpha" << "30";
        QTest::newRow("lock_alpha 5") << QStringList{"rest/lock_alpha=5"} << "comboLockScreenTransparency" << "5%"
                                      << "lock_alpha" << "5";
        QTest::newRow("lock_alpha 3") << QStringList{"rest/lock_alpha=3"} << "comboLockScreenTransparency" << "5%"
                                      << "lock_alpha" << "3";
        // 9 is not a listed fade speed: nothing chosen, 9 kept.
        QTest::newRow("lock_fade_speed 9") << QStringList{"rest/lock_fade_speed=9"} << "comboFadeEffect" << "<none>"
                                           << "lock_fade_speed" << "9";
        // The edges of int, and beyond (the store reads that as its default), for every count
        // a combo box lists.
        struct Count {
            const char* key;
            const char* control;
            const char* defaultShown;
        };
        // int's minimum and maximum show no item and are stored unchanged; 4294967295 does not fit
        // an int, so the combo shows the store's default and 3 is written back for both keys.
        for (const Count& c : {Count{"delay_times", "comboDelayTimes", "3"}, Count{"lock_fade_speed", "comboFadeEffect", "Fast"}}) {
            for (const char* value : {"-2147483648", "2147483647", "4294967295"}) {
                const bool beyondInt = qstrcmp(value, "4294967295") == 0;
                QTest::addRow("%s %s", c.key, value) << QStringList{QStringLiteral("rest/%1=%2").arg(c.key, value)}
                                                     << c.control << (beyondInt ? c.defaultShown : "<none>") << c.key
                                                     << (beyondInt ? QStringLiteral("3") : QString::fromLatin1(value));
            }
        }
        // Both 0 and 25 end with the gradient card checked and lock_bg_style stored as 1.
        QTest::newRow("lock_bg_style 0") << QStringList{"rest/lock_bg_style=0"} << "gradientCard" << "checked"
                                         << "lock_bg_style" << "1";
        QTest::newRow("lock_bg_style 25") << QStringList{"rest/lock_bg_style=25"} << "gradientCard" << "checked"
                                          << "lock_bg_style" << "1";
        // A custom image with an empty path falls back to the gradient card and stores
        // custom_wallpaper 0, without a folder request.
        QTest::newRow("custom image without folder")
            << QStringList{"rest/custom_wallpaper=1", "rest/wallpaper_path="} << "gradientCard" << "checked"
            << "custom_wallpaper" << "0";
        // With a path, the fourth card is checked and custom_wallpaper stays 1.
        QTest::newRow("custom image with folder")
            << QStringList{"rest/custom_wallpaper=1", "rest/wallpaper_path=/pictures"} << "card4_btn" << "checked"
            << "custom_wallpaper" << "1";
        // The store reads an unknown pair as "classic" already; the page itself writes nothing.
        QTest::newRow("sound pair in the wrong case") << QStringList{"rest/break_sound_pair=Bright"} << "comboSoundPair"
                                                      << "Classic" << QString() << QString();
    }
    void storedValueWhileBuilding()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, control);
        QFETCH(QString, expectedShown);
        QFETCH(QString, key);
        QFETCH(QString, expectedStored);
        // overridesOf converts the data column's "section/key=value" strings for loadOptionPages.
        QVERIFY(loadOptionPages(overridesOf(stored)));
        saves.take();

        BusRecorder bus(watched());
        OptionsTimer page;
        QCOMPARE(shown(page, control), expectedShown);
        if (!key.isEmpty())
            QCOMPARE(fileValue("rest", key), expectedStored);
        // Building never asks for a folder, and nothing is queued for the next turn.
        QCOMPARE(folderRequests, 0);
        // Posts made while building are allowed; only another post after one event-loop turn
        // fails.
        const int posted = int(bus.posts.size());
        QTest::qWait(0);
        QCOMPARE(bus.posts.size(), posted);
    }

    // The stepper keeps a stored value above the range until the user steps it.
    void valueAboveTheRangeStepsIntoIt()
    {
        // long_pause_interval is set too, to show that stepping one stepper leaves the other at
        // 45.
        QVERIFY(loadOptionPages({{"rest/pause_interval", "60"}, {"rest/long_pause_interval", "45"}}));
        OptionsTimer page;
        saves.take();
        auto* pause = child<ValueStepper>(page, "spinInactiveMinutes");
        QCOMPARE(pause->value(), 60);
        // One minus step goes from 60 to 50, which is written and saved once.
        pause->onMinusClicked();
        QCOMPARE(pause->value(), 50);
        QCOMPARE(fileValue("rest", "pause_interval"), QStringLiteral("50"));
        QCOMPARE(child<ValueStepper>(page, "spinInactiveRestartMinutes")->value(), 45);
        QCOMPARE(saves.take(), 1);
    }

    // A change by the user: its key, the value stored, and whether the break reminders hear of it.
    void userChangeStoresSavesAndPosts_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");   // combo row, or 1 / 0 for a switch
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expectedStored");
        QTest::addColumn<int>("expectedPosts");

        QTest::newRow("show mini window") << QStringList() << "checkShowMiniWindow" << 1 << "FloatWnd" << "1" << 1;
        QTest::newRow("mini window opacity 10%") << QStringList() << "comboTransparency" << 0 << "float_alpha" << "10" << 1;
        QTest::newRow("snoozes allowed off") << QStringList() << "checkAllowDelayTimer" << 0 << "delay_timer" << "0" << 1;
        // Index 4 stores 5: row i of this combo stands for i+1 snoozes, as the default 3 at index
        // 2 also shows.
        QTest::newRow("five snoozes") << QStringList() << "comboDelayTimes" << 4 << "delay_times" << "5" << 1;
        QTest::newRow("no pause on inactivity") << QStringList() << "checkPauseOnInactive" << 0 << "auto_pause_timer" << "0" << 1;
        QTest::newRow("no reset on inactivity") << QStringList() << "checkRestartOnInactive" << 0 << "leave_restart_timer" << "0" << 1;
        QTest::newRow("restart after unlock") << QStringList() << "checkRestartAfterUnlock" << 1 << "auto_restart_timer" << "1" << 1;
        QTest::newRow("12-hour clock") << QStringList() << "check24HourFormat" << 0 << "24_format" << "0" << 1;
        // Index 0 stores 5, and index 10 in the next row stores 100.
        QTest::newRow("break screen 5%") << QStringList() << "comboLockScreenTransparency" << 0 << "lock_alpha" << "5" << 1;
        QTest::newRow("break screen 100%") << QStringList{"rest/lock_alpha=50"} << "comboLockScreenTransparency" << 10 << "lock_alpha" << "100" << 1;
        // Making the break screen opaque saves enable_lock_alpha 0 but is the one change here that
        // posts nothing.
        QTest::newRow("break screen opaque") << QStringList() << "checkLockScreenTransparency" << 0 << "enable_lock_alpha" << "0" << 0;
        // No combo has this name, so it is driven as a Switch.
        QTest::newRow("no fade") << QStringList() << "labelFadeEffect" << 0 << "lock_fade" << "0" << 1;
        QTest::newRow("slow fade") << QStringList() << "comboFadeEffect" << 0 << "lock_fade_speed" << "1" << 1;
        QTest::newRow("no lock at the end") << QStringList() << "checkLockWindowsAtEnd" << 0 << "lock_station" << "0" << 1;
        QTest::newRow("lock after a short break") << QStringList() << "checkLockWindowsAtShortBreakEnd" << 1 << "short_lock_station" << "1"
                                                  << 1;
    }
    void userChangeStoresSavesAndPosts()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, expectedStored);
        QFETCH(int, expectedPosts);
        QVERIFY(loadOptionPages(overridesOf(stored)));
        OptionsTimer page;
        saves.take();
        BusRecorder bus(watched());

        // A combo takes the index; any other control is taken as a Switch, set on for 1 and off
        // for 0.
        if (auto* combo = page.findChild<QComboBox*>(control))
            combo->setCurrentIndex(index);
        else
            child<Switch>(page, control)->setChecked(index == 1);
        // One save per user change.
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("rest", key), expectedStored);
        QCOMPARE(names(bus), QStringList(expectedPosts, Events::TimerConfigChanged));
    }

    // A segment change unchecks one button and checks another: both mini-window slots and both
    // enforcement slots act; the notification segments act on the checked button only.
    void segmentChange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expectedStored");
        QTest::addColumn<int>("expectedSaves");

        QTest::newRow("mini progress bar") << "miniProgressBar" << "float_progress" << "1" << 2;
        QTest::newRow("strict") << "strict_btn" << "ForceRest" << "1" << 2;
        QTest::newRow("simplified notice") << "simplifiedNotification" << "simple_reminder" << "1" << 1;
        QTest::newRow("top right") << "notifyRightBtn" << "remind_position" << "2" << 1;
    }
    void segmentChange()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, expectedStored);
        QFETCH(int, expectedSaves);
        OptionsTimer page;
        page.show();
        saves.take();
        BusRecorder bus(watched());

        QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
        QCOMPARE(saves.take(), expectedSaves);
        QCOMPARE(fileValue("rest", key), expectedStored);
        // Each save comes with one TimerConfigChanged post.
        QCOMPARE(names(bus), QStringList(expectedSaves, Events::TimerConfigChanged));
    }

    void noNotificationHidesThePreview()
    {
        OptionsTimer page;
        // isVisible needs the page shown, since a hidden parent makes every child report
        // invisible.
        page.show();
        auto* preview = child<QPushButton>(page, "previewButton");
        QVERIFY(preview->isVisible());
        QTest::mouseClick(child<QPushButton>(page, "noNotification"), Qt::LeftButton);
        QVERIFY(!preview->isVisible());
        // Choosing no notification stores simple_reminder 2 and hides the preview; another style
        // shows it again.
        QCOMPARE(fileValue("rest", "simple_reminder"), QStringLiteral("2"));
        QTest::mouseClick(child<QPushButton>(page, "professionalNotification"), Qt::LeftButton);
        QVERIFY(preview->isVisible());

        BusRecorder bus(watched());
        saves.take();
        // The preview posts TimerReminderPreview with an empty payload and saves nothing.
        QTest::mouseClick(preview, Qt::LeftButton);
        QCOMPARE(names(bus), QStringList{Events::TimerReminderPreview});
        QVERIFY(!bus.posts.first().second.isValid());
        QCOMPARE(saves.take(), 0);
    }

    void storedOffHidesThePreview()
    {
        // The stored 2 alone, with no click, hides the preview and checks the no-notification
        // button when built.
        QVERIFY(loadOptionPages({{"rest/simple_reminder", "2"}}));
        OptionsTimer page;
        page.show();
        QVERIFY(!child<QPushButton>(page, "previewButton")->isVisible());
        QVERIFY(child<QPushButton>(page, "noNotification")->isChecked());
    }

    // The countdown needs the menu-bar icon: turning it on shows the icon first, and the General
    // page follows without saving; turning it off leaves the icon as it is.
    void countdownSwitch_data()
    {
        QTest::addColumn<bool>("iconShown");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("expectedPosts");
        // With the icon hidden, turning the countdown on posts AppTray, then the visibility
        // change, then the countdown change; the first two carry true.
        QTest::newRow("on, icon hidden") << false << true
                                         << QStringList{Events::AppTray, Events::SettingTrayVisibilityChanged,
                                                        Events::SettingTrayCountdownTextChanged};
        QTest::newRow("on, icon shown") << true << true << QStringList{Events::SettingTrayCountdownTextChanged};
        QTest::newRow("off") << true << false << QStringList{Events::SettingTrayCountdownTextChanged};
    }
    void countdownSwitch()
    {
        QFETCH(bool, iconShown);
        QFETCH(bool, on);
        QFETCH(QStringList, expectedPosts);
        // The countdown is stored as the opposite of the target state, so setChecked(on) is a real
        // change.
        QVERIFY(loadOptionPages({{"common/Close2Tray", iconShown ? "1" : "0"}, {"common/ShowTrayCountdownText", on ? "0" : "1"}}));
        // A General page is built alongside so its icon switch can be seen to follow.
        OptionsGeneral general;
        OptionsTimer page;
        auto* generalIcon = child<Switch>(general, "checkShowTrayIcon");
        QCOMPARE(generalIcon->isChecked(), iconShown);
        saves.take();
        BusRecorder bus(watched());

        child<Switch>(page, "checkShowTrayCountdownText")->setChecked(on);
        QCOMPARE(names(bus), expectedPosts);
        for (const auto& [name, data] : bus.posts)
            QCOMPARE(data, QVariant(name == Events::SettingTrayCountdownTextChanged ? on : true));
        // One save in every case, and Close2Tray ends as 1: turned on in the first row, left on in
        // the others.
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("common", "ShowTrayCountdownText"), on ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(fileValue("common", "Close2Tray"), QStringLiteral("1"));
        QVERIFY(generalIcon->isChecked());
    }

    // A stored countdown with the icon hidden brings the icon back while the page is built.
    void countdownAtStartShowsTheIcon()
    {
        QVERIFY(loadOptionPages({{"common/Close2Tray", "0"}, {"common/ShowTrayCountdownText", "1"}}));
        OptionsGeneral general;
        QVERIFY(!child<Switch>(general, "checkShowTrayIcon")->isChecked());
        saves.take();
        // Recording starts before building, since here the posts come from the build itself.
        BusRecorder bus({Events::AppTray, Events::SettingTrayVisibilityChanged, Events::SettingTrayCountdownTextChanged});

        OptionsTimer page;
        QCOMPARE(names(bus), (QStringList{Events::AppTray, Events::SettingTrayVisibilityChanged,
                                          Events::SettingTrayCountdownTextChanged}));
        QCOMPARE(bus.payloads(Events::AppTray), QVariantList{true});
        QCOMPARE(fileValue("common", "Close2Tray"), QStringLiteral("1"));
        QVERIFY(child<Switch>(general, "checkShowTrayIcon")->isChecked());
        QCOMPARE(saves.take(), 17);   // the 16 of a first start and this one
    }

    // Sound changes in one turn of the event loop are announced once, on the next turn.
    void soundChangesAreCoalesced()
    {
        OptionsTimer page;
        saves.take();
        BusRecorder bus(watched());

        // Two sound changes in the same turn: each saves at once, but the announcement waits.
        child<QComboBox>(page, "comboSoundPair")->setCurrentIndex(2);
        child<Switch>(page, "checkPlayMusic")->setChecked(true);
        QCOMPARE(saves.take(), 2);
        QVERIFY(bus.posts.isEmpty());
        // QTRY_COMPARE runs the event loop until the single combined post arrives.
        QTRY_COMPARE(bus.posts.size(), 1);
        QCOMPARE(bus.posts.first().first, Events::TimerConfigChanged);
        // Index 2 of the pair combo is the soft pair.
        QCOMPARE(fileValue("rest", "break_sound_pair"), QStringLiteral("soft"));
        QCOMPARE(fileValue("rest", "play_break_music"), QStringLiteral("1"));

        // A later change is announced again.
        child<Switch>(page, "checkPlayAlertSound")->setChecked(true);
        QTRY_COMPARE(bus.posts.size(), 2);
        // One more turn adds nothing: the second change caused exactly one post.
        QTest::qWait(0);
        QCOMPARE(bus.posts.size(), 2);
    }

    // A sound change queues its announcement for the next turn; destroying the page before that
    // turn must drop it.
    void destroyedPagePostsNothing()
    {
        BusRecorder bus(watched());
        {
            OptionsTimer page;
            // Posts from building are cleared, so only the queued one could appear.
            bus.posts.clear();
            child<Switch>(page, "checkPlayAlertSound")->setChecked(true);
        }
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(bus.posts.isEmpty());
    }

    // Each preview plays its own pair's sound once, only while its switch is on.
    void previewsPlayThePairsSounds_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::newRow("classic") << "classic";
        QTest::newRow("soft") << "soft";
        QTest::newRow("warm") << "warm";
    }
    void previewsPlayThePairsSounds()
    {
        QFETCH(QString, pair);
        // Break music on and the alert sound left off, so at first only the start preview is
        // enabled.
        QVERIFY(loadOptionPages({{"rest/break_sound_pair", pair}, {"rest/play_break_music", "1"}}));
        OptionsTimer page;
        page.show();
        auto* startButton = child<QToolButton>(page, "btnPreviewBreakStartSound");
        auto* endButton = child<QToolButton>(page, "btnPreviewBreakEndSound");
        QVERIFY(startButton->isEnabled());
        QVERIFY(!endButton->isEnabled());   // its switch is off

        auto* startPlayer = page.findChild<SoundPlayer*>("breakStartPreview");
        auto* endPlayer = page.findChild<SoundPlayer*>("breakEndPreview");
        // Two distinct players found by object name, so each preview's plays are counted apart.
        QVERIFY(startPlayer && endPlayer && startPlayer != endPlayer);
        QSignalSpy startPlayed(startPlayer, &SoundPlayer::played);
        QSignalSpy endPlayed(endPlayer, &SoundPlayer::played);

        QTest::mouseClick(startButton, Qt::LeftButton);
        QCOMPARE(startPlayed.size(), 1);
        // The start preview plays this pair's start resource once, with a loop count of 1.
        QCOMPARE(startPlayed.first().first().toUrl(), QUrl(SoundCatalog::resourcePath(SoundCatalog::breakStartSoundId(pair))));
        QCOMPARE(startPlayer->loopCount(), 1);

        child<Switch>(page, "checkPlayAlertSound")->setChecked(true);
        QVERIFY(endButton->isEnabled());
        QTest::mouseClick(endButton, Qt::LeftButton);
        QCOMPARE(endPlayed.size(), 1);
        QCOMPARE(endPlayed.first().first().toUrl(), QUrl(SoundCatalog::resourcePath(SoundCatalog::breakEndSoundId(pair))));
        QCOMPARE(endPlayer->loopCount(), 1);
        // Playing the end preview does not replay the start one.
        QCOMPARE(startPlayed.size(), 1);
    }

    // The combo lists the catalogue's pairs in its order, with each pair's id as item data and its
    // name as text.
    void soundPairsInCatalogueOrder()
    {
        OptionsTimer page;
        auto* combo = child<QComboBox>(page, "comboSoundPair");
        QCOMPARE(combo->count(), SoundCatalog::pairs().size());
        for (int i = 0; i < combo->count(); ++i) {
            QCOMPARE(combo->itemData(i).toString(), SoundCatalog::pairs().at(i).id);
            QCOMPARE(combo->itemText(i), SoundCatalog::pairs().at(i).name);
        }
    }

    // A language change sets texts only: the chosen pair stays, nothing is written or posted.
    void languageChangeKeepsTheSoundPair()
    {
        QVERIFY(loadOptionPages({{"rest/break_sound_pair", "focus"}}));
        OptionsTimer page;
        saves.take();
        BusRecorder bus(watched());

        MapTranslator german;
        german.add("OptionsTimer", "Focus ping", QStringLiteral("Fokus-Ping"));
        german.add("OptionsTimer", "Show countdown text in menu bar", QStringLiteral("Countdown in der Menüleiste"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        auto* combo = child<QComboBox>(page, "comboSoundPair");
        QCOMPARE(combo->currentData().toString(), QStringLiteral("focus"));
        QCOMPARE(combo->currentText(), QStringLiteral("Fokus-Ping"));
        QCOMPARE(child<Switch>(page, "checkShowTrayCountdownText")->text(), QStringLiteral("Countdown in der Menüleiste"));
        // Index 2, the default of 3 snoozes, is untouched by retranslation.
        QCOMPARE(child<QComboBox>(page, "comboDelayTimes")->currentIndex(), 2);

        QCoreApplication::removeTranslator(&german);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(combo->currentText(), QStringLiteral("Focus ping"));
        // One event-loop turn, so a queued post or save would be counted before the checks.
        QTest::qWait(0);
        QCOMPARE(saves.take(), 0);
        QVERIFY(bus.posts.isEmpty());
    }

    // Both sound preview buttons carry an icon once the page has been shown.
    void previewIconIsSet()
    {
        OptionsTimer page;
        page.show();   // the icon comes with the first show
        QVERIFY(!child<QToolButton>(page, "btnPreviewBreakStartSound")->icon().isNull());
        QVERIFY(!child<QToolButton>(page, "btnPreviewBreakEndSound")->icon().isNull());
    }
};

QTEST_MAIN(TestOptionsTimer)
#include "tst_optionstimer.moc"
