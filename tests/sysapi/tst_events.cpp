/*
 * Tests the notification, application, accessibility and input calls of sysapi against its
 * simulated world. Each test drives that world through the testing:: driver functions, then checks
 * what the public calls report. Every call shares the World singleton, so init resets it before
 * each test. cleanup fails the test if World counted any call made off the GUI thread. Delegate
 * stands in for the application delegate and records what the apps layer hands it.
 */
#include "sysapi/apps.h"
#include "sysapi/ax.h"
#include "sysapi/input.h"
#include "sysapi/notify.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/ax_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/notify_driver.h"
#include "sysapi/world.h"

#include <QCursor>
#include <QPointF>
#include <QSizeF>
#include <QThread>
#include <QTest>
#include <memory>
#include <optional>

using namespace sysapi;

namespace {
class Delegate : public apps::ApplicationDelegate {
public:
    // Counts the request and answers false; with this delegate set, the dock click reports false
    // and no further apps.systemReopen call is recorded.
    bool shouldHandleReopen(bool) override { ++reopens; return false; }
    // Only these two names are accepted: sendDelegateMessage reports false for any other, such as
    // applicationDidHide, and receive never sees it.
    bool respondsTo(const QString& m) const override
    {
        return m == apps::kReopenMessage || m == "applicationWillTerminate";
    }
    void receive(const QString& m) override { received.append(m); }
    int reopens = 0;
    QStringList received;
};
} // namespace

