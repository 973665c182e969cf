#include "focusblurmanager.h"

#include "focusblurwindow.h"

#include "core/csetting.h"
#include "sysapi/input.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int kReanchorDelayMs = 30;
} // namespace

QList<FocusBlurWindow*> FocusBlurManager::plain(const OverlaySet& set)
{
    QList<FocusBlurWindow*> out;
    out.reserve(set.size());
    for (const auto& w : set)
        out.append(w.data());
    return out;
}

FocusBlurManager* FocusBlurManager::instance()
{
    static FocusBlurManager manager;
    return &manager;
}

int FocusBlurManager::monitorIndexOf(const QList<QScreen*>& screens, QScreen* atPointer, QScreen* primary)
{
    if (screens.isEmpty())
        return -1;
    QScreen* s = atPointer ? atPointer : primary;
    const qsizetype i = screens.indexOf(s);
    return i < 0 ? 0 : int(i);
}

int FocusBlurManager::currentMonitorIndex() const
{
    if (!CSetting::GetInstance()->IsFocusBlurCurrentMonitor())
        return -1;
    return monitorIndexOf(QGuiApplication::screens(), QGuiApplication::screenAt(sysapi::input::pointerPosition()),
                          QGuiApplication::primaryScreen());
}

bool FocusBlurManager::isWindowActiveForMonitor(int index, int monitor) const
{
    return monitor < 0 || index == monitor;
}

void FocusBlurManager::hideBlurWindow(FocusBlurWindow* window)
{
    if (!window)
        return;
    window->setImmediateOpacity(0.0);
    window->hide();
}

void FocusBlurManager::hideInactiveMonitorWindows(int monitor)
{
    if (monitor < 0)
        return;
    for (OverlaySet* set : {&windowsA, &windowsB})
        for (int i = 0; i < set->size(); ++i)
            if (i != monitor)
                hideBlurWindow(set->at(i));
}

bool FocusBlurManager::placeWindowBelowTarget(FocusBlurWindow* window, const Platform::WindowHandle& target,
                                              double value, bool mappedAtZero)
{
    if (!window)
        return false;
    if (!target.isNull()) {
        Platform::WindowManager* wm = Platform::WindowManager::instance();
        // Stacked while still unmapped, so the layer never flashes above the front window, and
        // again once shown, for a window server that brings a window it shows to the front.
        const bool wasMapped = window->isVisible();
        if (wm->setWindowZOrder(target, *window)) {
            window->setImmediateOpacity(value);
            if (mappedAtZero)
                window->showMapped();
            else
                window->show();
            if (wasMapped || !window->isVisible() || wm->setWindowZOrder(target, *window))
                return true;
        }
    }
    window->setImmediateOpacity(0.0);
    window->hide();
    return false;
}

void FocusBlurManager::destroyWindows(OverlaySet& windows)
{
    for (FocusBlurWindow* w : std::as_const(windows)) {
        if (!w)
            continue;
        w->hide();
        w->deleteLater();
    }
    windows.clear();
}

void FocusBlurManager::stopCurrentAnimation()
{
    fading = false;
    if (!animation)
        return;
    QVariantAnimation* fade = animation;
    animation = nullptr;
    fade->stop();
    fade->deleteLater();
}

void FocusBlurManager::resetTransitions()
{
    ++generation;
    stopCurrentAnimation();
    useSetA = true;
    frontSetA = true;
}

void FocusBlurManager::teardownWindows()
{
    resetTransitions();
    handover.cancel();
    destroyWindows(replaced);
    destroyWindows(windowsA);
    destroyWindows(windowsB);
}

void FocusBlurManager::setAside(OverlaySet& windows)
{
    OverlaySet hidden;
    for (const QPointer<FocusBlurWindow>& w : std::as_const(windows))
        (w && w->isVisible() ? replaced : hidden).append(w);
    destroyWindows(hidden);
    windows.clear();
}

void FocusBlurManager::handOver(const OverlaySet& arriving, std::function<void()> then)
{
    handover.start(arriving, [this, then = std::move(then)] {
        then();
        destroyWindows(replaced);
    });
}

void FocusBlurManager::rebuildWindows()
{
    resetTransitions();
    // The layers on the screen keep covering it until those built in their place show.
    setAside(windowsA);
    setAside(windowsB);
    for (QScreen* screen : QGuiApplication::screens()) {
        auto* a = new FocusBlurWindow(screen);
        a->setColor(color);
        a->setFullOpacity(opacity);
        a->setImmediateOpacity(opacity);
        windowsA.append(a);
        auto* b = new FocusBlurWindow(screen);
        b->setColor(color);
        b->setFullOpacity(opacity);
        windowsB.append(b);
    }
    applyEnabled();
}

