/*
 * Tests the display options page by building OptionsDisplay against settings loaded from INI text.
 * Each test then checks which switches are on, how many saves happened and which
 * DisplayConfigChanged payloads were posted. The options live in the CSetting singleton and the
 * settings file, so the page, the fixture helpers and the assertions all read one shared store.
 * init returns that store to its first-start state before every row. User changes are driven with
 * Switch::setChecked, and language changes by installing a translator and flushing the posted
 * LanguageChange events.
 */
#include "options/optionsdisplay.h"

#include "controls/switch.h"
#include "core/csetting.h"
#include "core/eventnames.h"
#include "optionsfixture.h"
#include "tests/controls/test_translator.h"

#include <QFrame>
#include <QTest>

namespace {

// Finds the switch by object name; findChild returns null when no child of that name and type
// exists.
Switch* switchOf(OptionsDisplay& page, const char* name)
{
    return page.findChild<Switch*>(QLatin1String(name));
}

// Every option the page shows, back at its value of a first start.
void resetOptions()
{
    CSetting* s = CSetting::GetInstance();
    s->EnableSmooth(true);
    s->EnableHighLevelColorAPI(false);
    s->EnableSoftwareMouse(false);
    s->EnableWiderColorTempRange(false);
    // Wider brightness is never written to the file (see widerBrightnessIsNotStored), so this
    // in-memory reset is what turns it off again between tests.
    s->EnableWiderBrightnessRange(false);
    s->EnableGreenWindow(false);
}

// Non-QString payloads become a marker text, so a post with the wrong type shows up as a readable
// mismatch rather than as an empty string.
QStringList texts(const QVariantList& payloads)
{
    QStringList out;
    for (const QVariant& v : payloads)
        out << (v.typeId() == QMetaType::QString ? v.toString() : QStringLiteral("<not a QString>"));
    return out;
}

} // namespace

class TestOptionsDisplay : public QObject {
    Q_OBJECT
private:
    // Counts settings saves across all tests; each test calls take() once to drop the saves from
    // setup, then compares a later take() with the saves the action under test should cause.
    SaveCounter saves;

private slots:
    void initTestCase() { QVERIFY(saves.valid()); }

    // Runs before every data row: it resets the in-memory options, loads an empty settings text
    // (the fresh-file state) and drops the saves those steps made.
    void init()
    {
        resetOptions();
        QVERIFY(loadSettingsText(QByteArray()));
        saves.take();
    }

    // Switches that are on run their handler while the page is built, top to bottom.
    void buildingRunsTheHandlersOfStoredOptions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("widerBrightness");
        QTest::addColumn<int>("expectedSaves");
        QTest::addColumn<QStringList>("expectedPosts");

