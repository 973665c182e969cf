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
// screen as it was or as it is, never dimmed twice over. Whatever covers the screen goes only
// once the layers taking over show (LayerHandover), so no frame shows neither. GUI thread only.

#include "platform/windowmanager.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QtGlobal>

#include "focusblurwindow.h"
#include "layerhandover.h"

#include <functional>

class QScreen;
class QVariantAnimation;

class FocusBlurManager {
public:
    // One overlay per screen; an overlay deleted by anyone else reads as null.
    using OverlaySet = QList<QPointer<FocusBlurWindow>>;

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
    QList<FocusBlurWindow*> setA() const { return plain(windowsA); }
    QList<FocusBlurWindow*> setB() const { return plain(windowsB); }
    bool selectsSetA() const { return useSetA; }
    // The fade running: its value goes from 0 to 1.
    QVariantAnimation* runningAnimation() const { return animation; }
    // Whether a cross-fade is under way: running, or waiting for its layers' pictures.
    bool isFading() const { return fading; }

private:
    FocusBlurManager() = default;

    void rebuildWindows();
    void applyEnabled();
    void updatePath();
    int currentMonitorIndex() const;
    bool isWindowActiveForMonitor(int index, int monitor) const;
    // Places the window below target at value, mapped (also at 0 when mappedAtZero); false, and
    // hidden at 0, when it cannot go there.
    bool placeWindowBelowTarget(FocusBlurWindow* window, const Platform::WindowHandle& target, double value,
                                bool mappedAtZero = false);
    void hideInactiveMonitorWindows(int monitor);
    void destroyWindows(OverlaySet& windows);
    void stopCurrentAnimation();
    void resetTransitions();
    void teardownWindows();
    void setAside(OverlaySet& windows);
    void hideBlurWindow(FocusBlurWindow* window);
    void handOver(const OverlaySet& arriving, std::function<void()> then);
    // Places the windows of set in use below target and hides the others; the ones placed. One
    // that shows keeps its opacity (settle gives it the new one), one that did not takes value.
    OverlaySet placeBelow(const OverlaySet& set, const Platform::WindowHandle& target, int monitor, double value);
    // Once the layers placed show: those at value and back at 0, set together; back hidden, or
    // kept to show clear on the monitor in use.
    void settle(const OverlaySet& placed, const OverlaySet& back, int monitor, double value, bool hideBack);
    void reanchorLater(const OverlaySet& set, const Platform::WindowHandle& target, int monitor, bool leaving);
    // A transition at once: the layer that shows moves below the new front window.
    void moveBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current, int monitor,
                   double target);
    // A transition as a cross-fade from the layer that shows to the other set; during a fade, the
    // same fade carried on below the new front window.
    void fadeBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current, int monitor,
                   double target, int durationMs);
    // Places the incoming set below current, mapped as it is, and fades it in from there once
    // its pictures are at the window server.
    void fadeIn(const OverlaySet& incoming, const OverlaySet& outgoing, const Platform::WindowHandle& current,
                int monitor, double target, int durationMs);
    void startFade(const OverlaySet& incoming, const OverlaySet& outgoing,
                   int monitor, double target, int durationMs);
    // The partner's opacity that keeps the area behind both layers at the target while the
    // incoming one is at `incoming`: 1 - (1 - incoming)(1 - partner) = target.
    static double partnerOpacity(double target, double incoming);

    OverlaySet& selectedSet() { return useSetA ? windowsA : windowsB; }
    OverlaySet& otherSet() { return useSetA ? windowsB : windowsA; }
    OverlaySet& frontSet() { return frontSetA ? windowsA : windowsB; }
    OverlaySet& backSet() { return frontSetA ? windowsB : windowsA; }

    static QList<FocusBlurWindow*> plain(const OverlaySet& set);

    OverlaySet windowsA;
    OverlaySet windowsB;
    bool enabled = false;
    double opacity = 0.6;
    bool animationEnabled = false;
    double animationDuration = 0.2;
    bool useSetA = true;
    QVariantAnimation* animation = nullptr;
    bool fading = false;
    QColor color = Qt::black;
    quint64 generation = 0;
    // The set anchored below the current front window: the selected one after a build or an
    // apply, the one a cross-fade brought in, the same one after a transition at once. An
    // opacity change acts on it.
    bool frontSetA = true;
    // The step of the last change that takes away what covered the screen before.
    LayerHandover handover;
    // Layers of an earlier build still covering the screen until the ones built in their place
    // show.
    OverlaySet replaced;
};
