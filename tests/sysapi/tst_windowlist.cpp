/*
 * Checks the window layer against a simulated world. The testing driver injects other processes'
 * windows, and Qt widgets supply the program's own windows through their native ids. The checks
 * cover the global stacking list and its filters, levels derived from Qt flags, ordering, record
 * lifetime, the panel hook, title buttons with their delegate, and screen coordinate conversion.
 * init resets the World singleton before each case, so numbers, order, screens and hooks start
 * fresh. cleanup fails any case that left a GUI-only call made from another thread on the count.
 */
#include "sysapi/testing/windows_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QTest>
#include <memory>

using namespace sysapi;
namespace drv = sysapi::testing::windows;
using windows::Number;

namespace {
// Builds a window description as another process would report it: fully opaque, owner name derived
// from the pid (pid 11 gives "App11"), and an empty title unless one is given.
windows::WindowInfo foreignInfo(int pid, int layer, const QRectF& bounds, const QString& title = {})
{
    windows::WindowInfo info;
    info.ownerPid = pid;
    info.ownerName = QStringLiteral("App%1").arg(pid);
    info.layer = layer;
    info.alpha = 1.0;
    info.bounds = bounds;
    info.title = title;
    return info;
}

// Keeps list order; an entry without a number shows up as 0 instead of being dropped, so a
// comparison still lines up position by position.
QList<Number> numbers(const QList<windows::WindowInfo>& list)
{
    QList<Number> out;
    for (const auto& w : list)
        out.append(w.number.value_or(0));
    return out;
}

// Delegate that counts close requests and miniaturize notices; it answers close requests with
// allow, which starts false, so a close through the title bar is refused while it is installed.
class CloseRefuser : public windows::WindowDelegate {
public:
    bool windowShouldClose(Number) override { ++asked; return allow; }
    void windowWillMiniaturize(Number) override { ++minimised; }
    int asked = 0;
    int minimised = 0;
    bool allow = false;
};
} // namespace

