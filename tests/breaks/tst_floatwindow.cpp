// The floating mini window on two screens: placing, dragging, hover layout, opacity, its menu
// and the native panel it lives in.

#include "breaks/floatwindow.h"

#include "breaks/roundedprogressbar.h"
#include "core/csetting.h"
#include "tests/core/eventrecorder.h"
#include "platform/osxhelper.h"
#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/windows.h"
#include "tests/core/settingsfixture.h"
#include "tests/controls/test_translator.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTest>

namespace drv = sysapi::testing::statusbar;
namespace windows = sysapi::windows;

namespace {

struct ResizeCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

// Builds a mouse event at a global point, works out the matching local point for w, and delivers
// it synchronously, so the window's handlers have run by the time the call returns.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A left-button drag from one global point to another, released there.
void drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The move carries no triggering button but reports LeftButton as held, which is how a drag
    // move looks.
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

// Ends a press begun by drag or sendMouse; the held set is empty because the button is now up.
void release(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// The enter event sits at local (2, 2), with the global point mapped from that spot, which is
// enough to start the window's hover handling.
void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))));
    QCoreApplication::sendEvent(w, &e);
}

// A plain Leave event carries no position; each call undoes one enter.
void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Reads float_x and float_y of the screen group back through fileValue, so the tests compare what
// was written for the window's place.
QPoint storedPosition()
{
    return QPoint(fileValue("screen", "float_x").toInt(), fileValue("screen", "float_y").toInt());
}

// Usable area of the screen at index, without the system bars; index 0 is the first screen Qt
// lists, which is the primary one.
QRect screenArea(int index)
{
    return QGuiApplication::screens().at(index)->availableGeometry();
}

} // namespace

// Each test runs against exactly two screens and the status bar driver; recorder collects posted
// messages, and posted lets a test read and clear them directly.
class TestFloatWindow : public QObject {
    Q_OBJECT
    EventRecorder recorder;
    // Declared after recorder, so the member it binds to already exists when the reference is set
    // up.
    QList<QPair<QString, QVariant>>& posted = recorder.posted;

private slots:
    void initTestCase()
    {
        // Every placement check below depends on two screens, so the whole run stops here
        // otherwise.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // Installed once, before any FloatWindow in this run is created.
        OSXHelper::installNonactivatingPanelSwizzle();
    }
    // Resets the shared settings before each test. The stored place (0, 0) makes the window choose
    // its default place, translucency is on at 100, which by the 40 to 0.4 mapping in opacity
    // means fully opaque, and the message list is emptied.
    void init()
    {
        CSetting* s = CSetting::GetInstance();
        s->SetFloatDlgPos(QPoint(0, 0));
        s->EnableFloatAlpha(true);
        s->SetFloatAlpha(100);
        posted.clear();
    }

    void nativeWindowIsANonactivatingPanel()
    {
        FloatWindow w(nullptr, FloatWindow::ClockMode);
        QVERIFY(w.windowFlags().testFlag(Qt::ToolTip));
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(w.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(w.isWindow() && !w.isVisible());   // the caller shows it
        // The view's native window number must be nonzero before the panel properties below can be
        // read from it.
        const windows::Number number = windows::numberForView(w.winId());
        QVERIFY(number != 0);
        QVERIFY(windows::createdNonactivating(number));
        QVERIFY(windows::styleMask(number) & windows::kStyleNonactivatingPanel);
        QVERIFY(windows::collectionBehavior(number) & windows::kCanJoinAllSpaces);   // hover tracking set it up
        QVERIFY(!windows::panelHookFlag());
    }

    // The strip and the clock build different children: only the strip has the progress bar, and
    // its time label starts hidden, so the strip is a 150 by 6 line.
    void formsAndStyle()
    {
        FloatWindow strip(nullptr, FloatWindow::ProgressMode);
        // Polishing applies the style before the bar's colour properties are read, and the bar is
        // polished again on its own for the same reason.
        strip.ensurePolished();
        auto* bar = strip.findChild<RoundedProgressBar*>("float_progressBar");
        QVERIFY(bar);
        bar->ensurePolished();
        QCOMPARE(bar->backgroundColor(), QColor("#169EB2"));
        QCOMPARE(bar->chunkColor(), QColor("#F3F4F6"));
        QCOMPARE(strip.size(), QSize(150, 6));
        QVERIFY(strip.findChild<QLabel*>("timeLabel")->isHidden());
        QCOMPARE(strip.objectName(), QString("FloatProgressWindow"));

        FloatWindow clock(nullptr, FloatWindow::ClockMode);
        QCOMPARE(clock.objectName(), QString("FloatClockWindow"));
        QVERIFY(clock.findChild<QFrame*>("frame_w"));
        QVERIFY(!clock.findChild<RoundedProgressBar*>());
        QCOMPARE(clock.findChild<QLabel*>("timeLabel_w")->text(), QString("00:00"));
    }

    // The window list and the window switcher name it by the program, in every language.
    void titleIsTheProgramName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("context");
        QTest::newRow("clock") << int(FloatWindow::ClockMode) << QStringLiteral("FloatClockWindow");
        QTest::newRow("strip") << int(FloatWindow::ProgressMode) << QStringLiteral("FloatProgressWindow");
    }
    void titleIsTheProgramName()
    {
        QFETCH(int, mode);
        QFETCH(QString, context);
        // Both "Form" and "Soflumina" translate to "Formular" in the window's own context, so the
        // expected title only holds if the title is never passed through translation.
        MapTranslator german;
        const QByteArray name = context.toLatin1();
        german.add(name.constData(), "Form", QStringLiteral("Formular"));
        german.add(name.constData(), "Soflumina", QStringLiteral("Formular"));
        // The translator is active only while the window is built, which covers titles set during
        // construction; it is removed before it goes out of scope.
        QCoreApplication::installTranslator(&german);
        FloatWindow w(nullptr, FloatWindow::FloatMode(mode));
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(w.windowTitle(), QStringLiteral("Soflumina"));
    }

