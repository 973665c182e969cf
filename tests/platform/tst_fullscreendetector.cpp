/*
 * Tests the full-screen detector against a simulated system world of two apps, two screens and a
 * window list that each test sets up after init resets it. The tests cover several layers. The
 * coverage and candidates tables drive a bare FullScreenDetectorImpl through two checks. The other
 * tests use the FullScreenDetector singleton to cover hysteresis, signal order, coalesced
 * notification checks, timer polling and the shared tick. cleanup deletes the singleton after
 * every test and fails if any system call ran off the GUI thread.
 */
#include "platform/fullscreendetector.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/threadtimer.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/notify_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/world.h"

#include <QSignalSpy>
#include <QWidget>
#include <QTest>

using sysapi::apps::Pid;
using sysapi::windows::Number;
using sysapi::windows::WindowInfo;
namespace wdrv = sysapi::testing::windows;
namespace adrv = sysapi::testing::apps;

namespace {
// Two process ids that init registers as the apps "Game" and "Player", with Game frontmost by
// default.
constexpr Pid kGame = 100, kPlayer = 200;

// Builds an opaque layer-0 window for one of the two apps; ownerName follows the pid, so any pid
// other than kGame is named "Player".
WindowInfo windowOf(Pid pid, const QRectF& bounds, const QString& title = {})
{
    WindowInfo info;
    info.ownerPid = pid;
    info.ownerName = pid == kGame ? "Game" : "Player";
    info.layer = 0;
    info.alpha = 1.0;
    info.bounds = bounds;
    // Only a non-null title is set: the default QString() leaves the title as WindowInfo has it,
    // while QString("") is not null and sets an empty title, which the candidates row "emptyTitle"
    // relies on.
    if (!title.isNull())
        info.title = title;
    return info;
}

// Two checks, as two polls make.
bool stableVerdict(FullScreenDetectorImpl& impl)
{
    // The first check can only start a streak, so a single check would never report full screen.
    impl.checkFullScreen();
    impl.checkFullScreen();
    return impl.isFullScreen;
}
} // namespace

