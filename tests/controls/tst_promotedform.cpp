// The controls as Designer forms use them: promoted widgets built by uic-generated code.

#include "ui_tst_promotedform.h"

#include <QTest>

class TestPromotedForm : public QObject {
    Q_OBJECT
private slots:
    // Builds the form through the uic-generated setupUi and reads each promoted control back
    // through its own accessors.
    void formBuildsEveryControl()
    {
        QWidget page;
        Ui::PromotedForm ui;
        ui.setupUi(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(ui.mode_btn->parentWidget(), &page);
        QVERIFY(ui.mode_btn->isChecked());
        // The switch is checked before it is first shown, yet its knob position is already at 1.
        QCOMPARE(ui.mode_btn->position(), 1.0f);   // checked before it was first shown
        QCOMPARE(ui.heightSpinBox->maximum(), 500);
        QCOMPARE(ui.heightSpinBox->value(), 120);
        QCOMPARE(ui.heightSpinBox->objectName(), QStringLiteral("heightSpinBox"));
        QCOMPARE(ui.opacity_btn->value(), 50);
        // The opacity control's tip label is parented to the page, not the control, and its text
        // follows the starting value of 50.
        QCOMPARE(ui.opacity_btn->tipLabel()->parentWidget(), &page);
        QCOMPARE(ui.opacity_btn->tipLabel()->text(), QStringLiteral("50%"));
        QVERIFY(ui.keySequenceEdit->isReadOnly());
        QVERIFY(ui.link_btn->isFlat());
        QVERIFY(ui.switch_btn->isFlat());
        // The tip label's size hint is zero in both directions.
        QCOMPARE(ui.tip_label->sizeHint(), QSize(0, 0));
    }
};

QTEST_MAIN(TestPromotedForm)
#include "tst_promotedform.moc"
