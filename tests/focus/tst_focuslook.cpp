// The Focus page as the main window shows it: once the keyboard has moved the focus, a click on
// a tab pill draws no frame over it and the focus the Tab key brings shows along the pill's own
// rounded edge; on both settings pages every row keeps its content clear of the lines between
// the rows.

#include "focusfixture.h"

#include "controls/keyboardfocus.h"
#include "core/qhelper.h"
#include "focus/focus.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

using namespace focustest;

namespace {

// Less than this between a row's content and a line reads as touching it.
constexpr int kClearance = 4;

// The page built inside a host that carries the main window's sheets, as the window builds it.
struct Host {
    QWidget window;
    Focus* page = nullptr;
    Host()
    {
        window.setStyleSheet(qhelper::GetQssRes({QStringLiteral(":/res/qss/main.qss"), QStringLiteral(":/res/qss/common.qss")}));
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new Focus(&window);
        keyboardfocus::followAll(page);   // as the main window's stack holds its pages
        layout->addWidget(page);
        window.resize(593, 520);
    }
    QPushButton* pill(const char* name) const { return page->findChild<QPushButton*>(QString::fromLatin1(name)); }
};

// The Tab key, pressed at least once and until the widget has the focus; false when it never
// gets it.
bool tabTo(QWidget* window, QWidget* target)
{
    int presses = 0;
    do
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    while (!target->hasFocus() && ++presses < 50);
    return target->hasFocus();
}

// The pixels that differ between two pictures of one widget.
QList<QPoint> changed(const QImage& a, const QImage& b)
{
    QList<QPoint> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out << QPoint(x, y);
    return out;
}

// Where a widget draws, in the coordinates of root: a label's text, else its whole rectangle.
QRect drawnRect(const QWidget* w, const QWidget* root)
{
    QRect r = w->rect();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        const QFontMetrics fm = label->fontMetrics();
        r = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                QSize(fm.horizontalAdvance(label->text()), fm.height()), label->contentsRect());
    }
    return QRect(w->mapTo(root, r.topLeft()), r.size());
}

} // namespace

class TestFocusLook : public QObject {
    Q_OBJECT
    World world;

private slots:
    void init() { world.setUp(); }

    // A pill the mouse chooses looks as it does without the focus; the pill the Tab key reaches
    // shows the focus, and only along its rounded edge.
    void tabPills_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("chosen by a click") << false;
        QTest::newRow("reached by the Tab key") << true;
    }
    void tabPills()
    {
        QFETCH(bool, keyboard);
        Host host;
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QApplication::setActiveWindow(&host.window);
        QPushButton* reading = host.pill("focus_read_btn");
        QPushButton* spotlight = host.pill("focus_blur_btn");
        // The Tab key reaches the chosen pill of the two; from then on the window shows the focus.
        QVERIFY(tabTo(&host.window, reading));
        QVERIFY(host.window.testAttribute(Qt::WA_KeyboardFocusChange));

        QPushButton* pill = reading;
        if (!keyboard) {
            reading->clearFocus();
            QTest::mouseClick(spotlight, Qt::LeftButton);
            QVERIFY(spotlight->isChecked());
            pill = spotlight;
        }
        const QImage shown = pill->grab().toImage();
        pill->clearFocus();
        const QImage unfocused = pill->grab().toImage();
        const QList<QPoint> differ = changed(shown, unfocused);
        if (!keyboard) {
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("%1 pixels differ").arg(differ.size())));
            return;
        }
        QVERIFY(!differ.isEmpty());
        // The pill's rounded edge (its ends half circles), a pixel outside to a few inside.
        const QRectF edge(pill->rect());
        const qreal radius = edge.height() / 2;
        QPainterPath band;
        band.addRoundedRect(edge.adjusted(-1, -1, 1, 1), radius, radius);
        QPainterPath inside;
        inside.addRoundedRect(edge.adjusted(3, 3, -3, -3), radius - 4, radius - 4);
        band = band.subtracted(inside);
        for (const QPoint& p : differ)
            QVERIFY2(band.contains(QPointF(p) + QPointF(0.5, 0.5)),
                     qPrintable(QStringLiteral("the focus is drawn at %1,%2, away from the pill's edge").arg(p.x()).arg(p.y())));
    }

    // Labels, controls and the colour box's frame keep clear of the lines above and below them.
    void rowsClearOfTheirLines_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("reading band") << QStringLiteral("focus_read_btn");
        QTest::newRow("spotlight") << QStringLiteral("focus_blur_btn");
    }
    void rowsClearOfTheirLines()
    {
        QFETCH(QString, tab);
        Host host;
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.page->findChild<QPushButton*>(tab)->click();
        QCoreApplication::processEvents();
        QWidget* settings = host.page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentWidget();

        QList<QRect> lines;
        QList<QPair<QString, QRect>> drawn;
        for (QWidget* w : settings->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(settings))
                continue;
            if (w->property("line").toBool())
                lines << QRect(w->mapTo(settings, QPoint(0, 0)), w->size());
            else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w)
                     || qobject_cast<QLineEdit*>(w) || w->objectName() == QLatin1String("pick_widget"))
                drawn << qMakePair(w->objectName(), drawnRect(w, settings));
        }
        QVERIFY(lines.size() >= 3);
        for (const QRect& line : std::as_const(lines))
            for (const auto& [name, r] : std::as_const(drawn)) {
                if (r.right() < line.left() || r.left() > line.right())
                    continue;
                const int gap = r.top() > line.bottom() ? r.top() - line.bottom() - 1 : line.top() - r.bottom() - 1;
                QVERIFY2(gap >= kClearance, qPrintable(QStringLiteral("%1 is %2 px from the line at y %3").arg(name).arg(gap).arg(line.y())));
            }
    }
};

QTEST_MAIN(TestFocusLook)
#include "tst_focuslook.moc"
