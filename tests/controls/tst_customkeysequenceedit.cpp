/*
 * Tests CustomKeySequenceEdit: how it turns key events into a chord, when it emits
 * keySequenceChanged, its clear action, retranslation, the "not active" hint, its width, and when
 * it records with the program's hotkeys suspended. The tests use the hotkeys testing driver in two
 * ways. They hold a native chord as if another application had it, and they press a native chord
 * and report who got it (Us or Nobody). HotkeyRow wires a field to its own QHotkey, so each chord
 * the field reports is registered at once. init resets sysapi::World before every run, so no test
 * sees chords held or registered by an earlier one.
 */
#include "controls/customkeysequenceedit.h"
#include "controls/keyboardfocus.h"
#include "core/qhelper.h"
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/world.h"
#include "test_translator.h"
#include "tests/common/scrolledtext.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace drv = sysapi::testing::hotkeys;

namespace {
// Sends the press and the release straight to the widget with sendEvent, synchronously. The field
// handles them even when it is not shown and has no focus, and the test can check the result on
// the next line.
void press(QWidget* w, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &up);
}

// The field displays its chord in NativeText form, so tests compare against that form and hold
// whatever modifier names the platform uses.
QString nativeText(const QKeySequence& seq)
{
    return seq.toString(QKeySequence::NativeText);
}

// Builds the text a field shows for a chord whose hotkey is not registered. It looks the template
// up under the field's own context and source string, so it matches whatever translator is
// installed at the time.
QString notActive(const QKeySequence& seq)
{
    return QCoreApplication::translate("CustomKeySequenceEdit", "%1 (not active)").arg(nativeText(seq));
}

// Converts a key sequence to the native chord the driver works with. The result is dereferenced
// without a check, so callers pass only sequences that have a native chord.
sysapi::hotkeys::Chord chordOf(const QKeySequence& seq)
{
    return *QHotkey::nativeChord(seq);
}

// The chord used as the program's hotkey, or as one held by another application, across most
// tests.
const QKeySequence kCtrlAltR(Qt::CTRL | Qt::ALT | Qt::Key_R);
// Carries all four modifiers, so its text, and its not-active text above all, is the widest the
// tests show.
const QKeySequence kEveryModifier(Qt::META | Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F10);

// A field whose chord is registered as a hotkey whenever it changes, as the pages do.
struct HotkeyRow {
    // The field gets the parent given, or none. setHotkey lets the field show whether that hotkey
    // is registered. The lambda passes true with each new chord, which registers it, as
    // theHintFollowsTheRegistration checks through isRegistered. Using &hotkey as the context
    // object drops the connection when the hotkey is destroyed.
    explicit HotkeyRow(QWidget* parent = nullptr)
        : edit(new CustomKeySequenceEdit(parent))
    {
        edit->setHotkey(&hotkey);
        QObject::connect(edit, &CustomKeySequenceEdit::keySequenceChanged, &hotkey,
                         [this](const QKeySequence& seq) { hotkey.setShortcut(seq, true); });
    }
    // Deletes the field only when nothing owns it. A field placed in a layout has a parent widget,
    // and that parent deletes it.
    ~HotkeyRow()
    {
        if (!edit->parent())
            delete edit;
    }
    // The lambda captures this and the destructor may delete edit, so a copy would register into
    // another row's hotkey or delete the field twice.
    HotkeyRow(const HotkeyRow&) = delete;
    HotkeyRow& operator=(const HotkeyRow&) = delete;

    // Declared before edit, so it already exists when the constructor passes its address to
    // setHotkey.
    QHotkey hotkey;
    CustomKeySequenceEdit* edit;
};
} // namespace