class TestEvents : public QObject {
    Q_OBJECT
private slots:
    void init() { World::instance().reset(); }
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCalls(), 0); }

    void observersComeAndGo()
    {
        using notify::Center;
        QStringList seen;
        // A named observer sees only that name, while the one below, registered with an empty
        // name, sees every name posted to its centre.
        const auto t1 = notify::addObserver(Center::Workspace, notify::kDidActivateApplication,
                                            [&](const notify::Notification& n) { seen << "a:" + n.name; });
        const auto t2 = notify::addObserver(Center::Workspace, {},
                                            [&](const notify::Notification& n) { seen << "all:" + n.name; });
        QVERIFY(t1 && t2 && t1 != t2);
        QCOMPARE(testing::notify::observerCount(Center::Workspace), 2);
        QCOMPARE(testing::notify::observerCount(Center::Workspace, notify::kDidActivateApplication), 1);

        // Only the catch-all observer fires. The post to the distributed centre reaches neither,
        // because observers belong to one centre.
        notify::post(Center::Workspace, notify::kScreensDidSleep);
        notify::post(Center::Distributed, notify::kScreenIsLocked);   // another centre
        QCOMPARE(seen, QStringList{"all:workspace.screensDidSleep"});

        notify::removeObserver(Center::Application, t1);   // wrong centre: kept
        QCOMPARE(testing::notify::observerCount(Center::Workspace), 2);
        notify::removeObserver(Center::Workspace, t1);
        notify::removeObserver(Center::Workspace, t2);
        QCOMPARE(testing::notify::observerCount(Center::Workspace), 0);

        // A refused registration comes back as token 0, which is why the check above tests both
        // tokens for truth.
        testing::notify::setRefuseObservers(Center::Distributed, true);
        QCOMPARE(notify::addObserver(Center::Distributed, notify::kScreenIsLocked, [](const auto&) {}),
                 notify::Token(0));
    }

    void deliveryRunsOnTheGuiThreadAndSkipsRemovedObservers()
    {
        using notify::Center;
        QList<bool> onGui;
        // Captured by reference, so the first observer removes whatever token is stored here by
        // the time it runs.
        notify::Token second = 0;
        // Removing the second observer during the first one's delivery keeps it from running at
        // all: onGui ends with one entry, not two.
        notify::addObserver(Center::Distributed, notify::kScreenIsLocked, [&](const notify::Notification&) {
            onGui.append(QThread::currentThread() == qApp->thread());
            notify::removeObserver(Center::Distributed, second);
        });
        second = notify::addObserver(Center::Distributed, notify::kScreenIsLocked,
                                     [&](const notify::Notification&) { onGui.append(false); });
        std::unique_ptr<QThread> t(QThread::create(
            [] { notify::post(Center::Distributed, notify::kScreenIsLocked); }));
        t->start();
        // The post returns on the worker thread without running any observer. They run later on
        // the GUI thread, which QTRY_COMPARE lets the event loop reach.
        t->wait();
        QVERIFY(onGui.isEmpty());   // queued to the GUI thread
        QTRY_COMPARE(onGui, QList<bool>{true});
    }

    void activationPostsNotificationsAndMovesTheFront()
    {
        using notify::Center;
        testing::apps::addApp(500, "Editor", "com.example.editor");
        QList<int> activated;
        int resigned = 0, became = 0;
        notify::addObserver(Center::Workspace, notify::kDidActivateApplication, [&](const notify::Notification& n) {
            activated << n.userInfo.value(notify::kApplicationPidKey).toInt();
        });
        notify::addObserver(Center::Application, notify::kApplicationDidResignActive, [&](const auto&) { ++resigned; });
        notify::addObserver(Center::Application, notify::kApplicationDidBecomeActive, [&](const auto&) { ++became; });

        QCOMPARE(apps::frontmost()->pid, apps::ownPid());
        QVERIFY(apps::isOwnActive());
        // Activating pid 500 posts didActivate with 500 and makes our application resign, counted
        // once.
        testing::apps::activate(500);
        QCOMPARE(apps::frontmost()->name, QString("Editor"));
        QVERIFY(!apps::isOwnActive());
        apps::activateOwn(true);
        apps::activateOwn(true);   // already active: no second notification
        // The pids arrive in activation order: 500, then ours from the first activateOwn. The
        // repeated call adds nothing, so resigned and became stay at 1.
        QCOMPARE(activated, (QList<int>{500, apps::ownPid()}));
        QCOMPARE(resigned, 1);
        QCOMPARE(became, 1);

        // With no frontmost application frontmost() is empty, and byPid is empty for a pid never
        // added.
        testing::apps::setFrontmost(std::nullopt);
        QVERIFY(!apps::frontmost());
        QVERIFY(!apps::byPid(4242));
    }

    void dockClickAsksTheDelegate()
    {
        // With no delegate the click answers true and records one system reopen, the only one
        // counted at the end of the test.
        QVERIFY(testing::apps::clickDockIcon(false));   // no delegate: the system reopens
        Delegate d;
        apps::setDelegate(&d);
        QVERIFY(!testing::apps::clickDockIcon(true));
        QCOMPARE(d.reopens, 1);
        QVERIFY(testing::apps::sendDelegateMessage("applicationWillTerminate"));
        QVERIFY(!testing::apps::sendDelegateMessage("applicationDidHide"));
        QCOMPARE(d.received, QStringList{"applicationWillTerminate"});
        apps::setDelegate(nullptr);
        QCOMPARE(World::instance().calls("apps.systemReopen").size(), 1);
    }

    void accessibilityElementsAndObservers()
    {
        const apps::Pid pid = 600;
        // kMinimized is left out of the window's attributes, which is why it reads as NoValue
        // below.
        testing::ax::setFocusedWindow(pid, {{ax::kPosition, QPointF(10, 20)}, {ax::kSize, QSizeF(300, 200)},
                                            {ax::kTitle, QString("Doc")}});
        const ax::Element app = ax::createApplication(pid);
        QVERIFY(app);
        QVariant v;
        // Until the process is trusted every read answers APIDisabled. Asking with a prompt still
        // answers false and counts one prompt.
        QCOMPARE(ax::copyAttribute(app, ax::kFocusedWindow, v), ax::Error::APIDisabled);   // not trusted
        QVERIFY(!ax::isProcessTrustedWithPrompt(true));
        QCOMPARE(testing::ax::promptCount(), 1);

        testing::ax::setTrusted(true);
        QCOMPARE(ax::copyAttribute(app, ax::kFocusedWindow, v), ax::Error::Success);
        QVERIFY(ax::isElement(v));
        const auto win = v.value<ax::Element>();
        QCOMPARE(ax::copyAttribute(win, ax::kSize, v), ax::Error::Success);
        QCOMPARE(v.toSizeF(), QSizeF(300, 200));
        QCOMPARE(ax::copyAttribute(win, ax::kMinimized, v), ax::Error::NoValue);
        ax::release(win);

        int calls = 0;
        ax::Observer obs = 0;
        // The pointer given to addNotification comes back as ref, so each delivery adds weight, 1,
        // to calls.
        QCOMPARE(ax::createObserver(pid, [&](ax::Observer, ax::Element, const QString&, void* ref) {
                     calls += *static_cast<int*>(ref);
                 }, obs), ax::Error::Success);
        int weight = 1;
        // Only kWindowCreated is made to fail, so the registered list holds just
        // kFocusedWindowChanged.
        testing::ax::setAddNotificationFails(ax::kWindowCreated, true);
        QCOMPARE(ax::addNotification(obs, app, ax::kFocusedWindowChanged, &weight), ax::Error::Success);
        QVERIFY(ax::addNotification(obs, app, ax::kWindowCreated, &weight) != ax::Error::Success);
        QCOMPARE(testing::ax::registeredNotifications(pid), QStringList{ax::kFocusedWindowChanged});

        // postNotification returns how many callbacks ran: 0 before the observer is on the main
        // run loop, 1 after, and 0 for the notification that failed to register.
        QCOMPARE(testing::ax::postNotification(pid, ax::kFocusedWindowChanged), 0);   // not on the run loop
        ax::addToMainRunLoop(obs);
        QCOMPARE(testing::ax::postNotification(pid, ax::kFocusedWindowChanged), 1);
        QCOMPARE(testing::ax::postNotification(pid, ax::kWindowCreated), 0);
        QCOMPARE(calls, 1);

        // Teardown runs in reverse order of setup; afterwards no observer or element may stay
        // live.
        QCOMPARE(ax::removeNotification(obs, app, ax::kFocusedWindowChanged), ax::Error::Success);
        ax::removeFromMainRunLoop(obs);
        ax::releaseObserver(obs);
        ax::release(app);
        QCOMPARE(testing::ax::liveObservers(), 0);
        QCOMPARE(testing::ax::liveElements(), 0);

        testing::ax::setCreateObserverFails(true);
        QVERIFY(ax::createObserver(pid, [](auto, auto, const auto&, auto) {}, obs) != ax::Error::Success);
        testing::ax::setCreateApplicationFails(true);
        QVERIFY(!ax::createApplication(pid));
    }

    void globalMonitorsSeeOnlyOtherApplicationsEvents()
    {
        QList<QPointF> seen;
        // The monitor receives only events in its mask that go to another application.
        const auto m = input::addGlobalMonitor(input::kMouseMovedMask, [&](const input::MouseEvent& e) {
            seen << e.location;
        });
        QVERIFY(m);
        // movePointer returns how many monitor callbacks ran. While we are frontmost none run, yet
        // pointerPosition still follows the move.
        QCOMPARE(testing::input::movePointer({5, 5}), 0);   // we are active: events are ours
        QCOMPARE(input::pointerPosition(), QPoint(5, 5));
        testing::apps::addApp(700, "Other");
        testing::apps::activate(700);
        // With pid 700 frontmost the move reaches the monitor once; the drag that follows is
        // outside kMouseMovedMask and reaches it not at all.
        QCOMPARE(testing::input::movePointer({40, 100}), 1);
        QCOMPARE(testing::input::movePointer({41, 100}, input::LeftMouseDragged), 0);   // not in the mask
        // The monitor and mouseLocation measure y up from the bottom of the primary screen: on a
        // screen 800 high, y 100 becomes 700 while x stays 40.
        const double h = QGuiApplication::primaryScreen()->geometry().height();
        QCOMPARE(seen, QList<QPointF>{QPointF(40, h - 100)});
        QCOMPARE(input::mouseLocation(), QPointF(41, h - 100));
        input::removeMonitor(m);
        QCOMPARE(testing::input::monitorCount(), 0);
    }

    // Another thread gets the simulated pointer, and without one nothing: Qt's cursor belongs to
    // the GUI thread (this platform is no X server).
    void pointerOffTheGuiThread()
    {
        // Samples the pointer on a fresh thread and joins it before converting, so got is written
        // before it is read.
        const auto read = [] {
            std::optional<input::PointerSample> got;
            std::unique_ptr<QThread> thread(QThread::create([&] { got = input::pointerPositionOffGuiThread(); }));
            thread->start();
            thread->wait();
            // Where a test put the pointer is in Qt's coordinates already.
            return got ? input::pointerFromSample(*got) : std::nullopt;
        };
        // Moving Qt's cursor alone gives no sample off the GUI thread, although pointerPosition on
        // the GUI thread sees it.
        QCursor::setPos(7, 9);
        QCOMPARE(read(), std::nullopt);
        QCOMPARE(input::pointerPosition(), QCursor::pos());
        testing::input::movePointer({30, 40});
        QCOMPARE(read(), std::optional<QPoint>(QPoint(30, 40)));
        testing::input::followQtCursor();
        QCOMPARE(read(), std::nullopt);
    }

    void keyboardEventsArePosted()
    {
        const auto src = input::createEventSource(input::SourceState::HIDSystem);
        QVERIFY(src);
        auto down = input::createKeyboardEvent(src, 12, true);
        QVERIFY(down);
        // The flags are set on the event after creation, and the posted event is checked against a
        // fixed raw value.
        down->flags = input::kFlagControl | input::kFlagCommand;
        input::postKeyboardEvent(*down);
        input::releaseEventSource(src);
        QCOMPARE(testing::input::postedKeyEvents().size(), 1);
        QCOMPARE(testing::input::postedKeyEvents()[0].flags, quint64(0x140000));

        // With the failing switches on, a source comes back as 0 and a keyboard event as empty.
        testing::input::setEventSourceFails(true);
        QCOMPARE(input::createEventSource(input::SourceState::HIDSystem), input::EventSource(0));
        testing::input::setKeyboardEventFails(true);
        QVERIFY(!input::createKeyboardEvent(0, 12, true));
    }
};

// Creates a GUI application, which the QCursor and primary screen calls above need.
QTEST_MAIN(TestEvents)
#include "tst_events.moc"
