// The spotlight on two monitors of a real X server (Xorg with the dummy driver, two outputs, a
// compositing manager), "current monitor only" off: a layer on each monitor, both kept directly
// below the front window's frame one under the other, so the front window alone is lit on
// either monitor. They stay there when the window manager raises the window chosen by Alt+Tab
// only once Alt is released (fluxbox, icewm), when a client raises or lowers a window with
// XCirculateSubwindows, and beside another program that keeps a window of its own directly
// below the front frame, without the two taking the place from each other without end. With
// "current monitor only" an opacity change keeps to the monitor in use wherever the pointer is.
// A change of the primary monitor builds the layers anew, and each monitor shows the old build
// or the new one throughout, read on the screen and recorded at the server.

#include "tests/common/dummyxorg.h"
#include "tests/focus/layerrecorder.h"
#include "tests/focus/screensampler.h"
#include "tests/focus/spotlightdesktop.h"

#include "core/csetting.h"
#include "focus/focusblurmanager.h"
#include "platform/appactivationmonitor.h"
#include "sysapi/windows.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <utility>

using namespace spotlightdesktop;

namespace {

// The two monitors, side by side.
const QRect kLeftMonitor(0, 0, 1024, 768);
const QRect kRightMonitor(1024, 0, 1024, 768);

// The spotlight's layers that cover a monitor, by window number.
QList<quint32> layersOn(const QRect& monitor)
{
    QList<quint32> out;
    for (FocusBlurWindow* layer : layers())
        if (layer->coveredScreen() && layer->coveredScreen()->geometry() == monitor)
            out.append(quint32(layer->winId()));
    return out;
}

// Two windows on the left monitor (0..1023), one on the right one (1024..2047).
struct Shown {
    QRect area;
    quint32 colour;
    QByteArray name;
};
const Shown kLeft{QRect(100, 150, 400, 300), 0x2080e0, "Viewer"};
const Shown kOtherLeft{QRect(550, 150, 400, 300), 0xe08020, "Editor"};
const Shown kRight{QRect(1200, 150, 400, 300), 0x20c040, "Browser"};

// Another program that keeps an unmanaged window of its own directly below the front window's
// frame (a second dimmer). It lies in the left monitor's corner, away from the windows the test
// reads.
std::optional<std::pair<quint32, quint32>> belowTheFrontFrame(x11desktop::Client& client, xcb_window_t window)
{
    const quint32 frame = client.topLevelOf(client.activeWindow());
    const QList<quint32> stack = client.topLevels();
    const qsizetype at = stack.indexOf(frame);
    if (!frame || at <= 0 || stack.at(at - 1) == window)
        return std::nullopt;
    return std::pair<quint32, quint32>(frame, XCB_STACK_MODE_BELOW);
}
const QRect kOtherDimmerArea(0, 700, 40, 40);

} // namespace

