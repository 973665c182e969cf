// The spotlight on a real X11 desktop (Xvfb with openbox and xcompmgr): its layers are never
// managed, listed, focused or hit; one sits directly below the front window's frame, follows it
// to the next one, and dims the other windows without touching the front one's colours, also
// when the front window's client names no process. A front window that is gone gets no layer.
// Without a compositing manager it shows no layer, and it follows one that starts or stops.
// (Under other window managers, and one that takes over: tst_x11spotlightwindowmanagers.)

#include "tests/focus/spotlightdesktop.h"

#include "sysapi/testing/x11server_driver.h"

#include <QTest>

using namespace spotlightdesktop;

class TestX11Spotlight : public QObject, protected EditorAndViewer {
    Q_OBJECT
private:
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

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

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
        // A layer not shown is unmapped, not left on the screen at no opacity.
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
        Spotlit s;
        spotlightViewer(s, frontHasPid ? viewerProcess.pid() : 0);
        if (QTest::currentTestFailed())
            return;
        const auto [editor, viewer] = s.windows;

        // The other window comes to the front: now it is lit and the first one dimmed.
        QVERIFY(activate(editor));
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(litAndDimmed(kEditorArea, kEditorColour, kViewerArea, kViewerColour), 20000);

        // And back to the window without a pid, if that is the row.
        QVERIFY(activate(viewer));
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(litAndDimmed(kViewerArea, kViewerColour, kEditorArea, kEditorColour), 20000);
    }

    // The layers take neither the pointer nor the keyboard: a click on a dimmed window reaches
    // it, Alt+Tab goes from window to window and never to a layer, and the window manager lists
    // no window of ours.
    void theLayersTakeNoInput()
    {
        Spotlit s;
        spotlightViewer(s, viewerProcess.pid());
        if (QTest::currentTestFailed())
            return;
        const xcb_window_t editor = s.windows.editor, viewer = s.windows.viewer;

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
            QVERIFY(x11desktop::switchWindows(client));
            // Openbox clears the active window for a moment while it cycles.
            QTRY_VERIFY_WITH_TIMEOUT(client.activeWindow() != was && client.activeWindow() != 0, 20000);
            const quint32 now = client.activeWindow();
            QVERIFY2(now == editor || now == viewer, qPrintable(QString::number(now, 16)));
            QVERIFY(!ours.contains(client.inputFocus()));
            QCOMPARE(ourListedWindows(), QList<quint32>());
            QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(now), 20000);
        }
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
            QVERIFY(reaches([&] { return shownLayerDirectlyBelow(editor); }));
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
            QTRY_VERIFY_WITH_TIMEOUT(litAndDimmed(kViewerArea, kViewerColour, kEditorArea, kEditorColour), 20000);

            QVERIFY(compositor.stop(client));
            QTRY_COMPARE_WITH_TIMEOUT(mappedLayers(), QList<quint32>(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(client.pixel(centreOf(kEditorArea)).value_or(0), kEditorColour, 20000);
            QCOMPARE(client.pixel(centreOf(kViewerArea)).value_or(0), kViewerColour);
        }
    }
};

QTEST_MAIN(TestX11Spotlight)
#include "tst_x11spotlight.moc"
