/*
 * Tests the macOS application activation monitor against a simulated system. Driver calls set up
 * apps, windows, the focused accessibility window, trust and failure switches. Some tests call the
 * monitor's static helpers directly: focused-window matching, reading window-list entries and
 * accepting the program's own windows. The rest start a real monitor and drive it with
 * activations, notifications, polls and stop, counting appActivated emissions with a QSignalSpy.
 * init resets the shared world before each test, and cleanup checks that no system call ran off
 * the GUI thread.
 */
#include "platform/appactivationmonitormac.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/ax_driver.h"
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
namespace axdrv = sysapi::testing::ax;

// Lets QList<QRectF> serve as a QTest data column and be read back with QFETCH in
// focusedWindowScoring.
Q_DECLARE_METATYPE(QList<QRectF>)

namespace {
// init registers four processes: two with names, kNameless with only a bundle id and kAnonymous
// with neither, so the reports can show how the name falls back.
constexpr Pid kEditor = 100, kBrowser = 200, kNameless = 300, kAnonymous = 400;

// Registers a window through the windows driver and returns the number the driver gives it. The
// owner name is built from the pid, so pid 100 becomes "owner100". A null title leaves the title
// unset, while an empty string such as the data rows' "" sets an empty title.
Number addWindow(Pid pid, const QRectF& bounds, int layer = 0, const QString& title = {})
{
    WindowInfo info;
    info.ownerPid = pid;
    info.ownerName = QStringLiteral("owner%1").arg(pid);
    info.layer = layer;
    info.bounds = bounds;
    if (!title.isNull())
        info.title = title;
    return wdrv::addWindow(info);
}

// Builds the accessibility attributes of a focused window: position and size come from r, and a
// title is added only when it is non-null. Tests then remove or replace entries to make the focus
// data malformed.
QVariantMap focusedAt(const QRectF& r, const QString& title = {})
{
    QVariantMap m{{sysapi::ax::kPosition, r.topLeft()}, {sysapi::ax::kSize, r.size()}};
    if (!title.isNull())
        m.insert(sysapi::ax::kTitle, title);
    return m;
}

// Short delays let every timer-driven path fire within the tests' waits. Single tests raise one
// field, such as untrustedDelay 60 or the retries 60 and 120, to open a window for acting before
// the timer fires.
AppActivationMonitorMac::Timing fastTiming()
{
    AppActivationMonitorMac::Timing t;
    t.untrustedDelay = 20;
    t.firstRetry = 15;
    t.secondRetry = 25;
    t.pollInterval = 30;
    t.trustWatchInterval = 40;
    return t;
}

// One appActivated emission: the application name, then the current and previous window numbers.
struct Report {
    QString name;
    Number cur;
    Number prev;
};
// Argument 0 is read as a string, and arguments 1 and 2 as Platform::WindowHandle values reduced
// to their numbers. i must be below spy.count().
Report reportAt(const QSignalSpy& spy, int i)
{
    const auto args = spy.at(i);
    return {args.at(0).toString(), args.at(1).value<Platform::WindowHandle>().number(),
            args.at(2).value<Platform::WindowHandle>().number()};
}
} // namespace

