#include "focusblurmanager.h"

#include "focusblurwindow.h"

#include "core/csetting.h"
#include "sysapi/input.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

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
                                              double value)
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
    if (!animation)
        return;
    QParallelAnimationGroup* group = animation;
    animation = nullptr;
    group->stop();
    group->deleteLater();
}

void FocusBlurManager::teardownWindows()
{
    ++generation;
    stopCurrentAnimation();
    useSetA = true;
    frontSetA = true;
    destroyWindows(windowsA);
    destroyWindows(windowsB);
}

void FocusBlurManager::rebuildWindows()
{
    teardownWindows();
    for (QScreen* screen : QGuiApplication::screens()) {
        auto* a = new FocusBlurWindow(screen);
        a->setColor(color);
        a->setImmediateOpacity(opacity);
        windowsA.append(a);
        auto* b = new FocusBlurWindow(screen);
        b->setColor(color);
        b->setImmediateOpacity(0.0);
        windowsB.append(b);
    }
    applyEnabled();
}

void FocusBlurManager::applyEnabled()
{
    const int m = currentMonitorIndex();
    const Platform::WindowHandle target =
        enabled ? Platform::WindowManager::instance()->getForegroundWindow() : Platform::WindowHandle();
    const OverlaySet& selected = selectedSet();
    for (int i = 0; i < selected.size(); ++i) {
        if (!enabled || !isWindowActiveForMonitor(i, m))
            hideBlurWindow(selected[i]);
        else
            placeWindowBelowTarget(selected[i], target, opacity);
    }
    for (FocusBlurWindow* w : std::as_const(otherSet()))
        hideBlurWindow(w);
    hideInactiveMonitorWindows(m);
    frontSetA = useSetA;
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
    const OverlaySet& front = frontSetA ? windowsA : windowsB;
    const OverlaySet& back = frontSetA ? windowsB : windowsA;
    for (int i = 0; i < front.size(); ++i)
        if (front[i])
            front[i]->setImmediateOpacity(isWindowActiveForMonitor(i, m) ? opacity : 0.0);
    for (FocusBlurWindow* w : back)
        hideBlurWindow(w);
    hideInactiveMonitorWindows(m);
}

void FocusBlurManager::frontWindowChanged(const Platform::WindowHandle& previous,
                                          const Platform::WindowHandle& current)
{
    if (!enabled || previous == current)
        return;
    const OverlaySet incoming = selectedSet();
    const OverlaySet outgoing = otherSet();
    const int m = currentMonitorIndex();
    const quint64 g = generation;
    hideInactiveMonitorWindows(m);
    const double t = opacity;
    const double d = animationDuration;

    // Each set moves below its window a moment later, keeping whatever opacity it reached.
    const auto reanchor = [this, m, g](const OverlaySet& set, Platform::WindowHandle target) {
        if (target.isNull())
            return;
        for (int i = 0; i < set.size(); ++i) {
            if (!set[i] || !isWindowActiveForMonitor(i, m))
                continue;
            QPointer<FocusBlurWindow> window(set[i]);
            QTimer::singleShot(kReanchorDelayMs, Qt::PreciseTimer, [this, window, target, g] {
                if (!window || !enabled || generation != g)
                    return;
                placeWindowBelowTarget(window, target, window->immediateOpacity());
            });
        }
    };
    // The incoming set goes below the new window before it shows: an unmapped layer keeps its
    // old place in the stack, which may be above the new front window. One that cannot go there
    // (the window is gone already) stays hidden rather than cover every window.
    QList<bool> placed(incoming.size(), false);
    for (int i = 0; i < incoming.size(); ++i) {
        if (!incoming[i] || !isWindowActiveForMonitor(i, m))
            continue;
        placed[i] = !current.isNull() && Platform::WindowManager::instance()->setWindowZOrder(current, *incoming[i]);
        if (!placed[i])
            hideBlurWindow(incoming[i]);
    }
    reanchor(incoming, current);
    reanchor(outgoing, previous);

    const int durationMs = int(d * 1000.0);
    if (animationEnabled && durationMs >= 1) {
        crossFade(incoming, outgoing, m, t, durationMs);
    } else {
        for (int i = 0; i < incoming.size(); ++i) {
            FocusBlurWindow* w = incoming[i];
            if (!w)
                continue;
            if (placed[i]) {
                w->setImmediateOpacity(t);
                w->show();
            } else {
                hideBlurWindow(w);
            }
        }
        for (int i = 0; i < outgoing.size(); ++i) {
            FocusBlurWindow* w = outgoing[i];
            if (!w)
                continue;
            w->setImmediateOpacity(0.0);
            w->setVisible(isWindowActiveForMonitor(i, m));
        }
    }
    frontSetA = useSetA;
    useSetA = !useSetA;
}

void FocusBlurManager::crossFade(const OverlaySet& incoming, const OverlaySet& outgoing,
                                 int monitor, double target, int durationMs)
{
    if (animation) {
        // Land the running fade where it was heading before the next one starts.
        stopCurrentAnimation();
        for (int i = 0; i < incoming.size(); ++i) {
            if (!incoming[i])
                continue;
            incoming[i]->setImmediateOpacity(0.0);
            if (!isWindowActiveForMonitor(i, monitor))
                incoming[i]->hide();
        }
        for (int i = 0; i < outgoing.size(); ++i) {
            if (!outgoing[i])
                continue;
            if (isWindowActiveForMonitor(i, monitor))
                outgoing[i]->setImmediateOpacity(target);
            else
                hideBlurWindow(outgoing[i]);
        }
    }

    auto* group = new QParallelAnimationGroup;
    const qsizetype n = qMin(incoming.size(), outgoing.size());
    for (qsizetype i = 0; i < n; ++i) {
        FocusBlurWindow* in = incoming[i];
        FocusBlurWindow* out = outgoing[i];
        if (!in || !out || !isWindowActiveForMonitor(int(i), monitor))
            continue;
        auto* fade = new QPropertyAnimation(in, "immediateOpacity", group);
        fade->setDuration(durationMs);
        fade->setStartValue(in->immediateOpacity());
        fade->setEndValue(target);
        fade->setEasingCurve(QEasingCurve::InOutQuad);
        // The partner keeps the area behind both layers at the target opacity:
        // 1 - (1 - v)(1 - o) = target.
        QPointer<FocusBlurWindow> partner(out);
        QObject::connect(fade, &QVariantAnimation::valueChanged, in, [partner, target](const QVariant& value) {
            if (!partner)
                return;
            const double v = value.toDouble();
            partner->setImmediateOpacity(qBound(0.0, (target - v) / qMax(0.000001, 1.0 - v), 1.0));
        });
        group->addAnimation(fade);
    }
    animation = group;
    QObject::connect(group, &QObject::destroyed, [this, group] {
        if (animation == group)
            animation = nullptr;
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