void FocusBlurManager::applyEnabled()
{
    // The layer starts over below the front window: a fade still running would move it on. The
    // set that shows is the one placed, so it moves rather than hands over to the other.
    stopCurrentAnimation();
    useSetA = frontSetA;
    const int m = currentMonitorIndex();
    const Platform::WindowHandle target =
        enabled ? Platform::WindowManager::instance()->getForegroundWindow() : Platform::WindowHandle();
    const OverlaySet placed = placeBelow(selectedSet(), target, m, opacity);
    settle(placed, otherSet(), m, opacity, true);
    hideInactiveMonitorWindows(m);
}

FocusBlurManager::OverlaySet FocusBlurManager::placeBelow(const OverlaySet& set, const Platform::WindowHandle& target,
                                                          int monitor, double value)
{
    // One that cannot go there (no front window, or it is gone already) is hidden rather than
    // cover every window.
    OverlaySet shown;
    for (int i = 0; i < set.size(); ++i) {
        if (!isWindowActiveForMonitor(i, monitor))
            hideBlurWindow(set[i]);
        else if (set[i] && placeWindowBelowTarget(set[i], target, set[i]->isVisible() ? set[i]->immediateOpacity() : value))
            shown.append(set[i]);
    }
    return shown;
}

void FocusBlurManager::settle(const OverlaySet& placed, const OverlaySet& back, int monitor, double value,
                              bool hideBack)
{
    handOver(placed, [this, placed, back, monitor, value, hideBack] {
        QList<std::pair<FocusBlurWindow*, double>> values;
        for (const QPointer<FocusBlurWindow>& w : placed)
            values.append({w, value});
        for (const QPointer<FocusBlurWindow>& w : back)
            values.append({w, 0.0});
        FocusBlurWindow::setOpacities(values);
        for (int i = 0; i < back.size(); ++i) {
            if (!back[i])
                continue;
            if (hideBack)
                hideBlurWindow(back[i]);
            else
                back[i]->setVisible(isWindowActiveForMonitor(i, monitor));
        }
    });
}

void FocusBlurManager::setEnabled(bool on)
{
    enabled = on;
    if (!on) {
        teardownWindows();
        return;
    }
    if (!windowsA.isEmpty() && !windowsB.isEmpty())
        applyEnabled();
    else
        rebuildWindows();
}

void FocusBlurManager::refreshScreens()
{
    if (enabled)
        rebuildWindows();
    else
        teardownWindows();
}

void FocusBlurManager::setColor(QColor c)
{
    color = c;
    for (OverlaySet* set : {&windowsA, &windowsB})
        for (FocusBlurWindow* w : std::as_const(*set))
            if (w)
                w->setColor(c);
}

void FocusBlurManager::setAnimationEnabled(bool on)
{
    animationEnabled = on;
}

void FocusBlurManager::setAnimationDuration(double seconds)
{
    animationDuration = qMax(seconds, 0.0);
}

void FocusBlurManager::setOpacity(float value)
{
    opacity = qBound(0.0, double(value), 1.0);
    updatePath();
}

void FocusBlurManager::updatePath()
{
    // A fade still running would carry on towards the old opacity: end it here.
    stopCurrentAnimation();
    const int m = currentMonitorIndex();
    for (OverlaySet* set : {&windowsA, &windowsB})
        for (FocusBlurWindow* w : std::as_const(*set))
            if (w)
                w->setFullOpacity(opacity);
    const OverlaySet& front = frontSet();
    OverlaySet shown;
    for (int i = 0; i < front.size(); ++i) {
        if (!front[i])
            continue;
        if (!isWindowActiveForMonitor(i, m))
            front[i]->setImmediateOpacity(0.0);
        else if (!front[i]->isVisible())
            front[i]->setImmediateOpacity(opacity);
        if (front[i]->isVisible())
            shown.append(front[i]);
    }
    settle(shown, backSet(), m, opacity, true);
    hideInactiveMonitorWindows(m);
}

void FocusBlurManager::frontWindowChanged(const Platform::WindowHandle& previous,
                                          const Platform::WindowHandle& current)
{
    if (!enabled || previous == current)
        return;
    const int m = currentMonitorIndex();
    hideInactiveMonitorWindows(m);
    const int durationMs = int(animationDuration * 1000.0);
    if (animationEnabled && durationMs >= 1)
        fadeBelow(previous, current, m, opacity, durationMs);
    else
        moveBelow(previous, current, m, opacity);
}

void FocusBlurManager::reanchorLater(const OverlaySet& set, const Platform::WindowHandle& target, int monitor,
                                     bool leaving)
{
    // Each set moves below its window a moment later, keeping whatever opacity it reached.
    if (target.isNull())
        return;
    const quint64 g = generation;
    for (int i = 0; i < set.size(); ++i) {
        if (!set[i] || !isWindowActiveForMonitor(i, monitor))
            continue;
        QPointer<FocusBlurWindow> window(set[i]);
        QTimer::singleShot(kReanchorDelayMs, Qt::PreciseTimer, [this, window, target, g, leaving] {
            if (!window || !enabled || generation != g)
                return;
            // A leaving layer still on the screen stays where it is when its window is gone:
            // the handover or the fade takes it away.
            if (leaving && window->isVisible())
                Platform::WindowManager::instance()->setWindowZOrder(target, *window);
            else
                placeWindowBelowTarget(window, target, window->immediateOpacity());
        });
    }
}

