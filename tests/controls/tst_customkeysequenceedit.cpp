#include "controls/customkeysequenceedit.h"
#include "test_translator.h"

#include <QAction>
#include <QIcon>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace {
void press(QWidget* w, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &up);
}

QString nativeText(const QKeySequence& seq)
{
    return seq.toString(QKeySequence::NativeText);
}
} // namespace

class TestCustomKeySequenceEdit : public QObject {
    Q_OBJECT
private slots:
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
        QTest::addColumn<bool>("chordFirst");
        QTest::newRow("chord, then shown") << true;
        QTest::newRow("shown, then chord") << false;
    }

    void clearButtonHasTheStyleIcon()
    {
        QFETCH(bool, chordFirst);
        CustomKeySequenceEdit edit;
        if (chordFirst)
            edit.setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_K));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        if (!chordFirst)
            edit.setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_K));
        QVERIFY(edit.clearAction()->isVisible());
        const QIcon expected = edit.style()->standardIcon(QStyle::SP_LineEditClearButton);
        QVERIFY(!expected.isNull());
        QCOMPARE(edit.clearAction()->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
        // The button in the field paints that icon.
        const QList<QToolButton*> buttons = edit.findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
    }

    // A chord needs at least one modifier flag and a key that is not a modifier itself.
    void capture_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("captured");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("ctrl+shift+k") << int(Qt::Key_K) << (ctrl | shift) << true;
        QTest::newRow("alt+f5") << int(Qt::Key_F5) << int(Qt::AltModifier) << true;
        QTest::newRow("shift+a") << int(Qt::Key_A) << shift << true;
        QTest::newRow("keypad flag alone counts") << int(Qt::Key_5) << int(Qt::KeypadModifier) << true;
        QTest::newRow("k alone") << int(Qt::Key_K) << 0 << false;
        QTest::newRow("escape alone") << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("backspace alone") << int(Qt::Key_Backspace) << 0 << false;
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
        if (!captured) {
            QCOMPARE(changed.count(), 0);
            QVERIFY(edit.text().isEmpty());
            QVERIFY(edit.keySequence().isEmpty());
            return;
        }
        const QKeySequence expected{QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))};
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QKeySequence>(), expected);
        QCOMPARE(edit.keySequence(), expected);
        QCOMPARE(edit.text(), nativeText(expected));
        QVERIFY(edit.clearAction()->isVisible());
    }

    void modifierFirstThenChordEmitsOnce()
    {
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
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

    void setKeySequenceEmitsOnlyOnChange()
    {
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
        edit.setKeySequence(QString());   // empty on a new field: nothing
        QCOMPARE(changed.count(), 0);

        edit.setKeySequence(QStringLiteral("Ctrl+Alt+R"));
        const QKeySequence expected(Qt::CTRL | Qt::ALT | Qt::Key_R);
        QCOMPARE(edit.keySequence(), expected);
        QCOMPARE(edit.text(), nativeText(expected));
        QCOMPARE(changed.count(), 1);

        edit.setKeySequence(expected);
        QCOMPARE(changed.count(), 0 + 1);
        edit.setKeySequence(QKeySequence(Qt::META | Qt::Key_F1));
        QCOMPARE(changed.count(), 2);
    }

    void clearEmptiesOnceAndHidesTheButton()
    {
        CustomKeySequenceEdit edit;
        QSignalSpy changed(&edit, &CustomKeySequenceEdit::keySequenceChanged);
        edit.clear();
        QCOMPARE(changed.count(), 0);

        press(&edit, Qt::Key_J, Qt::AltModifier);
        QVERIFY(edit.clearAction()->isVisible());
        changed.clear();
        edit.clearAction()->trigger();
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.at(0).at(0).value<QKeySequence>().isEmpty());
        QVERIFY(edit.text().isEmpty());
        QVERIFY(edit.keySequence().isEmpty());
        QVERIFY(!edit.clearAction()->isVisible());
        edit.clearAction()->trigger();
        QCOMPARE(changed.count(), 1);
    }

    void languageChangeRetranslates()
    {
        CustomKeySequenceEdit edit;
        MapTranslator translator;
        translator.add("CustomKeySequenceEdit", "Press Hotkey", QStringLiteral("Tastenkombination drücken"));
        translator.add("CustomKeySequenceEdit", "Clean Hotkey", QStringLiteral("Löschen"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(edit.placeholderText(), QStringLiteral("Tastenkombination drücken"));
        QCOMPARE(edit.clearAction()->toolTip(), QStringLiteral("Löschen"));
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(edit.placeholderText(), QStringLiteral("Press Hotkey"));
    }
};

QTEST_MAIN(TestCustomKeySequenceEdit)
#include "tst_customkeysequenceedit.moc"
