/*
 * Tests the frameless-window template and the title-bar hider against a simulated window system. A
 * test world records each call made into the windows API, and a test driver presses the native
 * title buttons. The tests then check the title-bar state, the delegate and what closing does.
 * Framed builds windows the way the program builds them. A bus subscription, made once for the
 * whole run, collects the main window's close events. Each test starts from a reset world and ends
 * by requiring that no windows-API call was made off the GUI thread. The drag tests deliver
 * synthetic mouse events straight to the window.
 */
#include "controls/framelesswindowmixin.h"
#include "controls/titlebarhider.h"
#include "core/eventbus.h"

#include "sysapi/testing/windows_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QTest>
#include <memory>

using namespace sysapi;
namespace sw = sysapi::windows;
using Button = sw::TitleButton;

namespace {
// A window the way the program's windows use the template: form, flags, header, setup.
template <typename Base>
class Framed : public FramelessWindowMixin<Base> {
public:
    // The content widget holds a 40-pixel header frame above a stretch. The header is named as the
    // title widget before setupTitleBar runs, because the setup hides that header, as the tests
    // check after show.
    Framed(Qt::WindowFlags flags, bool useDelegate, bool enableMiniaturize)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        header = new QFrame(content);
        header->setObjectName("header");
        header->setFixedHeight(40);
        layout->addWidget(header);
        layout->addStretch();
        // Chosen at compile time because QDialog has no setCentralWidget, so the main-window
        // branch would not compile for dialogs.
        if constexpr (std::is_same_v<Base, QMainWindow>)
            this->setCentralWidget(content);
        else
            (new QVBoxLayout(this))->addWidget(content);
        this->setWindowFlags(flags);
        this->titleWidget = header;
        this->setupTitleBar(useDelegate, enableMiniaturize);
        // A 400x300 window, so the drag rows' points such as (399, 39) fall on the header's last
        // column and row.
        this->setGeometry(100, 100, 400, 300);
    }
    // Owned by the content widget through its parent; kept here so tests can reach the header
    // after setup.
    QFrame* header = nullptr;
    // winId() creates the native window if there is none yet, so the number is valid before show.
    sw::Number number() { return sw::numberForView(this->winId()); }
    // Exposes the mixin's dragging flag so the drag test can see that a release ended the drag.
    bool isDragging() const { return this->dragging; }
};

using MainLike = Framed<QMainWindow>;
using DialogLike = Framed<QDialog>;
// The two flag sets differ only in Qt::Window versus Qt::Dialog.
const Qt::WindowFlags kMainFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;
const Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;

// The local position is mapped from the global one, as a real event would carry both. sendEvent
// delivers synchronously, so the window has moved, or not, by the time this returns.
void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint global)
{
    QMouseEvent ev(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}
} // namespace