        // With a fresh file, smooth defaults to on, so its handler runs once: one save and no
        // post, because smooth is never posted. With smooth off nothing runs, so there are no
        // saves.
        QTest::newRow("fresh file") << QByteArray() << false << 1 << QStringList();
        QTest::newRow("smooth off") << QByteArray("[screen]\nsmooth=0\n") << false << 0 << QStringList();
        QTest::newRow("wider colour range") << QByteArray("[screen]\nwider_range=1\n") << false << 2
                                            << QStringList{"wider_colortemp"};
        QTest::newRow("hidden options on") << QByteArray("[screen]\nsmooth=0\nhigh_level_color_api=1\nsoftware_mouse=1\n"
                                                         "[rest]\ngreen_window=1\n")
                                           << false << 3 << QStringList{"adv_api", "software_cursor", "background_color"};
        // Six saves: smooth plus the five posting options, whose posts follow the switches from
        // top to bottom.
        QTest::newRow("everything on") << QByteArray("[screen]\nhigh_level_color_api=1\nsoftware_mouse=1\nwider_range=1\n"
                                                     "[rest]\ngreen_window=1\n")
                                       << true << 6
                                       << QStringList{"adv_api", "software_cursor", "wider_colortemp", "wider_brightness",
                                                      "background_color"};
        // Only the in-memory flag turns wider brightness on; smooth is off, so that one handler
        // gives the single save.
        QTest::newRow("wider brightness from memory only") << QByteArray("[screen]\nsmooth=0\n") << true << 1
                                                           << QStringList{"wider_brightness"};
    }
    void buildingRunsTheHandlersOfStoredOptions()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, widerBrightness);
        QFETCH(int, expectedSaves);
        QFETCH(QStringList, expectedPosts);
        QVERIFY(loadSettingsText(file));
        // Set after loading because the file has no key for it; this is the only way a row can
        // start with it on.
        CSetting::GetInstance()->EnableWiderBrightnessRange(widerBrightness);
        // Drops the saves caused by loading, so the next take() counts only what construction
        // does.
        saves.take();

        // Created before the page so that posts made during construction are recorded.
        BusRecorder bus({Events::DisplayConfigChanged});
        OptionsDisplay page;
        QCOMPARE(saves.take(), expectedSaves);
        QCOMPARE(texts(bus.payloads(Events::DisplayConfigChanged)), expectedPosts);

        const CSetting* s = CSetting::GetInstance();
        QCOMPARE(switchOf(page, "checkSmoothTransition")->isChecked(), s->IsEnableSmooth());
        QCOMPARE(switchOf(page, "checkAdvancedColorAPI")->isChecked(), s->IsEnableHighLevelColorAPI());
        QCOMPARE(switchOf(page, "checkSoftwareCursor")->isChecked(), s->IsEnableSoftwareMouse());
        QCOMPARE(switchOf(page, "checkWiderColorTemp")->isChecked(), s->IsEnableWiderColorTempRange());
        // Compared with the row value instead of CSetting, since this option's state comes only
        // from memory.
        QCOMPARE(switchOf(page, "checkWiderBrightness")->isChecked(), widerBrightness);
        QCOMPARE(switchOf(page, "checkKeepBackground")->isChecked(), s->IsEnableGreenWindow());
        // Checked only when a handler saved: it shows that the save wrote the in-memory colour
        // range to the file.
        if (expectedSaves > 0)
            QCOMPARE(fileValue("screen", "wider_range"), s->IsEnableWiderColorTempRange() ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A change by the user stores and saves the option and names it on the bus, except smooth
    // transition, which the display controller reads by itself.
    void userChangeStoresSavesAndPosts_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("expectedPosts");
        QTest::newRow("smooth off") << "checkSmoothTransition" << "screen" << "smooth" << false << QStringList();
        QTest::newRow("advanced api") << "checkAdvancedColorAPI" << "screen" << "high_level_color_api" << true
                                      << QStringList{"adv_api"};
        QTest::newRow("software cursor") << "checkSoftwareCursor" << "screen" << "software_mouse" << true
                                         << QStringList{"software_cursor"};
        QTest::newRow("wider colour range") << "checkWiderColorTemp" << "screen" << "wider_range" << true
                                            << QStringList{"wider_colortemp"};
        QTest::newRow("green background") << "checkKeepBackground" << "rest" << "green_window" << true
                                          << QStringList{"background_color"};
    }
    void userChangeStoresSavesAndPosts()
    {
        QFETCH(QString, object);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, on);
        QFETCH(QStringList, expectedPosts);
        OptionsDisplay page;
        // The save count and the recorder both start after construction, so only the effect of
        // setChecked is measured.
        saves.take();
        BusRecorder bus({Events::DisplayConfigChanged});

        // The smooth row turns off a switch that is on by default; every other row turns on a
        // switch that init left off.
        page.findChild<Switch*>(object)->setChecked(on);
        QCOMPARE(saves.take(), 1);
        // The file holds "1" or "0" under the row's section and key.
        QCOMPARE(fileValue(section, key), on ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(texts(bus.payloads(Events::DisplayConfigChanged)), expectedPosts);
    }

    // The wider brightness range lasts until the program ends: the save leaves it out.
    void widerBrightnessIsNotStored()
    {
        OptionsDisplay page;
        saves.take();
        BusRecorder bus({Events::DisplayConfigChanged});
        Switch* wider = switchOf(page, "checkWiderBrightness");
        // init left the option off, so the switch starts unchecked.
        QVERIFY(!wider->isChecked());

        wider->setChecked(true);
        QVERIFY(CSetting::GetInstance()->IsEnableWiderBrightnessRange());
        // One save happens even though the option is left out of the file.
        QCOMPARE(saves.take(), 1);
        QCOMPARE(texts(bus.payloads(Events::DisplayConfigChanged)), QStringList{"wider_brightness"});
        QVERIFY(!readSettingsFile().contains("wider_brightness"));
        QVERIFY(!loadSettings()->IsEnableWiderBrightnessRange());   // the next start
    }

    void hiddenRowsStayHidden()
    {
        // The three hidden options are stored as on, so this checks that an "on" state does not
        // make their rows visible.
        QVERIFY(loadSettingsText("[screen]\nhigh_level_color_api=1\nsoftware_mouse=1\n[rest]\ngreen_window=1\n"));
        OptionsDisplay page;
        // isVisible is false for every child of an unshown window, so the page must be shown and
        // exposed before visibility says anything.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        MapTranslator german;
        german.add("OptionsDisplay", "Enable smooth transition", QStringLiteral("Sanfter Übergang"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        // Delivers the LanguageChange posted by installTranslator now, so retranslation has run
        // before the checks; it must not reshow the hidden rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

        // The last row shown has no separator under it: frame_5 goes with the hidden row below.
        for (const char* name : {"checkAdvancedColorAPI", "advance_w_line", "checkSoftwareCursor", "mouse_cursor_w_line",
                                 "frame_5", "checkKeepBackground"})
            QVERIFY2(!page.findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
        for (const char* name : {"checkSmoothTransition", "frame_1", "checkWiderColorTemp", "frame_4", "checkWiderBrightness"})
            QVERIFY2(page.findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
        // Removed before the local translator goes out of scope.
        QCoreApplication::removeTranslator(&german);
    }

    // A language change sets texts only: no switch moves, nothing is saved or posted.
    void languageChangeKeepsStates()
    {
        // Smooth and wider colour range are on while wider brightness is off, so a retranslation
        // that reset any switch would show up in either direction.
        QVERIFY(loadSettingsText("[screen]\nsmooth=1\nwider_range=1\n"));
        OptionsDisplay page;
        saves.take();
        BusRecorder bus({Events::DisplayConfigChanged});

        MapTranslator german;
        german.add("OptionsDisplay", "Enable smooth transition", QStringLiteral("Sanfter Übergang"));
        german.add("OptionsDisplay", "Form", QStringLiteral("Formular"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(switchOf(page, "checkSmoothTransition")->text(), QStringLiteral("Sanfter Übergang"));
        QCOMPARE(page.windowTitle(), QStringLiteral("Formular"));
        QVERIFY(switchOf(page, "checkSmoothTransition")->isChecked());
        QVERIFY(switchOf(page, "checkWiderColorTemp")->isChecked());
        QVERIFY(!switchOf(page, "checkWiderBrightness")->isChecked());

        QCoreApplication::removeTranslator(&german);
        // Removing the translator posts another LanguageChange; flushing it brings the source
        // texts back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(switchOf(page, "checkSmoothTransition")->text(), QStringLiteral("Enable smooth transition"));
        // The counts cover both language changes.
        QCOMPARE(saves.take(), 0);
        QVERIFY(bus.posts.isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs each private slot as a test.
QTEST_MAIN(TestOptionsDisplay)
#include "tst_optionsdisplay.moc"
