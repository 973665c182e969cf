// The front window, the window list and full screen on a real X11 desktop (Xvfb with openbox):
// windows of other processes are activated and sent to full screen through the window manager,
// and the program's monitors follow without polling.

#include "x11desktop.h"

#include "breaks/timer.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "platform/appactivationmonitor.h"
#include "platform/appactivationmonitorx11.h"
#include "platform/fullscreendetector.h"
#include "platform/threadtimer.h"
#include "platform/windowmanager.h"
#include "sysapi/apps.h"
#include "sysapi/notify.h"
#include "sysapi/windows.h"

#include <QTest>
#include <QSignalSpy>

using Platform::WindowHandle;

namespace {

struct Activation {
    QString name;
    quint32 current = 0;
    quint32 previous = 0;
};

QList<Activation> activations(const QSignalSpy& spy)
{
    QList<Activation> out;
    for (const auto& args : spy)
        out.append({args.at(0).toString(), args.at(1).value<WindowHandle>().number(),
                    args.at(2).value<WindowHandle>().number()});
    return out;
}

} // namespace

class TestX11FrontWindow : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::StandInProcess viewerProcess, editorProcess, playerProcess;
    QList<xcb_window_t> shown;

    xcb_window_t showAndActivate(const QRect& geometry, const x11desktop::StandInProcess& process,
                                 const QByteArray& className)
    {
        const xcb_window_t w = client.show(geometry, process.pid(), className, className + " window");
        shown.append(w);
        return client.activateWhenManaged(w) ? w : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(client.connected());
        QVERIFY(wm.start(client));
        QVERIFY(viewerProcess.pid() > 0 && editorProcess.pid() > 0 && playerProcess.pid() > 0);
    }

    void cleanup()
    {
        for (xcb_window_t w : std::as_const(shown))
            client.destroy(w);
        shown.clear();
        AppActivationMonitor::instance()->stop();
        FullScreenDetector::GetInstance()->stopDetection();
    }

    // On xcb the real desktop is chosen, and nothing polls for what it reports.
    void theRealDesktopIsChosen()
    {
        QVERIFY(sysapi::windows::reportsChanges());
        QVERIFY(qobject_cast<AppActivationMonitorX11*>(AppActivationMonitor::instance()));
        AppActivationMonitor::instance()->start();
        FullScreenDetector::GetInstance()->startDetection(2000);
        QVERIFY(FullScreenDetector::GetInstance()->isDetecting());
        QCOMPARE(SharedTick::instance()->interval(), 0);
    }

    void theFrontWindowFollowsActivations()
    {
        AppActivationMonitor* monitor = AppActivationMonitor::instance();
        QSignalSpy spy(monitor, &AppActivationMonitor::appActivated);
        int changes = 0;
        const auto token = sysapi::notify::addObserver(sysapi::notify::Center::Workspace,
                                                       sysapi::windows::kFrontWindowDidChange,
                                                       [&](const sysapi::notify::Notification&) { ++changes; });
        monitor->start();

        const xcb_window_t viewer = showAndActivate(QRect(100, 100, 640, 480), viewerProcess, "Viewer");
        QVERIFY(viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow(), WindowHandle(viewer), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && activations(spy).last().current == viewer, 20000);
        QCOMPARE(activations(spy).last().name, QStringLiteral("Viewer"));
        QCOMPARE(sysapi::apps::frontmost()->pid, sysapi::apps::Pid(viewerProcess.pid()));
        QVERIFY(!sysapi::apps::isOwnActive());

        // The list holds it with its process, class, title and frame, in front of its application's.
        const auto list = sysapi::windows::copyWindowList(sysapi::windows::OnScreenOnly);
        QVERIFY(list);
        const auto entry = std::find_if(list->cbegin(), list->cend(), [&](const auto& i) { return i.number == viewer; });
        QVERIFY(entry != list->cend());
        QCOMPARE(entry->ownerPid.value_or(0), sysapi::apps::Pid(viewerProcess.pid()));
        QCOMPARE(entry->ownerName.value_or(QString()), QStringLiteral("Viewer"));
        QCOMPARE(entry->title.value_or(QString()), QStringLiteral("Viewer window"));
        QVERIFY(entry->rect()->width() >= 640 && entry->rect()->height() >= 480);
        QRect geometry;
        QVERIFY(Platform::WindowManager::instance()->getWindowGeometry(WindowHandle(viewer), geometry));
        QCOMPARE(geometry.size(), entry->rect()->size().toSize());
        QVERIFY(!Platform::WindowManager::instance()->isWindowFullscreen(WindowHandle(viewer)));

        // A move of the front window is a change, not an activation.
        const int reported = int(spy.size());
        const int before = changes;
        client.move(viewer, 300, 200);
        QTRY_VERIFY_WITH_TIMEOUT(changes > before, 20000);
        QCoreApplication::processEvents();   // an emission would have been queued by now
        QCOMPARE(int(spy.size()), reported);

        // Another application's window: reported with the one before it.
        const xcb_window_t editor = showAndActivate(QRect(200, 150, 500, 400), editorProcess, "Editor");
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(activations(spy).last().current == editor, 20000);
        QCOMPARE(activations(spy).last().previous, viewer);
        QCOMPARE(activations(spy).last().name, QStringLiteral("Editor"));
        QCOMPARE(Platform::WindowManager::instance()->getForegroundWindow(), WindowHandle(editor));

        // Back to the first: one report, previous the editor.
        const int count = int(spy.size());
        client.activate(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(spy.size() > count, 20000);
        QCOMPARE(activations(spy).last().current, viewer);
        QCOMPARE(activations(spy).last().previous, editor);
        QCOMPARE(int(spy.size()), count + 1);

        sysapi::notify::removeObserver(sysapi::notify::Center::Workspace, token);
    }

    // A client that sets no _NET_WM_PID (Xt/Xaw programs, many remote clients) still shows the
    // front window: it is reported, named by its class, and is the window to keep lit.
    void aFrontWindowWithoutAPidIsTheFrontWindow()
    {
        AppActivationMonitor* monitor = AppActivationMonitor::instance();
        QSignalSpy spy(monitor, &AppActivationMonitor::appActivated);
        monitor->start();
        const xcb_window_t viewer = showAndActivate(QRect(100, 100, 640, 480), viewerProcess, "Viewer");
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && activations(spy).last().current == viewer, 20000);

        const xcb_window_t note = client.show(QRect(300, 200, 300, 200), 0, "Xmessage", "note");
        shown.append(note);
        QTRY_VERIFY_WITH_TIMEOUT(client.stacking().contains(note), 20000);
        client.activate(note);
        QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), note, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(activations(spy).last().current == note, 20000);
        QCOMPARE(activations(spy).last().previous, viewer);
        QCOMPARE(activations(spy).last().name, QStringLiteral("Xmessage"));
        QCOMPARE(Platform::WindowManager::instance()->getForegroundWindow(), WindowHandle(note));
        QRect geometry;
        QVERIFY(Platform::WindowManager::instance()->getWindowGeometry(WindowHandle(note), geometry));
        QVERIFY(geometry.width() >= 300 && geometry.height() >= 200);

        // And from it back to a window with a process.
        client.activate(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(activations(spy).last().current == viewer, 20000);
        QCOMPARE(activations(spy).last().previous, note);
    }

    // A full-screen window of another program is seen, re-posted as the main window does, and
    // holds back the notice while do-not-disturb is on; leaving full screen lets it through again.
    void fullScreenHoldsBackTheBreak()
    {
        CSetting* setting = CSetting::GetInstance();
        setting->SetDoNotDisturbInFullScreen(true);
        Timer timer;
        FullScreenDetector* detector = FullScreenDetector::GetInstance();
        connect(detector, &FullScreenDetector::fullScreenAppDetected, &timer,
                [] { EventBus::instance()->post(Events::FullscreenAppDetected, QVariant()); });
        connect(detector, &FullScreenDetector::fullScreenAppExited, &timer,
                [] { EventBus::instance()->post(Events::FullscreenAppExited, QVariant()); });
        QSignalSpy detected(detector, &FullScreenDetector::fullScreenAppDetected);
        QSignalSpy exited(detector, &FullScreenDetector::fullScreenAppExited);
        detector->startDetection(300);

        const xcb_window_t player = showAndActivate(QRect(50, 50, 800, 600), playerProcess, "Player");
        QVERIFY(player);
        QVERIFY(timer.IsAllowReminder());
        client.setFullScreen(player, true);
        QTRY_COMPARE_WITH_TIMEOUT(detected.size(), 1, 20000);
        QCOMPARE(detected.first().first().toString(), QStringLiteral("Player"));
        QVERIFY(detector->hasFullScreenApp());
        QVERIFY(!timer.IsAllowReminder());
        setting->SetDoNotDisturbInFullScreen(false);
        QVERIFY(timer.IsAllowReminder());
        setting->SetDoNotDisturbInFullScreen(true);
        QVERIFY(!timer.IsAllowReminder());
        // The window manager sets the state before it gives the window the whole screen.
        QTRY_VERIFY_WITH_TIMEOUT(Platform::WindowManager::instance()->isWindowFullscreen(WindowHandle(player)), 20000);
        QCOMPARE(SharedTick::instance()->interval(), 0);

        client.setFullScreen(player, false);
        QTRY_COMPARE_WITH_TIMEOUT(exited.size(), 1, 20000);
        QVERIFY(!detector->hasFullScreenApp());
        QVERIFY(timer.IsAllowReminder());
        QCOMPARE(detected.size(), 1);
    }
};

QTEST_MAIN(TestX11FrontWindow)
#include "tst_x11frontwindow.moc"
