/*
 * Drives the hotkey options page against a test hotkey driver that records registrations,
 * simulates presses, and can mark a chord as held by another application or refuse every
 * registration. Each test writes a [hotkey] section through the fixture's settings loader and
 * builds the page, or a focused hotkeypage window. It then checks what the driver holds, how many
 * saves happened, what each field shows and which DisplayHotkey values reached the bus. kRows ties
 * each field's object name to its stored key and its expected posted value, in page order. init
 * clears stored texts and the refuse flag; cleanup frees held chords and requires all
 * registrations gone, so every page must be out of scope by then.
 */
#include "options/optionshotkey.h"

#include "controls/customkeysequenceedit.h"
#include "core/csetting.h"
#include "core/eventnames.h"
#include "hotkeypage.h"
#include "optionsfixture.h"
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "tests/controls/test_translator.h"

#include <QAction>
#include <QLabel>
#include <QTest>

namespace drv = sysapi::testing::hotkeys;
using hotkeypage::shown;
using sysapi::hotkeys::Chord;

namespace {

// One page row: the edit's object name, its key under [hotkey], and the int a press on that row is
// expected to post (checked in pressPostsTheRowsAction).
struct RowDef {
    const char* field;
    const char* key;
    int type;
};

// Row order of the page.
const RowDef kRows[] = {
    {"keyIncreaseBrightness", "inc_brightness_hk", 0x1002},
    {"keyDecreaseBrightness", "dec_brightness_hk", 0x1003},
    {"keyIncreaseColorTemp", "inc_colortemp_hk", 0x1000},
    {"keyDecreaseColorTemp", "dec_colortemp_hk", 0x1001},
    {"keyDisableEnableColorTemp", "disable_hk", 0x1004},
    {"keyDisableEnableReadingMode", "reading_hk", 0x100B},
    {"keyDisableEnableEditingMode", "editing_hk", 0x100A},
};

// Turns a portable-text sequence into the driver's chord through QHotkey::nativeChord; when that
// gives nothing (a multi-chord text or a key the platform lacks), a default Chord is returned so
// callers still get a value to compare.
Chord chordOf(const QString& portableText)
{
    // PortableText parsing matches the stored texts, which are written in portable form such as
    // "Ctrl+Alt+Up", whatever the platform's native key names.
    const auto chord = QHotkey::nativeChord(QKeySequence(portableText, QKeySequence::PortableText));
    return chord ? *chord : Chord{};
}

// Looks up a row's edit among the page's children by the object name taken from kRows.
CustomKeySequenceEdit* field(OptionsHotkey& page, const char* name)
{
    return page.findChild<CustomKeySequenceEdit*>(QLatin1String(name));
}

// Every hotkey text empty, in memory and in the file.
bool clearStoredHotkeys()
{
    // Each key of kRows gets an explicit empty value, e.g. "inc_brightness_hk=" for the first row,
    // so no text from an earlier test survives; the loader's result is returned for init to
    // QVERIFY.
    QByteArray text("[hotkey]\n");
    for (const RowDef& row : kRows)
        text += QByteArray(row.key) + "=\n";
    return loadSettingsText(text);
}

} // namespace

class TestOptionsHotkey : public QObject {
    Q_OBJECT
private:
    // take() is used as "saves since the previous take", so tests call it once to drop the writes
    // made during setup before comparing.
    SaveCounter saves;
    // Chords a test marked as held by another application; cleanup releases them so the next test
    // starts with every chord free.
    QList<Chord> heldByOthers;

private slots:
    // Without a working save counter every saves comparison below would mean nothing, so the whole
    // run stops here.
    void initTestCase() { QVERIFY(saves.valid()); }

    void init()
    {
        // The refuse flag is reset, the stored texts cleared and the saves from the clearing
        // dropped, so each test starts from an empty file and a zero count.
        drv::setRefuseRegistrations(false);
        QVERIFY(clearStoredHotkeys());
        saves.take();
    }

    void cleanup()
    {
        // std::as_const keeps the range-for from detaching the shared QList.
        for (const Chord& chord : std::as_const(heldByOthers))
            drv::holdAsOtherApplication(chord, false);
        heldByOthers.clear();
        drv::setRefuseRegistrations(false);
        // Every page of a test is gone by now, and with it every registration.
        QVERIFY(drv::registrations().isEmpty());
    }

    // With every stored text empty, building registers nothing, saves nothing and leaves each
    // field blank.
    void freshFileRegistersAndSavesNothing()
    {
        OptionsHotkey page;
        QVERIFY(drv::registrations().isEmpty());
        QCOMPARE(saves.take(), 0);
        for (const RowDef& row : kRows)
            QVERIFY(field(page, row.field)->text().isEmpty());
    }

