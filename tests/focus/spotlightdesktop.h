#pragma once
// What the spotlight's tests on a real X11 desktop read back: its layers, which of them show,
// where they lie in the server's stack, and whether a colour on the screen is dimmed by them;
// and a desktop of two programs' windows under the spotlight.

#include "tests/platform/x11desktop.h"

#include "core/csetting.h"
#include "focus/focusblur.h"
#include "focus/focusblurmanager.h"
#include "focus/focusblurwindow.h"
#include "platform/appactivationmonitor.h"
#include "platform/windowmanager.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace spotlightdesktop {

constexpr double kOpacity = 0.6;

// Whether a colour (0xRRGGBB) shown is the colour under a black layer at kOpacity.
inline bool dimmed(quint32 shown, quint32 colour)
{
    return x11desktop::dimmed(shown, colour, kOpacity);
}

// Switches the spotlight on at kOpacity, with a cross-fade of 200 ms when fade is true.
inline void switchOn(FocusBlur& spotlight, bool fade = false)
{
    spotlight.setAnimationEnabled(fade);
    spotlight.setAnimationDuration(200);
    spotlight.setOpacity(int(kOpacity * 100));
    spotlight.setEnabled(true);
}

inline QList<FocusBlurWindow*> layers()
{
    QList<FocusBlurWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* layer = dynamic_cast<FocusBlurWindow*>(w))
            out.append(layer);
    return out;
}

// Whether the spotlight is at rest: no layer waits for its picture and no fade runs.
inline bool idle()
{
    return FocusBlurManager::instance()->currentPhase() == FocusBlurManager::Phase::Idle;
}

// Whether the last front window the spotlight was told of (a spy on the activation monitor's
// reports) is `window`.
inline bool lastReported(const QSignalSpy& reports, quint32 window)
{
    return !reports.isEmpty() && reports.constLast().at(1).value<Platform::WindowHandle>().number() == window;
}

// The layers there are now, to wait until every one of them is gone.
class LayersNow {
public:
    LayersNow()
    {
        for (FocusBlurWindow* layer : layers())
            m_layers.append(layer);
    }
    bool gone() const
    {
        return std::none_of(m_layers.cbegin(), m_layers.cend(), [](const auto& l) { return bool(l); });
    }

private:
    QList<QPointer<FocusBlurWindow>> m_layers;
};

// The layers that show (visible and not transparent), by window number.
inline QList<quint32> shownLayers()
{
    QList<quint32> out;
    for (FocusBlurWindow* layer : layers())
        if (layer->isVisible() && layer->immediateOpacity() > 0)
            out.append(quint32(layer->winId()));
    return out;
}

// Whether the shown layers, each mapped on the server, lie directly below a child of the root,
// one under the other: the windows the server shows next below it are those layers (windows
// nobody sees may lie between). False without a shown layer.
inline bool shownLayersDirectlyBelow(x11desktop::Client& client, quint32 topLevel)
{
    const QList<quint32> shown = shownLayers();
    const QList<quint32> stack = client.topLevels();   // bottom to top
    qsizetype i = stack.indexOf(topLevel);
    if (shown.isEmpty() || i < 0)
        return false;
    QSet<quint32> next;
    while (--i >= 0 && next.size() < shown.size())
        if (client.isViewable(stack.at(i)))
            next.insert(stack.at(i));
    return next == QSet<quint32>(shown.cbegin(), shown.cend());
}

// The same below a window's frame.
inline bool shownLayersDirectlyBelowFrameOf(x11desktop::Client& client, quint32 window)
{
    return shownLayersDirectlyBelow(client, client.topLevelOf(window));
}

// Two other programs' windows side by side under a window manager (openbox until a test picks
// another): the editor's, and the viewer's in front. A test class derives from it, runs
// setUp() from initTestCase() and tearDown() from cleanup().
class EditorAndViewer {
protected:
    static constexpr quint32 kViewerColour = 0x2080e0;
    static constexpr quint32 kEditorColour = 0xe08020;
    static inline const QRect kEditorArea{900, 150, 400, 300};
    static inline const QRect kViewerArea{150, 150, 400, 300};

    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::StandInProcess viewerProcess, editorProcess;
    QList<xcb_window_t> shown;

    void setUp()
    {
        QVERIFY(client.connected());
        QVERIFY(wm.start(client));
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);
        AppActivationMonitor::instance()->start();
    }
    void tearDown()
    {
        for (xcb_window_t w : std::as_const(shown))
            client.destroy(w);
        shown.clear();
        FocusBlurManager::instance()->setEnabled(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // pid 0: a client that names no process.
    xcb_window_t showAndActivate(const QRect& geometry, qint64 pid, const QByteArray& className, quint32 colour)
    {
        const xcb_window_t w = client.show(geometry, pid, className, className + " window", colour);
        shown.append(w);
        return client.activateWhenManaged(w) ? w : 0;
    }
    // The editor's window, then the viewer's in front (its pid 0: a client that names no
    // process). Numbers 0 when the window manager did not take them.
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

    // The spotlight on over the editor and the viewer in front, under a compositing manager.
    struct Spotlit {
        x11desktop::Compositor compositor;
        FocusBlur spotlight;
        Windows windows;
    };
    // Sets it up and waits until the viewer is lit and the editor dimmed.
    void spotlightViewer(Spotlit& s, qint64 viewerPid)
    {
        QVERIFY(s.compositor.start(client));
        s.windows = showEditorAndViewer(viewerPid);
        QVERIFY(s.windows.editor && s.windows.viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(),
                                  s.windows.viewer, 20000);
        QVERIFY(reaches([&] { return client.pixel(centreOf(kEditorArea)).value_or(0) == kEditorColour; }));
        switchOn(s.spotlight);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(s.windows.viewer), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(litAndDimmed(kViewerArea, kViewerColour, kEditorArea, kEditorColour), 20000);
    }

    // Whether the condition comes to hold, read until it does. A window manager restacks its
    // frames when it likes (as it starts, on an activation), which may part the layer from the
    // front window, or show a window through, for as long as the spotlight or the compositing
    // manager takes to answer: a second read just after the first may meet such a moment.
    template <typename Condition>
    static bool reaches(Condition condition)
    {
        return QTest::qWaitFor(condition, 20000);
    }

    // The front window's area shows its colours and the other's is dimmed.
    bool litAndDimmed(const QRect& front, quint32 frontColour, const QRect& other, quint32 otherColour)
    {
        return client.pixel(centreOf(front)).value_or(0) == frontColour
            && dimmed(client.pixel(centreOf(other)).value_or(0), otherColour);
    }

    bool activate(xcb_window_t w)
    {
        client.activate(w);
        return QTest::qWaitFor([&] { return client.activeWindow() == w; }, 20000);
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

    // Runs the test under this window manager (openbox, fluxbox or icewm); it stays for the
    // next test.
    bool useWindowManager(const QString& program) { return wm.program() == program || wm.start(client, program); }

    // Whether the shown layer, mapped on the server, is stacked directly below the window's frame.
    bool shownLayerDirectlyBelow(quint32 window) { return shownLayersDirectlyBelowFrameOf(client, window); }

    static QPoint centreOf(const QRect& r) { return r.center(); }
};

} // namespace spotlightdesktop
