// The wheel over the main window's pages and the schedule dialog, rolled as a real wheel arrives
// (at the widget under the pointer, going on to its parents): at every control of every page it
// scrolls the page where the page can scroll, and no value, no setting changes.

#include "shownmainwindow.h"

#include "controls/valuestepper.h"
#include "core/csetting.h"
#include "display/sunrisesunset.h"
#include "focusstops.h"
#include "tests/core/settingsfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// Notches rolled down, then as many up, at one spot.
constexpr int kNotches = 12;
constexpr int kNotch = 120;

using focusstops::nameOf;

// What a control shows as its value; empty for a widget that holds none.
QString valueOf(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QComboBox*>(w))
        return QString::number(box->currentIndex());
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(w))
        return qobject_cast<const QScrollBar*>(w) ? QString() : QString::number(slider->value());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* stepper = qobject_cast<const ValueStepper*>(w))
        return QString::number(stepper->value());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isCheckable() ? QString::number(button->isChecked()) : QString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    return {};
}

// Every value the widgets under root show, by widget.
QStringList valuesUnder(const QWidget* root)
{
    QStringList values;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        const QString value = valueOf(w);
        if (!value.isNull())
            values << nameOf(w) + QLatin1Char('=') + value;
    }
    return values;
}

// What the pointer can rest on: every shown control of the page.
QList<QWidget*> controlsUnder(const QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && (w->focusPolicy() != Qt::NoFocus || !valueOf(w).isNull()))
            controls << w;
    return controls;
}

QScrollArea* areaAround(const QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            return area;
    return nullptr;
}

// One notch of the wheel at a point of the screen, delivered by the window system to the window.
void roll(QWidget* window, const QPoint& global, int delta)
{
    const QPointF local = window->windowHandle()->mapFromGlobal(global);
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), local, global, QPoint(), QPoint(0, delta));
    QCoreApplication::processEvents();
}


} // namespace

class TestPageWheel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion("2.5.1");
        CSetting::GetInstance()->EnableAutoUpdate(false);
    }
    void init() { showEveryControl(); }

    void theWheelScrollsAndChangesNothing_data()
    {
        addEveryPageRows();
        QTest::newRow("schedule dialog") << QStringLiteral("schedule") << QString();
    }
    void theWheelScrollsAndChangesNothing()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        ShownMainWindow program;
        std::unique_ptr<SunriseSunset> dialog;
        QWidget* root = nullptr;
        if (page == QLatin1String("schedule")) {
            dialog = std::make_unique<SunriseSunset>(program.page(QStringLiteral("display")));
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            root = dialog.get();
        } else {
            root = program.showPage(page, tab);
        }
        QWidget* window = root->window();
        const QList<QWidget*> controls = controlsUnder(root);
        QVERIFY(!controls.isEmpty());
        int scrolled = 0;
        for (QWidget* control : controls) {
            if (!control->isVisible())
                continue;
            QScrollArea* area = areaAround(control);
            if (area)
                area->ensureWidgetVisible(control, 0, 0);
            const QPoint at = control->mapToGlobal(control->rect().center());
            QWidget* under = window->childAt(window->mapFromGlobal(at));
            if (!under || (under != control && !control->isAncestorOf(under)))
                continue;   // covered by another control, met on its own turn
            const QStringList before = valuesUnder(window);
            const quint64 saves = CSetting::GetInstance()->SaveRequestCount();
            QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
            const int barBefore = bar ? bar->value() : 0;
            const bool canScroll = bar && bar->isVisible() && barBefore < bar->maximum();

            roll(window, at, -kNotch);
            if (canScroll) {
                QVERIFY2(bar->value() > barBefore, qPrintable(nameOf(control) + QStringLiteral(": the page did not scroll")));
                ++scrolled;
            }
            for (int i = 1; i < kNotches; ++i)
                roll(window, at, -kNotch);
            const int barDown = bar ? bar->value() : 0;
            for (int i = 0; i < kNotches; ++i)
                roll(window, at, kNotch);

            const QStringList after = valuesUnder(window);
            for (int i = 0; i < qMin(before.size(), after.size()); ++i)
                QVERIFY2(before.at(i) == after.at(i),
                         qPrintable(QStringLiteral("wheel over %1: %2 became %3").arg(nameOf(control), before.at(i), after.at(i))));
            QCOMPARE(after.size(), before.size());
            QVERIFY2(CSetting::GetInstance()->SaveRequestCount() == saves,
                     qPrintable(QStringLiteral("wheel over %1 saved the settings").arg(nameOf(control))));
            if (canScroll)
                QVERIFY2(bar->value() < barDown, qPrintable(nameOf(control) + QStringLiteral(": the page did not scroll back")));
        }
        // The one scrolled page scrolls from wherever the pointer rests on it.
        if (page == QLatin1String("options") && tab == QLatin1String("tab2_btn"))
            QVERIFY2(scrolled > 10, qPrintable(QString::number(scrolled)));
    }

    // An open list takes the wheel over its own rows: they scroll, and the choice stays.
    void anOpenListScrollsItsRows()
    {
        ShownMainWindow program;
        QWidget* options = program.showPage(QStringLiteral("options"), QStringLiteral("tab1_btn"));
        auto* box = options->findChild<QComboBox*>(QStringLiteral("comboLanguage"));
        QVERIFY(box && box->isVisible());
        box->setMaxVisibleItems(3);
        box->setCurrentIndex(0);
        const quint64 saves = CSetting::GetInstance()->SaveRequestCount();
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        QScrollBar* bar = view->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the open list shows all its rows");
        const int before = bar->value();
        roll(view->window(), view->viewport()->mapToGlobal(view->viewport()->rect().center()), -kNotch);
        QVERIFY2(bar->value() > before, "the open list did not scroll");
        box->hidePopup();
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(CSetting::GetInstance()->SaveRequestCount(), saves);
    }
};

QTEST_MAIN(TestPageWheel)
#include "tst_pagewheel.moc"