    // Stored (0, 0): the clock 20 px from the right and 40 px from the bottom of the primary
    // screen's usable area, the strip centred at its top; the place is stored at once.
    void defaultPlaces_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("clock") << int(FloatWindow::ClockMode);
        QTest::newRow("strip") << int(FloatWindow::ProgressMode);
    }
    void defaultPlaces()
    {
        QFETCH(int, mode);
        // Without a settings file the window falls back to its default place and then stores it.
        removeSettingsFile();
        FloatWindow w(nullptr, FloatWindow::FloatMode(mode));
        w.show();
        const QRect area = screenArea(0);
        const QRect frame = w.frameGeometry();
        if (mode == FloatWindow::ClockMode) {
            // Example: with the area's right edge at 1919 and its bottom at 1079, the clock's
            // frame must end at x 1899 and y 1039.
            QCOMPARE(area.right() - frame.right(), 20);
            QCOMPARE(area.bottom() - frame.bottom(), 40);
        } else {
            QCOMPARE(frame.top(), area.top());
            // Equal gaps on the left and right mean the strip is centred across the area.
            QCOMPARE(frame.left() - area.left(), area.right() - frame.right());
        }
        QCOMPARE(storedPosition(), w.pos());
    }

    void storedPositionIsKeptWhenInside()
    {
        // (1500, 300) counts as inside, so the clock keeps both coordinates; the strip keeps x but
        // its y is forced to 0.
        CSetting::GetInstance()->SetFloatDlgPos(QPoint(1500, 300));
        FloatWindow clock(nullptr, FloatWindow::ClockMode);
        QCOMPARE(clock.pos(), QPoint(1500, 300));
        FloatWindow strip(nullptr, FloatWindow::ProgressMode);
        QCOMPARE(strip.pos(), QPoint(1500, 0));   // the strip sits at the top
    }

    void stripDraggedDownStaysAtTop()
    {
        FloatWindow w(nullptr, FloatWindow::ProgressMode);
        w.show();
        const QPoint start = w.pos();
        // The grab point is 3 px down, inside the 6 px high strip.
        const QPoint grab = start + QPoint(10, 3);
        drag(&w, grab, grab + QPoint(100, 300));
        // A move of 100 right and 300 down shifts the strip only sideways, by 100.
        QCOMPARE(w.pos(), start + QPoint(100, 0));
        // Sideways only as far as the usable area of its screen reaches.
        sendMouse(&w, QEvent::MouseMove, QPoint(5000, 400), Qt::NoButton, Qt::LeftButton);
        // Although the pointer is at x 5000, the frame's right edge stops at the right edge of
        // screen 0's usable area.
        QCOMPARE(w.frameGeometry().right(), screenArea(0).right());
        QCOMPARE(w.pos().y(), 0);
        release(&w, QPoint(5000, 400));
        // After the release the stored place matches where the strip ended.
        QCOMPARE(storedPosition(), w.pos());
    }

    void clockDraggedOffScreenSnapsBack()
    {
        FloatWindow w(nullptr, FloatWindow::ClockMode);
        w.show();
        const QPoint grab = w.pos() + QPoint(5, 5);
        // Dropped below the bottom edge, the clock is pulled up until its frame's bottom meets the
        // bottom of the usable area.
        drag(&w, grab, QPoint(grab.x(), 2000));   // below the bottom edge
        QCOMPARE(w.frameGeometry().bottom(), screenArea(0).bottom());

        // Left partly off screen (e.g. before the screens changed): a click puts it back inside.
        w.move(-30, 500);
        // The press at x -20 lands 10 px inside the window's left edge at -30.
        sendMouse(&w, QEvent::MouseButtonPress, QPoint(-20, 505), Qt::LeftButton, Qt::LeftButton);
        release(&w, QPoint(-20, 505));
        // Clamping moves x from -30 to 0 and keeps y at 500, and that place is stored.
        QCOMPARE(w.pos(), QPoint(0, 500));
        QCOMPARE(storedPosition(), QPoint(0, 500));
    }

    // No screen at the point: the window's own screen decides.
    void noScreenAtThePoint()
    {
        FloatWindow w(nullptr, FloatWindow::ClockMode);
        w.move(1600, 200);
        w.show();
        // Polled until the window reports the second screen, since the screen need not be updated
        // when show returns.
        QTRY_COMPARE(w.screen(), QGuiApplication::screens().at(1));
        const QPoint p = w.constrainPositionToVisibleArea(QPoint(9000, -500));
        // (9000, -500) lies on no screen, so screen 1 decides: x becomes the area's right + 1 -
        // width, which puts the window's last column on the area's last column, and y becomes 0.
        QCOMPARE(p, QPoint(screenArea(1).right() + 1 - w.width(), 0));
        // A point on no screen resolves to the window's own screen, while a point on a screen
        // resolves to that screen.
        QCOMPARE(w.resolveTargetScreen(QPoint(9000, -500)), QGuiApplication::screens().at(1));
        QCOMPARE(w.resolveTargetScreen(QPoint(100, 100)), QGuiApplication::screens().at(0));
    }

    void hoverCoalescedToOneLayoutChange()
    {
        FloatWindow w(nullptr, FloatWindow::ProgressMode);
        w.show();
        QCoreApplication::processEvents();
        ResizeCounter resizes;
        w.installEventFilter(&resizes);
        auto* bar = w.findChild<RoundedProgressBar*>("float_progressBar");
        auto* label = w.findChild<QLabel*>("timeLabel");

        // Enter, leave, enter in quick succession; the layout change is deferred, so the three
        // events together must give a single resize.
        enter(&w);
        leave(&w);
        enter(&w);
        QCOMPARE(w.height(), 6);   // nothing inside the events themselves
        // The deferred layout takes the strip from 6 to 40 px tall.
        QTRY_COMPARE(w.height(), 40);
        // The extra wait gives any further queued resize time to arrive before the count is
        // checked.
        QTest::qWait(20);
        QCOMPARE(resizes.count, 1);
        // While hovered the bar is 8 px high and the time label is shown at 100 by 20.
        QCOMPARE(bar->height(), 8);
        QVERIFY(label->isVisible());
        QCOMPARE(label->size(), QSize(100, 20));
        // The strip grows downward, so its top stays at 0.
        QCOMPARE(w.pos().y(), 0);

        leave(&w);
        // After leave it shrinks back to 6 px, the bar returns to 6 px and the label is hidden.
        QTRY_COMPARE(w.height(), 6);
        QCOMPARE(bar->height(), 6);
        QVERIFY(!label->isVisible());

        // The clock has no hover layout.
        FloatWindow clock(nullptr, FloatWindow::ClockMode);
        clock.show();
        const QSize size = clock.size();
        enter(&clock);
        QTest::qWait(20);
        // Even after a 20 ms wait, entering leaves the clock's size unchanged.
        QCOMPARE(clock.size(), size);
    }

    void opacity_data()
    {
        // Rows: translucency on at 40 rests at 0.4; with the option off the window rests at 1.0
        // whatever the alpha setting.
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<double>("resting");
        QTest::newRow("40 %") << true << 0.4;
        QTest::newRow("option off") << false << 1.0;
    }
    void opacity()
    {
        QFETCH(bool, translucent);
        QFETCH(double, resting);
        CSetting::GetInstance()->EnableFloatAlpha(translucent);
        CSetting::GetInstance()->SetFloatAlpha(40);
        FloatWindow w(nullptr, FloatWindow::ClockMode);
        w.show();
        // Compared right after show, so the resting opacity is set at once rather than faded in.
        QCOMPARE(w.windowOpacity(), resting);
        // The fade is the window's child QPropertyAnimation: 500 ms with an InOutQuad curve.
        auto* fade = w.findChild<QPropertyAnimation*>();
        QVERIFY(fade);
        QCOMPARE(fade->duration(), 500);
        QCOMPARE(fade->easingCurve().type(), QEasingCurve::InOutQuad);
        enter(&w);
        // On enter the fade's target is already 1.0, while the opacity itself only gets there over
        // time.
        QCOMPARE(fade->endValue().toDouble(), 1.0);
        QTRY_COMPARE(w.windowOpacity(), 1.0);
        leave(&w);
        QTRY_COMPARE(w.windowOpacity(), resting);

        // The new alpha of 70 takes effect only once UpdateFloatAlpha is called.
        CSetting::GetInstance()->SetFloatAlpha(70);
        w.UpdateFloatAlpha();
        // The window keeps its opacity in 8 bits.
        QTRY_VERIFY(qAbs(w.windowOpacity() - (translucent ? 0.7 : 1.0)) < 0.005);
    }

    void updateShowsTimeAndProgress()
    {
        FloatWindow strip(nullptr, FloatWindow::ProgressMode);
        auto* bar = strip.findChild<RoundedProgressBar*>("float_progressBar");
        auto* label = strip.findChild<QLabel*>("timeLabel");
        // The text goes to the label and the number to the bar.
        strip.update("00:24:10", 3);
        QCOMPARE(bar->value(), 3);
        QCOMPARE(label->text(), QString("00:24:10"));
        label->setText("touched");
        strip.update("00:24:10", 3);   // unchanged: nothing is written
        QCOMPARE(label->text(), QString("touched"));
        // A changed value rewrites the label too, even though its text is the same.
        strip.update("00:24:10", 4);
        QCOMPARE(label->text(), QString("00:24:10"));

        FloatWindow clock(nullptr, FloatWindow::ClockMode);
        // The clock shows the text in timeLabel_w; its value argument is not checked here.
        clock.update("24:10", 60);
        QCOMPARE(clock.findChild<QLabel*>("timeLabel_w")->text(), QString("24:10"));
    }

    void doubleClickOpensTheMainWindow()
    {
        FloatWindow clock(nullptr, FloatWindow::ClockMode);
        clock.show();
        // A double click on the clock's frame posts exactly one float_lclick message.
        QTest::mouseDClick(clock.findChild<QFrame*>("frame_w"), Qt::LeftButton);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted[0].first, QString("float_lclick"));

        // On the strip only the bar counts.
        FloatWindow strip(nullptr, FloatWindow::ProgressMode);
        strip.show();
        posted.clear();
        // (75, 3) is the middle of the 150 by 6 strip; neither this nor a double click on frame
        // posts anything, only the bar does.
        QTest::mouseDClick(&strip, Qt::LeftButton, {}, QPoint(75, 3));
        QTest::mouseDClick(strip.findChild<QFrame*>("frame"), Qt::LeftButton);
        QCOMPARE(posted.size(), 0);
        QTest::mouseDClick(strip.findChild<RoundedProgressBar*>(), Qt::LeftButton);
        QCOMPARE(posted.size(), 1);
    }

    // A right press and release opens the menu once, after the release; a Control-click on the next turn.
    void contextMenu()
    {
        FloatWindow w(nullptr, FloatWindow::ClockMode);
        w.show();
        QList<QStringList> menus;
        // The driver callback records each menu's item titles and then closes the menu straight
        // away.
        drv::whenMenuOpens([&](drv::Menu m) {
            QStringList titles;
            for (const auto& item : drv::items(m))
                titles << item.title;
            menus << titles;
            drv::dismiss(m);
        });
        // Through the window, as the system delivers a click: the menu request comes with the press.
        const QPoint local(10, 10);
        // Sent to the QWindow rather than the widget, so Qt produces the menu request with the
        // press, the way the system does.
        QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, local);
        QTest::qWait(20);
        // 20 ms after the press no menu has opened.
        QVERIFY(menus.isEmpty());
        QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, local);
        // After the release exactly one menu opens; it starts with "Show window" and pops up at
        // the click's local point in the window's own view.
        QTRY_COMPARE(menus.size(), 1);
        QCOMPARE(menus[0].first(), QString("Show window"));
        QCOMPARE(drv::popUps().last().location, QPointF(local));
        QCOMPARE(drv::popUps().last().view, quint64(w.winId()));
        // A second wait shows that the request from the press did not open another menu.
        QTest::qWait(20);
        QCOMPARE(menus.size(), 1);

        QContextMenuEvent controlClick(QContextMenuEvent::Mouse, QPoint(4, 4), w.mapToGlobal(QPoint(4, 4)),
                                       Qt::ControlModifier);
        QCoreApplication::sendEvent(&w, &controlClick);
        // Nothing opens while the event is being delivered; the menu follows later through the
        // event loop, at the event's local point (4, 4).
        QCOMPARE(menus.size(), 1);
        QTRY_COMPARE(menus.size(), 2);
        QCOMPARE(drv::popUps().last().location, QPointF(4, 4));
    }
};

QTEST_MAIN(TestFloatWindow)
#include "tst_floatwindow.moc"
