// The spotlight on a real X11 desktop (Xvfb with openbox and xcompmgr): its layers are never
// managed, listed, focused or hit; one sits directly below the front window's frame, follows it
// to the next one, also where the window manager raises that window only once Alt is released
// (fluxbox, icewm), and dims the other windows without touching the front one's colours, also
// when the front window's client names no process. A front window that is gone gets no layer.
// Without a compositing manager it shows no layer, and it follows one that starts or stops.

#include "tests/platform/x11desktop.h"

#include "core/csetting.h"
#include "focus/focusblur.h"
#include "focus/focusblurmanager.h"
#include "focus/focusblurwindow.h"
#include "platform/appactivationmonitor.h"
#include "platform/windowmanager.h"
#include "sysapi/testing/x11server_driver.h"

#include <QApplication>
#include <QTest>

namespace {
constexpr quint32 kViewerColour = 0x2080e0;
constexpr quint32 kEditorColour = 0xe08020;
constexpr double kStrength = 0.6;
const QRect kEditorArea(900, 150, 400, 300);
const QRect kViewerArea(150, 150, 400, 300);

// The colour as the layer (black at kStrength) leaves it.
bool dimmed(quint32 shown, quint32 colour)
{
    return x11desktop::dimmed(shown, colour, kStrength);
}
} // namespace

class TestX11Spotlight : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::StandInProcess viewerProcess, editorProcess;
    QList<xcb_window_t> shown;

    // pid 0: a client that names no process.
    xcb_window_t showAndActivate(const QRect& geometry, qint64 pid, const QByteArray& className, quint32 colour)
    {
        const xcb_window_t w = client.show(geometry, pid, className, className + " window", colour);
        shown.append(w);
        return client.activateWhenManaged(w) ? w : 0;
    }
    // Another program's windows side by side: the editor's, then the viewer's in front (its
    // pid 0: a client that names no process). Numbers 0 when the window manager did not take
    // them.
    struct Windows {
        xcb_window_t editor = 0;
        xcb_window_t viewer = 0;
    };
    Windows showEditorAndViewer(qint64 viewerPid)
    {
        Windows w;
        w.editor = showAndActivate(kEditorArea, editorProcess.pid(), "Editor", kEditorColour);
        if (w.editor)
            w.viewer = showAndActivate(kViewerArea, viewerPid, "Viewer", kViewerColour);
        return w;
    }
    static void switchOn(FocusBlur& spotlight)
    {
        spotlight.setAnimationEnabled(false);
        spotlight.setOpacity(int(kStrength * 100));
        spotlight.setEnabled(true);
    }

    bool activate(xcb_window_t w)
    {
        client.activate(w);
        return QTest::qWaitFor([&] { return client.activeWindow() == w; }, 20000);
    }

    static QList<FocusBlurWindow*> layers()
    {
        QList<FocusBlurWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* layer = dynamic_cast<FocusBlurWindow*>(w))
                out.append(layer);
        return out;
    }

    // The layers that show (visible and not transparent), by window number.
    static QList<quint32> shownLayers()
    {
        QList<quint32> out;
        for (FocusBlurWindow* layer : layers())
            if (layer->isVisible() && layer->immediateOpacity() > 0)
                out.append(quint32(layer->winId()));
        return out;
    }

    // Layers the server has mapped.
    QList<quint32> mappedLayers()
    {
        QList<quint32> out;
        for (FocusBlurWindow* layer : layers())
            if (layer->internalWinId() && client.isViewable(quint32(layer->internalWinId())))
                out.append(quint32(layer->internalWinId()));
        return out;
    }

    // Runs the test under another window manager than openbox, until cleanup().
    bool useWindowManager(const QString& program)
    {
        if (wm.program() == program)
            return true;
        wm.stop();
        return wm.start(client, program);
    }

    // Whether a shown layer, mapped on the server, is stacked directly below the window's frame.
    bool shownLayerDirectlyBelow(quint32 window)
    {
        const QList<quint32> stack = client.topLevels();   // bottom to top
        const qsizetype i = stack.indexOf(client.topLevelOf(window));
        if (i <= 0 || !client.isViewable(stack.at(i - 1)))
            return false;
        for (quint32 layer : shownLayers())
            if (client.topLevelOf(layer) == stack.at(i - 1))
                return true;
        return false;
    }

    // Windows of ours the window manager lists.
    QList<quint32> ourListedWindows()
    {
        QList<quint32> ours;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId())
                ours.append(quint32(w->internalWinId()));
        QList<quint32> out;
        for (quint32 w : client.clientList())
            if (ours.contains(w))
                out.append(w);
        return out;
    }

    static QPoint centreOf(const QRect& r) { return r.center(); }

