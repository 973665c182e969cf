/*
 * Tests the qhelper functions. GetQssRes should join the readable files of a list in order and
 * skip missing ones. ApplyStyle should replace a widget's sheet with sheets read from
 * ":/res/qss/", clear it when nothing is found, and ignore a null widget. AddStackPage and
 * SetStackPage are compared with QStackedWidget's own addWidget and setCurrentIndex on two twin
 * StackWindow objects. AtFirstShow should run its callback exactly once, at the widget's first
 * show. Each test builds its own widgets, so no state passes between tests.
 */
#include "core/qhelper.h"

#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QTest>


namespace {
// A window holding a stack of two pages, each a word-wrapped label in a layout with margins.
struct StackWindow {
    // Declared before stack, so it is built first and can be the parent that owns the stack, pages
    // and labels.
    QWidget window;
    QStackedWidget* stack = new QStackedWidget(&window);
    // Filled by the constructor and indexed by page number 0 or 1 in the tests.
    QWidget* pages[2] = {};
    QLabel* labels[2] = {};

    // When helper is true, pages go in through qhelper::AddStackPage, otherwise through addWidget,
    // so the two instances differ only in that call.
    explicit StackWindow(bool helper)
    {
        (new QVBoxLayout(&window))->addWidget(stack);
        window.resize(320, 240);
        for (int i = 0; i < 2; ++i) {
            pages[i] = new QWidget(stack);
            auto* layout = new QVBoxLayout(pages[i]);
            // Left/right 7 and top/bottom 5, so the tests expect each label at (7, 5) and 14
            // narrower and 10 shorter than its page.
            layout->setContentsMargins(7, 5, 7, 5);
            labels[i] = new QLabel(QStringLiteral("A text long enough to wrap in the page %1").arg(i), pages[i]);
            // Word wrap makes the label's height depend on its width, so a page laid out at the
            // wrong width shows up in the label geometry.
            labels[i]->setWordWrap(true);
            layout->addWidget(labels[i]);
            if (helper)
                qhelper::AddStackPage(stack, pages[i]);
            else
                stack->addWidget(pages[i]);
        }
    }
};
} // namespace

class TestQHelper : public QObject {
    Q_OBJECT
private slots:
    void concatenatesReadableFilesInOrder()
    {
        QTemporaryDir dir;
        auto write = [&](const QString& name, const QByteArray& text) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("a.qss", "QLabel{color:red;}");
        write("b.qss", "QPushButton{color:\xc3\xa9;}");
        // The middle path does not exist and must add nothing. b.qss holds UTF-8 bytes for a
        // non-ASCII character, so the comparison also checks UTF-8 decoding.
        const QString text = qhelper::GetQssRes({dir.filePath("a.qss"), dir.filePath("missing.qss"), dir.filePath("b.qss")});
        QCOMPARE(text, QString::fromUtf8("QLabel{color:red;}QPushButton{color:\xc3\xa9;}"));
    }

    void applyStyleReplacesSheet()
    {
        QWidget w;
        w.setStyleSheet("QLabel{}");
        // A name that is not found clears the sheet rather than keeping the earlier "QLabel{}".
        qhelper::ApplyStyle(&w, QStringLiteral("no_such_sheet.qss"));
        QCOMPARE(w.styleSheet(), QString());
        w.setStyleSheet("QLabel{}");
        // An empty list clears the sheet in the same way.
        qhelper::ApplyStyle(&w, QList<QString>{});
        QCOMPARE(w.styleSheet(), QString());
        qhelper::ApplyStyle(nullptr, QStringLiteral("common.qss"));   // no crash
        // Shows the resource folder is built into this binary, so the empty results above come
        // from the names asked for.
        QVERIFY(QFile::exists(":/res/qss/option_display.qss"));
    }