class TestAppActivationMonitor : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Clears windows, focus, trust and failure switches left by the previous test. After the
        // reset trust is off, which the fallback test relies on.
        sysapi::World::instance().reset();
        adrv::addApp(kEditor, "Editor", "com.example.editor");
        adrv::addApp(kBrowser, "Browser", "com.example.browser");
        adrv::addApp(kNameless, QString(), "com.example.nameless");
        adrv::addApp(kAnonymous, QString(), QString());
    }
    // Every test ends by checking that the monitor made no system call off the GUI thread.
    void cleanup() { QCOMPARE(sysapi::World::instance().offGuiThreadCallNames(), QStringList()); }

    // --- Matching the focused window -----------------------------------------------------------

    void focusedWindowScoring_data()
    {
        QTest::addColumn<QVariantMap>("focused");
        QTest::addColumn<QList<QRectF>>("candidates");   // front to back
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("expected");               // candidate index; -1: the first window of the process

        const QRectF f(100, 100, 800, 600);
        const auto off = [&](double d) { return f.adjusted(0, 0, d, 0); };   // score d
        // The rows set the matching rules. A candidate scoring over 24 is no candidate: 20 matches
        // and 25 falls back. Of two candidates, the lower score wins when the margin is wide
        // enough (10 against 18) or when it is within 4 (3 against 5), but not at 10 against 14.
        // Equal scores are settled only by a matching title.
        QTest::newRow("exact") << focusedAt(f) << QList<QRectF>{f} << QStringList{""} << 0;
        QTest::newRow("single candidate within 24") << focusedAt(f) << QList<QRectF>{off(20)} << QStringList{""} << 0;
        QTest::newRow("beyond 24 is no candidate") << focusedAt(f) << QList<QRectF>{off(25)} << QStringList{""} << -1;
        QTest::newRow("10 and 14: margin too small") << focusedAt(f) << QList<QRectF>{off(14), off(10)} << QStringList{"", ""} << -1;
        QTest::newRow("10 and 18: margin 8") << focusedAt(f) << QList<QRectF>{off(18), off(10)} << QStringList{"", ""} << 1;
        QTest::newRow("best within 4") << focusedAt(f) << QList<QRectF>{off(5), off(3)} << QStringList{"", ""} << 1;
        QTest::newRow("equal scores, second title matches") << focusedAt(f, "Doc")
            << QList<QRectF>{off(10), off(10)} << QStringList{"Other", "Doc"} << 1;
        QTest::newRow("equal scores, no title") << focusedAt(f) << QList<QRectF>{off(10), off(10)} << QStringList{"", ""} << -1;
        // A frame shifted by 3 in x and y still scores within the limit, so position counts as
        // well as size.
        QTest::newRow("offset position counts") << focusedAt(f) << QList<QRectF>{f.translated(3, 3)} << QStringList{""} << 0;

        // Attribute checks: a true minimized flag gives up on the match, while a non-boolean flag
        // is ignored. A missing size, a zero width, a position that is not a point, or no focused
        // window at all each fall back to the process's first window.
        QVariantMap minimized = focusedAt(f);
        minimized.insert(sysapi::ax::kMinimized, true);
        QTest::newRow("minimised") << minimized << QList<QRectF>{f} << QStringList{""} << -1;
        QVariantMap notMinimized = focusedAt(f);
        notMinimized.insert(sysapi::ax::kMinimized, QString("yes"));   // not a boolean: ignored
        QTest::newRow("minimised not a boolean") << notMinimized << QList<QRectF>{f} << QStringList{""} << 0;
        QVariantMap noSize = focusedAt(f);
        noSize.remove(sysapi::ax::kSize);
        QTest::newRow("no size") << noSize << QList<QRectF>{f} << QStringList{""} << -1;
        QTest::newRow("zero width") << focusedAt(QRectF(100, 100, 0, 600)) << QList<QRectF>{f} << QStringList{""} << -1;
        QVariantMap badPos = focusedAt(f);
        badPos.insert(sysapi::ax::kPosition, QString("100,100"));
        QTest::newRow("position not a point") << badPos << QList<QRectF>{f} << QStringList{""} << -1;
        QTest::newRow("no focused window") << QVariantMap() << QList<QRectF>{f} << QStringList{""} << -1;
    }
    void focusedWindowScoring()
    {
        QFETCH(QVariantMap, focused);
        QFETCH(QList<QRectF>, candidates);
        QFETCH(QStringList, titles);
        QFETCH(int, expected);
        axdrv::setTrusted(true);
        QList<Number> numbers(candidates.size());
        // Candidates are added from last to first because each added window goes in front of the
        // earlier ones, so candidates[0] ends up frontmost among them, matching the column's
        // front-to-back order.
        for (qsizetype i = candidates.size() - 1; i >= 0; --i)
            numbers[i] = addWindow(kEditor, candidates[i], 0, titles[i]);
        // Distractors: another process exactly on the focused frame, and a window of ours on
        // another layer; then the process's front window, far away from the focused frame.
        addWindow(kBrowser, QRectF(100, 100, 800, 600));
        // Same exact frame as the focused window but on layer 3; it must still be skipped.
        addWindow(kEditor, QRectF(100, 100, 800, 600), 3);
        // Added last, so it is the process's front window, the result the -1 rows expect.
        const Number first = addWindow(kEditor, QRectF(1500, 900, 100, 80));
        // An empty map means no focused window is set at all.
        if (!focused.isEmpty())
            axdrv::setFocusedWindow(kEditor, focused);
        const Number got = AppActivationMonitorMac::matchFocusedWindow(kEditor);
        QCOMPARE(got, expected < 0 ? first : numbers[expected]);
        QCOMPARE(axdrv::liveElements(), 0);   // every element released
    }

    void untrustedOrFailingAccessibilityFallsBackToTheWindowList()
    {
        // The focused frame lies far from the only window, so any match has to come from the
        // window list rather than from accessibility.
        const Number w = addWindow(kEditor, QRectF(0, 0, 400, 300));
        axdrv::setFocusedWindow(kEditor, focusedAt(QRectF(500, 500, 400, 300)));
        // Without trust the monitor uses the process's window from the list.
        QCOMPARE(AppActivationMonitorMac::matchFocusedWindow(kEditor), w);   // not trusted
        axdrv::setTrusted(true);
        // With trust but no application element, the monitor again falls back to the window list.
        axdrv::setCreateApplicationFails(true);
        QCOMPARE(AppActivationMonitorMac::matchFocusedWindow(kEditor), w);
        // Pid 0 has no windows and yields window number 0.
        QCOMPARE(AppActivationMonitorMac::matchFocusedWindow(0), Number(0));
    }

    void windowListEntries_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("readable");
        QTest::newRow("plain") << "" << true;
        QTest::newRow("no alpha counts as opaque") << "noAlpha" << true;
        QTest::newRow("window server") << "windowServer" << false;
        QTest::newRow("no owner pid") << "noPid" << false;
        QTest::newRow("owner pid 0") << "pid0" << false;
        QTest::newRow("transparent") << "alpha0" << false;
        QTest::newRow("no bounds") << "noBounds" << false;
        QTest::newRow("bounds not a rectangle") << "badBounds" << false;
        QTest::newRow("zero height") << "flat" << false;
        QTest::newRow("no number") << "noNumber" << false;
        QTest::newRow("number 0") << "number0" << false;
    }
    void windowListEntries()
    {
        QFETCH(QString, change);
        QFETCH(bool, readable);
        // Baseline entry that reads successfully: pid, owner name, number 77, alpha 1 and 10×10
        // bounds, with no layer set. Each data row changes exactly one field to show which fault
        // rejects the entry.
        WindowInfo info;
        info.ownerPid = kEditor;
        info.ownerName = "Editor";
        info.number = 77;
        info.alpha = 1.0;
        info.bounds = QRectF(0, 0, 10, 10);
        if (change == "noAlpha") info.alpha.reset();
        if (change == "windowServer") info.ownerName = "Window Server";
        if (change == "noPid") info.ownerPid.reset();
        if (change == "pid0") info.ownerPid = 0;
        if (change == "alpha0") info.alpha = 0.0;
        if (change == "noBounds") info.bounds.reset();
        // Bounds are present but cannot be converted to a rectangle.
        if (change == "badBounds") info.boundsConvertible = false;
        if (change == "flat") info.bounds = QRectF(0, 0, 10, 0);
        if (change == "noNumber") info.number.reset();
        if (change == "number0") info.number = 0;
        // The result is tested as a bool and dereferenced, so a rejected entry yields an empty
        // value.
        const auto e = AppActivationMonitorMac::readWindowInfo(info);
        QCOMPARE(bool(e), readable);
        if (e) {
            QCOMPARE(e->number, Number(77));
            QCOMPARE(e->layer, 0);   // a missing layer reads as 0
        }
    }

    void ownWindowsAreReportedOnlyAsTheMainWindow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("main window") << "Soflumina" << 0 << true;
        QTest::newRow("main window title on another layer") << "Soflumina" << 3 << false;
        QTest::newRow("break window") << "LockScreenWindow" << 0 << false;
        QTest::newRow("case matters") << "soflumina" << 0 << false;
        QTest::newRow("untitled") << "" << 0 << false;
    }
    void ownWindowsAreReportedOnlyAsTheMainWindow()
    {
        QFETCH(QString, title);
        QFETCH(int, layer);
        QFETCH(bool, acceptable);
        WindowInfo info;
        info.title = title;
        // For the program's own pid, only a title exactly equal to the main window's, compared
        // case-sensitively and on layer 0, is acceptable.
        QCOMPARE(AppActivationMonitorMac::isAcceptableWindow(info, sysapi::apps::ownPid(), layer), acceptable);
        // Windows of any other pid are accepted whatever their title or layer.
        QVERIFY(AppActivationMonitorMac::isAcceptableWindow(info, kEditor, layer));   // others: always
    }

    // --- Reports and their timing --------------------------------------------------------------

    void untrustedActivationsReportTheLatestOnly()
    {
        // Untrusted mode: start schedules a report after untrustedDelay. An activation inside that
        // delay replaces it, so only Browser is reported, with previous 0 because it is the first
        // report.
        const Number editorWin = addWindow(kEditor, QRectF(0, 0, 400, 300));
        const Number browserWin = addWindow(kBrowser, QRectF(0, 0, 400, 300));
        adrv::setFrontmost(kEditor);
        AppActivationMonitorMac m;
        auto timing = fastTiming();
        timing.untrustedDelay = 60;
        m.setTiming(timing);
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        adrv::activate(kBrowser);   // within the delay: the start's activation is stale
        QTest::qWait(5);
        QCOMPARE(spy.count(), 0);   // nothing before the delay
        QTRY_COMPARE(spy.count(), 1);
        // The wait runs well past the delay to show that the replaced editor report never arrives.
        QTest::qWait(80);
        QCOMPARE(spy.count(), 1);
        const Report r = reportAt(spy, 0);
        QCOMPARE(r.name, QString("Browser"));
        QCOMPARE(r.cur, browserWin);
        QCOMPARE(r.prev, Number(0));
        // Without trust the monitor polls and does not watch trust.
        QVERIFY(m.isPolling());
        QVERIFY(!m.isWatchingTrust());
        Q_UNUSED(editorWin);
    }

    void trustedActivationReportsOnALaterTurnAndObserves()
    {
        // Trusted mode: the start report comes on a later event-loop turn, and each activation is
        // likewise reported only after returning to the loop.
        axdrv::setTrusted(true);
        const QRectF docFrame(50, 60, 700, 500);
        const Number editorWin = addWindow(kEditor, docFrame, 0, "Doc");
        const Number browserWin = addWindow(kBrowser, QRectF(0, 0, 400, 300));
        axdrv::setFocusedWindow(kEditor, focusedAt(docFrame, "Doc"));
        adrv::setFrontmost(kBrowser);
        AppActivationMonitorMac m;
        m.setTiming(fastTiming());
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QCOMPARE(spy.count(), 0);   // queued
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(reportAt(spy, 0).cur, browserWin);

        adrv::activate(kEditor);
        QCOMPARE(spy.count(), 1);
        QTRY_COMPARE(spy.count(), 2);
        const Report r = reportAt(spy, 1);
        QCOMPARE(r.name, QString("Editor"));
        // The editor's focused frame and title match its only window exactly. The previous window
        // is the browser window reported at start.
        QCOMPARE(r.cur, editorWin);
        QCOMPARE(r.prev, browserWin);
        // After a trusted activation the monitor observes that process through one accessibility
        // observer with five notifications, and watches trust instead of polling.
        QCOMPARE(m.observedPid(), kEditor);
        QVERIFY(m.isWatchingTrust());
        QVERIFY(!m.isPolling());
        QCOMPARE(axdrv::liveObservers(), 1);
        QCOMPARE(axdrv::registeredNotifications(kEditor).size(), 5);

        // Every observed notification reports again, even with the same window.
        for (const char* n : {sysapi::ax::kFocusedWindowChanged, sysapi::ax::kWindowMiniaturized}) {
            const int before = spy.count();
            QCOMPARE(axdrv::postNotification(kEditor, n), 1);
            QTRY_COMPARE(spy.count(), before + 1);
            QCOMPARE(reportAt(spy, before).cur, editorWin);
            // The previous window equals the current one, so a repeated notification is reported,
            // not suppressed.
            QCOMPARE(reportAt(spy, before).prev, editorWin);
        }
    }

    void previousWindowIsDroppedWhenItsProcessHasNoWindowLeft()
    {
        axdrv::setTrusted(true);
        const Number editorWin = addWindow(kEditor, QRectF(0, 0, 400, 300));
        const Number browserWin = addWindow(kBrowser, QRectF(0, 0, 400, 300));
        adrv::setFrontmost(kEditor);
        AppActivationMonitorMac m;
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(reportAt(spy, 0).cur, editorWin);
        // With the editor's only window gone, the browser report carries previous 0 rather than a
        // window that no longer exists.
        wdrv::removeWindow(editorWin);   // the editor closed its last window
        adrv::activate(kBrowser);
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(reportAt(spy, 1).cur, browserWin);
        QCOMPARE(reportAt(spy, 1).prev, Number(0));
    }

    void retriesFindALateWindowAndNewerActivationsWin()
    {
        axdrv::setTrusted(true);
        // The frontmost process has no window, so the trusted report retries at firstRetry and
        // secondRetry.
        adrv::setFrontmost(kAnonymous);   // no window at first
        AppActivationMonitorMac m;
        auto timing = fastTiming();
        timing.firstRetry = 60;
        timing.secondRetry = 120;
        m.setTiming(timing);
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTest::qWait(5);
        QCOMPARE(spy.count(), 0);
        // Added 5 ms in, before the first retry at 60, so a retry finds it.
        const Number late = addWindow(kAnonymous, QRectF(0, 0, 300, 300));   // appears before a retry
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(reportAt(spy, 0).cur, late);
        QCOMPARE(reportAt(spy, 0).name, QString(""));   // neither name nor bundle id

        // An activation still retrying is superseded by a newer one.
        adrv::activate(kNameless);   // no window yet: retries
        const Number browserWin = addWindow(kBrowser, QRectF(0, 0, 300, 300));
        adrv::activate(kBrowser);
        addWindow(kNameless, QRectF(0, 0, 300, 300));   // would satisfy the stale retries
        // The wait of 220 runs past both retry times (60 and 120) counted from the nameless
        // activation. Only the browser report may arrive, even though a nameless window now
        // exists.
        QTest::qWait(220);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(reportAt(spy, 1).cur, browserWin);
    }

    void bundleIdStandsInForAMissingName()
    {
        // Untrusted path: a process without a name is reported under its bundle id.
        addWindow(kNameless, QRectF(0, 0, 300, 300));
        adrv::setFrontmost(kNameless);
        AppActivationMonitorMac m;
        m.setTiming(fastTiming());
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(reportAt(spy, 0).name, QString("com.example.nameless"));
    }

    void ownActivationCountsOnlyWithTheMainWindowInFront_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("frontTitle");
        QTest::addColumn<bool>("reported");
        QTest::newRow("trusted, notice in front") << true << "PreBreakReminder" << false;
        QTest::newRow("trusted, main window in front") << true << "Soflumina" << true;
        QTest::newRow("untrusted, break window in front") << false << "LockScreenWindow" << false;
        QTest::newRow("untrusted, main window in front") << false << "Soflumina" << true;
    }
    void ownActivationCountsOnlyWithTheMainWindowInFront()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, frontTitle);
        QFETCH(bool, reported);
        axdrv::setTrusted(trusted);
        // The widget shown last is in front. With the notice or break window in front, the
        // program's own activation is not reported. With the main title in front, it is reported
        // with that title and the front widget's window number.
        QWidget mainWindow, front;
        mainWindow.setWindowTitle("Soflumina");
        mainWindow.setGeometry(10, 10, 400, 300);
        front.setWindowTitle(frontTitle);
        front.setGeometry(20, 20, 400, 300);
        mainWindow.show();
        front.show();   // shown last: in front of the main window
        QVERIFY(QTest::qWaitForWindowExposed(&front));
        const Number frontNumber = sysapi::windows::numberForView(front.winId());
        // The monitor starts with the editor frontmost, so the report at count 1 is the editor's
        // and the own activation can only add the second.
        adrv::setFrontmost(kEditor);
        addWindow(kEditor, QRectF(0, 0, 300, 300));
        AppActivationMonitorMac m;
        auto timing = fastTiming();
        timing.pollInterval = 100000;   // the poll would report our main window on its own
        m.setTiming(timing);
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTRY_COMPARE(spy.count(), 1);
        sysapi::apps::activateOwn(true);
        if (reported) {
            QTRY_COMPARE(spy.count(), 2);
        } else {
            // 60 ms covers the untrusted delay of 20, so a report would have arrived by now.
            QTest::qWait(60);
            QCOMPARE(spy.count(), 1);
        }
        if (reported) {
            QCOMPARE(reportAt(spy, 1).name, QString("Soflumina"));
            QCOMPARE(reportAt(spy, 1).cur, frontNumber);
        }
    }

    void trustRevokedFallsBackToPollingAndRestoredTrustObservesAgain()
    {
        axdrv::setTrusted(true);
        const Number editorWin = addWindow(kEditor, QRectF(0, 0, 400, 300));
        adrv::setFrontmost(kEditor);
        AppActivationMonitorMac m;
        m.setTiming(fastTiming());
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(m.isWatchingTrust());

        // The trust watch, polling every 40, notices the revoked trust. It drops the observer,
        // switches to polling and reports the front application again.
        axdrv::setTrusted(false);
        QTRY_VERIFY(m.isPolling());   // the trust watch noticed
        QVERIFY(!m.isWatchingTrust());
        QCOMPARE(axdrv::liveObservers(), 0);
        QTRY_COMPARE(spy.count(), 2);   // the front application reported again
        QCOMPARE(reportAt(spy, 1).cur, editorWin);

        // Once trust is back, the next activation is observed again, this time for the browser's
        // process.
        axdrv::setTrusted(true);
        const Number browserWin = addWindow(kBrowser, QRectF(0, 0, 400, 300));
        adrv::activate(kBrowser);
        QTRY_COMPARE(spy.count(), 3);
        QCOMPARE(reportAt(spy, 2).cur, browserWin);
        QVERIFY(m.isWatchingTrust());
        QVERIFY(!m.isPolling());
        QCOMPARE(m.observedPid(), kBrowser);
    }

    void observerFailureMeansPolling()
    {
        axdrv::setTrusted(true);
        // When the observer cannot be created, the monitor polls even with trust and does not
        // watch trust.
        axdrv::setCreateObserverFails(true);
        addWindow(kEditor, QRectF(0, 0, 400, 300));
        adrv::setFrontmost(kEditor);
        AppActivationMonitorMac m;
        m.setTiming(fastTiming());
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(m.isPolling());
        QVERIFY(!m.isWatchingTrust());
    }

    void pollNoticesAFrontChangeWithoutNotification()
    {
        const Number editorWin = addWindow(kEditor, QRectF(0, 0, 400, 300));
        adrv::setFrontmost(kEditor);
        AppActivationMonitorMac m;
        m.setTiming(fastTiming());
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        QTRY_COMPARE(spy.count(), 1);
        // 70 ms spans two polls at the 30 interval, and an unchanged front process gives no
        // report.
        QTest::qWait(70);   // polls with nothing changed report nothing
        QCOMPARE(spy.count(), 1);

        // The later-added window becomes frontmost, so the next poll sees the browser in front
        // without any activation notification.
        const Number browserWin = addWindow(kBrowser, QRectF(0, 0, 400, 300));   // now in front
        QTRY_COMPARE(spy.count(), 2);
        const Report r = reportAt(spy, 1);
        QCOMPARE(r.name, QString("Browser"));
        QCOMPARE(r.cur, browserWin);
        QCOMPARE(r.prev, Number(0));   // the poll clears the current window first
        Q_UNUSED(editorWin);
    }

    void stopSilencesEverythingAndStartIsIdempotent()
    {
        axdrv::setTrusted(true);
        addWindow(kEditor, QRectF(0, 0, 400, 300));
        adrv::setFrontmost(kEditor);
        AppActivationMonitorMac m;
        m.setTiming(fastTiming());
        QSignalSpy spy(&m, &AppActivationMonitor::appActivated);
        m.start();
        m.start();
        // A second start does not register a second workspace observer.
        QCOMPARE(sysapi::testing::notify::observerCount(sysapi::notify::Center::Workspace), 1);
        // Stopping cancels the queued start report, so the later start produces the only report.
        m.stop();   // the report of the start is still queued
        m.start();
        QTRY_COMPARE(spy.count(), 1);   // only the second start's report
        m.stop();
        QTest::qWait(60);
        QCOMPARE(spy.count(), 1);
        // After stop, the workspace observer, accessibility observers and elements are all
        // released, and both poll and trust watch are off.
        QCOMPARE(sysapi::testing::notify::observerCount(sysapi::notify::Center::Workspace), 0);
        QCOMPARE(axdrv::liveObservers(), 0);
        QCOMPARE(axdrv::liveElements(), 0);
        QVERIFY(!m.isPolling() && !m.isWatchingTrust());
        // Activations after stop are ignored.
        adrv::activate(kBrowser);
        QTest::qWait(30);
        QCOMPARE(spy.count(), 1);
    }

    void singletonIsTheMacMonitor()
    {
        // The shared instance is the Mac monitor, and every call returns the same object.
        auto* a = AppActivationMonitor::instance();
        QVERIFY(qobject_cast<AppActivationMonitorMac*>(a));
        QCOMPARE(AppActivationMonitor::instance(), a);
    }
};

// QTEST_MAIN provides the application object that the QWidget windows in the own-activation test
// need.
QTEST_MAIN(TestAppActivationMonitor)
#include "tst_appactivationmonitor.moc"