class TestFramelessWindow : public QObject {
    Q_OBJECT
    QList<QVariant> appCloses;

private slots:
    void initTestCase()
    {
        // Subscribed once for the run; each event's payload is appended, and init empties the list
        // before each test.
        EventBus::instance()->subscribe("app_close", this, [this](const QVariant& v) { appCloses << v; });
    }
    void init()
    {
        // Clears the recorded calls and window state so each test counts only its own calls.
        World::instance().reset();
        appCloses.clear();
    }
    // Any recorded call made off the GUI thread fails the test that made it.
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{}); }

    void nativeTitleBar_data()
    {
        QTest::addColumn<bool>("isMain");
        QTest::newRow("main window") << true;
        QTest::newRow("dialog") << false;
    }
    void nativeTitleBar()
    {
        QFETCH(bool, isMain);
        std::unique_ptr<QWidget> w;
        sw::Number n = 0;
        QFrame* header = nullptr;
        if (isMain) {
            // The main window asks for the delegate and an enabled miniaturize button; the dialog
            // gets neither.
            auto* m = new MainLike(kMainFlags, true, true);
            n = m->number(), header = m->header, w.reset(m);
        } else {
            auto* d = new DialogLike(kDialogFlags, false, false);
            n = d->number(), header = d->header, w.reset(d);
        }
        QCOMPARE(int(w->windowFlags()), isMain ? 0x2801 : 0x2803);
        QVERIFY(n);
        // A title is set so the hidden native title has something it would otherwise show.
        w->setWindowTitle("Never drawn");
        w->show();
        QVERIFY(sw::titleHidden(n));
        QVERIFY(sw::titlebarTransparent(n));
        QCOMPARE(sw::styleMask(n) & 0x8001, quint64(0x8001));
        QVERIFY(sw::contentViewHasMethod("mouseDownCanMoveWindow"));
        QVERIFY(!sw::buttonHidden(n, Button::Close));
        QCOMPARE(sw::buttonEnabled(n, Button::Miniaturize), isMain);
        QVERIFY(!sw::buttonEnabled(n, Button::Zoom));
        QCOMPARE(sw::delegate(n) != nullptr, isMain);
        QVERIFY(header->isHidden());

        // The press fails on Zoom, which was just checked as disabled.
        QVERIFY(!testing::windows::pressTitleButton(n, Button::Zoom));
        // With the delegate, close publishes a null app_close event and leaves the window shown.
        // Without it, the dialog closes as any window does.
        QVERIFY(testing::windows::pressTitleButton(n, Button::Close));
        if (isMain) {
            // The main window stays open for the event's subscriber to hide it.
            QCOMPARE(appCloses.size(), 1);
            QVERIFY(appCloses[0].isNull());
            QVERIFY(w->isVisible());
            QVERIFY(testing::windows::pressTitleButton(n, Button::Miniaturize));
            // QTRY is used because minimising is seen only after events are processed. The close
            // count must stay at 1.
            QTRY_VERIFY(w->isMinimized());
            QCOMPARE(appCloses.size(), 1);
        } else {
            QVERIFY(appCloses.isEmpty());
            QVERIFY(!w->isVisible());
            // The dialog's miniaturize button is disabled, so the press fails.
            QVERIFY(!testing::windows::pressTitleButton(n, Button::Miniaturize));
        }
    }

    void contentViewMethodAddedOnce()
    {
        MainLike a(kMainFlags, true, true);
        DialogLike b(kDialogFlags, false, false);
        OSXHideTitleBar again;
        again.hideTitleBar(long(a.winId()), false, true);
        // Three hideTitleBar runs, two from the windows' setup and one here, add the content-view
        // method only once after the reset.
        QCOMPARE(World::instance().calls("windows.addContentViewMethod").size(), 1);
    }

    void nothingWithoutWindow()
    {
        OSXHideTitleBar hider;
        // Neither 0 nor an id with no window behind it produces any recorded call.
        hider.hideTitleBar(0, true, true);
        hider.hideTitleBar(123456789, true, true);
        QVERIFY(World::instance().calls().isEmpty());
    }

    // The delegate leaves every window it was put on with its owner; the windows then close as
    // any window does.
    void delegateDetachedWhenOwnerGoes()
    {
        QWidget plain, second;
        for (QWidget* w : {&plain, &second}) {
            w->setWindowFlags(kMainFlags);
            // Forces a native window so winId() names a real window in the simulated system.
            w->setAttribute(Qt::WA_NativeWindow);
            w->show();
        }
        const sw::Number n = sw::numberForView(plain.winId());
        const sw::Number n2 = sw::numberForView(second.winId());
        auto hider = std::make_unique<OSXHideTitleBar>();
        int closes = 0;
        connect(hider.get(), &OSXHideTitleBar::windowCloseRequested, this, [&] { ++closes; });
        hider->hideTitleBar(long(plain.winId()), true, true);
        hider->hideTitleBar(long(second.winId()), true, true);
        // Hiding the same window again neither adds nor replaces a delegate, so both windows share
        // one.
        hider->hideTitleBar(long(plain.winId()), true, true);
        QVERIFY(sw::delegate(n));
        QCOMPARE(sw::delegate(n2), sw::delegate(n));
        QVERIFY(testing::windows::pressTitleButton(n, Button::Close));
        QVERIFY(testing::windows::pressTitleButton(n2, Button::Close));
        QCOMPARE(closes, 2);
        // While the delegate is on, Close only emits windowCloseRequested, and both windows stay
        // visible.
        QVERIFY(plain.isVisible());
        QVERIFY(second.isVisible());

        // Destroying the hider takes its delegate off every window it set it on.
        hider.reset();
        QCOMPARE(sw::delegate(n), nullptr);
        QCOMPARE(sw::delegate(n2), nullptr);
        QVERIFY(testing::windows::pressTitleButton(n, Button::Close));
        QVERIFY(testing::windows::pressTitleButton(n2, Button::Close));
        // Now Close hides the windows natively. The hider's signal does not fire again, and
        // nothing reaches the event bus.
        QVERIFY(!plain.isVisible());
        QVERIFY(!second.isVisible());
        QCOMPARE(closes, 2);
        QVERIFY(appCloses.isEmpty());
    }

    // A delegate installed on another window is left alone.
    void foreignDelegateKept()
    {
        struct Other : sw::WindowDelegate {
            bool windowShouldClose(sw::Number) override { return true; }
            void windowWillMiniaturize(sw::Number) override {}
        } other;
        QWidget plain;
        plain.setAttribute(Qt::WA_NativeWindow);
        const sw::Number n = sw::numberForView(plain.winId());
        {
            OSXHideTitleBar hider;
            hider.hideTitleBar(long(plain.winId()), true, true);
            // Another delegate replaces the hider's while the hider is alive; destroying the hider
            // must not clear it.
            sw::setDelegate(n, &other);
        }
        QCOMPARE(sw::delegate(n), &other);
        // Cleared so the world holds no pointer to this stack object after the test returns.
        sw::setDelegate(n, nullptr);
    }

    void dragByTitleWidget_data()
    {
        QTest::addColumn<int>("pressButton");
        QTest::addColumn<QPoint>("pressAt");   // relative to the window's top-left
        QTest::addColumn<int>("moveButtons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left in header") << int(Qt::LeftButton) << QPoint(50, 10) << int(Qt::LeftButton) << true;
        QTest::newRow("left on header's last row") << int(Qt::LeftButton) << QPoint(399, 39) << int(Qt::LeftButton)
                                                   << true;
        // Row 41 is outside the 40-row header (rows 0 to 39), so the press starts no drag.
        QTest::newRow("left below header") << int(Qt::LeftButton) << QPoint(50, 41) << int(Qt::LeftButton) << false;
        QTest::newRow("right in header") << int(Qt::RightButton) << QPoint(50, 10) << int(Qt::RightButton) << false;
        QTest::newRow("move without left held") << int(Qt::LeftButton) << QPoint(50, 10) << int(Qt::NoButton)
                                                << false;
    }
    void dragByTitleWidget()
    {
        QFETCH(int, pressButton);
        QFETCH(QPoint, pressAt);
        QFETCH(int, moveButtons);
        QFETCH(bool, moves);
        MainLike w(kMainFlags, true, true);
        // Shown again after the setup hid it; the drag still tests its rectangle.
        w.header->show();   // hidden by the setup; the drag still uses its rectangle
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint origin = w.frameGeometry().topLeft();
        const QPoint press = w.mapToGlobal(pressAt);
        send(&w, QEvent::MouseButtonPress, Qt::MouseButton(pressButton), Qt::MouseButton(pressButton), press);
        send(&w, QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons(moveButtons), press + QPoint(30, 20));
        // A drag moves the frame by exactly the mouse's offset of 30, 20.
        QCOMPARE(w.frameGeometry().topLeft(), moves ? origin + QPoint(30, 20) : origin);
        // A left release anywhere ends the drag.
        send(&w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(5, 5));
        QVERIFY(!w.isDragging());
        const QPoint after = w.frameGeometry().topLeft();
        // After the release, a move with the left button held must not move the window.
        send(&w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, press + QPoint(80, 80));
        QCOMPARE(w.frameGeometry().topLeft(), after);
    }
};

QTEST_MAIN(TestFramelessWindow)
#include "tst_framelesswindow.moc"