    // Stored texts reach their rows while the page is built: each one that parses runs its
    // row once (register, store again, save), whether or not the system takes the chord.
    void storedHotkeysLoad_data()
    {
        // heldElsewhere is a chord taken by another application before building; refuse makes the
        // driver turn down every registration; expectedRegistered lists the driver's chords
        // afterwards in row order; expectedSaves counts the saves made by the build.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("heldElsewhere");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("expectedRegistered");
        QTest::addColumn<int>("expectedSaves");

        // Registrations follow page order: inc_colortemp_hk comes before reading_hk in kRows, so
        // Ctrl+Alt+Up is listed first; one save per stored text gives 2.
        QTest::newRow("two hotkeys") << QByteArray("[hotkey]\ninc_colortemp_hk=Ctrl+Alt+Up\nreading_hk=Meta+Shift+R\n") << QString()
                                     << false << QStringList{"Ctrl+Alt+Up", "Meta+Shift+R"} << 2;
        QTest::newRow("held by another application") << QByteArray("[hotkey]\ninc_brightness_hk=Ctrl+Alt+B\n") << "Ctrl+Alt+B"
                                                     << false << QStringList() << 1;
        QTest::newRow("refused by the system") << QByteArray("[hotkey]\ndisable_hk=Ctrl+F5\n") << QString() << true
                                               << QStringList() << 1;
        // A two-chord text is still stored and saved once, but no chord is registered for it.
        QTest::newRow("several chords") << QByteArray("[hotkey]\nediting_hk=Ctrl+A, Ctrl+B\n") << QString() << false
                                        << QStringList() << 1;
        QTest::newRow("key the system lacks") << QByteArray("[hotkey]\ndisable_hk=Ctrl+F35\n") << QString() << false
                                              << QStringList() << 1;
        // Both rows register the same chord, so the driver lists it twice, and each row saves
        // once: 2.
        QTest::newRow("same sequence in two rows") << QByteArray("[hotkey]\ninc_brightness_hk=Ctrl+Alt+K\ndec_brightness_hk=Ctrl+Alt+K\n")
                                                   << QString() << false << QStringList{"Ctrl+Alt+K", "Ctrl+Alt+K"} << 2;
    }
    void storedHotkeysLoad()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, heldElsewhere);
        QFETCH(bool, refuse);
        QFETCH(QStringList, expectedRegistered);
        QFETCH(int, expectedSaves);
        QVERIFY(loadSettingsText(file));
        // Drop the saves made by loading the file, so only the page's own count is compared.
        saves.take();
        if (!heldElsewhere.isEmpty()) {
            QVERIFY(drv::holdAsOtherApplication(chordOf(heldElsewhere)));
            // Remembered at once so cleanup releases the chord even if a later comparison fails.
            heldByOthers << chordOf(heldElsewhere);
        }
        // Set after loading and holding, and before building, so only the page's registrations are
        // refused.
        drv::setRefuseRegistrations(refuse);

        QStringList stored;
        for (const RowDef& row : kRows)
            stored << fileValue("hotkey", row.key).replace(QStringLiteral("<missing>"), QString());
        OptionsHotkey page;
        QList<Chord> expected;
        for (const QString& text : expectedRegistered)
            expected << chordOf(text);
        QCOMPARE(drv::registrations(), expected);
        QCOMPARE(saves.take(), expectedSaves);
        // The texts are stored back as they were, registered or not, and each field says
        // whether its chord is active.
        for (int i = 0; i < int(std::size(kRows)); ++i) {
            QCOMPARE(fileValue("hotkey", kRows[i].key), stored.at(i));
            // A field counts as active when empty or when its text was registered; in "held by
            // another application" Ctrl+Alt+B is not in expectedRegistered, so its field must show
            // shown("Ctrl+Alt+B", false).
            const bool active = stored.at(i).isEmpty() || expectedRegistered.contains(stored.at(i));
            QCOMPARE(field(page, kRows[i].field)->text(), shown(stored.at(i), active));
        }
    }

    // A chord that another row holds can be typed into a field: while the field records (it was
    // clicked), the page's hotkeys are suspended, and they are back when the focus leaves it.
    // Both rows then share the chord.
    void aChordInUseCanBeTyped()
    {
        QVERIFY(loadSettingsText("[hotkey]\ndec_brightness_hk=Ctrl+Alt+B\n"));
        hotkeypage::Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        BusRecorder bus({Events::DisplayHotkey});
        CustomKeySequenceEdit* edit = w.field("keyIncreaseColorTemp");
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());

        // While the edit has focus, a press of the other row's chord reaches nobody.
        QCOMPARE(drv::press(chordOf("Ctrl+Alt+B")), drv::Delivered::Nobody);
        QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(fileValue("hotkey", "inc_colortemp_hk"), QStringLiteral("Ctrl+Alt+B"));
        QCOMPARE(edit->text(), shown("Ctrl+Alt+B", true));
        // Typing into the recording field posts nothing on the bus.
        QVERIFY(bus.posts.isEmpty());

        w.elsewhere->setFocus();
        QCOMPARE(drv::press(chordOf("Ctrl+Alt+B")), drv::Delivered::Us);
        // After focus leaves, one press posts both rows' values in kRows order: dec_brightness_hk
        // (0x1003) before inc_colortemp_hk (0x1000).
        QCOMPARE(hotkeyValues(bus), (QList<int>{0x1003, 0x1000}));
    }

    // A chord held elsewhere can be set again once it is free: typing it registers it.
    void settingAHeldChordAgainTriesAgain()
    {
        QVERIFY(loadSettingsText("[hotkey]\ninc_brightness_hk=Ctrl+Alt+F\n"));
        QVERIFY(drv::holdAsOtherApplication(chordOf("Ctrl+Alt+F")));
        heldByOthers << chordOf("Ctrl+Alt+F");
        OptionsHotkey page;
        CustomKeySequenceEdit* edit = field(page, "keyIncreaseBrightness");
        QCOMPARE(edit->text(), shown("Ctrl+Alt+F", false));
        // Typing the still-held chord leaves the field shown as inactive.
        QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(edit->text(), shown("Ctrl+Alt+F", false));

        QVERIFY(drv::holdAsOtherApplication(chordOf("Ctrl+Alt+F"), false));
        // Once the chord is free, typing the same, unchanged sequence again is enough to register
        // it.
        QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(edit->text(), shown("Ctrl+Alt+F", true));
        QCOMPARE(drv::registrations(), QList<Chord>{chordOf("Ctrl+Alt+F")});
    }

    // Another application takes a row's chord while a field records: when the recording ends,
    // that row's registration ends and its field says so; the text stays stored.
    void aChordTakenWhileRecordingIsLost()
    {
        QVERIFY(loadSettingsText("[hotkey]\ndec_brightness_hk=Ctrl+Alt+B\nreading_hk=Ctrl+Alt+R\n"));
        hotkeypage::Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTest::mouseClick(w.field("keyIncreaseColorTemp"), Qt::LeftButton);
        // The chord is taken while the page's hotkeys are suspended, so when focus leaves, only
        // that row fails to get it back; the reading row still registers.
        QVERIFY(drv::holdAsOtherApplication(chordOf("Ctrl+Alt+B")));
        heldByOthers << chordOf("Ctrl+Alt+B");
        w.elsewhere->setFocus();

        CustomKeySequenceEdit* lost = w.field("keyDecreaseBrightness");
        // QTRY_COMPARE keeps processing events until the text matches or times out, so the field's
        // update need not happen in the focus change itself.
        QTRY_COMPARE(lost->text(), shown("Ctrl+Alt+B", false));
        QCOMPARE(w.field("keyDisableEnableReadingMode")->text(), shown("Ctrl+Alt+R", true));
        QCOMPARE(drv::registrations(), QList<Chord>{chordOf("Ctrl+Alt+R")});
        QCOMPARE(fileValue("hotkey", "dec_brightness_hk"), QStringLiteral("Ctrl+Alt+B"));
    }

    // Each row posts its own action, once per press, as a value the receiver reads as an int.
    void pressPostsTheRowsAction_data()
    {
        QTest::addColumn<int>("row");
        // One data row per kRows entry, named after its key.
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].key) << i;
    }
    void pressPostsTheRowsAction()
    {
        QFETCH(int, row);
        // A distinct chord per row: row 0 gives Ctrl+Shift+1, row 6 gives Ctrl+Shift+7.
        const QString text = QStringLiteral("Ctrl+Shift+%1").arg(row + 1);
        QVERIFY(loadSettingsText("[hotkey]\n" + QByteArray(kRows[row].key) + '=' + text.toLatin1() + '\n'));
        OptionsHotkey page;
        BusRecorder bus({Events::DisplayHotkey});

        QCOMPARE(drv::press(chordOf(text)), drv::Delivered::Us);
        QCOMPARE(hotkeyValues(bus), QList<int>{kRows[row].type});
        // The payload's metatype must be HotKeyType, even though hotkeyValues compares it as an
        // int.
        QCOMPARE(bus.payloads(Events::DisplayHotkey).first().typeId(), qMetaTypeId<HotKeyType>());
        QCOMPARE(drv::press(chordOf(text)), drv::Delivered::Us);
        QCOMPARE(hotkeyValues(bus), (QList<int>{kRows[row].type, kRows[row].type}));
    }

    // Two rows with one sequence share the chord: a press posts both rows' actions, in row order.
    void sameSequenceInTwoRowsPostsBoth()
    {
        QVERIFY(loadSettingsText("[hotkey]\nreading_hk=Ctrl+Alt+K\nediting_hk=Ctrl+Alt+K\n"));
        OptionsHotkey page;
        BusRecorder bus({Events::DisplayHotkey});
        QCOMPARE(drv::press(chordOf("Ctrl+Alt+K")), drv::Delivered::Us);
        // reading_hk comes before editing_hk in kRows, hence 0x100B then 0x100A from one press.
        QCOMPARE(hotkeyValues(bus), (QList<int>{0x100B, 0x100A}));
    }

    // A typed sequence replaces the row's registration instead of adding one: one save, the new
    // text stored, only the new chord held, and the old chord delivered to nobody.
    void typedSequenceReplacesTheRegistration()
    {
        QVERIFY(loadSettingsText("[hotkey]\ninc_colortemp_hk=Ctrl+Alt+Up\n"));
        OptionsHotkey page;
        saves.take();
        BusRecorder bus({Events::DisplayHotkey});

        CustomKeySequenceEdit* edit = field(page, "keyIncreaseColorTemp");
        QTest::keyClick(edit, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("hotkey", "inc_colortemp_hk"), QStringLiteral("Ctrl+Shift+T"));
        QCOMPARE(drv::registrations(), QList<Chord>{chordOf("Ctrl+Shift+T")});

        QCOMPARE(drv::press(chordOf("Ctrl+Alt+Up")), drv::Delivered::Nobody);
        QVERIFY(bus.posts.isEmpty());
        QCOMPARE(drv::press(chordOf("Ctrl+Shift+T")), drv::Delivered::Us);
        QCOMPARE(hotkeyValues(bus), QList<int>{0x1000});
    }

    // The field's clear action empties the text, drops the registration and saves once with an
    // empty value.
    void clearedFieldUnregisters()
    {
        QVERIFY(loadSettingsText("[hotkey]\ndec_colortemp_hk=Ctrl+Alt+Down\n"));
        OptionsHotkey page;
        saves.take();
        QCOMPARE(drv::registrations().size(), 1);

        field(page, "keyDecreaseColorTemp")->clearAction()->trigger();
        QVERIFY(drv::registrations().isEmpty());
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("hotkey", "dec_colortemp_hk"), QString());
        QCOMPARE(drv::press(chordOf("Ctrl+Alt+Down")), drv::Delivered::Nobody);
    }

    // The same text for every field, stored in row order.
    void saveSettingsStoresEveryField()
    {
        OptionsHotkey page;
        // The sequence is set before the file is cleared, so after clearing Ctrl+F7 lives only in
        // the field and saveSettings must copy it back.
        field(page, "keyDisableEnableColorTemp")->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F7));
        QVERIFY(clearStoredHotkeys());
        saves.take();
        // One explicit save writes every row: disable_hk gets the field's text, reading_hk, with
        // an empty field, stays empty.
        page.saveSettings();
        QCOMPARE(saves.take(), 1);
        QCOMPARE(fileValue("hotkey", "disable_hk"), QStringLiteral("Ctrl+F7"));
        QCOMPARE(fileValue("hotkey", "reading_hk"), QString());
    }

    // A language change retranslates labels but leaves registrations, key sequences and the file
    // alone, and the registered chords still deliver afterwards.
    void languageChangeKeepsTheHotkeys()
    {
        QVERIFY(loadSettingsText("[hotkey]\ninc_brightness_hk=Ctrl+Alt+B\nediting_hk=Ctrl+Alt+E\n"));
        OptionsHotkey page;
        saves.take();
        const QList<Chord> before = drv::registrations();
        QCOMPARE(before.size(), 2);

        MapTranslator german;
        german.add("OptionsHotkey", "Increase brightness", QStringLiteral("Helligkeit erhöhen"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        // Delivers the LanguageChange event that installing the translator posted, so the page
        // retranslates before the label is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(page.findChild<QLabel*>("labelIncreaseBrightness")->text(), QStringLiteral("Helligkeit erhöhen"));
        QCOMPARE(drv::registrations(), before);
        QCOMPARE(field(page, "keyIncreaseBrightness")->keySequence(), QKeySequence("Ctrl+Alt+B"));
        // The translator is a local, so it is removed, and the page retranslated back, before it
        // goes out of scope.
        QCoreApplication::removeTranslator(&german);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(saves.take(), 0);

        BusRecorder bus({Events::DisplayHotkey});
        QCOMPARE(drv::press(chordOf("Ctrl+Alt+E")), drv::Delivered::Us);
        QCOMPARE(hotkeyValues(bus), QList<int>{0x100A});
    }
};

QTEST_MAIN(TestOptionsHotkey)
#include "tst_optionshotkey.moc"
