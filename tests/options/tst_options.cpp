/*
 * Builds the Options window and checks its four pages: General, Timer, Display and Hotkey sit in
 * one stack in that order, and the tab buttons of one exclusive group map to them, with tab N
 * having id N−1 and page index N−1. An application-wide event filter counts parent changes of
 * those page classes, which shows each page is created inside the stack rather than moved there.
 * The other tests click tabs, measure the space left below the Timer page's scroll area, compare
 * label and switch colours, and swap translators while the chosen tab stays. init reloads the
 * option pages before every test, and one test reloads them with its own values to see what the
 * General page hears while the Timer page is built.
 */
#include "options/options.h"

#include "controls/switch.h"
#include "core/eventnames.h"
#include "options/optionsdisplay.h"
#include "options/optionsgeneral.h"
#include "options/optionshotkey.h"
#include "options/optionstimer.h"
#include "tests/controls/test_translator.h"
#include "timersettings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

QStackedWidget* stack(Options& page)
{
    // findChild matches by object name and returns null when no child has that name.
    return page.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
}

QPushButton* tab(Options& page, int number)
{
    // Tabs are numbered from 1, so tab(page, 1) is "tab1_btn", the General tab, whose group id and
    // page index are both 0.
    return page.findChild<QPushButton*>(QStringLiteral("tab%1_btn").arg(number));
}

