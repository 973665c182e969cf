/*
 * Tests the Focus page on its own. First, it checks that both settings pages are created as
 * children of the stacked widget rather than moved into it, which an application-wide event filter
 * counts. Next, it checks that the two tab pills form an exclusive button group whose ids pick the
 * stack's pages. Finally, it checks that installing and then removing a translator re-translates
 * the pill, label and checkbox texts while the opacity figures stay. Each test builds its own
 * Focus page after init has set up the fixture's world.
 */
#include "focusfixture.h"

#include "focus/focus.h"
#include "focus/focusblursettings.h"
#include "focus/focusreadsettings.h"
#include "tests/controls/test_translator.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace focustest;

namespace {
// Counts the parent changes of fully built focus settings pages: a page moved into its stack
// after it was built would be polished a second time there.
class PageMoves : public QObject {
public:
    // Installed on the application, the filter sees events for every object, including pages
    // created inside Focus's constructor; the destructor removes it so later tests are not
    // counted.
    PageMoves() { qApp->installEventFilter(this); }
    ~PageMoves() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While a page's own constructor runs, qobject_cast does not yet match its class, so only
        // a parent change after the page is built counts.
        if (event->type() == QEvent::ParentChange
            && (qobject_cast<FocusReadSettings*>(watched) || qobject_cast<FocusBlurSettings*>(watched)))
            ++count;
        // Returning false lets every event go on to its receiver; the filter only counts.
        return false;
    }
    int count = 0;
};
} // namespace

class TestFocusPage : public QObject {
    Q_OBJECT
    World world;

private slots:
    void init() { world.setUp(); }

    // Both pages are built inside the stack, under the page's sheet, and keep their names.
    void pagesBuiltInTheirStack()
    {
        // The filter must exist before the page, or parent changes during Focus's construction
        // would be missed.
        PageMoves moves;
        Focus page;
        QCOMPARE(moves.count, 0);
        auto* stack = page.findChild<QStackedWidget*>("stackedWidget");
        QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("focus_read"));
        QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("focus_blur"));
        QCOMPARE(stack->widget(0)->parentWidget(), stack);
        QCOMPARE(stack->widget(1)->parentWidget(), stack);
    }

    void theReadingTabComesFirstAndTabsSwitch()
    {
        Focus page;
        auto* read = page.findChild<QPushButton*>("focus_read_btn");
        auto* blur = page.findChild<QPushButton*>("focus_blur_btn");
        auto* stack = page.findChild<QStackedWidget*>("stackedWidget");
        auto* group = page.findChild<QButtonGroup*>("buttonGroup");
        QVERIFY(read && blur && stack && group);
        // The group ids equal the stack indexes they select.
        QCOMPARE(group->id(read), 0);
        QCOMPARE(group->id(blur), 1);
        QVERIFY(group->exclusive());
        QVERIFY(read->isChecked());
        QCOMPARE(stack->count(), 2);
        QVERIFY(qobject_cast<FocusReadSettings*>(stack->widget(0)));
        QVERIFY(qobject_cast<FocusBlurSettings*>(stack->widget(1)));
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(page.styleSheet().contains("QWidget#tab"));

        page.show();
        QTest::mouseClick(blur, Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), 1);
        QVERIFY(blur->isChecked() && !read->isChecked());
        // In an exclusive group a click on the checked pill cannot uncheck it, so the stack stays
        // where it is.
        QTest::mouseClick(blur, Qt::LeftButton);   // the checked one again
        QCOMPARE(stack->currentIndex(), 1);
        QVERIFY(blur->isChecked());
        QTest::mouseClick(read, Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), 0);
    }

    void aLanguageChangeRetranslates()
    {
        Focus page;
        MapTranslator translator;
        translator.add("Focus", "Reading Focus", "Lesefokus");
        translator.add("Focus", "Spotlight Focus", "Spotlight-Fokus");
        translator.add("FocusReadSettings", "Reading area height", "Höhe des Lesebereichs");
        translator.add("FocusBlurSettings", "Blur current monitor only", "Nur aktuellen Monitor");
        // QTRY_COMPARE lets the event loop run until the language change has reached the page.
        QApplication::installTranslator(&translator);
        QTRY_COMPARE(page.findChild<QPushButton*>("focus_read_btn")->text(), QString("Lesefokus"));
        QCOMPARE(page.findChild<QPushButton*>("focus_blur_btn")->text(), QString("Spotlight-Fokus"));
        QCOMPARE(page.findChild<QLabel*>("label_3")->text(), QString("Höhe des Lesebereichs"));
        QCOMPARE(page.findChild<QCheckBox*>("blur_monitor_btn")->text(), QString("Nur aktuellen Monitor"));
        // Figures stay as they are.
        QCOMPARE(page.findChild<FocusReadSettings*>()->findChild<QLabel*>("opacity_label")->text(), QString("50%"));
        QCOMPARE(page.findChild<FocusBlurSettings*>()->findChild<QLabel*>("opacity_label")->text(), QString("60%"));
        // Without the translator the source texts come back.
        QApplication::removeTranslator(&translator);
        QTRY_COMPARE(page.findChild<QPushButton*>("focus_read_btn")->text(), QString("Reading Focus"));
    }
};

QTEST_MAIN(TestFocusPage)
#include "tst_focuspage.moc"
