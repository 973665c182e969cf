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
    for (const QMetaObject::Connection& link : std::as_const(partnerLinks))
        QObject::disconnect(link);
    partnerLinks.clear();
    if (!animation)
        return;
    QParallelAnimationGroup* group = animation;
    animation = nullptr;
    group->stop();
    group->deleteLater();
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
    // The layer starts over below the front window: a fade still running would move it on. The
    // set that shows is the one placed, so it moves rather than hands over to the other.
    stopCurrentAnimation();
    useSetA = frontSetA;
    const int m = currentMonitorIndex();
    const Platform::WindowHandle target =
        enabled ? Platform::WindowManager::instance()->getForegroundWindow() : Platform::WindowHandle();
    const OverlaySet shown = placeBelow(selectedSet(), target, m, opacity);
    handOver(shown, [this, other = otherSet()] {
        for (FocusBlurWindow* w : other)
            hideBlurWindow(w);
    });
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
        else if (placeWindowBelowTarget(set[i], target, value))
            shown.append(set[i]);
    }
    return shown;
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
    const OverlaySet& front = frontSet();
    OverlaySet shown;
    for (int i = 0; i < front.size(); ++i) {
        if (!front[i])
            continue;
        front[i]->setImmediateOpacity(isWindowActiveForMonitor(i, m) ? opacity : 0.0);
        if (front[i]->isVisible())
            shown.append(front[i]);
    }
    handOver(shown, [this, back = backSet()] {
        for (FocusBlurWindow* w : back)
            hideBlurWindow(w);
    });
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
    // would leave both on the screen for a frame or more. A fade still running (the option went
    // off meanwhile) is landed on the layer it brought in.
    stopCurrentAnimation();
    const OverlaySet front = frontSet();
    const OverlaySet back = backSet();
    const OverlaySet shown = placeBelow(front, current, monitor, target);
    // The other set is at 0 already unless a fade was landed: it goes once the layer shows.
    handOver(shown, [this, back, monitor] {
        for (int i = 0; i < back.size(); ++i) {
            FocusBlurWindow* w = back[i];
            if (!w)
                continue;
            w->setImmediateOpacity(0.0);
            w->setVisible(isWindowActiveForMonitor(i, monitor));
        }
    });
    reanchorLater(front, current, monitor, false);
    reanchorLater(back, previous, monitor, true);
    // The set at 0 comes in with the next transition, as after a fade.
    useSetA = !frontSetA;
}

void FocusBlurManager::fadeBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current,
                                 int monitor, double target, int durationMs)
{
    const OverlaySet incoming = selectedSet();
    const OverlaySet outgoing = otherSet();
    // The incoming set goes below the new window before it shows: an unmapped layer keeps its
    // old place in the stack, which may be above the new front window. One that cannot go there
    // (the window is gone already) stays hidden rather than cover every window.
    for (int i = 0; i < incoming.size(); ++i) {
        if (!incoming[i] || !isWindowActiveForMonitor(i, monitor))
            continue;
        // In place, it is to show: the fade maps it with its first step.
        if (!current.isNull() && Platform::WindowManager::instance()->setWindowZOrder(current, *incoming[i]))
            incoming[i]->show();
        else
            hideBlurWindow(incoming[i]);
    }
    reanchorLater(incoming, current, monitor, false);
    reanchorLater(outgoing, previous, monitor, true);
    crossFade(incoming, outgoing, monitor, target, durationMs);
    frontSetA = useSetA;
    useSetA = !useSetA;
}

double FocusBlurManager::partnerOpacity(double target, double incoming)
{
    return qBound(0.0, (target - incoming) / qMax(0.000001, 1.0 - incoming), 1.0);
}

void FocusBlurManager::crossFade(const OverlaySet& incoming, const OverlaySet& outgoing,
                                 int monitor, double target, int durationMs)
{
    if (!animation) {
        startFade(incoming, outgoing, monitor, target, durationMs);
        return;
    }
    // Land the running fade where it was heading: the set it brought in (outgoing now) at the
    // target at once, the set it took out at 0 once that shows; the new fade starts from there.
    stopCurrentAnimation();
    OverlaySet landed;
    for (int i = 0; i < outgoing.size(); ++i) {
        if (!outgoing[i])
            continue;
        if (isWindowActiveForMonitor(i, monitor)) {
            outgoing[i]->setImmediateOpacity(target);
            landed.append(outgoing[i]);
        } else {
            hideBlurWindow(outgoing[i]);
        }
    }
    handOver(landed, [this, incoming, outgoing, monitor, target, durationMs] {
        for (int i = 0; i < incoming.size(); ++i) {
            if (!incoming[i])
                continue;
            incoming[i]->setImmediateOpacity(0.0);
            if (!isWindowActiveForMonitor(i, monitor))
                incoming[i]->hide();
        }
        startFade(incoming, outgoing, monitor, target, durationMs);
    });
}

void FocusBlurManager::startFade(const OverlaySet& incoming, const OverlaySet& outgoing,
                                 int monitor, double target, int durationMs)
{
    // The partners of a fade that ended follow their layers no more.
    stopCurrentAnimation();
    auto* group = new QParallelAnimationGroup;
    OverlaySet fading;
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
        // The partner keeps the area behind both layers at the target by what the screen shows
        // of the incoming layer for sure (its picture lags behind its opacity, the more on a busy
        // machine: the lower of the two), or by its opacity where nothing of it is to show; it
        // only ever goes down.
        QPointer<FocusBlurWindow> partner(out);
        const auto follow = [in, partner, target] {
            if (!partner)
                return;
            const double shown =
                in->isWanted() ? qMin(in->presentedOpacity(), in->immediateOpacity()) : in->immediateOpacity();
            partner->setImmediateOpacity(qMin(partner->immediateOpacity(), partnerOpacity(target, shown)));
        };
        QObject::connect(fade, &QVariantAnimation::valueChanged, in, follow);
        partnerLinks.append(QObject::connect(in, &FocusBlurWindow::presented, in, follow));
        follow();
        group->addAnimation(fade);
        fading.append(in);
    }
    animation = group;
    QObject::connect(group, &QObject::destroyed, [this, group] {
        if (animation == group)
            animation = nullptr;
    });
    // Nothing to take away but what an earlier change left (layers of an earlier build).
    handOver(fading, [] {});
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
