// The break controls as Designer forms use them: promoted widgets built by uic-generated code,
// styled by a window sheet.

#include "ui_tst_promotedbreaks.h"

#include <QTest>

class TestPromotedBreaks : public QObject {
    Q_OBJECT
private slots:
    void formBuildsEveryControl()
    {
        QWidget page;
        // The sheet is set before setupUi, so the promoted controls created as children pick up
        // its qproperty values once they are shown.
        page.setStyleSheet(QStringLiteral("RoundedProgressBar#timer_progressBar { qproperty-chunkColor: #00FF00; }"
                                          " PaintedPushButton#lockos_btn { qproperty-borderRadius: 26; }"));
        Ui::PromotedBreaks ui;
        ui.setupUi(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(ui.timer_progressBar->parentWidget(), &page);
        // The value, the texts and the skip button's size come from the form itself, not from the
        // sheet.
        QCOMPARE(ui.timer_progressBar->value(), 40);
        QCOMPARE(ui.timer_progressBar->chunkColor(), QColor(Qt::green));
        // The sheet does not name a background colour, so the default #F3F4F6 stays.
        QCOMPARE(ui.timer_progressBar->backgroundColor(), QColor(QStringLiteral("#F3F4F6")));

        QCOMPARE(ui.countdownLabel->text(), QStringLiteral("00:00"));
        // After setTimeText, the new text is read back through timeText.
        ui.countdownLabel->setTimeText(QStringLiteral("05:00"));
        QCOMPARE(ui.countdownLabel->timeText(), QStringLiteral("05:00"));

        // The radius of 26 comes from the sheet's qproperty-borderRadius.
        QCOMPARE(ui.lockos_btn->borderRadius(), 26.0);
        QCOMPARE(ui.lockos_btn->text(), QStringLiteral("Lock Screen"));

        QCOMPARE(ui.skip_btn->size(), QSize(280, 52));
        QCOMPARE(ui.skip_btn->text(), QStringLiteral("Hold to skip"));
    }
};

QTEST_MAIN(TestPromotedBreaks)
#include "tst_promotedbreaks.moc"