private slots:
    void initTestCase()
    {
        QVERIFY(client.connected());
        QVERIFY(wm.start(client));
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);
        AppActivationMonitor::instance()->start();
    }

    void cleanup()
    {
        for (xcb_window_t w : std::as_const(shown))
            client.destroy(w);
        shown.clear();
        FocusBlurManager::instance()->setEnabled(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(useWindowManager(QStringLiteral("openbox")));
    }

    void theLayerSitsDirectlyBelowTheFrontWindow()
    {
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        const xcb_window_t viewer = showAndActivate(QRect(100, 100, 640, 480), viewerProcess.pid(), "Viewer", kViewerColour);
        QVERIFY(viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(), viewer, 20000);

        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        // Showing the layer did not take the keyboard from the front window.
        QCOMPARE(client.activeWindow(), viewer);

        // Another program's window comes to the front: the layer follows it.
        const xcb_window_t editor = showAndActivate(QRect(300, 200, 500, 400), editorProcess.pid(), "Editor", kEditorColour);
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!shownLayerDirectlyBelow(viewer), 20000);
        // A layer not shown is unmapped, not left on the screen at no strength.
        for (FocusBlurWindow* layer : layers())
            QTRY_COMPARE_WITH_TIMEOUT(client.isViewable(quint32(layer->winId())), shownLayers().contains(quint32(layer->winId())), 20000);

        spotlight.setEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayers().isEmpty(), 20000);
    }

    // The front window keeps its colours, the other is dimmed (not black), whether or not the
    // front window's client names its process.
    void theFrontWindowIsLitAndTheOthersDimmed_data()
    {
        QTest::addColumn<bool>("frontHasPid");
        QTest::newRow("front window with a pid") << true;
        QTest::newRow("front window without a pid") << false;
    }
    void theFrontWindowIsLitAndTheOthersDimmed()
    {
        QFETCH(bool, frontHasPid);
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        const auto [editor, viewer] = showEditorAndViewer(frontHasPid ? viewerProcess.pid() : 0);
        QVERIFY(editor && viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(), viewer, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour, 20000);

        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour), 20000);
        QCOMPARE(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour);

        // The other window comes to the front: now it is lit and the first one dimmed.
        QVERIFY(activate(editor));
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour), 20000);

        // And back to the window without a pid, if that is the row.
        QVERIFY(activate(viewer));
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour), 20000);
    }

    // The layers take neither the pointer nor the keyboard: a click on a dimmed window reaches
    // it, Alt+Tab goes from window to window and never to a layer, and the window manager lists
    // no window of ours.
    void theLayersTakeNoInput()
    {
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        const auto [editor, viewer] = showEditorAndViewer(viewerProcess.pid());
        QVERIFY(editor && viewer);
        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);

        // A click on the dimmed window reaches it; the window manager brings it to the front
        // and the layer follows.
        const int before = client.presses(editor);
        QVERIFY(sysapi::testing::x11::click(centreOf(kEditorArea)));
        QTRY_COMPARE_WITH_TIMEOUT(client.presses(editor), before + 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), editor, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);

        for (FocusBlurWindow* layer : layers())
            QVERIFY(client.isOverrideRedirect(quint32(layer->winId())));
        QCOMPARE(ourListedWindows(), QList<quint32>());

        QList<quint32> ours;
        for (FocusBlurWindow* layer : layers())
            ours.append(quint32(layer->winId()));
        for (int i = 0; i < 6; ++i) {
            const quint32 was = client.activeWindow();
            QVERIFY(x11desktop::typeChord(QStringLiteral("alt+Tab")));
            // Openbox clears the active window for a moment while it cycles.
            QTRY_VERIFY_WITH_TIMEOUT(client.activeWindow() != was && client.activeWindow() != 0, 20000);
            const quint32 now = client.activeWindow();
            QVERIFY2(now == editor || now == viewer, qPrintable(QString::number(now, 16)));
            QVERIFY(!ours.contains(client.inputFocus()));
            QCOMPARE(ourListedWindows(), QList<quint32>());
            QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(now), 20000);
        }
    }

    // Alt+Tab with Alt held: fluxbox and icewm make the chosen window the active one at once
    // but raise it only when Alt is released; openbox does both on the release. Either way the
    // layer ends directly below it, and the window that was in front is dimmed.
    void altTabHeldLeavesTheLayerBelowTheChosenWindow_data()
    {
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<bool>("activatesWhileHeld");
        QTest::newRow("openbox") << QStringLiteral("openbox") << false;
        QTest::newRow("fluxbox") << QStringLiteral("fluxbox") << true;
        QTest::newRow("icewm") << QStringLiteral("icewm") << true;
    }
    void altTabHeldLeavesTheLayerBelowTheChosenWindow()
    {
        QFETCH(QString, windowManager);
        QFETCH(bool, activatesWhileHeld);
        QVERIFY(useWindowManager(windowManager));
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        const auto [editor, viewer] = showEditorAndViewer(viewerProcess.pid());
        QVERIFY(editor && viewer);
        FocusBlur spotlight;
        switchOn(spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour), 20000);

        {
            x11desktop::HeldKey alt(QStringLiteral("alt"));
            QVERIFY(alt.held());
            QVERIFY(x11desktop::typeChord(QStringLiteral("Tab")));
            if (activatesWhileHeld) {
                // The layer goes below the editor before the window manager raises it.
                QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), editor, 20000);
                QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
            }
            QTest::qWait(500);   // the rest of a user's hold
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), editor, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour), 20000);
    }

    // The front window goes before the layer is stacked below it: no layer is mapped, since one
    // mapped without its place would sit above every window and dim the one meant to be lit.
    void aFrontWindowThatIsGoneGetsNoLayer_data()
    {
        QTest::addColumn<bool>("alreadyOn");
        QTest::newRow("switched on") << false;
        QTest::newRow("moved to it") << true;
    }
    void aFrontWindowThatIsGoneGetsNoLayer()
    {
        QFETCH(bool, alreadyOn);
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        const auto [editor, viewer] = showEditorAndViewer(viewerProcess.pid());
        QVERIFY(editor && viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(), viewer, 20000);
        FocusBlur spotlight;
        if (alreadyOn) {
            switchOn(spotlight);
            QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        }

        // Gone on the server; this process has not been told yet.
        const xcb_window_t gone = alreadyOn ? editor : viewer;
        client.destroy(gone);
        shown.removeAll(gone);
        client.sync();
        if (alreadyOn)
            spotlight.appActivatedEvent(QStringLiteral("Editor"), Platform::WindowHandle(editor),
                                        Platform::WindowHandle(viewer));
        else
            switchOn(spotlight);
        QCOMPARE(shownLayers(), QList<quint32>());
        // The window manager may bring the other window to the front meanwhile: a layer then sits
        // directly below it, never anywhere else.
        QTRY_VERIFY_WITH_TIMEOUT(mappedLayers().isEmpty()
                                     || (mappedLayers().size() == 1 && shownLayerDirectlyBelow(client.activeWindow())),
                                 20000);

        if (!alreadyOn) {
            // The next front window gets the layer.
            QVERIFY(activate(editor));
            QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour, 20000);
        }
    }

    // A translucent window blends only while a compositing manager runs: without one the layer
    // would cover the other windows outright, so none is mapped and the screen stays as it was.
    // One that starts brings the layer below the front window, one that stops takes it away at
    // once.
    void theLayerFollowsTheCompositor()
    {
        QVERIFY(!client.compositing());
        const auto [editor, viewer] = showEditorAndViewer(viewerProcess.pid());
        QVERIFY(editor && viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(), viewer, 20000);

        FocusBlur spotlight;
        switchOn(spotlight);
        QCOMPARE(layers().size(), 2);
        QCOMPARE(shownLayers(), QList<quint32>());
        QCOMPARE(mappedLayers(), QList<quint32>());
        QCOMPARE(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour);

        for (int round = 0; round < 2; ++round) {
            x11desktop::Compositor compositor;
            QVERIFY(compositor.start(client));
            QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(dimmed(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour), 20000);
            QCOMPARE(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour);

            QVERIFY(compositor.stop(client));
            QTRY_COMPARE_WITH_TIMEOUT(mappedLayers(), QList<quint32>(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour, 20000);
            QCOMPARE(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour);
        }
    }
};

QTEST_MAIN(TestX11Spotlight)
#include "tst_x11spotlight.moc"