    // Sheets come from the compiled-in folder, whole and in the order given; a missing one in
    // a list contributes nothing and leaves the others.
    void applyStyleReadsResourceSheets()
    {
        auto sheet = [](const QString& name) {
            QFile f(":/res/qss/" + name);
            // A missing file yields an empty string, which the check below rejects.
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString common = sheet("common.qss");
        const QString main = sheet("main.qss");
        QVERIFY(!common.isEmpty() && !main.isEmpty());

        QWidget w;
        w.setStyleSheet("QLabel{}");
        qhelper::ApplyStyle(&w, QStringLiteral("common.qss"));
        QCOMPARE(w.styleSheet(), common);
        qhelper::ApplyStyle(&w, QList<QString>{"main.qss", "no_such_sheet.qss", "common.qss"});
        // The missing middle entry drops out, leaving main followed by common in list order.
        QCOMPARE(w.styleSheet(), main + common);
        qhelper::ApplyStyle(&w, QList<QString>{"common.qss", "main.qss"});
        QCOMPARE(w.styleSheet(), common + main);
        // A null widget is ignored, so w keeps the sheet from the previous call.
        qhelper::ApplyStyle(nullptr, QList<QString>{"common.qss"});   // no crash
        QCOMPARE(w.styleSheet(), common + main);
    }

    // A page added or made current through the helpers ends up where QStackedWidget's own calls
    // put it, laid out alike, whether the window was hidden or shown at the time; its layout
    // stays on.
    void stackPagesAsTheStackPutsThem_data()
    {
        QTest::addColumn<bool>("shownFirst");
        // shownFirst chooses whether the window is shown before the page is picked; current is the
        // page to pick.
        QTest::addColumn<int>("current");
        QTest::newRow("hidden window, first page") << false << 0;
        QTest::newRow("hidden window, second page") << false << 1;
        QTest::newRow("shown window, second page") << true << 1;
        QTest::newRow("shown window, back to the first") << true << 0;
    }

    void stackPagesAsTheStackPutsThem()
    {
        QFETCH(bool, shownFirst);
        QFETCH(int, current);
        // Two identical windows: one driven by QStackedWidget's calls, the other by the helpers,
        // through the same steps.
        StackWindow plain(false);
        StackWindow helped(true);
        // As with addWidget, the first page added to an empty stack becomes current.
        QCOMPARE(helped.stack->currentIndex(), 0);
        QCOMPARE(helped.stack->count(), 2);
        for (StackWindow* w : {&plain, &helped}) {
            if (shownFirst) {
                w->window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&w->window));
                // The window opens on page 0, so moving to page 1 first makes the later switch to
                // 0 an actual change.
                if (current == 0)
                    w == &plain ? w->stack->setCurrentIndex(1) : qhelper::SetStackPage(w->stack, 1);
            }
            // The plain window uses setCurrentIndex and the helped one uses SetStackPage.
            w == &plain ? w->stack->setCurrentIndex(current) : qhelper::SetStackPage(w->stack, current);
            QCOMPARE(w->stack->currentIndex(), current);
            // In a shown window the page is laid out at once.
            if (shownFirst)
                QCOMPARE(w->labels[current]->geometry(), QRect(QPoint(7, 5), w->pages[current]->size() - QSize(14, 10)));
            if (!shownFirst) {
                w->window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&w->window));
            }
        }
        // Both pages are checked, including the hidden one, so no helper may leave a layout
        // disabled.
        for (int i = 0; i < 2; ++i)
            QVERIFY(helped.pages[i]->layout()->isEnabled());
        QCOMPARE(helped.pages[current]->size(), plain.pages[current]->size());
        QCOMPARE(helped.labels[current]->geometry(), plain.labels[current]->geometry());
        // For example, a page 300 wide and 200 high must hold a label at (7, 5) sized 286 by 190.
        QCOMPARE(helped.labels[current]->geometry(),
                 QRect(QPoint(7, 5), helped.pages[current]->size() - QSize(14, 10)));
        QVERIFY(helped.labels[current]->isVisible());
        // Only the current page is visible; the other one stays hidden.
        QVERIFY(!helped.pages[1 - current]->isVisible());
    }

    // The work runs at the first show, once; a widget never shown never runs it.
    void atFirstShowRunsOnceAtTheFirstShow()
    {
        QWidget window;
        window.resize(200, 100);
        auto* page = new QWidget(&window);
        // A sibling that is never shown; its callback must never fire.
        auto* never = new QWidget(&window);
        int runs = 0;
        bool visibleWhenRun = false;
        qhelper::AtFirstShow(page, [&] {
            ++runs;
            visibleWhenRun = page->isVisible();
        });
        int neverRuns = 0;
        qhelper::AtFirstShow(never, [&] { ++neverRuns; });
        // Both children are hidden before the window first shows, so showing the window does not
        // show them.
        never->hide();
        page->hide();
        QCOMPARE(runs, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window alone does not count as the hidden page's first show.
        QCOMPARE(runs, 0);
        // The page's own show is its first one: the callback runs once and already sees the page
        // as visible.
        page->show();
        QCOMPARE(runs, 1);
        QVERIFY(visibleWhenRun);
        // Later hide/show of the page or of the whole window must not run the callback again.
        page->hide();
        page->show();
        window.hide();
        window.show();
        QCOMPARE(runs, 1);
        QCOMPARE(neverRuns, 0);
    }
};

QTEST_MAIN(TestQHelper)
#include "tst_qhelper.moc"