class TestFullScreenDetector : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test starts from a reset world, so windows, notifications and front app settings
        // from earlier tests are gone.
        sysapi::World::instance().reset();
        adrv::addApp(kGame, "Game");
        adrv::addApp(kPlayer, "Player");
        adrv::setFrontmost(kGame);
    }
    void cleanup()
    {
        // Deleting the singleton here lets the next GetInstance build a fresh detector with zero
        // streaks.
        delete FullScreenDetector::GetInstance();
        // Each system call made off the GUI thread is recorded by name, so an empty list means
        // every call stayed on it.
        QCOMPARE(sysapi::World::instance().offGuiThreadCallNames(), QStringList());
    }

    // Window bounds and screen frames are compared in one space (the window list's), so a
    // window covering the side screen, which is shorter than the main one, counts too.
    void coverage_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<double>("safeAreaTop");
        QTest::addColumn<double>("visibleHeight");   // of the main screen; 0: its whole height
        QTest::addColumn<bool>("full");
        // The main screen is 1920 x 1080 at the origin, and the side screen is 1280 x 1024 to its
        // right.
        QTest::newRow("main screen exactly") << QRectF(0, 0, 1920, 1080) << 0.0 << 0.0 << true;
        // Rows 70 and 71 place the position tolerance between 6 and 7 points: an x of 6 passes and
        // 7 fails.
        QTest::newRow("6 points off in x") << QRectF(6, 0, 1920, 1080) << 0.0 << 0.0 << true;
        QTest::newRow("7 points off in x") << QRectF(7, 0, 1920, 1080) << 0.0 << 0.0 << false;
        QTest::newRow("6 points narrower") << QRectF(0, 0, 1914, 1080) << 0.0 << 0.0 << true;
        QTest::newRow("7 points shorter") << QRectF(0, 0, 1920, 1073) << 0.0 << 0.0 << false;
        QTest::newRow("6 points lower") << QRectF(0, 6, 1920, 1080) << 0.0 << 0.0 << true;
        // A 299-point width fails even though the window reaches the full height.
        QTest::newRow("299 wide is no candidate") << QRectF(0, 0, 299, 1080) << 0.0 << 0.0 << false;
        QTest::newRow("side screen exactly") << QRectF(1920, 0, 1280, 1024) << 0.0 << 0.0 << true;
        QTest::newRow("side screen 7 off") << QRectF(1927, 0, 1280, 1024) << 0.0 << 0.0 << false;
        // The window starts at the 32-point safe area top and ends at 32 + 1048 = 1080, the screen
        // bottom.
        QTest::newRow("below a camera housing") << QRectF(0, 32, 1920, 1048) << 32.0 << 1000.0 << true;
        QTest::newRow("housing, visible frame not 20 shorter") << QRectF(0, 32, 1920, 1048) << 32.0 << 1040.0 << false;
        // A top of 61 is 29 below the 32-point safe area top.
        QTest::newRow("housing gap too large") << QRectF(0, 61, 1920, 1019) << 32.0 << 900.0 << false;
        // Without a safe area top, a 32-point gap is judged against the plain frame and exceeds
        // the 6-point tolerance.
        QTest::newRow("no housing") << QRectF(0, 32, 1920, 1048) << 0.0 << 1000.0 << false;
        // 32 + 1040 = 1072, which stops 8 points above the 1080 bottom.
        QTest::newRow("housing, bottom not reached") << QRectF(0, 32, 1920, 1040) << 32.0 << 1000.0 << false;
    }
    void coverage()
    {
        QFETCH(QRectF, bounds);
        QFETCH(double, safeAreaTop);
        QFETCH(double, visibleHeight);
        QFETCH(bool, full);
        wdrv::setScreenSafeAreaTop(0, safeAreaTop);
        // A zero visible height leaves the visible frame as the simulated world sets it.
        if (visibleHeight > 0)
            wdrv::setScreenVisibleFrame(0, QRectF(0, 0, 1920, visibleHeight));
        wdrv::addWindow(windowOf(kGame, bounds));
        FullScreenDetectorImpl impl;
        QCOMPARE(stableVerdict(impl), full);
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("full");
        QTest::newRow("plain") << "" << true;
        // A window with this title is treated as one of the program's own and does not count.
        QTest::newRow("one of our own titles") << "ownTitle" << false;
        QTest::newRow("an empty title") << "emptyTitle" << true;
        QTest::newRow("window server") << "windowServer" << false;
        QTest::newRow("no layer") << "noLayer" << false;
        QTest::newRow("another layer") << "layer" << false;
        QTest::newRow("transparent") << "alpha" << false;
        QTest::newRow("no alpha") << "noAlpha" << true;
        QTest::newRow("another process") << "otherPid" << false;
        QTest::newRow("no front application") << "noFront" << false;
        // A 400-point window of the same app added after the full window does not stop the full
        // verdict.
        QTest::newRow("small window in front of a full one") << "smallInFront" << true;
        QTest::newRow("list unreadable") << "noList" << false;
    }
    void candidates()
    {
        QFETCH(QString, change);
        QFETCH(bool, full);
        WindowInfo w = windowOf(kGame, QRectF(0, 0, 1920, 1080), "Level 3");
        if (change == "ownTitle") w.title = "PreBreakReminder";
        if (change == "emptyTitle") w.title = "";
        if (change == "windowServer") w.ownerName = "Window Server";
        if (change == "noLayer") w.layer.reset();
        if (change == "layer") w.layer = 3;
        if (change == "alpha") w.alpha = 0.0;
        if (change == "noAlpha") w.alpha.reset();
        if (change == "otherPid") w.ownerPid = kPlayer;
        if (change == "noFront") adrv::setFrontmost(std::nullopt);
        // When the window list cannot be read, the verdict is not full.
        if (change == "noList") wdrv::setListFails(true);
        wdrv::addWindow(w);
        if (change == "smallInFront")
            wdrv::addWindow(windowOf(kGame, QRectF(100, 100, 400, 400)));
        FullScreenDetectorImpl impl;
        QCOMPARE(stableVerdict(impl), full);
        if (change == "noFront")
            QCOMPARE(impl.frontAppName, QString("Unknown"));
    }

    void screenForRectPrefersTheLargestOverlap()
    {
        const QList<FullScreenDetectorImpl::Screen> screens = FullScreenDetectorImpl::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[1].frame, QRectF(1920, 0, 1280, 1024));
        // The rect spans x 1800 to 2200: 120 points on main and 280 on the side screen, so the
        // side screen wins.
        QCOMPARE(FullScreenDetectorImpl::screenForRect(screens, QRectF(1800, 0, 400, 400)).frame, screens[1].frame);
        // The rect spans 1720 to 2120: 200 points on each screen, so the tie goes to the earlier
        // screen.
        QCOMPARE(FullScreenDetectorImpl::screenForRect(screens, QRectF(1720, 0, 400, 400)).frame, screens[0].frame);
        QCOMPARE(FullScreenDetectorImpl::screenForRect(screens, QRectF(1820, 0, 200, 400)).frame, screens[0].frame);   // equal: earliest
        // A rect that touches no screen falls back to the first screen, which is the main one.
        QCOMPARE(FullScreenDetectorImpl::screenForRect(screens, QRectF(-5000, 0, 10, 10)).frame, screens[0].frame);    // none: main
    }

    // --- Hysteresis and signals ----------------------------------------------------------------

    void entersAndLeavesAfterTwoAgreeingChecks()
    {
        auto* d = FullScreenDetector::GetInstance();
        QSignalSpy detected(d, &FullScreenDetector::fullScreenAppDetected);
        QSignalSpy exited(d, &FullScreenDetector::fullScreenAppExited);
        const Number w = wdrv::addWindow(windowOf(kGame, QRectF(0, 0, 1920, 1080)));
        // After one agreeing check the detector has neither emitted nor switched state.
        d->checkFullScreenApps();
        QCOMPARE(detected.count(), 0);
        QVERIFY(!d->hasFullScreenApp());
        d->checkFullScreenApps();
        QCOMPARE(detected.count(), 1);
        QCOMPARE(detected.at(0).at(0).toString(), QString("Game"));
        QCOMPARE(d->fullScreenAppName(), QString("Game"));
        // Further full checks keep the state and emit no second detection.
        d->checkFullScreenApps();
        QCOMPARE(detected.count(), 1);   // unchanged

        wdrv::updateWindow(w, [](WindowInfo& i) { i.bounds = QRectF(100, 100, 800, 600); });
        // One non-full check is not enough to leave full screen.
        d->checkFullScreenApps();
        QCOMPARE(exited.count(), 0);
        QVERIFY(d->hasFullScreenApp());
        // One full check in between restarts the exit count.
        wdrv::updateWindow(w, [](WindowInfo& i) { i.bounds = QRectF(0, 0, 1920, 1080); });
        d->checkFullScreenApps();
        wdrv::updateWindow(w, [](WindowInfo& i) { i.bounds = QRectF(100, 100, 800, 600); });
        d->checkFullScreenApps();
        QCOMPARE(exited.count(), 0);
        d->checkFullScreenApps();
        QCOMPARE(exited.count(), 1);
        QVERIFY(!d->hasFullScreenApp());
        QVERIFY(d->fullScreenAppName().isEmpty());
    }

    void switchingBetweenFullScreenAppsReportsExitThenDetection()
    {
        auto* d = FullScreenDetector::GetInstance();
        QStringList events;
        connect(d, &FullScreenDetector::fullScreenAppDetected, this, [&](const QString& n) { events << "detected " + n; });
        connect(d, &FullScreenDetector::fullScreenAppExited, this, [&] { events << "exited"; });
        wdrv::addWindow(windowOf(kGame, QRectF(0, 0, 1920, 1080)));
        wdrv::addWindow(windowOf(kPlayer, QRectF(1920, 0, 1280, 1024)));
        d->checkFullScreenApps();
        d->checkFullScreenApps();
        adrv::setFrontmost(kPlayer);
        d->checkFullScreenApps();
        // After the detection, one check following the switch to Player yields both an exit and
        // Player's detection, in that order.
        QCOMPARE(events, (QStringList{"detected Game", "exited", "detected Player"}));
    }

    void aChangeOfFrontProcessRestartsTheStreaks()
    {
        auto* d = FullScreenDetector::GetInstance();
        QSignalSpy detected(d, &FullScreenDetector::fullScreenAppDetected);
        wdrv::addWindow(windowOf(kGame, QRectF(0, 0, 1920, 1080)));
        wdrv::addWindow(windowOf(kPlayer, QRectF(0, 0, 1920, 1080)));
        d->checkFullScreenApps();   // Game: first agreeing check
        adrv::setFrontmost(kPlayer);
        // The front process changed, so Player's streak starts at one and no detection is emitted
        // yet.
        d->checkFullScreenApps();   // Player: first again
        QCOMPARE(detected.count(), 0);
        d->checkFullScreenApps();
        QCOMPARE(detected.count(), 1);
        QCOMPARE(detected.at(0).at(0).toString(), QString("Player"));
    }

    void changesTriggerOneDelayedCheck()
    {
        auto* d = FullScreenDetector::GetInstance();
        QSignalSpy detected(d, &FullScreenDetector::fullScreenAppDetected);
        // A second checker sees the same notifications as the detector's own.
        FullScreenDetectorImpl watcher;
        FullScreenDetectorImpl* impl = &watcher;
        wdrv::addWindow(windowOf(kGame, QRectF(0, 0, 1920, 1080)));
        // Three notifications posted in a row collapse into one delayed check, not three.
        for (int i = 0; i < 3; ++i)
            sysapi::notify::post(sysapi::notify::Center::Workspace, sysapi::notify::kActiveSpaceDidChange);
        // A notification only records its time and schedules a check; enterStreak is still zero
        // right after posting.
        QVERIFY(impl->lastSpaceChangeAt > 0);
        QCOMPARE(impl->enterStreak, qint64(0));
        QTRY_COMPARE(impl->enterStreak, qint64(1));   // one check, about 250 ms later
        QTest::qWait(300);
        // 300 ms later the streak is still 1, so no further checks ran.
        QCOMPARE(impl->enterStreak, qint64(1));
        QVERIFY(!impl->isFullScreen);
        // The detector's checker made its delayed check too: the next poll reports.
        d->checkFullScreenApps();
        // The detector's own delayed check supplied the first agreeing check, so this single poll
        // is the second and emits the detection.
        QCOMPARE(detected.count(), 1);
    }

    void pollsRunOnTheTimer()
    {
        auto* d = FullScreenDetector::GetInstance();
        QSignalSpy detected(d, &FullScreenDetector::fullScreenAppDetected);
        wdrv::addWindow(windowOf(kGame, QRectF(0, 0, 1920, 1080)));
        d->startDetection(10);
        // isDetecting becomes true only after startDetection returns, which is why the test waits
        // for it.
        QTRY_VERIFY(d->isDetecting());
        QTRY_COMPARE(detected.count(), 1);
        d->stopDetection();
        QVERIFY(!d->isDetecting());
        d->startDetection(10);
        // A stop issued before the start takes effect must win: 40 ms later detection is still
        // off.
        d->stopDetection();   // right after the start
        QTest::qWait(40);
        QVERIFY(!d->isDetecting());
    }

    // With the simulated windows the detector polls, on the tick the pointer samples use: the
    // GUI thread wakes once a second for both, the check running on every second tick.
    void pollsRideOnTheSharedTick()
    {
        auto* d = FullScreenDetector::GetInstance();
        MouseInactivityMonitor* inactivity = MouseInactivityMonitor::GetInstance();
        // The monitor samples every 1000 ms and the detector polls every 2000 ms, so one 1000 ms
        // tick serves both.
        inactivity->startMonitoring(1000, 30);
        d->startDetection(2000);
        QVERIFY(SharedTick::instance()->hasJoined(d));
        QVERIFY(SharedTick::instance()->hasJoined(inactivity));
        QCOMPARE(SharedTick::instance()->interval(), 1000);
        d->stopDetection();
        // The tick keeps 1000 ms while the monitor is still joined, and drops to 0 once nobody
        // remains.
        QCOMPARE(SharedTick::instance()->interval(), 1000);
        inactivity->stopMonitoring();
        QCOMPARE(SharedTick::instance()->interval(), 0);
        // The workspace observers belong to the detector object rather than to detection, so both
        // remain after stopDetection.
        QCOMPARE(sysapi::testing::notify::observerCount(sysapi::notify::Center::Workspace), 2);
    }

    void oneShotTestsEmitNothing()
    {
        auto* d = FullScreenDetector::GetInstance();
        QSignalSpy detected(d, &FullScreenDetector::fullScreenAppDetected);
        wdrv::addWindow(windowOf(kGame, QRectF(0, 0, 1920, 1080)));
        // The first call only primes the streak; the second returns true and sets the name, but
        // hasFullScreenApp stays false and nothing is emitted.
        d->detectFullScreenMacOS();
        QVERIFY(d->detectFullScreenMacOS());
        QCOMPARE(d->fullScreenAppName(), QString("Game"));
        QVERIFY(!d->hasFullScreenApp());
        QCOMPARE(detected.count(), 0);

        // No widget is shown yet, so the widget-based test finds nothing full.
        QVERIFY(!d->detectFullScreenQt());
        QWidget big;
        big.setWindowTitle("Slides");
        // 1270 x 1010 covers about 99 % of the side screen's width and 98.6 % of its height.
        big.setGeometry(QRect(1920, 0, 1270, 1010));   // 98 % of the side screen
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        QVERIFY(d->detectFullScreenQt());
        QCOMPARE(d->fullScreenAppName(), QString("Slides"));
        QCOMPARE(detected.count(), 0);
    }

    void singletonAndObservers()
    {
        using sysapi::notify::Center;
        auto* d = FullScreenDetector::GetInstance();
        // A second call with a parent still returns the existing instance.
        QCOMPARE(FullScreenDetector::GetInstance(this), d);
        // A live detector has two workspace observers, which its deletion removes; the next
        // GetInstance then builds a new detector.
        QCOMPARE(sysapi::testing::notify::observerCount(Center::Workspace), 2);
        delete d;
        QCOMPARE(sysapi::testing::notify::observerCount(Center::Workspace), 0);
        QVERIFY(FullScreenDetector::GetInstance() != nullptr);
    }
};

QTEST_MAIN(TestFullScreenDetector)
#include "tst_fullscreendetector.moc"
