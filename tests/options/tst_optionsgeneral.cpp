/*
 * Tests the general options page: its four switches, the language combo and saveSettings. Each is
 * judged by its effect on CSetting, the settings file, the save count, the event bus and the
 * message boxes it asks for. initTestCase routes every message box through dialoghook to a handler
 * that records the request and answers Ok, so warnings never block and can be inspected
 * afterwards. init reloads the default option pages and clears the save count and the recorded
 * messages. Start at login is driven through a test session driver that sets the login-item status
 * and can make registering fail, while the language tests go through LanguageManager and
 * LanguageChange events.
 */
#include "options/optionsgeneral.h"

#include "controls/switch.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventnames.h"
#include "core/languagemanager.h"
#include "platform/osxhelper.h"
#include "sysapi/testing/session_driver.h"
#include "timersettings.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

// A function: the event names are globals of another library, not yet made at static start-up.
QStringList watched()
{
    // These are the four events the page posts or reacts to; tests compare the full recorded list,
    // so any unexpected post fails.
    return {Events::AppAutoUpdate, Events::AppAutoRun, Events::AppTray, Events::SettingTrayVisibilityChanged};
}

Switch* switchOf(OptionsGeneral& page, const char* name)
{
    return page.findChild<Switch*>(QLatin1String(name));
}

QComboBox* languages(OptionsGeneral& page)
{
    return page.findChild<QComboBox*>(QStringLiteral("comboLanguage"));
}

// Native names in combo order, paired by index with kCodes; the tests select rows by index, e.g.
// row 2 is Deutsch and row 8 is español.
const QStringList kNames = {"English", "简体中文", "Deutsch", "Nederlands", "Italiano", "Türkçe", "Français", "にほんご", "español"};
const QStringList kCodes = {"en_US", "zh_CN", "de_DE", "nl_NL", "it_IT", "tr_TR", "fr_FR", "ja_JP", "es_ES"};

// Collects the display text of each row in order.
QStringList itemTexts(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Collects each row's item data, where the page keeps the language code.
QStringList itemCodes(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemData(i).toString();
    return out;
}

} // namespace

class TestOptionsGeneral : public QObject {
    Q_OBJECT
private:
    SaveCounter saves;
    // Every message box request the page makes, in order, appended by the dialoghook handler.
    QList<dialoghook::MessageRequest> messages;

private slots:
    void initTestCase()
    {
        QVERIFY(saves.valid());
        // Installed once for the whole run; the lambda captures this, so requests go into this
        // object's list, which init empties before every test.
        dialoghook::answerMessages([this](const dialoghook::MessageRequest& request) {
            messages << request;
            return QMessageBox::Ok;
        });
    }

    void init()
    {
        // With no entries this gives the state the tests assume: every switch on and English
        // selected.
        QVERIFY(loadOptionPages());
        saves.take();
        messages.clear();
    }

    // Loading blocks every signal: nothing is stored, saved or posted.
    void freshFileLoadsQuietly()
    {
        BusRecorder bus(watched());
        OptionsGeneral page;
        for (const char* name : {"checkAutoUpdate", "checkStartWithWindows", "checkShowTrayIcon", "checkDoNotDisturbFullscreen"})
            QVERIFY2(switchOf(page, name)->isChecked(), name);
        QCOMPARE(languages(page)->currentText(), QStringLiteral("English"));
        QCOMPARE(itemTexts(languages(page)), kNames);
        QCOMPARE(itemCodes(languages(page)), kCodes);
        // The tray switch is labelled for the menu bar.
        QCOMPARE(switchOf(page, "checkShowTrayIcon")->text(), QStringLiteral("Show menu bar icon"));
        QCOMPARE(saves.take(), 0);
        QVERIFY(bus.posts.isEmpty());
    }

    void storedStatesLoad()
    {
        // Every switch is stored as off and the language as fr_FR.
        QVERIFY(loadOptionPages({{"common/AutoUpdate", "0"}, {"common/AutoRun", "0"}, {"common/Close2Tray", "0"},
                                 {"common/fullscreen_colortemp", "0"}, {"common/lang", "fr_FR"}}));
        saves.take();
        OptionsGeneral page;
        for (const char* name : {"checkAutoUpdate", "checkStartWithWindows", "checkShowTrayIcon", "checkDoNotDisturbFullscreen"})
            QVERIFY2(!switchOf(page, name)->isChecked(), name);
        QCOMPARE(languages(page)->currentText(), QStringLiteral("Français"));
        // Loading non-default values still saves nothing.
        QCOMPARE(saves.take(), 0);
    }

