/*
 * Tests the window manager singleton against a simulated window server. Each test starts from a
 * reset world and adds foreign windows through the testing driver with addForeign. It then asks
 * the manager about the foreground window, geometry, full screen and z-order, or has it set up our
 * own windows, and reads the outcome back through sysapi. cleanup fails any test that made a
 * sysapi call off the GUI thread, so every manager call here must stay on the calling thread.
 */
#include "platform/windowmanager.h"
#include "sysapi/apps.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QWidget>
#include <QTest>

using Platform::MacWindowManager;
using Platform::WindowHandle;
namespace drv = sysapi::testing::windows;
using sysapi::windows::Number;

namespace {
// Registers an opaque window (alpha 1.0) owned by pid and named "App<pid>", and returns the number
// the driver gives it. The layer defaults to 0, the normal layer; only the utility window in
// foregroundWindow uses another.
Number addForeign(int pid, const QRectF& bounds, int layer = 0)
{
    sysapi::windows::WindowInfo info;
    info.ownerPid = pid;
    info.ownerName = QStringLiteral("App%1").arg(pid);
    info.layer = layer;
    info.alpha = 1.0;
    info.bounds = bounds;
    return drv::addWindow(info);
}
// Every row and test goes through this one singleton; only the simulated world is reset between
// them.
MacWindowManager& wm()
{
    return *MacWindowManager::instance();
}
} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
private slots:
    // Clears apps, windows, key and main windows and the recorded calls, so rows cannot see each
    // other's windows.
    void init() { sysapi::World::instance().reset(); }
    // Runs after each test function and fails it if the manager touched sysapi from any thread but
    // the GUI thread.
    void cleanup() { QCOMPARE(sysapi::World::instance().offGuiThreadCalls(), 0); }

    void handleIsAMetatypeWithEquality()
    {
        // Registration must come before the lookup by name, or fromName finds no type.
        Platform::registerWindowHandleMetaType();
        QVERIFY(QMetaType::fromName("Platform::WindowHandle").isValid());
        QCOMPARE(QVariant::fromValue(WindowHandle(7)), QVariant::fromValue(WindowHandle(7)));
        QVERIFY(QVariant::fromValue(WindowHandle(7)) != QVariant::fromValue(WindowHandle(8)));
        QVERIFY(WindowHandle().isNull());
        // The portable accessor and the Mac accessor must hand out the same object.
        QCOMPARE(Platform::WindowManager::instance(), static_cast<Platform::WindowManager*>(&wm()));
    }

    void foregroundWindow_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("expected");   // "utility", "doc", "key", "main", "none"
        QTest::newRow("other app in front: its first listed window, any layer") << "other" << "utility";
        QTest::newRow("other app without on-screen window: our key window") << "otherNoWindow" << "key";
        QTest::newRow("we are in front: key window") << "own" << "key";
        QTest::newRow("we are in front, nothing key: main window") << "ownNoKey" << "main";
        QTest::newRow("we are in front, neither: none") << "ownNothing" << "none";
        QTest::newRow("no front application: key window") << "noFront" << "key";
    }
    void foregroundWindow()
    {
        QFETCH(QString, situation);
        QFETCH(QString, expected);
        // Process 301 gets no windows at all; the otherNoWindow row relies on that.
        sysapi::testing::apps::addApp(300, "Docs");
        sysapi::testing::apps::addApp(301, "Menus");
        const Number doc = addForeign(300, {0, 0, 800, 600});
        // The utility window sits on layer 3, yet the "other" row expects it, so a nonzero layer
        // does not exclude a foreign app's window.
        const Number utility = addForeign(300, {0, 0, 50, 50}, 3);
        QWidget keyW, mainW;
        const Number key = sysapi::windows::numberForView(keyW.winId());
        const Number main = sysapi::windows::numberForView(mainW.winId());
        // Only ownNoKey and ownNothing leave the key window unset, and only ownNothing leaves the
        // main window unset; the rows fall back in the order key, then main, then none.
        if (situation != "ownNoKey" && situation != "ownNothing")
            drv::setKeyWindow(key);
        if (situation != "ownNothing")
            drv::setMainWindow(main);
        // Rows not named here leave the frontmost application as the reset world has it.
        if (situation == "other")
            sysapi::testing::apps::setFrontmost(300);
        else if (situation == "otherNoWindow")
            sysapi::testing::apps::setFrontmost(301);
        else if (situation == "noFront")
            sysapi::testing::apps::setFrontmost(std::nullopt);
        // "none" maps to number 0, the number of a null handle.
        const QHash<QString, Number> names{{"utility", utility}, {"doc", doc}, {"key", key}, {"main", main}, {"none", 0}};
        QCOMPARE(wm().getForegroundWindow().number(), names.value(expected));
    }

    void geometryIsMeasuredFromTheBottomOfTheMainScreen_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRect>("expected");
        // With these rows the rectangle is flipped against a main screen 1080 high: y = 1080 - 200
        // - 400 = 480. The second row gives 1080 - 20.9 - 50.5 = 1008.6, truncated to 1008; the
        // side screen row gives 1080 - 0 - 480 = 600.
        QTest::newRow("whole") << QRectF(100, 200, 300, 400) << QRect(100, 480, 300, 400);
        QTest::newRow("fractions are truncated") << QRectF(10.7, 20.9, 100.9, 50.5) << QRect(10, 1008, 100, 50);
        QTest::newRow("on the side screen") << QRectF(2000, 0, 640, 480) << QRect(2000, 600, 640, 480);
    }
    void geometryIsMeasuredFromTheBottomOfTheMainScreen()
    {
        QFETCH(QRectF, bounds);
        QFETCH(QRect, expected);
        const Number n = addForeign(300, bounds);
        QRect r;
        // On success the call returns true and overwrites r.
        QVERIFY(wm().getWindowGeometry(WindowHandle(n), r));
        QCOMPARE(r, expected);
    }

    void geometryFailuresLeaveTheRectangle()
    {
        const QRect untouched(1, 2, 3, 4);
        QRect r = untouched;
        // Each failure below must return false and leave r as it was, which the final compare
        // checks.
        QVERIFY(!wm().getWindowGeometry(WindowHandle(), r));
        const Number closed = addForeign(300, {0, 0, 10, 10});
        drv::removeWindow(closed);
        QVERIFY(!wm().getWindowGeometry(WindowHandle(closed), r));
        const Number odd = addForeign(300, {0, 0, 10, 10});
        drv::updateWindow(odd, [](auto& info) { info.boundsConvertible = false; });
        QVERIFY(!wm().getWindowGeometry(WindowHandle(odd), r));
        const Number none = addForeign(300, {0, 0, 10, 10});
        drv::updateWindow(none, [](auto& info) { info.bounds.reset(); });
        QVERIFY(!wm().getWindowGeometry(WindowHandle(none), r));
        // With the window list failing, even a window that exists cannot be measured.
        drv::setListFails(true);
        QVERIFY(!wm().getWindowGeometry(WindowHandle(odd), r));
        QCOMPARE(r, untouched);
    }

    void fullScreenTolerance_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<bool>("full");
        // An edge may fall up to 5 short of the 1920x1080 screen and still count as full screen; 6
        // short on any side does not.
        QTest::newRow("exact") << QRectF(0, 0, 1920, 1080) << true;
        QTest::newRow("5 short at the left") << QRectF(5, 0, 1915, 1080) << true;
        QTest::newRow("5 short at the top") << QRectF(0, 5, 1920, 1075) << true;
        QTest::newRow("5 short at the bottom") << QRectF(0, 0, 1920, 1075) << true;
        QTest::newRow("6 short at the left") << QRectF(6, 0, 1914, 1080) << false;
        QTest::newRow("6 short at the bottom") << QRectF(0, 0, 1920, 1074) << false;
        QTest::newRow("6 short at the right") << QRectF(0, 0, 1914, 1080) << false;
        // Covering the side screen exactly is still not full screen.
        QTest::newRow("covers the side screen") << QRectF(1920, 0, 1920, 1080) << false;
    }
    void fullScreenTolerance()
    {
        QFETCH(QRectF, bounds);
        QFETCH(bool, full);
        const Number n = addForeign(300, bounds);
        QCOMPARE(wm().isWindowFullscreen(WindowHandle(n)), full);
        // A null handle is never full screen.
        QVERIFY(!wm().isWindowFullscreen(WindowHandle()));
    }

    void zOrderPlacesOurWindowBelowTheFrontWindow()
    {
        // A frameless tool window starts on the floating level, as the compare below shows.
        QWidget layer(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        const Number mine = sysapi::windows::numberForView(layer.winId());
        const Number back = addForeign(300, {0, 0, 500, 500});
        const Number front = addForeign(301, {0, 0, 500, 500});
        QCOMPARE(sysapi::windows::level(mine), sysapi::windows::kFloatingLevel);

        // Placing the window behind front drops it to the normal level and puts it directly after
        // front in the driver's order, ahead of back.
        QVERIFY(wm().setWindowZOrder(WindowHandle(front), layer));
        QCOMPARE(sysapi::windows::level(mine), sysapi::windows::kNormalLevel);
        const auto order = drv::order();
        QCOMPARE(order.indexOf(mine), order.indexOf(front) + 1);
        QVERIFY(order.indexOf(mine) < order.indexOf(back));

        sysapi::windows::setLevel(mine, sysapi::windows::kStatusLevel);
        // With a null front handle the order is left alone and only the level goes back to normal.
        QVERIFY(wm().setWindowZOrder(WindowHandle(), layer));   // only the level changes
        QCOMPARE(sysapi::windows::level(mine), sysapi::windows::kNormalLevel);
    }

    void transparentAndTopMostWindows()
    {
        // A null widget is refused, not dereferenced.
        QVERIFY(!wm().setupTransparentWindow(nullptr));
        QWidget overlay;
        QVERIFY(wm().setupTransparentWindow(&overlay));
        QCOMPARE(overlay.windowFlags() & (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QVERIFY(overlay.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
        const Number n = sysapi::windows::numberForView(overlay.winId());
        QCOMPARE(sysapi::windows::level(n), sysapi::windows::kFloatingLevel);
        QVERIFY(!sysapi::windows::isOpaque(n));
        QVERIFY(sysapi::windows::ignoresMouseEvents(n));

        QWidget top;
        const Number t = sysapi::windows::numberForView(top.winId());
        // After setWindowTopMost only the lowest bit of this behavior survives: 0x101 becomes 1.
        sysapi::windows::setCollectionBehavior(t, 0x101);
        sysapi::windows::setHidesOnDeactivate(t, true);
        const quint64 before = sysapi::windows::styleMask(t);
        QVERIFY(wm().setWindowTopMost(top));
        QCOMPARE(sysapi::windows::level(t), sysapi::windows::kStatusLevel);
        QCOMPARE(sysapi::windows::collectionBehavior(t), quint64(1));
        // The non-activating panel bit is added and every bit already in the style mask is kept.
        QCOMPARE(sysapi::windows::styleMask(t), before | sysapi::windows::kStyleNonactivatingPanel);
        QVERIFY(!sysapi::windows::hidesOnDeactivate(t));
        QVERIFY(sysapi::windows::isVisible(t));
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