class TestWindowList : public QObject {
    Q_OBJECT
private slots:
    void init() { World::instance().reset(); }
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCalls(), 0); }

    void foreignOrderFollowsLayersAndFilters()
    {
        const Number a = drv::addWindow(foreignInfo(11, 0, {0, 0, 500, 400}));
        const Number menu = drv::addWindow(foreignInfo(12, 25, {0, 0, 30, 20}));
        const Number b = drv::addWindow(foreignInfo(13, 0, {10, 10, 500, 400}));
        // The large negative layer sorts this window below every layer-0 window and marks it as a
        // desktop element for ExcludeDesktopElements.
        const Number desk = drv::addWindow(foreignInfo(14, -2147483624, {0, 0, 1920, 1080}));
        // Added but not on screen: it still takes its stacking slot in the unfiltered list, and
        // OnScreenOnly drops it.
        const Number hidden = drv::addWindow(foreignInfo(15, 0, {0, 0, 10, 10}), false);

        // Flag 0 applies no filter, so hidden and desktop windows are listed too.
        auto all = windows::copyWindowList(0);
        QVERIFY(all);
        // Higher layers first; within a layer the newest is in front.
        QCOMPARE(numbers(*all), (QList<Number>{menu, hidden, b, a, desk}));

        auto shown = windows::copyWindowList(windows::OnScreenOnly | windows::ExcludeDesktopElements);
        QCOMPARE(numbers(*shown), (QList<Number>{menu, b, a}));

        // Reorders only within layer 0; the menu on layer 25 stays first.
        drv::bringToFront(a);
        shown = windows::copyWindowList(windows::OnScreenOnly | windows::ExcludeDesktopElements);
        QCOMPARE(numbers(*shown), (QList<Number>{menu, a, b}));

        // With IncludingWindow the list holds just that window; once it is removed the call still
        // returns a list, an empty one.
        auto one = windows::copyWindowList(windows::IncludingWindow, b);
        QCOMPARE(numbers(*one), QList<Number>{b});
        drv::removeWindow(b);
        QVERIFY(windows::copyWindowList(windows::IncludingWindow, b)->isEmpty());

        // A failing list call yields no list at all, which differs from an empty list.
        drv::setListFails(true);
        QVERIFY(!windows::copyWindowList(windows::OnScreenOnly));
    }

    // Each row pairs Qt window flags with the level and panel state they must produce; the
    // stays-on-top hint lifts both a plain window and a tool window to the modal panel level.
    void ownWindowLevelsFromQtFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("panel");
        QTest::newRow("normal") << int(Qt::Window) << windows::kNormalLevel << false;
        QTest::newRow("tool") << int(Qt::Tool) << windows::kFloatingLevel << true;
        QTest::newRow("stays on top") << int(Qt::Window | Qt::WindowStaysOnTopHint) << windows::kModalPanelLevel << false;
        QTest::newRow("tool on top") << int(Qt::Tool | Qt::WindowStaysOnTopHint) << windows::kModalPanelLevel << true;
        QTest::newRow("popup") << int(Qt::Popup) << windows::kPopUpMenuLevel << true;
        QTest::newRow("tooltip") << int(Qt::ToolTip) << windows::kScreenSaverLevel << true;
    }
    void ownWindowLevelsFromQtFlags()
    {
        QFETCH(int, flags);
        QFETCH(int, level);
        QFETCH(bool, panel);
        // Asking for winId creates the native window, which is what gives the widget a nonzero
        // number.
        QWidget w(nullptr, Qt::WindowFlags(flags));
        const Number n = windows::numberForView(w.winId());
        QVERIFY(n != 0);
        QCOMPARE(windows::numberForWindow(w.windowHandle()), n);
        QCOMPARE(windows::level(n), level);
        QCOMPARE(windows::isPanel(n), panel);
        // An explicit level replaces the one derived from the flags.
        windows::setLevel(n, windows::kStatusLevel);
        QCOMPARE(windows::level(n), windows::kStatusLevel);
    }

    void ownWindowsJoinTheGlobalOrder()
    {
        const Number foreignFront = drv::addWindow(foreignInfo(21, 0, {0, 0, 800, 600}));
        QWidget w;
        w.setWindowTitle("Soflumina");
        w.setGeometry(100, 120, 400, 300);
        w.setWindowOpacity(0.5);
        const Number n = windows::numberForView(w.winId());
        QVERIFY(n > foreignFront);   // one counter for every window

        auto list = windows::copyWindowList(windows::OnScreenOnly);
        QVERIFY(!numbers(*list).contains(n));   // not shown yet

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        list = windows::copyWindowList(windows::OnScreenOnly);
        // Both windows are on layer 0, so the one shown last stands first.
        QCOMPARE(numbers(*list).value(0), n);   // showing brings it to the front of its level
        const windows::WindowInfo& mine = list->at(0);
        QCOMPARE(mine.title.value_or(QString()), QString("Soflumina"));
        QCOMPARE(mine.layer.value_or(-1), 0);
        QVERIFY(qAbs(mine.alpha.value_or(0) - 0.5) < 0.01);
        // Bounds match the frame geometry, not the client geometry given to setGeometry.
        QCOMPARE(mine.rect()->toRect(), w.windowHandle()->frameGeometry());
        QVERIFY(windows::isVisible(n));

        // Placed directly behind the foreign window, which keeps the front slot.
        QVERIFY(windows::orderWindow(n, windows::Order::Below, foreignFront));
        QCOMPARE(numbers(*windows::copyWindowList(windows::OnScreenOnly)).mid(0, 2),
                 (QList<Number>{foreignFront, n}));
        // Only our own windows can be ordered.
        QVERIFY(!windows::orderWindow(foreignFront, windows::Order::Below, n));
        QCOMPARE(numbers(*windows::copyWindowList(windows::OnScreenOnly)).mid(0, 2),
                 (QList<Number>{foreignFront, n}));
        // A window on a higher level stays above, whatever it is ordered against.
        windows::setLevel(n, windows::kFloatingLevel);
        // The call still reports success, but level outranks the requested order, so the window
        // stays first.
        QVERIFY(windows::orderWindow(n, windows::Order::Below, foreignFront));
        QCOMPARE(numbers(*windows::copyWindowList(windows::OnScreenOnly)).value(0), n);

        // Hiding leaves the record in place: the window drops out of the on-screen list but stays
        // in the full one.
        w.hide();
        QVERIFY(!numbers(*windows::copyWindowList(windows::OnScreenOnly)).contains(n));
        QVERIFY(numbers(*windows::copyWindowList(0)).contains(n));
    }

    void recordsLiveAsLongAsTheNativeWindow()
    {
        auto w = std::make_unique<QWidget>();
        const Number first = windows::numberForView(w->winId());
        windows::setHasShadow(first, false);
        QVERIFY(!windows::hasShadow(first));
        drv::setKeyWindow(first);
        QCOMPARE(windows::keyWindow(), first);
        // Destroying the widget destroys its native window and the record with it: the key window
        // falls back to 0 and the driver's order forgets the number.
        w.reset();
        QVERIFY(!windows::exists(first));
        QCOMPARE(windows::qtWindow(first), nullptr);
        QCOMPARE(windows::keyWindow(), Number(0));
        QVERIFY(!drv::order().contains(first));
        QVERIFY(windows::hasShadow(first) == false);   // unknown windows read as defaults

        QWidget again;
        const Number second = windows::numberForView(again.winId());
        // A new native window gets a fresh number, not the one just freed; a freshly created
        // window reports a shadow, while a number with no record reads as false.
        QVERIFY(second != 0 && second != first);
        QVERIFY(windows::hasShadow(second));
        QCOMPARE(windows::numberForView(0), Number(0));
    }

    void panelHookMarksPanelsCreatedWhileOn()
    {
        // Only panels created while the flag is on are marked nonactivating; the plain window made
        // in the same span and the panel made after the flag went off are not.
        QVERIFY(windows::installPanelInitHook());
        windows::setPanelHookFlag(true);
        QWidget panel(nullptr, Qt::Tool);
        QWidget plain;
        const Number p = windows::numberForView(panel.winId());
        const Number n = windows::numberForView(plain.winId());
        windows::setPanelHookFlag(false);
        QWidget later(nullptr, Qt::Tool);
        const Number l = windows::numberForView(later.winId());

        QVERIFY(windows::createdNonactivating(p));
        QVERIFY(windows::styleMask(p) & windows::kStyleNonactivatingPanel);
        QVERIFY(!windows::createdNonactivating(n));
        QVERIFY(!(windows::styleMask(n) & windows::kStyleNonactivatingPanel));
        QVERIFY(!windows::createdNonactivating(l));

        // The reset clears the installed hook; with the panel initializer reported missing,
        // installing fails and nothing reads as installed.
        World::instance().reset();
        drv::setPanelInitFound(false);
        QVERIFY(!windows::installPanelInitHook());
        QVERIFY(!windows::panelInitHookInstalled());
    }

    void titleButtonsAskTheDelegate()
    {
        QWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const Number n = windows::numberForView(w.winId());
        CloseRefuser d;
        windows::setDelegate(n, &d);
        // The press is handled but the refusing delegate keeps the window open.
        QVERIFY(drv::pressTitleButton(n, windows::TitleButton::Close));
        QCOMPARE(d.asked, 1);
        QVERIFY(w.isVisible());

        windows::setButtonEnabled(n, windows::TitleButton::Miniaturize, false);
        // A disabled button does not take the press, and the delegate is not notified.
        QVERIFY(!drv::pressTitleButton(n, windows::TitleButton::Miniaturize));
        QCOMPARE(d.minimised, 0);

        windows::setDelegate(n, nullptr);
        // Without a delegate nothing is asked and the close goes through, hiding the window.
        QVERIFY(drv::pressTitleButton(n, windows::TitleButton::Close));
        QCOMPARE(d.asked, 1);
        QVERIFY(!w.isVisible());
    }

    void bottomLeftConversionUsesTheFirstScreen()
    {
        // The simulated world supplies two screens; conversions flip y around the first screen's
        // height of 1080.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(windows::firstScreenHeight(), 1080.0);
        // A rectangle on the second screen, which starts above the first one.
        const QRectF topLeft(1950, -150, 400, 300);
        const QRectF bottomLeft = windows::toBottomLeft(topLeft);
        // A rectangle flips as 1080 - y - height: 1080 + 150 - 300 = 930. A point flips as 1080 -
        // y, so (10, 1080) becomes (10, 0).
        QCOMPARE(bottomLeft, QRectF(1950, 1080 - 150, 400, 300));
        QCOMPARE(windows::toTopLeft(bottomLeft), topLeft);
        QCOMPARE(windows::toBottomLeft(QPointF(10, 1080)), QPointF(10, 0));

        const auto screens = windows::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0].frame, QRectF(0, 0, 1920, 1080));
        // Frames come back in the flipped coordinates, so the second screen's origin y is 1080 -
        // 824 = 256.
        QCOMPARE(screens[1].frame, QRectF(1920, 1080 - 824, 1280, 1024));
        drv::setScreenSafeAreaTop(0, 32);
        drv::setScreenVisibleFrame(0, QRectF(0, 0, 1920, 1048));
        // The main screen reports what the driver set on screen 0.
        QCOMPARE(windows::mainScreen()->safeAreaTop, 32.0);
        QCOMPARE(windows::mainScreen()->visibleFrame.height(), 1048.0);
    }

    void guiOnlyCallsAreCountedOffTheGuiThread()
    {
        // keyWindow is GUI-only, so calling it from this thread is counted and its name recorded.
        std::unique_ptr<QThread> t(QThread::create([] { windows::keyWindow(); }));
        t->start();
        t->wait();
        QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{"windows.keyWindow"});
        // Clearing the count here lets cleanup's zero-count check pass.
        World::instance().reset();
    }
};

// A full application object is needed because the cases create widgets and native windows.
QTEST_MAIN(TestWindowList)
#include "tst_windowlist.moc"