    // Both keys hold "Do not disturb in full screen": either one off, whether set by hand or by
    // the switch of a version that wrote only fullscreen_colortemp, keeps it off. The switch
    // shows what the break cycle follows and writes both keys.
    void doNotDisturbReadsEitherKey_data()
    {
        QTest::addColumn<QByteArray>("common");
        QTest::addColumn<bool>("on");
        QTest::newRow("neither") << QByteArray() << true;
        QTest::newRow("antidisturb off alone") << QByteArray("AntiDisturb=0\n") << false;
        QTest::newRow("antidisturb on alone") << QByteArray("AntiDisturb=1\n") << true;
        QTest::newRow("fullscreen_colortemp off alone") << QByteArray("fullscreen_colortemp=0\n") << false;
        QTest::newRow("fullscreen_colortemp on alone") << QByteArray("fullscreen_colortemp=1\n") << true;
        QTest::newRow("both on") << QByteArray("AntiDisturb=1\nfullscreen_colortemp=1\n") << true;
        QTest::newRow("both off") << QByteArray("AntiDisturb=0\nfullscreen_colortemp=0\n") << false;
        // AntiDisturb is on but fullscreen_colortemp is off, and one key off is enough to make the
        // result off.
        QTest::newRow("switched off before") << QByteArray("AntiDisturb=1\nfullscreen_colortemp=0\n") << false;
        QTest::newRow("set off by hand") << QByteArray("AntiDisturb=0\nfullscreen_colortemp=1\n") << false;
    }
    void doNotDisturbReadsEitherKey()
    {
        QFETCH(QByteArray, common);
        QFETCH(bool, on);
        // Each row's keys are appended to a [common] section that already holds lang.
        QVERIFY(loadSettingsText("[common]\nlang=en_us\n" + common));
        CSetting* setting = CSetting::GetInstance();
        QCOMPARE(setting->IsDoNotDisturbInFullScreen(), on);
        OptionsGeneral page;
        Switch* box = switchOf(page, "checkDoNotDisturbFullscreen");
        QCOMPARE(box->isChecked(), on);
        QCOMPARE(saves.take(), 0);

        // Flips the switch and then back; e.g. for "neither" (on) it writes 0 and then 1. Each
        // step must save once, write both keys, and survive a reread of the file through
        // ReadSettings.
        for (bool next : {!on, on}) {
            box->setChecked(next);
            QCOMPARE(saves.take(), 1);
            const QString stored = next ? QStringLiteral("1") : QStringLiteral("0");
            QCOMPARE(fileValue("common", "antidisturb"), stored);
            QCOMPARE(fileValue("common", "fullscreen_colortemp"), stored);
            setting->ReadSettings();
            QCOMPARE(setting->IsDoNotDisturbInFullScreen(), next);
        }
    }

