// The keyboard's focus in the main window as the program builds it, page by page and tab by tab:
// every stop of the Tab chain is a control that acts on keys, shows the focus the Tab key
// brings to it along its own rounded shape (never as a square frame), and shows nothing when a
// click, or the window coming to the front, gives it the focus.

#include "shell/mainwindow.h"

#include "controls/colorslider.h"
#include "controls/keyboardfocus.h"
#include "controls/switch.h"
#include "core/csetting.h"
#include "focus/colorpickstyle.h"
#include "shell/rightcontent.h"
#include "tests/common/localendpoints.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

// A pixel differs when one of its channels moves by more than this (antialiased edges drawn
// twice may move by a little).
constexpr int kTolerance = 24;
// A mark a user can see changes at least this many pixels, by at least this much.
constexpr int kVisiblePixels = 16;
constexpr int kVisibleChange = 80;
// Room around a control that its ring may take.
constexpr int kReach = 4;

int channelChange(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

struct Difference {
    QList<QPoint> points;   // pixels that differ, in the pictures' coordinates
    int strongest = 0;
    QRect bounds() const
    {
        QRect r;
        for (const QPoint& p : points)
            r = r.united(QRect(p, QSize(1, 1)));
        return r;
    }
    bool contains(const QPoint& p) const { return points.contains(p); }
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const int change = channelChange(a.pixel(x, y), b.pixel(x, y));
            if (change > kTolerance)
                d.points << QPoint(x, y);
            d.strongest = std::max(d.strongest, change);
        }
    return d;
}

// Whether a control answers keys: a stop that is anything else does nothing.
bool actsOnKeys(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w);
}

QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Whether a control lies inside the part of each scroll area around it that shows.
bool inSight(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(p))
            if (!area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size())))
                return false;
    return true;
}

// The main window, built as the program builds it, shown and in front.
struct Program {
    LocalEndpoints servers;
    MainWindow window;
    Program()
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QStackedWidget* pages() const { return window.findChild<RightContent*>(QStringLiteral("content"))->stack(); }
    QWidget* page(const QString& name) const { return pages()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly); }
    void show(const QString& pageName, const QString& tab)
    {
        QWidget* p = page(pageName);
        pages()->setCurrentWidget(p);
        if (!tab.isEmpty())
            p->findChild<QAbstractButton*>(tab)->click();
        QTest::qWait(120);   // switches slide into place
    }
    // Where a control is drawn in the window, with the room around it its mark may take.
    QRect area(const QWidget* w) const
    {
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()).adjusted(-kReach, -kReach, kReach, kReach);
    }
    QImage picture(QWidget* w)
    {
        QCoreApplication::processEvents();
        return window.grab(area(w)).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The Tab key, pressed where the focus is, from the page's first stop round to it again.
    QList<QWidget*> stops(QWidget* page)
    {
        QList<QWidget*> seen;
        for (int i = 0; i < 80; ++i) {
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at ? at : &window, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || seen.contains(now))
                break;
            if (page->isAncestorOf(now) || !seen.isEmpty())
                seen << now;
        }
        return seen;
    }
};

// The chosen tab's pill belongs to the page's chain too: it is a stop of the Options and Focus
// pages.
void addRows()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tab");
    QTest::newRow("display") << QStringLiteral("display") << QString();
    QTest::newRow("timer") << QStringLiteral("timer") << QString();
    QTest::newRow("about") << QStringLiteral("about") << QString();
    QTest::newRow("focus, reading band") << QStringLiteral("focus") << QStringLiteral("focus_read_btn");
    QTest::newRow("focus, spotlight") << QStringLiteral("focus") << QStringLiteral("focus_blur_btn");
    QTest::newRow("options, general") << QStringLiteral("options") << QStringLiteral("tab1_btn");
    QTest::newRow("options, timer") << QStringLiteral("options") << QStringLiteral("tab2_btn");
    QTest::newRow("options, display") << QStringLiteral("options") << QStringLiteral("tab3_btn");
    QTest::newRow("options, hotkeys") << QStringLiteral("options") << QStringLiteral("tab4_btn");
}

} // namespace

class TestFocusMarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion("2.5.1");
        CSetting::GetInstance()->EnableAutoUpdate(false);
    }
    // The Day and Night choice shows.
    void init() { CSetting::GetInstance()->SetEnableSunset(true); }

    // Each stop on the way round acts on keys; the window itself is no stop.
    void everyStopActs_data() { addRows(); }
    void everyStopActs()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        Program program;
        program.show(page, tab);
        const QList<QWidget*> stops = program.stops(program.page(page));
        QVERIFY(!stops.isEmpty());
        for (const QWidget* stop : stops)
            QVERIFY2(actsOnKeys(stop), qPrintable(QStringLiteral("%1 is a stop but no control: nothing there acts on its keys").arg(nameOf(stop))));
    }

    // Reached by the Tab key, each stop looks different, and only around itself: a ring whose
    // corners are round, not a square frame; nothing moves. Given the focus by a click it looks
    // as it does without it (a text field shows its caret and frame whenever it holds the focus).
    void theTabKeysFocusShows_data() { addRows(); }
    void theTabKeysFocusShows()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        Program program;
        program.show(page, tab);
        const QList<QWidget*> stops = program.stops(program.page(page));
        QVERIFY(!stops.isEmpty());
        QStringList faults;
        for (int i = 0; i < stops.size(); ++i) {
            QWidget* stop = stops.at(i);
            const QString name = nameOf(stop);
            // From the stop before, or on the only stop, where the focus stays.
            QWidget* before = stops.at((i + stops.size() - 1) % stops.size());
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY2(stop->hasFocus(), qPrintable(name));
            if (!inSight(stop))
                faults << QStringLiteral("%1 is out of sight").arg(name);
            const QRect place = stop->geometry();
            const QImage focused = program.picture(stop);
            stop->clearFocus();
            const QImage plain = program.picture(stop);
            if (stop->geometry() != place)
                faults << QStringLiteral("%1 moves with the focus").arg(name);
            stop->setFocus(Qt::MouseFocusReason);
            const QImage clicked = program.picture(stop);

            const Difference mark = differenceOf(focused, plain);
            if (mark.points.size() < kVisiblePixels || mark.strongest < kVisibleChange) {
                faults << QStringLiteral("%1 shows no focus (%2 pixels change, by at most %3)")
                              .arg(name)
                              .arg(mark.points.size())
                              .arg(mark.strongest);
                continue;
            }
            const QRect bounds = mark.bounds();
            for (const QPoint& corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
                if (mark.contains(corner)) {
                    faults << QStringLiteral("%1 shows its focus as a square frame (%2 x %3)")
                                  .arg(name)
                                  .arg(bounds.width())
                                  .arg(bounds.height());
                    break;
                }
            if (!qobject_cast<QLineEdit*>(stop) && !differenceOf(clicked, plain).points.isEmpty())
                faults << QStringLiteral("%1 shows the focus a click gave it").arg(name);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // What the window does by itself and what the mouse does, once the Tab key has been used:
    // the focus the window gives when it comes to the front, a slider and a switch clicked, the
    // focus that moves on by itself when the control holding it hides. The keyboard's focus stays shown
    // while the window goes to the back and comes to the front again.
    void onlyTheKeyboardShowsIt()
    {
        Program program;
        program.show(QStringLiteral("display"), QString());
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first);
        const QImage given = program.picture(first);
        first->clearFocus();
        QVERIFY2(differenceOf(given, program.picture(first)).points.isEmpty(), qPrintable(nameOf(first)));

        QWidget* display = program.page(QStringLiteral("display"));
        const QList<QWidget*> stops = program.stops(display);
        QVERIFY(stops.size() > 2);
        QWidget* reached = QApplication::focusWidget();
        const QImage shown = program.picture(reached);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&program.window);
        QVERIFY(reached->hasFocus());
        QVERIFY2(differenceOf(shown, program.picture(reached)).points.isEmpty(), qPrintable(nameOf(reached)));

        auto* slider = program.window.findChild<ColorSlider*>(QStringLiteral("brightness_slider"));
        auto* schedule = program.window.findChild<Switch*>(QStringLiteral("daynight_btn"));
        slider->clearFocus();
        const QImage sliderPlain = program.picture(slider);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
        QVERIFY(slider->hasFocus());
        slider->clearFocus();
        const QImage sliderMoved = program.picture(slider);
        slider->setFocus(Qt::MouseFocusReason);
        QVERIFY(differenceOf(program.picture(slider), sliderMoved).points.isEmpty());
        Q_UNUSED(sliderPlain);

        const QPoint track(schedule->width() - 12, schedule->height() / 2);
        const QImage before = program.picture(schedule);
        QTest::mouseClick(schedule, Qt::LeftButton, {}, track);
        QTest::mouseClick(schedule, Qt::LeftButton, {}, track);
        QTest::qWait(120);
        QVERIFY(differenceOf(program.picture(schedule), before).points.isEmpty());

        // A control with the focus hides (the schedule switched off hides the Day and Night
        // choice): the focus moves on by itself, as the Tab key would move it.
        auto* day = program.window.findChild<QPushButton*>(QStringLiteral("day_btn"));
        QVERIFY(schedule->isChecked() && day->isVisible());
        day->setFocus(Qt::MouseFocusReason);
        schedule->setChecked(false);
        QWidget* moved = QApplication::focusWidget();
        QVERIFY(moved && moved != day && moved->isVisible());
        const QImage movedShown = program.picture(moved);
        moved->clearFocus();
        QVERIFY2(differenceOf(movedShown, program.picture(moved)).points.isEmpty(), qPrintable(nameOf(moved)));
    }

    // Seen on the same pass: the Timer options scroll with the page's own slim bar.
    void theTimerOptionsScrollWithTheirOwnBar()
    {
        Program program;
        program.show(QStringLiteral("options"), QStringLiteral("tab2_btn"));
        auto* area = program.page(QStringLiteral("options"))->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        QVERIFY(area && area->verticalScrollBar()->isVisible());
        QCOMPARE(area->verticalScrollBar()->width(), 8);
    }

    // The colour box's ring stands out from whatever colour fills it.
    void colourBoxRingOnEveryColour_data()
    {
        QTest::addColumn<QColor>("colour");
        for (const char* name : {"#000000", "#ffffff", "#169eb2", "#0f7e8e", "#1f2937", "#d7eff2", "#ff0000", "#ffd700"})
            QTest::newRow(name) << QColor(QLatin1String(name));
    }
    void colourBoxRingOnEveryColour()
    {
        QFETCH(QColor, colour);
        QWidget host;
        auto* box = new QPushButton(&host);
        box->setGeometry(10, 10, 50, 24);
        box->setStyleSheet(focusstyle::colorPickSheet(colour));
        host.resize(70, 44);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QApplication::setActiveWindow(&host);
        keyboardfocus::follow(box);
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);   // the only stop: the focus stays
        QCoreApplication::processEvents();
        QVERIFY(keyboardfocus::shown(box));
        const QImage focused = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        box->clearFocus();
        const QImage plain = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const Difference mark = differenceOf(focused, plain);
        QVERIFY2(mark.points.size() >= 2 * (50 + 24), qPrintable(QString::number(mark.points.size())));
        // Along the whole edge, clearly.
        QVERIFY2(mark.strongest >= kVisibleChange, qPrintable(QString::number(mark.strongest)));
        const QColor ring = focusstyle::focusRingOn(colour);
        QVERIFY(channelChange(ring.rgb(), colour.rgb()) >= kVisibleChange);
    }
};

QTEST_MAIN(TestFocusMarks)
#include "tst_focusmarks.moc"
