// The break controls as Designer forms use them: promoted widgets built by uic-generated code,
// styled by a window sheet.

#include "ui_tst_promotedbreaks.h"

#include <QtTest>

class TestPromotedBreaks : public QObject {
    Q_OBJECT
private slots:
    void formBuildsEveryControl()
    {
        QWidget page;
        page.setStyleSheet(QStringLiteral("RoundedProgressBar#timer_progressBar { qproperty-chunkColor: #00FF00; }"));
        Ui::PromotedBreaks ui;
        ui.setupUi(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(ui.timer_progressBar->parentWidget(), &page);
        QCOMPARE(ui.timer_progressBar->value(), 40);
        QCOMPARE(ui.timer_progressBar->chunkColor(), QColor(Qt::green));
        QCOMPARE(ui.timer_progressBar->backgroundColor(), QColor(QStringLiteral("#F3F4F6")));
    }
};

QTEST_MAIN(TestPromotedBreaks)
#include "tst_promotedbreaks.moc"
