/*
 * Tests ValueStepper, a number field with minus and plus buttons and a unit label. The tests cover
 * its defaults, how setValue bounds and signals, how a click opens an in-place edit and how
 * Return, Enter, Escape, focus loss or disabling ends it, auto-repeat of held buttons, the shake
 * and read-only notice when editing is off, colours driven by dynamic properties, growing to fit
 * the widest value, and retranslation. Most tests build a Fixture, which finds the stepper's
 * children by object name and shows an active window. They then drive those children with QTest
 * mouse and key events and watch valueChanged and editingFinished through QSignalSpy.
 */
#include "controls/tiplabel.h"
#include "controls/valuestepper.h"
#include "test_translator.h"
#include "tests/common/scrolledtext.h"

#include <QElapsedTimer>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTest>

namespace {
// A shown, active window holding one stepper.
struct Fixture {
    // Owns the stepper, so the stepper is deleted with the fixture.
    QWidget window;
    ValueStepper* stepper;
    // This and the next three pointers are looked up by object name and are null when no child
    // matches; ready() catches that.
    QLineEdit* edit;
    QToolButton* minus;
    QToolButton* plus;
    QLabel* unit;
    Fixture()
    {
        window.resize(400, 200);
        stepper = new ValueStepper(&window);
        // Places the stepper at 120 px wide inside the 400x200 window.
        stepper->setGeometry(100, 100, 120, 30);
        edit = stepper->findChild<QLineEdit*>("lineEdit");
        minus = stepper->findChild<QToolButton*>("btnMinus");
        plus = stepper->findChild<QToolButton*>("btnPlus");
        unit = stepper->findChild<QLabel*>("labelUnit");
        window.show();
        // Makes the window active, so focus and key events reach the edit.
        QApplication::setActiveWindow(&window);
    }
    // True only when all four children were found and the window became active. Every test
    // verifies it before using the pointers.
    bool ready() { return edit && minus && plus && unit && QTest::qWaitForWindowActive(&window); }
};

// Returns the first argument of each recorded emission, in order. For example, emissions of 41 and
// then 10 give {41, 10}.
QList<int> values(const QSignalSpy& spy)
{
    QList<int> out;
    for (const auto& args : spy)
        out.append(args.at(0).toInt());
    return out;
}
} // namespace