class TestCustomKeySequenceEdit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and before each data row, so every row starts
    // from an empty simulated system.
    void init() { sysapi::World::instance().reset(); }

    // A new field is read-only, so typed keys never edit its text as in a plain line edit. Its
    // clear action exists from the start but stays hidden until there is a chord.
    void newFieldIsEmptyAndReadOnly()
    {
        CustomKeySequenceEdit edit;
        QVERIFY(edit.isReadOnly());
        QVERIFY(edit.keySequence().isEmpty());
        QCOMPARE(edit.placeholderText(), QCoreApplication::translate("CustomKeySequenceEdit", "Press Hotkey"));
        QVERIFY(edit.clearAction());
        QVERIFY(!edit.clearAction()->isVisible());
        QCOMPARE(edit.clearAction()->toolTip(), QCoreApplication::translate("CustomKeySequenceEdit", "Clean Hotkey"));
    }

    // The clear button shows the style's clear icon, whether the field is shown with a chord or
    // empty and given one later.
    void clearButtonHasTheStyleIcon_data()
    {
        // The icon is checked in both orders, because the action may be set up before or after the
        // field is shown and polished.
        QTest::addColumn<bool>("chordFirst");
        QTest::newRow("chord, then shown") << true;
        QTest::newRow("shown, then chord") << false;
    }

    void clearButtonHasTheStyleIcon()
    {
        QFETCH(bool, chordFirst);
        CustomKeySequenceEdit edit;
        // In this row the chord comes before show; in the other row it comes after the window is
        // exposed.
        if (chordFirst)
            edit.setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_K));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        if (!chordFirst)
            edit.setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_K));
        QVERIFY(edit.clearAction()->isVisible());
        const QIcon expected = edit.style()->standardIcon(QStyle::SP_LineEditClearButton);
        QVERIFY(!expected.isNull());
        // QIcon has no equality operator, so both icons are rendered at 16 pixels and their images
        // compared.
        QCOMPARE(edit.clearAction()->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
        // The button in the field paints that icon.
        const QList<QToolButton*> buttons = edit.findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
    }

    // A chord needs at least one modifier flag and a key that is not a modifier itself.
    void capture_data()
    {
        // Keys and modifiers are stored as int so they can be combined and then cast back in
        // capture().
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("captured");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("ctrl+shift+k") << int(Qt::Key_K) << (ctrl | shift) << true;
        QTest::newRow("alt+f5") << int(Qt::Key_F5) << int(Qt::AltModifier) << true;
        QTest::newRow("shift+a") << int(Qt::Key_A) << shift << true;
        // The keypad flag alone is enough for a chord: with Qt::Key_5 it gives the KeypadModifier
        // plus 5 combination.
        QTest::newRow("keypad flag alone counts") << int(Qt::Key_5) << int(Qt::KeypadModifier) << true;
        QTest::newRow("k alone") << int(Qt::Key_K) << 0 << false;
        QTest::newRow("escape alone") << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("backspace alone") << int(Qt::Key_Backspace) << 0 << false;
        // A modifier key itself is never a chord, even when its own flag or other flags come with
        // it.
        QTest::newRow("ctrl key alone") << int(Qt::Key_Control) << ctrl << false;
        QTest::newRow("shift key with ctrl held") << int(Qt::Key_Shift) << (ctrl | shift) << false;
        QTest::newRow("alt key alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << false;
        QTest::newRow("meta key alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << false;
    }
    void capture()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, captured);
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
        press(&edit, key, Qt::KeyboardModifiers(modifiers));
        // A rejected key leaves everything untouched: no signal, no text and no chord.
        if (!captured) {
            QCOMPARE(changed.count(), 0);
            QVERIFY(edit.text().isEmpty());
            QVERIFY(edit.keySequence().isEmpty());
            return;
        }
        // Builds the chord the field should report from the same flags and key. For "ctrl+shift+k"
        // that is Ctrl+Shift+K, shown as its native text.
        const QKeySequence expected{QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))};
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QKeySequence>(), expected);
        QCOMPARE(edit.keySequence(), expected);
        QCOMPARE(edit.text(), nativeText(expected));
        // Any captured chord makes the clear action visible.
        QVERIFY(edit.clearAction()->isVisible());
    }

    void modifierFirstThenChordEmitsOnce()
    {
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
        // Only the press is sent, with no release, which models Ctrl being held down before K.
        QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &ctrlDown);
        QCOMPARE(changed.count(), 0);
        QVERIFY(edit.text().isEmpty());
        press(&edit, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(changed.count(), 1);
        // Pressing the same chord again reports it again.
        press(&edit, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(changed.count(), 2);
        // A bare key afterwards leaves the chord alone.
        press(&edit, Qt::Key_Backspace, Qt::NoModifier);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(edit.keySequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    }

    // setKeySequence has overloads for a string and for a QKeySequence; both are used here.
    void setKeySequenceEmitsOnlyOnChange()
    {
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
        edit.setKeySequence(QString());   // empty on a new field: nothing
        QCOMPARE(changed.count(), 0);

        // The portable string form is parsed into the same chord as Qt::CTRL | Qt::ALT |
        // Qt::Key_R.
        edit.setKeySequence(QStringLiteral("Ctrl+Alt+R"));
        const QKeySequence expected(Qt::CTRL | Qt::ALT | Qt::Key_R);
        QCOMPARE(edit.keySequence(), expected);
        QCOMPARE(edit.text(), nativeText(expected));
        QCOMPARE(changed.count(), 1);

        // Setting the chord the field already has emits nothing, so the count stays at one.
        edit.setKeySequence(expected);
        QCOMPARE(changed.count(), 0 + 1);
        // A different chord emits again, bringing the count to two.
        edit.setKeySequence(QKeySequence(Qt::META | Qt::Key_F1));
        QCOMPARE(changed.count(), 2);
    }

    void clearEmptiesOnceAndHidesTheButton()
    {
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
        // Clearing an empty field emits nothing.
        edit.clear();
        QCOMPARE(changed.count(), 0);

        press(&edit, Qt::Key_J, Qt::AltModifier);
        QVERIFY(edit.clearAction()->isVisible());
        // Forgets the signal from the key press, so the counts below refer only to clearing.
        changed.clear();
        edit.clearAction()->trigger();
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.at(0).at(0).value<QKeySequence>().isEmpty());
        QVERIFY(edit.text().isEmpty());
        QVERIFY(edit.keySequence().isEmpty());
        QVERIFY(!edit.clearAction()->isVisible());
        // By now the field is already empty, so triggering the hidden action again emits nothing.
        edit.clearAction()->trigger();
        QCOMPARE(changed.count(), 1);
    }

    void languageChangeRetranslates()
    {
        CustomKeySequenceEdit edit;
        HotkeyRow inactive;
        // The chord is held elsewhere before the row sets it, so registration fails and the row
        // shows the not-active text to translate.
        QVERIFY(drv::holdAsOtherApplication(chordOf(kCtrlAltR)));
        inactive.edit->setKeySequence(kCtrlAltR);
        MapTranslator translator;
        translator.add("CustomKeySequenceEdit", "Press Hotkey", QStringLiteral("Tastenkombination drücken"));
        translator.add("CustomKeySequenceEdit", "Clean Hotkey", QStringLiteral("Löschen"));
        translator.add("CustomKeySequenceEdit", "%1 (not active)", QStringLiteral("%1 (nicht aktiv)"));
        // Installing the translator leaves LanguageChange events posted to the widgets.
        // sendPostedEvents delivers them now, so the checks below see the new texts without
        // running an event loop.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(edit.placeholderText(), QStringLiteral("Tastenkombination drücken"));
        QCOMPARE(edit.clearAction()->toolTip(), QStringLiteral("Löschen"));
        // Only the suffix is translated; the chord's own native text is kept, for example the
        // Ctrl+Alt+R text followed by " (nicht aktiv)".
        QCOMPARE(inactive.edit->text(), nativeText(kCtrlAltR) + QStringLiteral(" (nicht aktiv)"));
        QCoreApplication::removeTranslator(&translator);
        // Removing the translator posts the change back, and the English texts return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(edit.placeholderText(), QStringLiteral("Press Hotkey"));
        QCOMPARE(inactive.edit->text(), nativeText(kCtrlAltR) + QStringLiteral(" (not active)"));
    }

    // A field shows its chord as it is: set, or not active while its hotkey holds no
    // registration. A field that follows no hotkey shows the chord alone.
    void saysWhetherItsChordIsActive_data()
    {
        QTest::addColumn<QKeySequence>("sequence");
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<bool>("followsAHotkey");
        QTest::addColumn<bool>("active");
        QTest::newRow("registered") << kCtrlAltR << false << true << true;
        QTest::newRow("held by another application") << kCtrlAltR << true << true << false;
        // No application holds this chord, yet it cannot be registered, so the field still shows
        // it as not active.
        QTest::newRow("a key the system lacks") << QKeySequence(Qt::CTRL | Qt::Key_F35) << false << true << false;
        QTest::newRow("follows no hotkey") << kCtrlAltR << true << false << true;
        // An empty chord shows no hint even when a chord is held elsewhere; it shows the empty
        // native text.
        QTest::newRow("empty") << QKeySequence() << true << true << true;
    }
    void saysWhetherItsChordIsActive()
    {
        QFETCH(QKeySequence, sequence);
        QFETCH(bool, heldElsewhere);
        QFETCH(bool, followsAHotkey);
        QFETCH(bool, active);
        // Short-circuits, so the chord is held elsewhere only in the rows that ask for it.
        QVERIFY(!heldElsewhere || drv::holdAsOtherApplication(chordOf(kCtrlAltR)));
        HotkeyRow row;
        if (!followsAHotkey)
            row.edit->setHotkey(nullptr);
        row.edit->setKeySequence(sequence);
        QCOMPARE(row.edit->keySequence(), sequence);
        // Picks the expected text by the row. "held by another application" expects
        // notActive(kCtrlAltR), while "registered" expects the plain native text.
        QCOMPARE(row.edit->text(), active ? nativeText(sequence) : notActive(sequence));
    }

    // The hint comes and goes with the registration: setting the chord again once it is free
    // registers it, and a chord lost later says so.
    void theHintFollowsTheRegistration()
    {
        QVERIFY(drv::holdAsOtherApplication(chordOf(kCtrlAltR)));
        HotkeyRow row;
        row.edit->setKeySequence(kCtrlAltR);
        QCOMPARE(row.edit->text(), notActive(kCtrlAltR));
        QVERIFY(row.edit->clearAction()->isVisible());

        // Passing false releases the chord the other application held.
        QVERIFY(drv::holdAsOtherApplication(chordOf(kCtrlAltR), false));
        // Typing the same chord reports it again, as modifierFirstThenChordEmitsOnce shows. The
        // row's lambda therefore registers it now that it is free, and the hint goes away.
        press(row.edit, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(row.hotkey.isRegistered());
        QCOMPARE(row.edit->text(), nativeText(kCtrlAltR));

        {
            // While the Suspension lives, the program's hotkeys are suspended, so the other
            // application can take the chord. After the scope ends, the field's text turns to not
            // active, which may only happen after queued events; QTRY_COMPARE waits for it.
            sysapi::hotkeys::Suspension suspension;
            QVERIFY(drv::holdAsOtherApplication(chordOf(kCtrlAltR)));
        }
        QTRY_COMPARE(row.edit->text(), notActive(kCtrlAltR));

        // Clearing removes both the chord and the hint.
        row.edit->clearAction()->trigger();
        QVERIFY(row.edit->text().isEmpty());
    }

    // A field is never narrower than its text needs, however little room its row has: beside a
    // label that takes what is left, the chord and that it is not active show whole, in the
    // program's style and in the plain one, as shown and with the focus ring's wider border.
    void showsItsWholeText_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<QKeySequence>("sequence");
        QTest::newRow("plain, every modifier") << false << false << kEveryModifier;
        QTest::newRow("styled, every modifier") << true << false << kEveryModifier;
        QTest::newRow("styled with the ring, every modifier") << true << true << kEveryModifier;
        QTest::newRow("styled, three modifiers") << true << false << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_R);
    }
    void showsItsWholeText()
    {
        QFETCH(bool, styled);
        QFETCH(bool, ring);
        QFETCH(QKeySequence, sequence);
        // The chord is held elsewhere, so the field shows the longer not-active text that must
        // fit.
        QVERIFY(drv::holdAsOtherApplication(chordOf(sequence)));
        QWidget window;
        if (styled)
            qhelper::ApplyStyle(&window, QStringLiteral("common.qss"));
        auto* layout = new QHBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("before"));
        layout->addWidget(before);
        // The long word-wrapped label has stretch 1 and takes all spare room, so the field is left
        // at its minimum width.
        auto* label = new QLabel(QStringLiteral("Disable or enable the color temperature of every monitor"));
        label->setWordWrap(true);
        layout->addWidget(label, 1);
        HotkeyRow row(&window);
        layout->addWidget(row.edit);
        row.edit->setKeySequence(sequence);
        // Makes the window narrow at 300 by 80, so the layout has to squeeze the row.
        window.resize(300, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (ring) {
            // Focus goes to the button by mouse reason first; the Tab from there then gives the
            // field keyboard focus, which shows the ring and its wider border.
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY(keyboardfocus::shown(row.edit));
        }
        QCOMPARE(row.edit->text(), notActive(sequence));
        // Waits until the layout has given the field at least its minimum size hint before
        // measuring.
        QTRY_VERIFY2(row.edit->width() >= row.edit->minimumSizeHint().width(), "the row has laid the field out");
        QCOMPARE(scrolledOut(row.edit), 0);
    }

    // Its width is that of its chord not active, at least that of a chord of three modifiers:
    // fields line up, and a chord that stops working keeps its field's width, its text whole.
    void keepsItsWidthWhenItsChordStopsWorking()
    {
        QWidget window;
        qhelper::ApplyStyle(&window, QStringLiteral("common.qss"));
        auto* layout = new QVBoxLayout(&window);
        HotkeyRow longer(&window);
        HotkeyRow shorter(&window);
        for (const HotkeyRow* row : {&longer, &shorter}) {
            // Fixed policies keep each field at its own size hint, so a column layout does not
            // stretch both fields to the same width.
            row->edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            layout->addWidget(row->edit);
        }
        longer.edit->setKeySequence(kEveryModifier);
        shorter.edit->setKeySequence(kCtrlAltR);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The long chord is registered when shown, so the widths measured next are those of plain,
        // active text.
        QVERIFY(longer.hotkey.isRegistered());
        const int longerWidth = longer.edit->width();
        const int shorterWidth = shorter.edit->width();
        QVERIFY2(longerWidth > shorterWidth, "a chord of every modifier widens its field");

        {
            sysapi::hotkeys::Suspension suspension;
            QVERIFY(drv::holdAsOtherApplication(chordOf(kEveryModifier)));
            QVERIFY(drv::holdAsOtherApplication(chordOf(kCtrlAltR)));
        }
        QTRY_COMPARE(longer.edit->text(), notActive(kEveryModifier));
        QTRY_COMPARE(shorter.edit->text(), notActive(kCtrlAltR));
        // Flushes pending layout requests, so a changed size hint after the hint appears would
        // already show in the widths compared below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The widths match the earlier ones because each field already reserved room for its
        // not-active text.
        QCOMPARE(longer.edit->width(), longerWidth);
        QCOMPARE(shorter.edit->width(), shorterWidth);
        QCOMPARE(scrolledOut(longer.edit), 0);
        QCOMPARE(scrolledOut(shorter.edit), 0);
    }

    // While the field has the focus a click gave it, it records: the program's hotkeys are
    // suspended, so a chord in use reaches the field. However the recording ends, they are back.
    void recordingSuspendsTheHotkeys_data()
    {
        QTest::addColumn<QString>("end");
        // The row names double as the strings the test compares to choose how recording ends.
        for (const char* end : {"focus moves on", "window closes", "another window is activated", "field is hidden",
                                "field is destroyed"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }
    void recordingSuspendsTheHotkeys()
    {
        QFETCH(QString, end);
        QHotkey inUse;
        QSignalSpy fired(&inUse, &QHotkey::activated);
        // The program registers the chord itself, so the driver can tell whether its hotkeys are
        // on (Us) or suspended (Nobody).
        QVERIFY(inUse.setShortcut(kCtrlAltR, true));

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("elsewhere"));
        layout->addWidget(button);
        HotkeyRow row(&window);
        layout->addWidget(row.edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        // With the focus on the button, the field is not recording, so the chord reaches the
        // program.
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Us);

        QTest::mouseClick(row.edit, Qt::LeftButton);
        QVERIFY(row.edit->hasFocus());
        // A click is a user-given focus, so the field records and the program's hotkeys are
        // suspended; the chord reaches nobody.
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Nobody);
        QTest::keyClick(row.edit, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(row.edit->keySequence(), kCtrlAltR);
        QCOMPARE(row.edit->text(), nativeText(kCtrlAltR));   // shared with inUse: registered
        // The one activation is the press made before recording began.
        QCOMPARE(fired.count(), 1);

        // Declared before the branches, so the other window outlives the checks that follow.
        QWidget other;
        if (end == QLatin1String("focus moves on")) {
            button->setFocus();
        } else if (end == QLatin1String("window closes")) {
            window.close();
        } else if (end == QLatin1String("another window is activated")) {
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (end == QLatin1String("field is hidden")) {
            row.edit->hide();
        } else {
            // Replacing the deleted field with a parentless one gives HotkeyRow's destructor a
            // field of its own to delete.
            delete row.edit;
            row.edit = new CustomKeySequenceEdit;
        }
        // However recording ended, the program's hotkeys are on again, and the chord fires inUse a
        // second time.
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Us);
        QCOMPARE(fired.count(), 2);
    }

    // A click anywhere outside the recording field (beside it on the page, on a tab's pill that
    // takes no focus from a click, on another window of the program), Escape, or its window
    // going to the back ends the recording for good: the chord typed stays, the program's hotkeys
    // are back, and a chord pressed next is no chord of the field's, even once its window is in
    // front again. A click on the field records again.
    void aClickElsewhereOrEscapeEndsTheRecording_data()
    {
        QTest::addColumn<QString>("end");
        for (const char* end : {"click beside", "click on a pill", "click on another window of ours", "Escape",
                                "window to the back and again to the front"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }
    void aClickElsewhereOrEscapeEndsTheRecording()
    {
        QFETCH(QString, end);
        QHotkey inUse;
        QSignalSpy fired(&inUse, &QHotkey::activated);
        QVERIFY(inUse.setShortcut(kCtrlAltR, true));
        // A chord different from the one in use, so typing it cannot be confused with the
        // program's hotkey firing.
        const QKeySequence typed(Qt::CTRL | Qt::ALT | Qt::Key_N);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* pill = new QPushButton(QStringLiteral("pill"));
        // With TabFocus only, a click on the pill does not take the focus away from the field, yet
        // it still ends the recording.
        pill->setFocusPolicy(Qt::TabFocus);
        pill->setCheckable(true);
        pill->setChecked(true);
        layout->addWidget(pill);
        // A plain widget takes no focus from a click, so a click on it leaves the field focused.
        auto* beside = new QWidget;
        beside->setMinimumHeight(40);
        layout->addWidget(beside);
        HotkeyRow row(&window);
        layout->addWidget(row.edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget other;
        other.resize(100, 60);

        QTest::mouseClick(row.edit, Qt::LeftButton);
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Nobody);
        QTest::keyClick(row.edit, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(row.edit->keySequence(), typed);
        // Created after the chord was typed, so it counts only what comes after the recording
        // ends.
        QSignalSpy changed(row.edit, &CustomKeySequenceEdit::keySequenceChanged);

        if (end == QLatin1String("click beside")) {
            QTest::mouseClick(beside, Qt::LeftButton);
        } else if (end == QLatin1String("click on a pill")) {
            QTest::mouseClick(pill, Qt::LeftButton);
        } else if (end == QLatin1String("click on another window of ours")) {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            QTest::mouseClick(&other, Qt::LeftButton);
        } else if (end == QLatin1String("Escape")) {
            QTest::keyClick(row.edit, Qt::Key_Escape);
            // Escape ends the recording without moving the focus.
            QVERIFY(row.edit->hasFocus());
        } else {
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        // Back in front, the window gives the field its focus again.
        if (!window.isActiveWindow()) {
            other.hide();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        QTRY_VERIFY2(row.edit->hasFocus(), "the field holds the focus");
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Us);
        QCOMPARE(fired.count(), 1);
        // The field still has the focus but no longer records, so this chord is ignored: the typed
        // chord stays and no signal comes.
        QTest::keyClick(row.edit, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(row.edit->keySequence(), typed);
        QCOMPARE(row.edit->text(), nativeText(typed));
        QCOMPARE(changed.count(), 0);

        // A new click on the field starts recording again, and the program's hotkeys are suspended
        // once more.
        QTest::mouseClick(row.edit, Qt::LeftButton);
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Nobody);
    }

    // A hidden field with nothing else to take the focus keeps it, yet does not record; shown
    // again, it records again.
    void aHiddenFieldRecordsOnlyWhenShownAgain()
    {
        QHotkey inUse;
        QVERIFY(inUse.setShortcut(kCtrlAltR, true));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new CustomKeySequenceEdit;
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Nobody);

        // There is no other widget to take the focus, so the hidden field keeps it while no longer
        // recording.
        edit->hide();
        QVERIFY(edit->hasFocus());
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Us);
        edit->show();
        // Shown again, the still-focused field records again without another click.
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Nobody);
    }

    // Only a focus the user gives records: a click, or the Tab key forward or back. A focus the
    // program hands over (another page shown, the control that held it hidden, a setFocus of its
    // own) records nothing and takes no chord, the program's hotkeys stay on, and no mark shows;
    // a click then chooses the field.
    void onlyTheUsersFocusRecords_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("records");
        QTest::newRow("a click") << QStringLiteral("click") << true;
        QTest::newRow("the Tab key") << QStringLiteral("tab") << true;
        QTest::newRow("Shift+Tab") << QStringLiteral("backtab") << true;
        QTest::newRow("the control that held it hides") << QStringLiteral("hide") << false;
        QTest::newRow("the page that held it goes") << QStringLiteral("page") << false;
        QTest::newRow("the program's setFocus") << QStringLiteral("program") << false;
    }
    void onlyTheUsersFocusRecords()
    {
        QFETCH(QString, how);
        QFETCH(bool, records);
        QHotkey inUse;
        QSignalSpy fired(&inUse, &QHotkey::activated);
        QVERIFY(inUse.setShortcut(kCtrlAltR, true));

        // The button before the field: on the same page, or on a page of its own before it.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* pages = new QStackedWidget;
        layout->addWidget(pages);
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        auto* before = new QPushButton(QStringLiteral("before"));
        // In the "page" case the button is a page of its own. Showing the field's page then hides
        // the focused button, and the program hands the focus over.
        if (how == QLatin1String("page"))
            pages->addWidget(before);
        else
            pageLayout->addWidget(before);
        // Created without a parent; adding it to the page's layout reparents it to the page, which
        // then owns it.
        HotkeyRow row;
        pageLayout->addWidget(row.edit);
        pages->addWidget(page);
        // The cast gives both branches of the conditional the same type.
        pages->setCurrentWidget(how == QLatin1String("page") ? static_cast<QWidget*>(before) : page);
        auto* after = new QPushButton(QStringLiteral("after"));
        layout->addWidget(after);
        // With this tab order, Tab from before and Backtab from after both land on the field.
        QWidget::setTabOrder(before, row.edit);
        QWidget::setTabOrder(row.edit, after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        if (how == QLatin1String("click")) {
            QTest::mouseClick(row.edit, Qt::LeftButton);
        } else if (how == QLatin1String("tab")) {
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (how == QLatin1String("backtab")) {
            after->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(after, Qt::Key_Backtab);
        } else if (how == QLatin1String("hide")) {
            before->setFocus(Qt::MouseFocusReason);
            // Hiding the focused button makes Qt pass the focus on to the field, which is a focus
            // the user did not give.
            before->hide();
        } else if (how == QLatin1String("page")) {
            before->setFocus(Qt::MouseFocusReason);
            pages->setCurrentWidget(page);
        } else {
            // setFocus without arguments uses Qt::OtherFocusReason, a program's focus.
            row.edit->setFocus();
        }
        // Lets any queued focus handling run before the field's state is checked.
        QCoreApplication::processEvents();
        QVERIFY(row.edit->hasFocus());
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), records ? drv::Delivered::Nobody : drv::Delivered::Us);
        // The focus ring shows only for a focus given by Tab or Backtab, not for a click.
        QCOMPARE(keyboardfocus::shown(row.edit), how == QLatin1String("tab") || how == QLatin1String("backtab"));
        QTest::keyClick(row.edit, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        // A recording field takes Ctrl+Alt+N; one that is only focused stays empty.
        QCOMPARE(row.edit->keySequence(), records ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N) : QKeySequence());
        if (records)
            return;

        // After a program's focus, a click starts recording. It shows no ring, and the program's
        // hotkey fired only for the earlier press.
        QTest::mouseClick(row.edit, Qt::LeftButton);
        QCOMPARE(drv::press(chordOf(kCtrlAltR)), drv::Delivered::Nobody);
        QTest::keyClick(row.edit, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(row.edit->keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
        QVERIFY(!keyboardfocus::shown(row.edit));
        QCOMPARE(fired.count(), 1);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot, with
// init before each.
QTEST_MAIN(TestCustomKeySequenceEdit)
#include "tst_customkeysequenceedit.moc"
