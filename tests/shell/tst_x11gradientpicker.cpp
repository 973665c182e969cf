// The gradient picker on a real X desktop (Xvfb with openbox, fluxbox, icewm or xfwm4), opened by
// a click on its "+" on Options › Timer, as a user opens it: the wheel rolled over the page leaves
// the page and the picker where they are, as an open list does; the program losing the front to
// another program's window, or its window moved by the window manager, closes it; and without a
// compositing manager its rounded corners show the page beneath.

#include "core/csetting.h"
#include "options/gradientpickerpopup.h"
#include "tests/common/layoutrequests.h"
#include "tests/common/windowmanagerfirst.h"
#include "tests/platform/x11desktop.h"
#include "x11program.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

using x11program::click;
using x11program::kWaitMs;
using x11program::Program;

// The wheel's notches the window system hands the program from now on, each counted once, where
// it arrives.
class WheelSeen : public QObject {
public:
    WheelSeen() { qApp->installEventFilter(this); }
    int notches = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && event->spontaneous())
            ++notches;
        return false;
    }
};

QString rgb(std::optional<quint32> colour)
{
    return colour ? QStringLiteral("#%1").arg(*colour, 6, 16, QLatin1Char('0')) : QStringLiteral("nothing");
}

// Two colours read off the screen that are the same, a channel off by 3 at most.
bool alike(std::optional<quint32> a, std::optional<quint32> b)
{
    if (!a || !b)
        return false;
    for (int shift : {0, 8, 16})
        if (qAbs(int((*a >> shift) & 0xff) - int((*b >> shift) & 0xff)) > 3)
            return false;
    return true;
}

// A colour read off the screen that is dark in every channel.
bool dark(std::optional<quint32> colour)
{
    return colour && (*colour & 0xff) < 0x60 && ((*colour >> 8) & 0xff) < 0x60 && ((*colour >> 16) & 0xff) < 0x60;
}

// The colour at a point of a widget as the program paints it, as the screen shows it.
quint32 painted(const QImage& picture, const QWidget* widget, const QPoint& global)
{
    return picture.pixel(widget->mapFromGlobal(global)) & 0xffffff;
}

} // namespace