// Counts the parent changes of fully built option pages: a page moved into its stack after it
// was built would be polished a second time there.
class PageMoves : public QObject {
public:
    // Filtering the whole application means the count starts when this object is created and stops
    // at its destructor, so it must exist before the Options page is built.
    PageMoves() { qApp->installEventFilter(this); }
    ~PageMoves() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // qobject_cast goes by the object's dynamic class, which during construction is still its
        // base class. So a parent set while a page is being built is not counted, and a setParent
        // after the page is complete is counted.
        if (event->type() == QEvent::ParentChange
            && (qobject_cast<OptionsGeneral*>(watched) || qobject_cast<OptionsTimer*>(watched)
                || qobject_cast<OptionsDisplay*>(watched) || qobject_cast<OptionsHotkey*>(watched)))
            ++count;
        // Returning false lets every event go on to its receiver; the filter only counts.
        return false;
    }
    int count = 0;
};

} // namespace

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so every test builds its pages after loadOptionPages has
    // succeeded.
    void init() { QVERIFY(loadOptionPages()); }

    // The four pages in tab order; a tab's id in the group is its page's index.
    void startsOnGeneral()
    {
        Options page;
        QStackedWidget* pages = stack(page);
        QCOMPARE(pages->count(), 4);
        QVERIFY(qobject_cast<OptionsGeneral*>(pages->widget(0)));
        QVERIFY(qobject_cast<OptionsTimer*>(pages->widget(1)));
        QVERIFY(qobject_cast<OptionsDisplay*>(pages->widget(2)));
        QVERIFY(qobject_cast<OptionsHotkey*>(pages->widget(3)));
        QCOMPARE(pages->currentIndex(), 0);

        auto* group = page.findChild<QButtonGroup*>(QStringLiteral("buttonGroup"));
        QVERIFY(group->exclusive());
        // At start the General tab is the checked one, matching page index 0.
        QCOMPARE(group->checkedButton(), tab(page, 1));
        // For example, id 2 must be tab3_btn, the Display tab, since the stack holds Display at
        // index 2.
        for (int id = 0; id < 4; ++id)
            QCOMPARE(group->button(id), tab(page, id + 1));
        QCOMPARE(tab(page, 1)->text(), QStringLiteral("General"));
        QCOMPARE(tab(page, 4)->text(), QStringLiteral("Hotkeys"));
    }

    // Each page is built inside the stack, under the Options page's sheet, and keeps its name.
    void pagesBuiltInTheirStack()
    {
        // Created before Options so that any reparenting during the page's construction is seen.
        PageMoves moves;
        Options page;
        QCOMPARE(moves.count, 0);
        QStackedWidget* pages = stack(page);
        // The stack's pages keep the object names page, page_2, page_3 and page_4, in index order
        // 0 to 3.
        const QStringList names = {QStringLiteral("page"), QStringLiteral("page_2"), QStringLiteral("page_3"),
                                   QStringLiteral("page_4")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names.at(i));
            QCOMPARE(pages->widget(i)->parentWidget(), pages);
        }
        // The button rules live in the Options page's own sheet; style sheets cascade to child
        // widgets, so the pages inside the stack are styled by it.
        QVERIFY(page.styleSheet().contains(QStringLiteral("QPushButton")));
    }

    void tabShowsItsPage_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("expectedPage");
        // Clicks are 1-based tab numbers and expectedPage is a 0-based stack index. For example,
        // {2, 4, 1} ends on tab 1, so page 0.
        QTest::newRow("timer") << QList<int>{2} << 1;
        QTest::newRow("hotkeys") << QList<int>{4} << 3;
        // Clicking the already checked tab of an exclusive group leaves it checked and the page
        // unchanged.
        QTest::newRow("display, then display again") << QList<int>{3, 3} << 2;
        QTest::newRow("general again") << QList<int>{1} << 0;
        QTest::newRow("there and back") << QList<int>{2, 4, 1} << 0;
    }
    void tabShowsItsPage()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, expectedPage);
        Options page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int number : clicks)
            QTest::mouseClick(tab(page, number), Qt::LeftButton);
        QCOMPARE(stack(page)->currentIndex(), expectedPage);
        QVERIFY(tab(page, expectedPage + 1)->isChecked());
        // Exactly one tab is checked: the one whose number is expectedPage + 1.
        for (int number = 1; number <= 4; ++number)
            QCOMPARE(tab(page, number)->isChecked(), number == expectedPage + 1);
    }

    // A page taller than the window scrolls inside the whole height below the tabs: the Timer
    // page's scroll area ends at the page's own margins, not above empty space.
    void scrollingPageFillsTheHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("main window") << 467;
        QTest::newRow("taller") << 700;
    }
    void scrollingPageFillsTheHeight()
    {
        QFETCH(int, height);
        Options page;
        page.resize(561, height);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Tab 2 is the Timer page, at stack index 1.
        QTest::mouseClick(tab(page, 2), Qt::LeftButton);
        auto* timer = qobject_cast<OptionsTimer*>(stack(page)->currentWidget());
        QVERIFY(timer);
        auto* area = timer->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        QVERIFY(area);
        // The allowed space below the area is the Options layout's bottom margin plus the Timer
        // layout's bottom margin.
        const int margins = page.layout()->contentsMargins().bottom() + timer->layout()->contentsMargins().bottom();
        QTRY_VERIFY(area->isVisible());
        // gap = page height − (area top in page coordinates + area height). For example, height
        // 467 with the area at y 80 and 370 tall gives 17.
        const int gap = page.height() - (area->mapTo(&page, QPoint(0, 0)).y() + area->height());
        // One extra pixel is allowed for rounding.
        QVERIFY2(gap <= margins + 1, qPrintable(QStringLiteral("%1 px below the scroll area").arg(gap)));
        // A maximum above 0 means the content is taller than the viewport, so the test really
        // covers a scrolling page at both heights.
        QVERIFY(area->verticalScrollBar()->maximum() > 0);   // there is more than the window shows
    }

    // Plain labels and switch labels on a page's cards are drawn in one colour.
    void labelsAndSwitchesShareOneColour_data()
    {
        QTest::addColumn<int>("tabNumber");
        QTest::newRow("general") << 1;
        QTest::newRow("timer") << 2;
    }
    void labelsAndSwitchesShareOneColour()
    {
        QFETCH(int, tabNumber);
        Options page;
        page.resize(561, 1600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(tab(page, tabNumber), Qt::LeftButton);
        QWidget* shown = stack(page)->currentWidget();
        // The break-screen cards' captions and their "+" are drawn in colours of their own.
        const QStringList captions{QStringLiteral("plusLabel"), QStringLiteral("gradient_label"), QStringLiteral("custom_label")};
        QSet<QRgb> labels, switches;
        // Only visible text labels count: pictures, empty labels and the named captions are
        // skipped. Each colour is read from the label's own foreground role.
        for (QLabel* l : shown->findChildren<QLabel*>())
            if (l->isVisibleTo(shown) && l->pixmap().isNull() && !l->text().isEmpty() && !captions.contains(l->objectName()))
                labels << l->palette().color(l->foregroundRole()).rgb();
        // Disabled switches are left out; only enabled, visible switches give their WindowText
        // colour.
        for (Switch* s : shown->findChildren<Switch*>())
            if (s->isVisibleTo(shown) && s->isEnabled())
                switches << s->palette().color(QPalette::WindowText).rgb();
        QVERIFY(!labels.isEmpty());
        QVERIFY(!switches.isEmpty());
        // All enabled switches share one colour, and the label set must equal it, which means the
        // labels use that same single colour.
        QCOMPARE(switches.size(), 1);
        QCOMPARE(labels, switches);
    }

    void languageChangeKeepsTheTab()
    {
        Options page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(tab(page, 3), Qt::LeftButton);

        MapTranslator german;
        // Entries map a context and a source text to a translation; "Form" is the source of the
        // window title.
        german.add("Options", "Display", QStringLiteral("Anzeige"));
        german.add("Options", "General", QStringLiteral("Allgemein"));
        german.add("Options", "Form", QStringLiteral("Formular"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        // installTranslator posts LanguageChange; sending posted events now delivers it before the
        // texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(tab(page, 3)->text(), QStringLiteral("Anzeige"));
        QCOMPARE(tab(page, 1)->text(), QStringLiteral("Allgemein"));
        QCOMPARE(page.windowTitle(), QStringLiteral("Formular"));
        // Retranslating keeps the Display page shown and its tab checked.
        QCOMPARE(stack(page)->currentIndex(), 2);
        QVERIFY(tab(page, 3)->isChecked());

        // Removing the translator posts LanguageChange too, so the texts return to their source
        // strings.
        QCoreApplication::removeTranslator(&german);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(tab(page, 3)->text(), QStringLiteral("Display"));
        QCOMPARE(stack(page)->currentIndex(), 2);
    }

    // The General page is built first, so it hears what the Timer page posts while it is built.
    void generalPageHearsTheTimerPage()
    {
        // These overrides go on top of init's load and set the tray-related options for this test
        // only.
        QVERIFY(loadOptionPages({{"common/Close2Tray", "0"}, {"common/ShowTrayCountdownText", "1"}}));
        // Only AppTray posts made from this point on are recorded, so they all come from building
        // the Options page below.
        BusRecorder bus({Events::AppTray});
        Options page;
        // Building the page posts exactly one AppTray payload, true.
        QCOMPARE(bus.payloads(Events::AppTray), QVariantList{true});
        auto* general = qobject_cast<OptionsGeneral*>(stack(page)->widget(0));
        // The General page's tray switch ends up checked, which shows that the AppTray post
        // reached it.
        QVERIFY(general->findChild<Switch*>(QStringLiteral("checkShowTrayIcon"))->isChecked());
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