class TestX11SpotlightMonitors : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::StandInProcess process;
    std::optional<x11desktop::Compositor> compositor;
    QHash<xcb_window_t, Shown> shown;

    xcb_window_t show(const Shown& s)
    {
        const xcb_window_t w = client.show(s.area, process.pid(), s.name, s.name + " window", s.colour);
        shown.insert(w, s);
        return w;
    }
    // The three windows, managed and activated in turn: the right one, the other left one, then
    // the left one, in front, once the spotlight has been told so (a report that came later
    // would place the layer anew, on the monitor the pointer is on then).
    struct Windows {
        xcb_window_t left = 0, otherLeft = 0, right = 0;
    };
    Windows showManaged()
    {
        QSignalSpy reports(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated);
        Windows w;
        const std::pair<xcb_window_t*, const Shown*> order[] = {
            {&w.right, &kRight}, {&w.otherLeft, &kOtherLeft}, {&w.left, &kLeft}};
        for (auto [window, s] : order) {
            *window = show(*s);
            if (!client.activateWhenManaged(*window))
                return {};
        }
        if (!QTest::qWaitFor([&] { return lastReported(reports, w.left); }, 20000))
            return {};
        return w;
    }

    // Every window of the test's shows its colours when it is the front one and is dimmed
    // otherwise, on either monitor.
    bool onlyLit(xcb_window_t front)
    {
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            const quint32 at = client.pixel(it->area.center()).value_or(0);
            if (it.key() == front ? at != it->colour : !dimmed(at, it->colour))
                return false;
        }
        return true;
    }

    // Both layers show, one on each monitor, directly below the window's frame.
    bool bothLayersDirectlyBelow(xcb_window_t window)
    {
        return shownLayers().size() == 2 && shownLayersDirectlyBelowFrameOf(client, window);
    }

    // What the server told the spotlight so far is read and acted on: a round trip on its
    // connection, then its queued work.
    void letTheSpotlightCatchUp()
    {
        sysapi::windows::copyWindowList(sysapi::windows::OnScreenOnly);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        if (!dummyxorg::isAvailable())
            QSKIP("Xorg with a configuration of the test's own needs root");
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(client.connected());
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);
        AppActivationMonitor::instance()->start();
    }

    void init()
    {
        compositor.emplace();
        QVERIFY(compositor->start(client));
    }

    void cleanup()
    {
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);
        FocusBlurManager::instance()->setEnabled(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            client.destroy(it.key());
        shown.clear();
        compositor.reset();
        wm.stop();
        client.forgetActive();
    }

    // Alt+Tab with Alt held: the window chosen becomes the active one at once and is raised only
    // when Alt is released. Both layers end below it, so the window that was in front on the
    // same monitor is dimmed, as is the one on the other monitor.
    void altTabHeldLeavesBothLayersBelowTheChosenWindow_data()
    {
        QTest::addColumn<QString>("windowManager");
        QTest::newRow("fluxbox") << QStringLiteral("fluxbox");
        QTest::newRow("icewm") << QStringLiteral("icewm");
    }
    void altTabHeldLeavesBothLayersBelowTheChosenWindow()
    {
        QFETCH(QString, windowManager);
        QVERIFY(wm.start(client, windowManager));
        const Windows w = showManaged();
        QVERIFY(w.left);
        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(bothLayersDirectlyBelow(w.left) && onlyLit(w.left), 20000);

        xcb_window_t chosen = 0;
        {
            x11desktop::HeldKey alt(QStringLiteral("alt"));
            QVERIFY(alt.held());
            QVERIFY(x11desktop::typeChord(QStringLiteral("Tab")));
            QTRY_VERIFY_WITH_TIMEOUT((chosen = client.activeWindow()) != w.left && chosen, 20000);
            QTest::qWait(500);   // the rest of a user's hold
        }
        QVERIFY(shown.contains(chosen));
        QTRY_VERIFY_WITH_TIMEOUT(client.isAbove(chosen, w.left), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(bothLayersDirectlyBelow(chosen) && onlyLit(chosen), 20000);
    }

    // With "current monitor" on (the default) the layer covers the monitor the pointer was on as
    // it was placed. An opacity change made while the pointer is on the other monitor keeps it
    // there: read every few milliseconds, the window behind on the left is dimmed throughout,
    // and then at the new opacity, while the right one stays clear and no layer of the right
    // monitor is ever mapped. Also during a running cross-fade of a second, which the change
    // carries on from where it is.
    void anOpacityChangeKeepsToTheMonitorInUse_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::addColumn<bool>("running");
        QTest::newRow("cross-fade off") << false << false;
        QTest::newRow("cross-fade on") << true << false;
        QTest::newRow("during a running cross-fade") << true << true;
    }
    void anOpacityChangeKeepsToTheMonitorInUse()
    {
        QFETCH(bool, fade);
        QFETCH(bool, running);
        QVERIFY(wm.start(client));
        const Windows w = showManaged();
        QVERIFY(w.left);
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(true);
        const QPoint leftDesktop(500, 700), rightDesktop(1700, 700);   // no window there
        QCursor::setPos(leftDesktop);
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), leftDesktop, 20000);
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        FocusBlur spotlight;
        switchOn(spotlight, fade);
        // The lit window on the left, and the one behind it.
        const Shown* lit = &kLeft;
        const Shown* behind = &kOtherLeft;
        const auto coveredLeftOnly = [&](double opacity) {
            return x11desktop::dimmed(client.pixel(behind->area.center()).value_or(0), behind->colour, opacity)
                && client.pixel(kRight.area.center()).value_or(0) == kRight.colour
                && client.pixel(lit->area.center()).value_or(0) == lit->colour;
        };
        QTRY_VERIFY_WITH_TIMEOUT(coveredLeftOnly(kOpacity), 20000);
        if (running) {
            // A fade of a second towards the other window on the left, held where it is.
            spotlight.setAnimationDuration(1000);
            std::swap(lit, behind);
            QSignalSpy reports(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated);
            client.activate(w.otherLeft);
            QTRY_VERIFY_WITH_TIMEOUT(lastReported(reports, w.otherLeft) && FocusBlurManager::instance()->runningAnimation(), 20000);
            FocusBlurManager::instance()->runningAnimation()->pause();
        }

        QCursor::setPos(rightDesktop);
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), rightDesktop, 20000);
        ScreenSampler sampler({behind->area.center(), kRight.area.center()});
        QTRY_VERIFY_WITH_TIMEOUT(sampler.count() > 0, 20000);
        const qsizetype first = sampler.count() - 1;
        spotlight.setOpacity(30);
        QTRY_VERIFY_WITH_TIMEOUT(coveredLeftOnly(0.3), 20000);
        QStringList seen;
        const QList<QList<quint32>> reads = sampler.since(first);
        for (qsizetype r = 0; r < reads.size(); ++r) {
            if (!running && x11desktop::dimmed(reads[r].value(0), behind->colour, 0.0))
                seen << QStringLiteral("read %1: the window behind on the left at full colour").arg(r);
            if (!x11desktop::dimmed(reads[r].value(1), kRight.colour, 0.0))
                seen << QStringLiteral("read %1: the right window dimmed").arg(r);
        }
        QVERIFY(recorder.catchUp());
        for (const LayerRecorder::Entry& e : recorder.entries(layersOn(kRightMonitor)))
            if (e.kind == LayerRecorder::Kind::Map)
                seen << QStringLiteral("a layer of the right monitor mapped at %1 ms").arg(e.timeMs);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.mid(0, 8).join(QLatin1String(", "))));
    }

    // A change of the primary monitor builds the layers anew: they take over from those they
    // replace in one write. At the server no moment has a layer of each build covering a monitor,
    // nor none where one covered it, and every read of the screen shows it as it was. With
    // "current monitor" off and on.
    void aChangeOfThePrimaryMonitorShowsOneBuildOrTheOther_data()
    {
        QTest::addColumn<bool>("currentOnly");
        QTest::newRow("every monitor") << false;
        QTest::newRow("current monitor only") << true;
    }
    void aChangeOfThePrimaryMonitorShowsOneBuildOrTheOther()
    {
        QFETCH(bool, currentOnly);
        const auto primaryIs = [](int output) {
            return QGuiApplication::primaryScreen()->geometry().x() == (output == 0 ? 0 : kRightMonitor.x());
        };
        QVERIFY(dummyxorg::xrandr({QStringLiteral("--output"), dummyxorg::output(0), QStringLiteral("--primary")}));
        QTRY_VERIFY_WITH_TIMEOUT(primaryIs(0), 20000);
        QVERIFY(wm.start(client));
        const Windows w = showManaged();
        QVERIFY(w.left);
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(currentOnly);
        QCursor::setPos(QPoint(500, 700));
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), QPoint(500, 700), 20000);
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        ScreenSampler sampler({kLeft.area.center(), kOtherLeft.area.center(), kRight.area.center()});
        // The left window lit; the other two dimmed, or the right one clear with the layer on the
        // left monitor only.
        const auto asItWas = [&](const QList<quint32>& read) {
            return read.size() == 3 && read[0] == kLeft.colour && dimmed(read[1], kOtherLeft.colour)
                && (currentOnly ? read[2] == kRight.colour : dimmed(read[2], kRight.colour));
        };
        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(idle() && asItWas(sampler.latest()), 20000);
        for (int output : {1, 0}) {
            const QList<quint32> left = layersOn(kLeftMonitor), right = layersOn(kRightMonitor);
            const LayersNow built;
            const qsizetype first = sampler.count();
            QVERIFY(dummyxorg::xrandr({QStringLiteral("--output"), dummyxorg::output(output), QStringLiteral("--primary")}));
            QTRY_VERIFY_WITH_TIMEOUT(primaryIs(output) && built.gone() && idle() && asItWas(sampler.latest()), 20000);
            const QList<LayerRecorder::Builds> areas = {{left, layersOn(kLeftMonitor)}, {right, layersOn(kRightMonitor)}};
            QStringList seen;
            const QList<QList<quint32>> reads = sampler.since(first);
            for (qsizetype r = 0; r < reads.size(); ++r)
                if (!asItWas(reads[r]))
                    seen << QStringLiteral("read %1: %2 %3 %4")
                                .arg(r)
                                .arg(reads[r].value(0), 6, 16, QLatin1Char('0'))
                                .arg(reads[r].value(1), 6, 16, QLatin1Char('0'))
                                .arg(reads[r].value(2), 6, 16, QLatin1Char('0'));
            QVERIFY(recorder.catchUp());
            const QList<LayerRecorder::Entry> entries =
                recorder.entries(areas[0].before + areas[0].after + areas[1].before + areas[1].after);
            seen += LayerRecorder::bothOrNeither(entries, areas) + LayerRecorder::valuesBeforeAPicture(entries);
            QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("%1 made primary: %2")
                                                    .arg(dummyxorg::output(output), seen.mid(0, 8).join(QLatin1String(", ")))));
        }
    }

    // Without a window manager the server carries out XCirculateSubwindows itself: lowering the
    // front window to the bottom takes the layers along below it.
    void aCirculatedFrontWindowKeepsBothLayers()
    {
        const xcb_window_t left = show(kLeft);
        const xcb_window_t right = show(kRight);
        QTRY_VERIFY_WITH_TIMEOUT(client.isViewable(left) && client.isViewable(right), 20000);
        // Switched on once the front window is known, so nothing else moves the layers later.
        QSignalSpy reports(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated);
        client.announceActive(right);
        QTRY_VERIFY_WITH_TIMEOUT(lastReported(reports, right), 20000);
        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(bothLayersDirectlyBelow(right) && onlyLit(right), 20000);

        client.circulate(XCB_CIRCULATE_LOWER_HIGHEST);
        client.sync();
        QCOMPARE(client.topLevels().constFirst(), right);
        QTRY_VERIFY_WITH_TIMEOUT(bothLayersDirectlyBelow(right), 20000);
        // The compositing manager shows the new stack once it has composed it.
        QTRY_COMPARE_WITH_TIMEOUT(client.pixel(kRight.area.center()).value_or(0), kRight.colour, 20000);
    }

    // Another program keeps a window of its own directly below the front frame: the layers stay
    // below it, and neither takes the place back from the other again and again.
    void anotherDimmerAndTheLayersSettle()
    {
        QVERIFY(wm.start(client, QStringLiteral("icewm")));
        const Windows w = showManaged();
        QVERIFY(w.left);
        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(bothLayersDirectlyBelow(w.left), 20000);
        x11desktop::OtherUnmanagedWindow dimmer(client, kOtherDimmerArea, belowTheFrontFrame);

        for (const xcb_window_t front : {w.otherLeft, w.right, w.left}) {
            client.activate(front);
            QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), front, 20000);
            // Settled: for rounds on end each side read what the other did and neither moved.
            // (One late move of either may come: the spotlight places its layers once more
            // shortly after the front window changed.)
            const auto settled = [&] {
                const int before = dimmer.restacks();
                for (int i = 0; i < 3; ++i) {
                    dimmer.pump();
                    letTheSpotlightCatchUp();
                }
                const QList<quint32> stack = client.topLevels();
                const qsizetype at = stack.indexOf(client.topLevelOf(front));
                return dimmer.restacks() == before && at > 0 && stack.at(at - 1) == dimmer.window
                    && shownLayers().size() == 2 && shownLayersDirectlyBelow(client, dimmer.window);
            };
            QVERIFY(QTest::qWaitFor(settled, 20000));
            QTRY_VERIFY_WITH_TIMEOUT(onlyLit(front), 20000);
        }
    }
};

int main(int argc, char** argv)
{
    // Qt finds its screens when it connects: the server and its second monitor come first.
    dummyxorg::Server server;
    if (dummyxorg::isAvailable()) {
        if (!server.start(QDir::currentPath() + QStringLiteral("/xorg")))
            return 2;
        qputenv("DISPLAY", server.display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (!dummyxorg::plug(1))
            return 3;
    }
    QApplication app(argc, argv);
    TestX11SpotlightMonitors test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11spotlightmonitors.moc"