class TestX11GradientPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        x11program::setUpApplication();
    }
    void init()
    {
        x11program::setUpSettings();
        CSetting::GetInstance()->EnableCustomWallpaper(false);
    }

    // The wheel over the page, beside the open picker: the page stays where it was and the
    // picker at its "+".
    void theWheelLeavesThePageStill()
    {
        Program program;
        QVERIFY(program.ready());
        QVERIFY(showTimerOptions(program));
        GradientPickerPopup* picker = open(program);
        QVERIFY(picker);
        QScrollBar* bar = pageArea(program)->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the page has nowhere to scroll");
        QWidget* viewport = pageArea(program)->viewport();
        const QPoint at = viewport->mapToGlobal(QPoint(viewport->width() / 6, viewport->height() / 2));
        QVERIFY(!picker->geometry().contains(at));
        const int before = bar->value();
        const QPoint apart = desktop.position(picker->windowHandle()->winId()) - x11program::shownAt(desktop, card(program));

        constexpr int kNotches = 3;
        WheelSeen wheel;
        // Down where the page can go down, else up.
        const QString button = before < bar->maximum() ? QStringLiteral("5") : QStringLiteral("4");
        QVERIFY(x11desktop::xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                     QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(kNotches),
                                     button}));
        QVERIFY2(QTest::qWaitFor([&] { return wheel.notches >= kNotches; }, kWaitMs),
                 qPrintable(QStringLiteral("%1 of %2 notches reached the program").arg(wheel.notches).arg(kNotches)));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), before);
        QVERIFY(picker->isVisible());
        QCOMPARE(desktop.position(picker->windowHandle()->winId()) - x11program::shownAt(desktop, card(program)), apart);
    }

    void closesWhenNothingHoldsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Alt+Tab to another program") << QStringLiteral("alt+tab");
        QTest::newRow("the window moved by the window manager") << QStringLiteral("move");
    }
    // What held the picker at its "+" goes: the program no longer in front, or its window
    // somewhere else. The picker closes.
    void closesWhenNothingHoldsIt()
    {
        QFETCH(QString, how);
        x11desktop::StandInProcess viewerProcess;
        // Its window goes with its connection, also when the test fails.
        x11desktop::Client client;
        const xcb_window_t viewer = client.show(QRect(1400, 700, 400, 300), viewerProcess.pid(), "Viewer", "viewer");
        QVERIFY(QTest::qWaitFor([&] { return client.stacking().contains(viewer) || client.clientList().contains(viewer); },
                                kWaitMs));
        Program program;
        QVERIFY(program.ready());
        QVERIFY(showTimerOptions(program));
        GradientPickerPopup* picker = open(program);
        QVERIFY(picker);

        if (how == QLatin1String("alt+tab")) {
            QVERIFY(x11desktop::switchWindows(client));
            QVERIFY2(QTest::qWaitFor([&] { return client.activeWindow() == viewer; }, kWaitMs),
                     "Alt+Tab did not reach the other program");
        } else {
            const WId window = program.window.winId();
            const QPoint before = desktop.position(window);
            const QPoint to = before + QPoint(-60, 40);
            QVERIFY(x11desktop::xdotool({QStringLiteral("windowmove"), QString::number(window),
                                         QString::number(to.x()), QString::number(to.y())}));
            QVERIFY2(QTest::qWaitFor([&] {
                return desktop.position(window) != before
                    && program.window.mapToGlobal(QPoint(0, 0)) == desktop.position(window);
            }, kWaitMs), "the program never heard of the move");
        }
        QVERIFY2(QTest::qWaitFor([&] { return !picker->isVisible(); }, kWaitMs), "the picker stayed open");
    }

    // Without a compositing manager the window server draws a translucent window opaque: the
    // picker's corners, outside its rounded shape, show the page, not black.
    void itsCornersShowThePageBeneath()
    {
        QVERIFY2(!desktop.compositing(), "a compositing manager runs");
        Program program;
        QVERIFY(program.ready());
        QVERIFY(showTimerOptions(program));
        // The card at the top of the page, so that the picker opens over the window.
        QScrollBar* bar = pageArea(program)->verticalScrollBar();
        bar->setValue(bar->value() + card(program)->mapTo(pageArea(program)->viewport(), QPoint(0, 0)).y());
        GradientPickerPopup* picker = open(program);
        QVERIFY(picker);
        const QRect place = picker->geometry();
        QVERIFY2(program.window.geometry().contains(place),
                 qPrintable(QStringLiteral("the picker opens at %1,%2, beyond the window")
                                .arg(place.x())
                                .arg(place.y())));
        const QList<QPoint> corners{place.topLeft(), place.topRight(), place.bottomLeft(), place.bottomRight()};
        picker->hide();
        QVERIFY(QTest::qWaitFor([&] { return !desktop.isViewable(picker->windowHandle()->winId()); }, kWaitMs));
        // What the page paints there, once the screen shows it again.
        QWidget* window = &program.window;
        const auto pageShows = [&] {
            const QImage page = window->grab().toImage();
            for (const QPoint& corner : corners)
                if (!alike(desktop.pixel(corner), painted(page, window, corner)))
                    return false;
            return true;
        };
        QVERIFY2(QTest::qWaitFor(pageShows, kWaitMs), "the screen never showed the page where the picker opens");
        const QImage page = window->grab().toImage();

        picker = open(program);
        QVERIFY(picker);
        QCOMPARE(picker->geometry(), place);
        // Painted: the margin beside the first swatch shows the picker's dark grey.
        const QPoint margin = place.topLeft() + QPoint(6, place.height() / 2);
        QVERIFY2(QTest::qWaitFor([&] { return dark(desktop.pixel(margin)); }, kWaitMs),
                 qPrintable(QStringLiteral("the picker shows %1 beside its first swatch").arg(rgb(desktop.pixel(margin)))));
        for (const QPoint& corner : corners) {
            const quint32 beneath = painted(page, window, corner);
            QVERIFY2(alike(desktop.pixel(corner), beneath),
                     qPrintable(QStringLiteral("the corner at %1,%2 shows %3, the page beneath %4")
                                    .arg(corner.x())
                                    .arg(corner.y())
                                    .arg(rgb(desktop.pixel(corner)), rgb(beneath))));
        }
    }

private:
    static QWidget* card(const Program& program) { return program.child(QStringLiteral("gradientCard")); }
    static QScrollArea* pageArea(const Program& program)
    {
        return program.page(QStringLiteral("options"))->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    }

    // Options › Timer, chosen by the mouse and laid out as it shows.
    static bool showTimerOptions(Program& program)
    {
        if (!program.choose(QStringLiteral("options_btn"), QStringLiteral("tab2_btn")))
            return false;
        deliverPostedEvents();
        return true;
    }

    // The picker opened by a click on its "+", its card brought into sight; null when it does
    // not show where the program put it.
    GradientPickerPopup* open(Program& program)
    {
        pageArea(program)->ensureWidgetVisible(card(program), 0, 0);
        if (!click(program.child(QStringLiteral("gradientPickerBtn"))))
            return nullptr;
        GradientPickerPopup* picker = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            picker = program.window.findChild<GradientPickerPopup*>();
            return picker && picker->isVisible() && picker->windowHandle()
                && desktop.isViewable(picker->windowHandle()->winId())
                && desktop.position(picker->windowHandle()->winId()) == picker->geometry().topLeft();
        }, kWaitMs);
        return opened ? picker : nullptr;
    }

    x11desktop::Client desktop;
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11GradientPicker>(argc, argv);
}

#include "tst_x11gradientpicker.moc"