void FocusBlurManager::moveBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current,
                                 int monitor, double target)
{
    // The layer that shows moves below the new front window as it is, in one restack: a
    // compositing manager shows that in one frame, where a second layer shown in its place
    // would leave both on the screen for a frame or more. A fade under way (the option went
    // off meanwhile) ends with the opacities of both sets set together once the layer shows.
    stopCurrentAnimation();
    const OverlaySet front = frontSet();
    const OverlaySet back = backSet();
    const OverlaySet placed = placeBelow(front, current, monitor, target);
    settle(placed, back, monitor, target, false);
    reanchorLater(front, current, monitor, false);
    reanchorLater(back, previous, monitor, true);
    // The set at 0 comes in with the next transition, as after a fade.
    useSetA = !frontSetA;
}

void FocusBlurManager::fadeBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current,
                                 int monitor, double target, int durationMs)
{
    if (fading) {
        // A change during a fade: the incoming set moves below the newer window as it shows and
        // the fade carries on from there. The outgoing set stays where it is: moved, it would dim
        // the window it leaves twice over. Re-anchorings still due would move the incoming set
        // back below the window it left.
        ++generation;
        stopCurrentAnimation();
        fadeIn(frontSet(), backSet(), current, monitor, target, durationMs);
        return;
    }
    // The incoming set is at 0, or is the one that shows right after switching on.
    const OverlaySet outgoing = otherSet();
    fadeIn(selectedSet(), outgoing, current, monitor, target, durationMs);
    reanchorLater(outgoing, previous, monitor, true);
    frontSetA = useSetA;
    useSetA = !useSetA;
}

void FocusBlurManager::fadeIn(const OverlaySet& incoming, const OverlaySet& outgoing,
                              const Platform::WindowHandle& current, int monitor, double target, int durationMs)
{
    // Each incoming layer goes below the new window before it is mapped: an unmapped layer keeps
    // its old place in the stack, which may be above the new front window. One that cannot go
    // there (the window is gone already) stays hidden rather than cover every window.
    OverlaySet placed;
    for (int i = 0; i < incoming.size(); ++i)
        if (incoming[i] && isWindowActiveForMonitor(i, monitor)
            && placeWindowBelowTarget(incoming[i], current, incoming[i]->immediateOpacity(), true))
            placed.append(incoming[i]);
    reanchorLater(incoming, current, monitor, false);
    fading = true;
    // The fade begins once the incoming pictures are at the window server: from then on what
    // the screen shows of each layer is the opacity it is given.
    handOver(placed, [this, incoming, outgoing, monitor, target, durationMs] {
        startFade(incoming, outgoing, monitor, target, durationMs);
    });
}

double FocusBlurManager::partnerOpacity(double target, double incoming)
{
    return qBound(0.0, (target - incoming) / qMax(0.000001, 1.0 - incoming), 1.0);
}

void FocusBlurManager::startFade(const OverlaySet& incoming, const OverlaySet& outgoing,
                                 int monitor, double target, int durationMs)
{
    struct Pair {
        QPointer<FocusBlurWindow> in;
        QPointer<FocusBlurWindow> out;
        double from;
    };
    QList<Pair> pairs;
    const qsizetype n = qMin(incoming.size(), outgoing.size());
    for (qsizetype i = 0; i < n; ++i)
        if (incoming[i] && isWindowActiveForMonitor(int(i), monitor))
            pairs.append({incoming[i], outgoing[i], incoming[i]->immediateOpacity()});
    // Each step sets every layer at once. The partner keeps the area behind both layers at the
    // target by what the screen shows of the incoming layer, or by its opacity where nothing of
    // it is to show; it only ever goes down.
    const auto step = [pairs, target](double progress) {
        QList<std::pair<FocusBlurWindow*, double>> values;
        for (const Pair& p : pairs) {
            if (!p.in)
                continue;
            const double in = p.from + (target - p.from) * progress;
            values.append({p.in, in});
            if (!p.out)
                continue;
            const double shown = !p.in->isWanted() || p.in->isPresented() ? in : 0.0;
            values.append({p.out, qMin(p.out->immediateOpacity(), partnerOpacity(target, shown))});
        }
        FocusBlurWindow::setOpacities(values);
    };
    auto* fade = new QVariantAnimation;
    fade->setDuration(durationMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(fade, &QVariantAnimation::valueChanged, fade, [step](const QVariant& v) { step(v.toDouble()); });
    const auto ended = [this, fade] {
        if (animation != fade)
            return;
        animation = nullptr;
        fading = false;
    };
    QObject::connect(fade, &QAbstractAnimation::stateChanged, fade, [ended](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped)
            ended();
    });
    QObject::connect(fade, &QObject::destroyed, ended);
    animation = fade;
    fading = true;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
