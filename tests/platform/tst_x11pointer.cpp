// The pointer of a real X server (Xvfb), moved by the test: read from another thread as on the
// GUI thread, and the inactivity monitor following it from its timer thread's samples. CTest runs
// it twice: as it is, and with QT_SCALE_FACTOR=2, where Qt's coordinates are half the server's.

#include "platform/mouseinactivitymonitor.h"
#include "sysapi/input.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/world.h"
#include "sysapi/x11input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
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

// The scale this run asks Qt for.
qreal requestedScale()
{
    bool ok = false;
    const qreal f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && f > 0 ? f : 1;
}

// The server's pointer asked for and taken on the calling thread.
std::optional<QPoint> pointerOnRoot()
{
    const auto request = sysapi::x11::askPointer();
    return request ? sysapi::x11::pointerAnswer(*request) : std::nullopt;
}

} // namespace

class TestX11Pointer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), requestedScale());
        // Before the GUI thread has decided that the server can be asked, no other thread asks.
        QVERIFY(warpPointer({10, 20}));
        QCOMPARE(onAnotherThread([] { return pointerOnRoot(); }), std::nullopt);
        QCOMPARE(onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread().has_value(); }), false);
        sysapi::input::preparePointerOffGuiThread();
        QCOMPARE(onAnotherThread([] { return pointerOnRoot(); }), std::optional<QPoint>(QPoint(10, 20)));
    }
    void init()
    {
        sysapi::World::instance().reset();
        sysapi::testing::clock::useRealTime();
    }
    void cleanup()
    {
        MouseInactivityMonitor::ReleaseInstance();
        sysapi::testing::clock::useRealTime();
        QCOMPARE(sysapi::World::instance().offGuiThreadCallNames(), QStringList());
    }

    // Odd points in the server's pixels fall between Qt's scaled ones: rounded as Qt rounds.
    void readOffTheGuiThread_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("inside") << QPoint(321, 123);
        QTest::newRow("odd") << QPoint(1001, 999);
        QTest::newRow("bottom right") << QPoint(1919, 1079);
    }
    void readOffTheGuiThread()
    {
        QFETCH(QPoint, to);
        QVERIFY(warpPointer(to));
        QCOMPARE(onAnotherThread([] { return pointerOnRoot(); }), std::optional<QPoint>(to));
        // Asked on another thread, taken and mapped on this one.
        auto sample = onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread(); });
        QVERIFY(sample && sample->isAskedOfServer());
        QCOMPARE(sysapi::input::pointerFromSample(*sample), std::optional<QPoint>(QCursor::pos()));
        QCOMPARE(sample->point(), to);
        // The GUI thread reads the same point through Qt.
        QCOMPARE(sysapi::input::pointerPosition(), QCursor::pos());
        const QPointF expected = QPointF(to) / requestedScale();
        QVERIFY2(qAbs(QCursor::pos().x() - expected.x()) <= 0.5 && qAbs(QCursor::pos().y() - expected.y()) <= 0.5,
                 qPrintable(QStringLiteral("Qt's cursor at %1,%2").arg(QCursor::pos().x()).arg(QCursor::pos().y())));
    }

    // Answers not taken are dropped with their samples; a later request gets its own answer.
    void answersNotTakenAreDropped()
    {
        QVERIFY(warpPointer({50, 60}));
        {
            auto dropped = onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread(); });
            QVERIFY(dropped && dropped->isAskedOfServer());
            auto replaced = onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread(); });
            replaced = onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread(); });
        }
        QVERIFY(warpPointer({70, 80}));
        auto sample = onAnotherThread([] { return sysapi::input::pointerPositionOffGuiThread(); });
        QVERIFY(sample);
        QVERIFY(sample->takeAnswer());
        QCOMPARE(sample->point(), QPoint(70, 80));
        QVERIFY(!sample->takeAnswer());   // taken once
    }

    // After each start, a pointer that has not moved never counts as a move: the starting
    // position and the samples are in the same coordinates.
    void stillPointerIsNoMoveAfterAStart_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("even") << QPoint(400, 300);
        QTest::newRow("odd") << QPoint(321, 123);
    }
    void stillPointerIsNoMoveAfterAStart()
    {
        QFETCH(QPoint, at);
        namespace clk = sysapi::testing::clock;
        QVERIFY(warpPointer(at));
        clk::setLocalNow(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        clk::setMonotonic(0);
        auto* m = MouseInactivityMonitor::GetInstance();
        QSignalSpy inactive(m, &MouseInactivityMonitor::userInactive);
        QSignalSpy active(m, &MouseInactivityMonitor::userActive);
        for (int start = 0; start < 3; ++start) {
            inactive.clear();
            m->startMonitoring(5, 2);
            // Past the threshold before the first tick is handled: a first tick taken for a
            // move would start the idle time afresh and nothing would be reported.
            clk::advance(3000);
            QTRY_VERIFY(inactive.count() >= 2);
            QCOMPARE(inactive.first().first().toInt(), 3);
            QCOMPARE(m->currentInactivityTime(), 3);
            m->stopMonitoring();
        }
        QCOMPARE(active.count(), 0);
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
