#pragma once
// The spotlight engine: a translucent layer on the screen under the pointer (or on every
// screen) ordered directly below the front window, so only that window stays clear. Two sets of
// overlays, one window per screen each, let the layer move to a new front window with a
// cross-fade: the incoming set fades in below the new window while its partner keeps the area
// behind both at the same opacity. The fade starts once the incoming layers' pictures are at the
// window server, and each step sets both layers' opacities together, so every frame shows each
// point between how it looked before and how it looks after. A change during a fade moves the
// incoming set below the newer window and carries on from the opacities that show. Without the
// cross-fade the layer that shows is restacked below the new window, so every frame shows the
// screen as it was or as it is, never dimmed twice over.
//
// A layer's picture never changes while it shows: the window server's alpha value and the
// picture cannot be changed together, and a compositing manager drawing one without the other
// would show an opacity outside both. So a new opacity is handed to the set that is clear,
// painted at it unseen and placed below the front window, and the two trade places in one write
// once its picture is at the window server. A layer comes onto the screen the same way, placed
// clear and given its opacity once its picture is there; when the sets are built anew, that
// write also clears the layers they replace, which go only then. Whatever covers the screen goes
// only once the layers taking over show (LayerHandover), so no frame shows neither, nor both.
// GUI thread only.
//
// Its state: which set is in front, and one phase:
//   Idle      the front set shows at the opacity, the other is clear;
//   Awaiting  layers are placed and what follows (a settle, a trade of sets, a fade) waits until
//             their pictures are at the window server;
//   Fading    the front set fades in over the other.
// Every change of phase goes through moveTo(), which ends what the phase left was running.

#include "platform/windowmanager.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QtGlobal>

#include "focusblurwindow.h"
#include "layerhandover.h"

#include <array>

class QScreen;
class QVariantAnimation;

class FocusBlurManager {
public:
    // One overlay per screen; an overlay deleted by anyone else reads as null.
    using OverlaySet = QList<QPointer<FocusBlurWindow>>;

    enum class Phase { Idle, Awaiting, Fading };

    // Created on first use and kept until the process ends; it never touches a widget when it
    // goes, since the application object is gone by then.
    static FocusBlurManager* instance();

    void setEnabled(bool on);
    void setOpacity(float value);
    void setColor(QColor color);
    void setAnimationEnabled(bool on);
    void setAnimationDuration(double seconds);
    // Screens were added or removed, the primary changed, or the current-monitor option moved.
    void refreshScreens();
    void frontWindowChanged(const Platform::WindowHandle& previous, const Platform::WindowHandle& current);

    // The screen whose overlay is in use: -1 for every screen. Pointer outside every screen: the
    // primary screen; a screen missing from the list: 0.
    static int monitorIndexOf(const QList<QScreen*>& screens, QScreen* atPointer, QScreen* primary);

    // Read back.
    bool isEnabled() const { return enabled; }
    double currentOpacity() const { return opacity; }
    bool isAnimationEnabled() const { return animationEnabled; }
    double currentAnimationDuration() const { return animationDuration; }
    QColor currentColor() const { return color; }
    QList<FocusBlurWindow*> setA() const { return plain(sets[0]); }
    QList<FocusBlurWindow*> setB() const { return plain(sets[1]); }
    // The set below the front window: 0 for A, 1 for B. The other comes in with the next fade.
    int frontSetIndex() const { return front; }
    Phase currentPhase() const { return phase; }
    // The fade running: its value goes from 0 to 1.
    QVariantAnimation* runningAnimation() const { return animation; }
    // Whether a cross-fade is under way: running, or waiting for its layers' pictures.
    bool isFading() const { return phase == Phase::Fading || (phase == Phase::Awaiting && next == Next::Fade); }

private:
    // What follows a wait for pictures.
    enum class Next {
        Settle,   // the front set takes the opacity and the other goes clear, in one write
        Trade,    // the clear set, painted at a new opacity, takes the front set's place
        Fade,     // the front set fades in over the other
    };

    FocusBlurManager() = default;

    // The one place the phase changes: what the phase left was running (a wait, a fade) ends.
    // Idle hands a new opacity on to the layers.
    void moveTo(Phase phase);
    // Awaiting: the placed layers' pictures, then `then`.
    void await(const OverlaySet& placed, Next then, bool hideBack = false);
    void arrived();

    void rebuildWindows();
    void applyEnabled();
    void teardownWindows();
    int currentMonitorIndex() const;
    static bool isWindowActiveForMonitor(int index, int monitor);
    // The opacity a layer can show without a new picture.
    double reachable(const FocusBlurWindow* window) const;
    // Places the window below target at value, mapped (also at 0 when mappedAtZero); false, and
    // hidden at 0, when it cannot go there.
    bool placeWindowBelowTarget(FocusBlurWindow* window, const Platform::WindowHandle& target, double value,
                                bool mappedAtZero = false);
    void hideInactiveMonitorWindows(int monitor);
    void destroyWindows(OverlaySet& windows);
    void setAside(OverlaySet& windows);
    void hideBlurWindow(FocusBlurWindow* window);
    // Places the windows of the front set below target and hides the others; the ones placed.
    // One that shows keeps its opacity; one that does not comes clear, mapped, so that its
    // picture reaches the window server first. The settle gives both their opacity.
    OverlaySet placeFrontBelow(const Platform::WindowHandle& target, int monitor);
    // The front set's placed layers at the opacity, the other set and the layers replaced clear,
    // in one write; then the replaced ones go, and the other set is hidden, or kept to show
    // clear on the monitor in use.
    void settle();
    // Idle: clear layers take a new opacity unseen; a set that shows at another one trades
    // places with the clear set painted at it.
    void refreshPictures();
    void trade();
    // Each set moves below its window a moment later, keeping whatever opacity it reached.
    void reanchorLater(int monitor);
    // A transition at once: the layer that shows moves below the new front window.
    void moveBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current, int monitor);
    // A transition as a cross-fade from the layer that shows to the other set; during a fade, the
    // same fade carried on below the new front window.
    void fadeBelow(const Platform::WindowHandle& current, int monitor, int ms);
    // Places the front set below current, mapped as it is, and fades it in from there once its
    // pictures are at the window server.
    void fadeIn(const Platform::WindowHandle& current, int monitor, int ms);
    void startFade();
    int fadeDurationMs() const;
    // The partner's opacity that keeps the area behind both layers at the target while the
    // incoming one is at `incoming`: 1 - (1 - incoming)(1 - partner) = target.
    static double partnerOpacity(double target, double incoming);

    static QList<FocusBlurWindow*> plain(const OverlaySet& set);

    std::array<OverlaySet, 2> sets;
    // The window each set is anchored below; a re-anchoring due reads it when it runs.
    std::array<Platform::WindowHandle, 2> below;
    int front = 0;
    Phase phase = Phase::Idle;
    // The monitor whose layers are in use (-1: every one): the one under the pointer when the
    // layer was last placed. An opacity change keeps to it wherever the pointer is.
    int inUse = -1;
    // While Awaiting: what follows, the layers awaited, whether the settle hides the other set;
    // for a fade, its length.
    Next next = Next::Settle;
    OverlaySet awaited;
    bool hideBackAfter = false;
    int durationMs = 0;
    // While Fading.
    QVariantAnimation* animation = nullptr;
    LayerHandover handover;
    // Layers of an earlier build still covering the screen until the settle that gives the ones
    // built in their place their opacity.
    OverlaySet replaced;

    bool enabled = false;
    double opacity = 0.6;
    bool animationEnabled = false;
    double animationDuration = 0.2;
    QColor color = Qt::black;
};