class TestValueStepper : public QObject {
    Q_OBJECT
private slots:
    void newStepperDefaults()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        QCOMPARE(s.value(), 0);
        QCOMPARE(s.minimum(), 0);
        QCOMPARE(s.maximum(), 99);
        QCOMPARE(s.singleStep(), 1);
        QCOMPARE(f.edit->text(), QStringLiteral("0"));
        // The default unit is the translated "min" in the ValueStepper context.
        QCOMPARE(s.unitText(), QCoreApplication::translate("ValueStepper", "min"));
        QVERIFY(f.edit->isReadOnly());
        QCOMPARE(s.objectName(), QStringLiteral("ValueStepper"));
        QCOMPARE(s.disabledTooltip(), QCoreApplication::translate("ValueStepper", "This field is read-only"));
        // The style sheet has a rule for the dynamic "editing" property, which the look test
        // relies on.
        QVERIFY(s.styleSheet().contains(QStringLiteral("ValueStepper[editing=\"true\"]")));
        QVERIFY(!s.tipLabel()->isVisible());
        // Designer properties read and write through the stepper.
        QVERIFY(s.setProperty("maximum", 20));
        QVERIFY(s.setProperty("value", 50));
        // Writing 50 with maximum 20 reads back 20, so the property write is bounded like
        // setValue.
        QCOMPARE(s.property("value").toInt(), 20);
    }

    void setValueIsBoundedAndSignalsOnlyChanges_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("emitted");
        QTest::newRow("inside") << 0 << 99 << 10 << 42 << 42 << true;
        QTest::newRow("above the maximum") << 0 << 99 << 10 << 500 << 99 << true;
        QTest::newRow("below the minimum") << 5 << 60 << 10 << -3 << 5 << true;
        QTest::newRow("same value") << 0 << 99 << 10 << 10 << 10 << false;
        // Starting at 99 under 0..99, setting 150 bounds to 99 again: there is no change, so no
        // signal.
        QTest::newRow("bounded to the same value") << 0 << 99 << 99 << 150 << 99 << false;
        // With minimum 50 above maximum 10, the minimum wins: 30 becomes 50.
        QTest::newRow("inverted range takes the minimum") << 50 << 10 << 0 << 30 << 50 << true;
    }
    void setValueIsBoundedAndSignalsOnlyChanges()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, expected);
        QFETCH(bool, emitted);
        ValueStepper s;
        // start is set under the default 0..99 range. setRange does not move the value (see
        // narrowedRangeWaitsForTheNextChange), so the inverted-range row still starts at 0.
        s.setValue(start);
        s.setRange(minimum, maximum);
        // Created after setup, so only the tested setValue is counted.
        QSignalSpy changed(&s, &ValueStepper::valueChanged);
        s.setValue(set);
        QCOMPARE(s.value(), expected);
        QCOMPARE(changed.count(), emitted ? 1 : 0);
        if (emitted)
            QCOMPARE(changed.at(0).at(0).toInt(), expected);
        // The field's text always mirrors the bounded value.
        QCOMPARE(s.findChild<QLineEdit*>("lineEdit")->text(), QString::number(expected));
    }

    void narrowedRangeWaitsForTheNextChange()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        s.setValue(50);
        s.setRange(0, 20);
        // Narrowing the range leaves the value outside it until something changes the value.
        QCOMPARE(s.value(), 50);
        QSignalSpy changed(&s, &ValueStepper::valueChanged);
        QTest::mouseClick(f.minus, Qt::LeftButton);
        // The step from 50 gives 49, which is bounded to 20, with one valueChanged.
        QCOMPARE(s.value(), 20);
        QCOMPARE(values(changed), QList<int>{20});
        // Back inside the range, a step of 5 from 20 gives 15.
        s.setSingleStep(5);
        QTest::mouseClick(f.minus, Qt::LeftButton);
        QCOMPARE(s.value(), 15);
    }

    void clickOnTheValueOpensTheEdit()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        s.setValue(10);
        // A left click on the value opens the edit: the field becomes writable and focused, and
        // the "editing" property turns on for the style sheet.
        QTest::mouseClick(f.edit, Qt::LeftButton);
        QVERIFY(s.isEditing());
        QVERIFY(!f.edit->isReadOnly());
        QVERIFY(f.edit->hasFocus());
        QCOMPARE(s.property("editing").toBool(), true);
        // A right click neither opens nor closes anything.
        Fixture g;
        QVERIFY(g.ready());
        QTest::mouseClick(g.edit, Qt::RightButton);
        QVERIFY(!g.stepper->isEditing());
    }

    // Return or Enter commit the typed number (bounded; invalid text keeps the old value),
    // Escape restores the value from before the edit.
    void editEndings_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QList<int>>("changes");
        QTest::addColumn<bool>("finished");
        QTest::newRow("return commits") << "42" << int(Qt::Key_Return) << 42 << QList<int>{42} << true;
        QTest::newRow("enter commits") << "33" << int(Qt::Key_Enter) << 33 << QList<int>{33} << true;
        // With minimum 5, typing "3" commits as 5.
        QTest::newRow("intermediate input is bounded") << "3" << int(Qt::Key_Return) << 5 << QList<int>{5} << true;
        // Empty text changes nothing, but editingFinished is still emitted.
        QTest::newRow("empty text keeps the old value") << "" << int(Qt::Key_Return) << 10 << QList<int>{} << true;
        // Committing the current value emits no valueChanged, but still finishes.
        QTest::newRow("same value still finishes") << "10" << int(Qt::Key_Return) << 10 << QList<int>{} << true;
        // Escape ends the edit with neither signal.
        QTest::newRow("escape cancels") << "42" << int(Qt::Key_Escape) << 10 << QList<int>{} << false;
    }
    void editEndings()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(QList<int>, changes);
        QFETCH(bool, finished);
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        s.setRange(5, 60);
        s.setValue(10);
        QSignalSpy changed(&s, &ValueStepper::valueChanged);
        QStringList order;
        // Records the order of the two signals: each valueChanged must come before
        // editingFinished.
        connect(&s, &ValueStepper::valueChanged, this, [&order] { order << "value"; });
        connect(&s, &ValueStepper::editingFinished, this, [&order] { order << "finished"; });

        QTest::mouseClick(f.edit, Qt::LeftButton);
        QVERIFY(s.isEditing());
        // Selects the current text so the typing replaces it.
        f.edit->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(f.edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(f.edit, typed);
        // Confirms the field accepted the typing as is before the key ends the edit.
        QCOMPARE(f.edit->text(), typed);
        QTest::keyClick(f.edit, Qt::Key(key));

        QVERIFY(!s.isEditing());
        QCOMPARE(s.value(), expected);
        QCOMPARE(f.edit->text(), QString::number(expected));
        QVERIFY(f.edit->isReadOnly());
        // Once the edit closes, the field is read-only again and takes no focus.
        QCOMPARE(f.edit->focusPolicy(), Qt::NoFocus);
        QCOMPARE(s.property("editing").toBool(), false);
        QCOMPARE(values(changed), changes);
        // Builds the expected order: one "value" per change, then "finished" when the row expects
        // it.
        QStringList expectedOrder;
        for (int i = 0; i < changes.size(); ++i)
            expectedOrder << "value";
        if (finished)
            expectedOrder << "finished";
        QCOMPARE(order, expectedOrder);
    }

    void buttonsTakeOverTheTypedNumberAndEscapeRestores()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        s.setValue(10);
        QSignalSpy changed(&s, &ValueStepper::valueChanged);
        QSignalSpy finished(&s, &ValueStepper::editingFinished);
        QTest::mouseClick(f.edit, Qt::LeftButton);
        f.edit->selectAll();
        QTest::keyClicks(f.edit, "42");
        // The minus button steps from the typed 42, not from the stored 10.
        QTest::mouseClick(f.minus, Qt::LeftButton);
        QVERIFY(s.isEditing());   // the edit stays open
        QCOMPARE(s.value(), 41);
        QCOMPARE(f.edit->text(), QStringLiteral("41"));
        // The new number is shown fully selected, ready to be typed over.
        QCOMPARE(f.edit->selectedText(), QStringLiteral("41"));
        QTest::keyClick(f.edit, Qt::Key_Escape);
        QCOMPARE(s.value(), 10);
        // Both the step and Escape's restore of 10 emit valueChanged; editingFinished is never
        // emitted.
        QCOMPARE(values(changed), (QList<int>{41, 10}));
        QCOMPARE(finished.count(), 0);
    }

    void losingFocusCommits()
    {
        Fixture f;
        QVERIFY(f.ready());
        auto* other = new QLineEdit(&f.window);
        other->setGeometry(10, 10, 80, 20);
        other->show();
        ValueStepper& s = *f.stepper;
        QSignalSpy finished(&s, &ValueStepper::editingFinished);
        QTest::mouseClick(f.edit, Qt::LeftButton);
        f.edit->selectAll();
        QTest::keyClicks(f.edit, "77");
        // Moving focus to another widget commits the typed 77 and finishes once.
        other->setFocus(Qt::TabFocusReason);
        QVERIFY(!s.isEditing());
        QCOMPARE(s.value(), 77);
        QCOMPARE(finished.count(), 1);

        // A popup taking the focus (the edit's context menu) keeps the edit open.
        QTest::mouseClick(f.edit, Qt::LeftButton);
        // A focus loss for a popup reason, such as a context menu, leaves the edit open.
        QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(f.edit, &popupOut);
        QVERIFY(s.isEditing());

        // Switching editing off commits an open edit.
        f.edit->selectAll();
        QTest::keyClicks(f.edit, "12");
        // Turning editing off commits the open edit, then disables the buttons and the field.
        s.setEditableEnabled(false);
        QVERIFY(!s.isEditing());
        QCOMPARE(s.value(), 12);
        QCOMPARE(finished.count(), 2);
        QVERIFY(!f.minus->isEnabled());
        QVERIFY(!f.plus->isEnabled());
        QVERIFY(!f.edit->isEnabled());
        // Turning editing back on re-enables all three controls.
        s.setEditableEnabled(true);
        QVERIFY(f.minus->isEnabled() && f.plus->isEnabled() && f.edit->isEnabled());
    }

    // Held, a button steps after 350 ms and then every 70 ms (Qt's auto-repeat of clicked), once
    // more on release, and never past the bound.
    void autoRepeat()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        QSignalSpy changed(&s, &ValueStepper::valueChanged);
        QElapsedTimer clock;
        QList<qint64> steps;
        // Timestamps each valueChanged, measured from the press.
        connect(&s, &ValueStepper::valueChanged, this, [&] { steps.append(clock.elapsed()); });
        clock.start();
        QTest::mousePress(f.plus, Qt::LeftButton);
        // Waits for six steps, which takes about 350 + 5 × 70 ms.
        QTRY_VERIFY_WITH_TIMEOUT(steps.size() >= 6, 3000);
        QTest::mouseRelease(f.plus, Qt::LeftButton);
        // Coarse timers may fire up to 5 % early; a busy machine may deliver one late.
        QVERIFY2(steps.at(0) >= 330, qPrintable(QString::number(steps.at(0))));
        QList<qint64> gaps;
        for (int i = 1; i < 6; ++i)
            gaps.append(steps.at(i) - steps.at(i - 1));
        std::sort(gaps.begin(), gaps.end());
        // The middle of the five sorted gaps, so one late step cannot fail the check.
        const qint64 median = gaps.at(2);
        QVERIFY2(median >= 60 && median <= 100, qPrintable(QString::number(median)));
        const int released = s.value();
        // The six repeats plus the step on release give at least 7.
        QVERIFY(released >= 7);   // the release clicks once more
        QTest::qWait(200);
        // After release, 200 ms passes with no further step.
        QCOMPARE(s.value(), released);   // repeating stopped

        // At the bound the repeats change nothing and say nothing.
        s.setRange(0, released + 2);
        changed.clear();
        QTest::mousePress(f.plus, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(s.value(), released + 2, 3000);
        QTest::qWait(250);
        QTest::mouseRelease(f.plus, Qt::LeftButton);
        // Exactly two changes: repeats at the bound neither change the value nor emit.
        QCOMPARE(values(changed), (QList<int>{released + 1, released + 2}));
    }

    void readOnlyClickShakesThenShowsTheNotice()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        s.setEditableEnabled(false);
        const QRect home = s.geometry();
        // The shake is the stepper's first QPropertyAnimation child and runs for 400 ms.
        auto* shake = s.findChild<QPropertyAnimation*>();
        QVERIFY(shake);
        QCOMPARE(shake->duration(), 400);

        // With editing off, a click on the value does not open the edit; it starts the shake
        // instead.
        QTest::mouseClick(f.edit, Qt::LeftButton);
        QVERIFY(!s.isEditing());
        QCOMPARE(shake->state(), QAbstractAnimation::Running);
        TipLabel* tip = s.tipLabel();
        // Part-way through the shake, or past it where a loaded machine let it run to its end.
        QVERIFY2(QTest::qWaitFor([shake] { return shake->currentTime() >= 100 || shake->state() != QAbstractAnimation::Running; }, 5000),
                 "the shake never moved on");
        // On a slow machine the shake may already have ended, so the shake-time checks below apply
        // only while it runs.
        const bool stillShaking = shake->state() == QAbstractAnimation::Running;
        const int shaken = shake->currentTime();
        if (stillShaking)
            QVERIFY(!tip->isVisible());   // only after the shake
        // A second click while shaking does not restart the shake.
        QTest::mouseClick(f.minus, Qt::LeftButton);   // a disabled button passes its press on
        if (stillShaking)
            QVERIFY(shake->currentTime() >= shaken);
        // The disabled minus button left the value at 0.
        QCOMPARE(s.value(), 0);

        // The notice appears once the shake stops, and the stepper is back at its starting
        // geometry.
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 2000);
        QCOMPARE(shake->state(), QAbstractAnimation::Stopped);
        QCOMPARE(s.geometry(), home);
        QCOMPARE(tip->text(), QCoreApplication::translate("ValueStepper", "This field is read-only"));
        // Above the stepper's top centre, its arrow pointing down at it.
        const QPoint anchor = s.mapToGlobal(QPoint((s.width() - 1) / 2, 0));
        // The bubble's bottom edge ends exactly at the stepper's top.
        QCOMPARE(tip->geometry().bottom() + 1, anchor.y());
        // The arrow's x lands on the anchor.
        QCOMPARE(tip->x() + tip->trianglePosition(), anchor.x());
        auto* hideTimer = tip->findChild<QTimer*>();
        QVERIFY(hideTimer && hideTimer->isActive());
        // The notice hides itself after 2000 ms.
        QCOMPARE(hideTimer->interval(), 2000);
    }

    void emptyNoticeStillShakes()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        s.setDisabledTooltip(QString());
        s.setEditableEnabled(false);
        auto* shake = s.findChild<QPropertyAnimation*>();
        // A click on the stepper body, 2 px from its top, also starts the shake.
        QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.width() / 2, 2));
        QCOMPARE(shake->state(), QAbstractAnimation::Running);
        QTRY_COMPARE_WITH_TIMEOUT(shake->state(), QAbstractAnimation::Stopped, 2000);
        // Gives the end of the shake time to show a notice, if it were going to.
        QTest::qWait(20);
        // With an empty notice text, no bubble is shown.
        QVERIFY(!s.tipLabel()->isVisible());
    }

    // The sheet's colours follow the hover and editing properties once the stepper re-polishes.
    void hoverAndEditingDriveTheLook()
    {
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        // Renders the stepper and reads its middle row: x 0 for the border, x 3 for the
        // background.
        auto sample = [&s] {
            QImage img(s.size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            s.render(&img);
            const int y = s.height() / 2;
            return qMakePair(img.pixelColor(0, y), img.pixelColor(3, y));   // border, background
        };
        QCOMPARE(sample(), qMakePair(QColor(0xEE, 0xE9, 0xE2), QColor(0xF9, 0xFA, 0xFB)));

        // A hover enter sets the "hover" property, and the colours change after the re-polish.
        QHoverEvent hoverIn(QEvent::HoverEnter, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
        QApplication::sendEvent(&s, &hoverIn);
        QCOMPARE(s.property("hover").toBool(), true);
        QCOMPARE(sample(), qMakePair(QColor(0xD1, 0xD5, 0xDB), QColor(Qt::white)));
        QHoverEvent hoverOut(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(5, 5));
        QApplication::sendEvent(&s, &hoverOut);
        QCOMPARE(s.property("hover").toBool(), false);

        QTest::mouseClick(f.edit, Qt::LeftButton);
        // An open edit gives the border its own colour.
        QCOMPARE(sample(), qMakePair(QColor(0x16, 0x9E, 0xB2), QColor(Qt::white)));
        QTest::keyClick(f.edit, Qt::Key_Escape);
        // Escape brings back the resting colours.
        QCOMPARE(sample(), qMakePair(QColor(0xEE, 0xE9, 0xE2), QColor(0xF9, 0xFA, 0xFB)));
    }

    // Every value of the range shows whole, never scrolled in its field, and the unit beside it:
    // a stepper its page made too narrow for them grows, one wide enough keeps the page's width,
    // and once its values and unit take less it is back at the page's width; a width the page
    // sets later is the page's.
    void theWidestValueShowsWhole_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("grows");
        // The value 120 plus "min" does not fit in 120 px, so the stepper grows.
        QTest::newRow("120 min in 120 px") << 120 << 120 << QStringLiteral("min") << true;
        QTest::newRow("30 min in 120 px") << 120 << 30 << QStringLiteral("min") << false;
        // Without a unit, the value 50 fits in 80 px and the width stays.
        QTest::newRow("50 alone in 80 px") << 80 << 50 << QString() << false;
        QTest::newRow("10000 ms in 100 px") << 100 << 10000 << QStringLiteral("ms") << true;
    }
    void theWidestValueShowsWhole()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, maximum);
        QFETCH(QString, unit);
        QFETCH(bool, grows);
        Fixture f;
        QVERIFY(f.ready());
        ValueStepper& s = *f.stepper;
        // A fixed width here plays the role of the page's width.
        s.setFixedWidth(pageWidth);
        s.setUnitText(unit);
        s.setRange(1, maximum);
        s.setValue(maximum);
        // scrolledOut from the common test helper must report 0 for the field at its widest value.
        QCOMPARE(scrolledOut(f.edit), 0);
        QVERIFY2(unit.isEmpty() || f.unit->width() >= f.unit->sizeHint().width(), "the unit shows whole");
        QCOMPARE(s.width() > pageWidth, grows);

        s.setUnitText(QString());
        s.setRange(1, 9);
        // With narrower content, the stepper returns to the page's width.
        QCOMPARE(s.width(), pageWidth);
        // A width the page sets later is kept, as long as the content still fits it.
        s.setFixedWidth(pageWidth + 30);
        s.setRange(1, 20);
        QCOMPARE(s.width(), pageWidth + 30);
        QCOMPARE(scrolledOut(f.edit), 0);
    }

    void languageChangeRetranslates()
    {
        // Supplies three translations: the default unit, the notice, and a unit keyed by context
        // "Pages".
        MapTranslator translator;
        translator.add("ValueStepper", "min", QStringLiteral("Min."));
        translator.add("ValueStepper", "This field is read-only", QStringLiteral("Nur lesbar"));
        translator.add("Pages", "ms", QStringLiteral("Millisek."));

        // Four steppers: a default unit, a unit set by context and key, a literal unit, and no
        // unit.
        Fixture byForm;
        Fixture byKey;
        Fixture literal;
        QVERIFY(QTest::qWaitForWindowExposed(&byForm.window));
        byKey.stepper->setUnitTextKey("Pages", "ms");
        literal.stepper->setUnitText(QStringLiteral("px"));
        Fixture hidden;
        hidden.stepper->setUnitText(QString());
        // An empty unit hides the label.
        QVERIFY(!hidden.unit->isVisibleTo(hidden.stepper));
        QCOMPARE(byKey.stepper->unitText(), QStringLiteral("ms"));

        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Delivers the posted language-change events now, so each stepper retranslates.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(byForm.stepper->unitText(), QStringLiteral("Min."));
        QCOMPARE(byKey.stepper->unitText(), QStringLiteral("Millisek."));
        // A literal unit is never translated.
        QCOMPARE(literal.stepper->unitText(), QStringLiteral("px"));
        // Retranslation does not bring back a hidden unit label.
        QVERIFY(!hidden.unit->isVisibleTo(hidden.stepper));
        QCOMPARE(byForm.stepper->disabledTooltip(), QStringLiteral("Nur lesbar"));
        // The minus button's sign stays U+2212 after retranslation.
        QCOMPARE(byForm.minus->text(), QString(QChar(0x2212)));

        QCoreApplication::removeTranslator(&translator);
        // Removing the translator and delivering the change again restores the source texts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(byKey.stepper->unitText(), QStringLiteral("ms"));
        QCOMPARE(byForm.stepper->disabledTooltip(), QStringLiteral("This field is read-only"));
    }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(TestValueStepper)
#include "tst_valuestepper.moc"