    void switchStoresSavesAndPosts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expectedPosts");
        QTest::addColumn<QVariantList>("expectedPayloads");
        // Update checks posts with an empty payload, start at login posts the new state false, the
        // tray switch posts two events both carrying false, and do not disturb posts nothing.
        QTest::newRow("update checks") << "checkAutoUpdate" << "AutoUpdate" << QStringList{"app_auto_update"}
                                       << QVariantList{QVariant()};
        QTest::newRow("start at login") << "checkStartWithWindows" << "AutoRun" << QStringList{"app_auto_run"}
                                        << QVariantList{false};
        QTest::newRow("menu-bar icon") << "checkShowTrayIcon" << "Close2Tray"
                                       << QStringList{"app_tray", "setting_tray_visibility_changed"}
                                       << QVariantList{false, false};
        // Only fullscreen_colortemp is checked here; doNotDisturbReadsEitherKey covers the second
        // key.
        QTest::newRow("do not disturb") << "checkDoNotDisturbFullscreen" << "fullscreen_colortemp" << QStringList()
                                        << QVariantList();
    }
    void switchStoresSavesAndPosts()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QStringList, expectedPosts);
        QFETCH(QVariantList, expectedPayloads);
        OptionsGeneral page;
        BusRecorder bus(watched());

        Switch* box = page.findChild<Switch*>(control);
        // After init every switch is on, so setting it false is a real change.
        box->setChecked(false);
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("common", key), QStringLiteral("0"));
        QStringList posted;
        QVariantList payloads;
        // Flattens the posts in the order they were recorded, so both the order and each payload
        // are compared.
        for (const auto& [name, data] : bus.posts) {
            posted << name;
            payloads << data;
        }
        QCOMPARE(posted, expectedPosts);
        QCOMPARE(payloads, expectedPayloads);
        QVERIFY(!box->isChecked());   // the page's own handler of its post leaves it as it is
    }

    // The switch turns start at login on or off itself. When the system refuses, the switch goes
    // back, nothing is stored, saved or posted, and the user is told why.
    void startAtLoginFollowsTheSystem_data()
    {
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<int>("failure");   // 0 none, 1 with the system's reason, 2 without one
        QTest::addColumn<QString>("told");
        QTest::newRow("on") << false << 0 << QString();
        QTest::newRow("off") << true << 0 << QString();
        // The expected text is the sentence for the direction, followed by a newline and the
        // system's reason when one is given.
        QTest::newRow("on, refused with a reason")
            << false << 1 << QStringLiteral("Start at login could not be turned on.\nOperation not permitted");
        QTest::newRow("off, refused without a reason")
            << true << 2 << QStringLiteral("Start at login could not be turned off.");
    }
    void startAtLoginFollowsTheSystem()
    {
        namespace sess = sysapi::testing::session;
        using sysapi::session::LoginItemStatus;
        QFETCH(bool, wasOn);
        QFETCH(int, failure);
        QFETCH(QString, told);
        // Before the page is built, the stored setting and the system status agree.
        QVERIFY(loadOptionPages({{"common/AutoRun", wasOn ? "1" : "0"}}));
        const QString id = OSXHelper::loginItemIdentifier();
        const LoginItemStatus before = wasOn ? LoginItemStatus::Enabled : LoginItemStatus::NotRegistered;
        const LoginItemStatus wanted = wasOn ? LoginItemStatus::NotRegistered : LoginItemStatus::Enabled;
        sess::setLoginItemStatus(id, before);
        // The guard clears the injected failures when the function returns, also after a failed
        // QCOMPARE, so later rows register normally.
        auto clear = qScopeGuard([] { sess::clearLoginItemFailures(); });
        if (failure) {
            // Both register and unregister are made to fail, so the row's direction does not
            // matter; row 1 carries a reason and row 2 none.
            const std::optional<QString> reason = failure == 1 ? std::optional<QString>("Operation not permitted") : std::nullopt;
            sess::failRegister(reason);
            sess::failUnregister(reason);
            // The page logs a warning on failure; ignoreMessage makes that output expected, and
            // the test fails if it is not emitted.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to update"));
        }
        OptionsGeneral page;
        saves.take();
        BusRecorder bus(watched());
        Switch* box = switchOf(page, "checkStartWithWindows");

        box->setChecked(!wasOn);
        // applied != wasOn is the expected final state: wasOn false with success gives on, and a
        // refusal leaves it at wasOn.
        const bool applied = failure == 0;
        QCOMPARE(int(sysapi::session::loginItemStatus(id)), int(applied ? wanted : before));
        QCOMPARE(box->isChecked(), applied != wasOn);
        QCOMPARE(CSetting::GetInstance()->IsEnableAutoRun(), applied != wasOn);
        QCOMPARE(fileValue("common", "AutoRun"), (applied != wasOn) ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(saves.take(), applied ? 1 : 0);
        // On success, AppAutoRun carries the new state, !wasOn.
        QCOMPARE(bus.payloads(Events::AppAutoRun), applied ? QVariantList{!wasOn} : QVariantList());
        if (applied) {
            QVERIFY(messages.isEmpty());
            return;
        }
        QCOMPARE(messages.size(), 1);
        const dialoghook::MessageRequest& warning = messages.first();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        // The warning must be parented to the page.
        QCOMPARE(warning.parent, &page);
        QCOMPARE(warning.title, QStringLiteral("Start at Login"));
        QCOMPARE(warning.text, told);
        QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Shown, the switch says what the system holds, also when the start-up's write failed and
    // the setting still asks for it; the setting stays, and nothing is saved or posted.
    void startAtLoginShowsTheSystem_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("held");
        QTest::newRow("asked for, not written") << true << false;
        QTest::newRow("asked for and held") << true << true;
        QTest::newRow("held without being asked for") << false << true;
    }
    void startAtLoginShowsTheSystem()
    {
        using sysapi::session::LoginItemStatus;
        QFETCH(bool, stored);
        QFETCH(bool, held);
        QVERIFY(loadOptionPages({{"common/AutoRun", stored ? "1" : "0"}}));
        sysapi::testing::session::setLoginItemStatus(OSXHelper::loginItemIdentifier(),
                                                     held ? LoginItemStatus::Enabled : LoginItemStatus::NotRegistered);
        OptionsGeneral page;
        Switch* box = switchOf(page, "checkStartWithWindows");
        // Before the page is shown, the switch reflects the stored setting.
        QCOMPARE(box->isChecked(), stored);
        saves.take();
        BusRecorder bus(watched());
        // Showing the page reads the system status; e.g. "asked for, not written" goes from
        // checked to unchecked.
        page.show();
        QCOMPARE(box->isChecked(), held);
        // The knob follows too.
        QTRY_COMPARE(box->position(), held ? 1.0f : 0.0f);
        // The stored setting is left as it was.
        QCOMPARE(CSetting::GetInstance()->IsEnableAutoRun(), stored);
        QCOMPARE(saves.take(), 0);
        QVERIFY(bus.posts.isEmpty());
        QVERIFY(messages.isEmpty());
    }

    // Another page shows the icon: the box follows without storing, saving or posting.
    void trayVisibilityFromElsewhere()
    {
        QVERIFY(loadOptionPages({{"common/Close2Tray", "0"}}));
        OptionsGeneral page;
        saves.take();
        BusRecorder bus({Events::AppTray});
        // Posted as if another page had changed it; only AppTray is recorded, to show the page
        // does not answer with a post of its own.
        EventBus::instance()->post(Events::SettingTrayVisibilityChanged, QVariant(true));
        QVERIFY(switchOf(page, "checkShowTrayIcon")->isChecked());
        // The setting stays off; only the box follows.
        QVERIFY(!CSetting::GetInstance()->IsClose2Tray());
        QCOMPARE(saves.take(), 0);
        QVERIFY(bus.posts.isEmpty());
    }

    void storedCodeSelectsItsRow_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expectedName");
        // Codes match case-insensitively, in dash form or by language alone; anything unmatched,
        // including empty, falls back to English on row 0.
        QTest::newRow("default en_us") << "en_us" << "English";
        QTest::newRow("lower case") << "de_de" << "Deutsch";
        QTest::newRow("dash form") << "zh-CN" << "简体中文";
        QTest::newRow("language only") << "ja" << "にほんご";
        QTest::newRow("not shipped") << "pt_BR" << "English";
        QTest::newRow("not a language") << "xx" << "English";
        QTest::newRow("empty") << "" << "English";
    }
    void storedCodeSelectsItsRow()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expectedName);
        QVERIFY(loadOptionPages({{"common/lang", stored}}));
        OptionsGeneral page;
        QCOMPARE(languages(page)->currentText(), expectedName);
    }

    // Choosing the row of the stored language switches nothing and saves nothing.
    void storedLanguageRowDoesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");
        QTest::newRow("en_us and English") << "en_us" << 0;
        QTest::newRow("es_ES and español") << "es_ES" << 8;
    }
    void storedLanguageRowDoesNothing()
    {
        QFETCH(QString, stored);
        QFETCH(int, row);
        QVERIFY(loadOptionPages({{"common/lang", stored}}));
        OptionsGeneral page;
        // The language in force after construction is the baseline that choosing the stored row
        // must leave unchanged.
        const QString applied = LanguageManager::instance()->currentLanguage();
        saves.take();
        QComboBox* combo = languages(page);
        {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(row == 0 ? 1 : 0);
        }
        combo->setCurrentIndex(row);
        QCOMPARE(LanguageManager::instance()->currentLanguage(), applied);
        QCOMPARE(saves.take(), 0);
        QVERIFY(messages.isEmpty());
        // The stored code keeps its own spelling, e.g. en_us, not the combo's en_US.
        QCOMPARE(CSetting::GetInstance()->GetLang(), stored);
    }

    // A language whose translation cannot load: one warning, the combo back on the stored row,
    // nothing stored and no second attempt.
    void failedSwitchWarnsOnce()
    {
        OptionsGeneral page;
        QComboBox* combo = languages(page);
        // Row 3 is given a code with no translation, so loading it fails.
        combo->setItemData(3, QStringLiteral("xx_XX"));
        const QString applied = LanguageManager::instance()->currentLanguage();
        saves.take();

        combo->setCurrentIndex(3);
        QCOMPARE(messages.size(), 1);
        const dialoghook::MessageRequest& warning = messages.first();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.parent, &page);
        QCOMPARE(warning.title, QStringLiteral("Language Switch Failed"));
        QCOMPARE(warning.text, QStringLiteral("Unable to load the selected language."));
        QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The combo returns to row 0, the stored English row.
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(saves.take(), 0);
        // The setting keeps en_us, the spelling init stored.
        QCOMPARE(CSetting::GetInstance()->GetLang(), QStringLiteral("en_us"));
        QCOMPARE(LanguageManager::instance()->currentLanguage(), applied);
    }

    // A working switch stores the applied code; the page then shows the new language with the
    // same nine native names and the new row selected.
    void switchLanguage()
    {
        OptionsGeneral page;
        saves.take();
        BusRecorder bus(watched());
        QComboBox* combo = languages(page);

        // Row 2 is Deutsch, code de_DE.
        combo->setCurrentIndex(2);
        QCOMPARE(LanguageManager::instance()->currentLanguage(), QStringLiteral("de_DE"));
        QCOMPARE(fileValue("common", "lang"), QStringLiteral("de_DE"));
        QCOMPARE(saves.take(), 1);
        // Delivers the pending LanguageChange so the page retranslates before its texts are
        // compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString german = QCoreApplication::translate("OptionsGeneral", "Check for updates automatically");
        // The German catalogue must really translate this text, or the comparison below would pass
        // without checking anything.
        QVERIFY(german != QLatin1String("Check for updates automatically"));
        QCOMPARE(switchOf(page, "checkAutoUpdate")->text(), german);
        QCOMPARE(switchOf(page, "checkShowTrayIcon")->text(), QCoreApplication::translate("OptionsGeneral", "Show menu bar icon"));
        // The names stay native rather than being translated.
        QCOMPARE(itemTexts(combo), kNames);
        QCOMPARE(combo->currentIndex(), 2);
        QVERIFY(messages.isEmpty());

        combo->setCurrentIndex(0);
        QCOMPARE(LanguageManager::instance()->currentLanguage(), QStringLiteral("en_US"));
        QCOMPARE(fileValue("common", "lang"), QStringLiteral("en_US"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(switchOf(page, "checkAutoUpdate")->text(), QStringLiteral("Check for updates automatically"));
        QCOMPARE(saves.take(), 1);
        // Switching language posts none of the watched events.
        QVERIFY(bus.posts.isEmpty());
    }

    void saveSettingsWritesEveryControl()
    {
        OptionsGeneral page;
        for (const char* name : {"checkAutoUpdate", "checkStartWithWindows"}) {
            // Signals are blocked so the page's handlers do not run and only saveSettings writes
            // to the file.
            const QSignalBlocker blocker(switchOf(page, name));
            switchOf(page, name)->setChecked(false);
        }
        {
            const QSignalBlocker blocker(languages(page));
            // Row 4 is Italiano, so lang must become it_IT.
            languages(page)->setCurrentIndex(4);
        }
        saves.take();
        page.saveSettings();
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("common", "AutoUpdate"), QStringLiteral("0"));
        QCOMPARE(fileValue("common", "AutoRun"), QStringLiteral("0"));
        // The tray switch was not touched, so Close2Tray keeps its default of 1.
        QCOMPARE(fileValue("common", "Close2Tray"), QStringLiteral("1"));
        QCOMPARE(fileValue("common", "lang"), QStringLiteral("it_IT"));
    }
};

QTEST_MAIN(TestOptionsGeneral)
#include "tst_optionsgeneral.moc"
