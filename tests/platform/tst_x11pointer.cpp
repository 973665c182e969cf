// The pointer of a real X server (Xvfb), moved by the test: read from another thread as on the
// GUI thread, and the inactivity monitor following it from its timer thread's samples.

#include "platform/mouseinactivitymonitor.h"
#include "sysapi/input.h"
#include "sysapi/world.h"
#include "sysapi/x11input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <future>
#include <optional>

namespace {

// Moves the pointer on the first screen and waits until the server has done it.
bool warpPointer(QPoint to)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool ok = c && !xcb_connection_has_error(c);
    if (ok) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, qint16(to.x()), qint16(to.y()));
        // Any answered request comes after the warp.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        ok = !xcb_connection_has_error(c);
    }
    if (c)
        xcb_disconnect(c);
    return ok;
}

template <typename F>
auto onAnotherThread(F f)
{
    return std::async(std::launch::async, f).get();
}

} // namespace

class TestX11Pointer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sysapi::World::instance().reset();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    void cleanup()
    {
        MouseInactivityMonitor::ReleaseInstance();
    }

    void readOffTheGuiThread_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("inside") << QPoint(321, 123);
        QTest::newRow("bottom right") << QPoint(1919, 1079);
    }
    void readOffTheGuiThread()
    {
        QFETCH(QPoint, to);
        QVERIFY(warpPointer(to));
        QCOMPARE(onAnotherThread([] { return sysapi::x11::pointerOnRoot(); }), std::optional<QPoint>(to));
        QCOMPARE(onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread(); }), std::optional<QPoint>(to));
        // The GUI thread reads the same point through Qt.
        QCOMPARE(sysapi::input::pointerPosition(), to);
        QCOMPARE(QCursor::pos(), to);
    }

    // Samples taken on the timer thread: still past the threshold, then a real move.
    void monitorFollowsTheRealPointer()
    {
        QVERIFY(warpPointer({100, 100}));
        auto* m = MouseInactivityMonitor::GetInstance();
        QSignalSpy inactive(m, &MouseInactivityMonitor::userInactive);
        QSignalSpy active(m, &MouseInactivityMonitor::userActive);
        m->startMonitoring(5, 0);
        QTRY_VERIFY(inactive.count() >= 2);
        QCOMPARE(active.count(), 0);
        QVERIFY(warpPointer({400, 300}));
        QTRY_COMPARE(active.count(), 1);
        QCOMPARE(active.first().first().toInt(), 0);
        m->stopMonitoring();
    }
};

QTEST_MAIN(TestX11Pointer)
#include "tst_x11pointer.moc"
