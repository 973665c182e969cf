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

#include <utility>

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

bool FocusBlurManager::isWindowActiveForMonitor(int index, int monitor)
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
    for (const OverlaySet& set : sets)
        for (int i = 0; i < set.size(); ++i)
            if (i != monitor)
                hideBlurWindow(set[i]);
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

void FocusBlurManager::setAside(OverlaySet& windows)
{
    OverlaySet hidden;
    for (const QPointer<FocusBlurWindow>& w : std::as_const(windows))
        (w && w->isVisible() ? replaced : hidden).append(w);
    destroyWindows(hidden);
    windows.clear();
}

double FocusBlurManager::reachable(const FocusBlurWindow* window) const
{
    return qMin(opacity, window->fullOpacity());
}

void FocusBlurManager::moveTo(Phase to)
{
    handover.cancel();
    if (QVariantAnimation* fade = std::exchange(animation, nullptr)) {
        fade->stop();
        fade->deleteLater();
    }
    awaited.clear();
    phase = to;
    if (to == Phase::Idle)
        refreshPictures();
}

void FocusBlurManager::await(const OverlaySet& placed, Next then, bool hideBack)
{
    moveTo(Phase::Awaiting);
    next = then;
    awaited = placed;
    hideBackAfter = hideBack;
    // At once when every layer placed shows already.
    handover.start(placed, [this] { arrived(); });
}

void FocusBlurManager::arrived()
{
    switch (next) {
    case Next::Fade:
        startFade();
        return;
    case Next::Trade:
        front = 1 - front;
        settle();
        moveTo(Phase::Idle);
        return;
    case Next::Settle:
        settle();
        moveTo(Phase::Idle);
        return;
    }
}

void FocusBlurManager::teardownWindows()
{
    destroyWindows(replaced);
    for (OverlaySet& set : sets)
        destroyWindows(set);
    front = 0;
    below = {};
    moveTo(Phase::Idle);
}

void FocusBlurManager::rebuildWindows()
{
    // The layers on the screen keep covering it until those built in their place have their
    // pictures; the settle then gives the new ones their opacity and clears the old in one write.
    for (OverlaySet& set : sets)
        setAside(set);
    front = 0;
    below = {};
    moveTo(Phase::Idle);
    for (QScreen* screen : QGuiApplication::screens()) {
        for (OverlaySet& set : sets) {
            auto* w = new FocusBlurWindow(screen);
            w->setColor(color);
            w->setFullOpacity(opacity);
            set.append(w);
        }
    }
    applyEnabled();
}

void FocusBlurManager::applyEnabled()
{
    // The layer starts over below the front window: a fade still running would move it on. The
    // set that shows is the one placed, so it moves rather than hands over to the other.
    const int m = inUse = currentMonitorIndex();
    const Platform::WindowHandle target =
        enabled ? Platform::WindowManager::instance()->getForegroundWindow() : Platform::WindowHandle();
    below[front] = target;
    below[1 - front] = Platform::WindowHandle();
    const OverlaySet placed = placeFrontBelow(target, m);
    await(placed, Next::Settle, true);
    hideInactiveMonitorWindows(m);
}

FocusBlurManager::OverlaySet FocusBlurManager::placeFrontBelow(const Platform::WindowHandle& target, int monitor)
{
    // One that cannot go there (no front window, or it is gone already) is hidden rather than
    // cover every window.
    const OverlaySet& set = sets[front];
    OverlaySet shown;
    for (int i = 0; i < set.size(); ++i) {
        FocusBlurWindow* w = set[i];
        if (!isWindowActiveForMonitor(i, monitor))
            hideBlurWindow(w);
        else if (w && placeWindowBelowTarget(w, target, w->isVisible() ? w->immediateOpacity() : 0.0, true))
            shown.append(w);
    }
    return shown;
}

void FocusBlurManager::settle()
{
    QList<std::pair<FocusBlurWindow*, double>> values;
    for (const QPointer<FocusBlurWindow>& w : std::as_const(awaited))
        if (w)
            values.append({w, reachable(w)});
    const OverlaySet& back = sets[1 - front];
    for (const QPointer<FocusBlurWindow>& w : back)
        values.append({w, 0.0});
    for (const QPointer<FocusBlurWindow>& w : std::as_const(replaced))
        values.append({w, 0.0});
    FocusBlurWindow::setOpacities(values);
    // Clear now, they go for good.
    destroyWindows(replaced);
    for (int i = 0; i < back.size(); ++i) {
        if (!back[i])
            continue;
        if (hideBackAfter)
            hideBlurWindow(back[i]);
        else
            back[i]->setVisible(isWindowActiveForMonitor(i, inUse));
    }
}

void FocusBlurManager::refreshPictures()
{
    bool shownElsewhere = false;
    for (int s = 0; s < int(sets.size()); ++s) {
        for (FocusBlurWindow* w : std::as_const(sets[s])) {
            if (!w || w->fullOpacity() == opacity)
                continue;
            if (w->isVisible() && w->immediateOpacity() > 0.0) {
                shownElsewhere = true;
                continue;
            }
            // Unseen; one of the front set held back (nothing blends) shows the new opacity
            // when it maps.
            const bool held = s == front && w->immediateOpacity() > 0.0;
            w->setFullOpacity(opacity);
            if (held)
                w->setImmediateOpacity(opacity);
        }
    }
    if (shownElsewhere)
        trade();
}

void FocusBlurManager::trade()
{
    // The clear set is painted at the new opacity while it shows nothing, right below the front
    // window, above the layer it takes over from: on the monitors in use, wherever the pointer
    // is now.
    const int m = inUse;
    const OverlaySet& shown = sets[front];
    const OverlaySet& clear = sets[1 - front];
    // Anchored there from now: a re-anchoring due would take it back below its old window.
    below[1 - front] = below[front];
    OverlaySet placed;
    for (int i = 0; i < qMin(shown.size(), clear.size()); ++i) {
        if (!clear[i] || !isWindowActiveForMonitor(i, m))
            continue;
        if (shown[i] && shown[i]->isVisible() && shown[i]->immediateOpacity() > 0.0
            && placeWindowBelowTarget(clear[i], below[front], 0.0, true))
            placed.append(clear[i]);
        clear[i]->setFullOpacity(opacity);
    }
    await(placed, Next::Trade);
}

void FocusBlurManager::setEnabled(bool on)
{
    enabled = on;
    if (!on) {
        teardownWindows();
        return;
    }
    if (!sets[0].isEmpty() && !sets[1].isEmpty())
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
    for (const OverlaySet& set : sets)
        for (FocusBlurWindow* w : set)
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

int FocusBlurManager::fadeDurationMs() const
{
    const int ms = int(animationDuration * 1000.0);
    return animationEnabled && ms >= 1 ? ms : 0;
}

void FocusBlurManager::setOpacity(float value)
{
    opacity = qBound(0.0, double(value), 1.0);
    switch (phase) {
    case Phase::Idle:
        refreshPictures();
        return;
    case Phase::Awaiting:
        // A settle reads the opacity as it runs, and the pictures follow once idle.
        if (next == Next::Trade)
            trade();
        else if (next == Next::Fade)
            fadeIn(below[front], inUse, durationMs);
        return;
    case Phase::Fading: {
        // The fade carries on from what shows towards what the pictures reach; the pictures
        // follow once it is done. With the cross-fade off meanwhile, it ends at once.
        if (fadeDurationMs() >= 1) {
            fadeIn(below[front], inUse, fadeDurationMs());
            return;
        }
        OverlaySet shown;
        for (FocusBlurWindow* w : std::as_const(sets[front]))
            if (w && w->isVisible())
                shown.append(w);
        await(shown, Next::Settle);
        return;
    }
    }
}

void FocusBlurManager::frontWindowChanged(const Platform::WindowHandle& previous,
                                          const Platform::WindowHandle& current)
{
    if (!enabled || previous == current)
        return;
    const int m = inUse = currentMonitorIndex();
    hideInactiveMonitorWindows(m);
    // A set built anew takes over from the one it replaces in one write: it moves, as it comes
    // in, below the new window.
    if (fadeDurationMs() >= 1 && replaced.isEmpty())
        fadeBelow(current, m, fadeDurationMs());
    else
        moveBelow(previous, current, m);
}

void FocusBlurManager::reanchorLater(int monitor)
{
    // Each set moves below its window a moment later, keeping whatever opacity it reached. The
    // window is read as the re-anchoring runs: a later change has moved the set on.
    for (int s = 0; s < int(sets.size()); ++s) {
        for (int i = 0; i < sets[s].size(); ++i) {
            if (!sets[s][i] || !isWindowActiveForMonitor(i, monitor))
                continue;
            QPointer<FocusBlurWindow> window(sets[s][i]);
            QTimer::singleShot(kReanchorDelayMs, Qt::PreciseTimer, [this, window, s, i] {
                const Platform::WindowHandle target = below[s];
                if (!window || !enabled || sets[s].value(i) != window || target.isNull())
                    return;   // gone, off, or built anew
                // A leaving layer still on the screen stays where it is when its window is gone:
                // the settle or the fade takes it away.
                if (s != front && window->isVisible())
                    Platform::WindowManager::instance()->setWindowZOrder(target, *window);
                else
                    placeWindowBelowTarget(window, target, window->immediateOpacity());
            });
        }
    }
}

void FocusBlurManager::moveBelow(const Platform::WindowHandle& previous, const Platform::WindowHandle& current,
                                 int monitor)
{
    // The layer that shows moves below the new front window as it is, in one restack: a
    // compositing manager shows that in one frame, where a second layer shown in its place
    // would leave both on the screen for a frame or more. A fade under way (the option went
    // off meanwhile) ends with the opacities of both sets set together once the layer shows.
    below[front] = current;
    below[1 - front] = previous;
    const OverlaySet placed = placeFrontBelow(current, monitor);
    reanchorLater(monitor);
    await(placed, Next::Settle);
}

void FocusBlurManager::fadeBelow(const Platform::WindowHandle& current, int monitor, int ms)
{
    // The clear set comes in below the new window and the one that shows goes out where it is,
    // below the window it was placed below (a report may name another as the previous one).
    // During a fade the incoming set moves below the newer window as it shows and the fade
    // carries on from there; the outgoing one stays where it is: moved, it would dim the window
    // it leaves twice over.
    if (!isFading())
        front = 1 - front;
    fadeIn(current, monitor, ms);
}

void FocusBlurManager::fadeIn(const Platform::WindowHandle& current, int monitor, int ms)
{
    // Each incoming layer goes below the new window before it is mapped: an unmapped layer keeps
    // its old place in the stack, which may be above the new front window. One that cannot go
    // there (the window is gone already) stays hidden rather than cover every window. One still
    // clear comes in at the opacity's picture, painted unseen, in a new fade as in one carried
    // on, so a new opacity lands in one move; the fade waits until that picture is at the window
    // server. One that shows keeps its picture.
    const OverlaySet& incoming = sets[front];
    OverlaySet placed;
    for (int i = 0; i < incoming.size(); ++i) {
        FocusBlurWindow* w = incoming[i];
        if (!w || !isWindowActiveForMonitor(i, monitor))
            continue;
        if (w->immediateOpacity() == 0.0)
            w->setFullOpacity(opacity);
        if (placeWindowBelowTarget(w, current, w->immediateOpacity(), true))
            placed.append(w);
    }
    below[front] = current;
    reanchorLater(monitor);
    durationMs = ms;
    // The fade begins once the incoming pictures are at the window server: from then on what
    // the screen shows of each layer is the opacity it is given.
    await(placed, Next::Fade);
}

double FocusBlurManager::partnerOpacity(double target, double incoming)
{
    return qBound(0.0, (target - incoming) / qMax(0.000001, 1.0 - incoming), 1.0);
}

void FocusBlurManager::startFade()
{
    struct Pair {
        QPointer<FocusBlurWindow> in;
        QPointer<FocusBlurWindow> out;
        double from;
        double target;
    };
    const OverlaySet& incoming = sets[front];
    const OverlaySet& outgoing = sets[1 - front];
    QList<Pair> pairs;
    const qsizetype n = qMin(incoming.size(), outgoing.size());
    for (qsizetype i = 0; i < n; ++i)
        if (incoming[i] && isWindowActiveForMonitor(int(i), inUse))
            pairs.append({incoming[i], outgoing[i], incoming[i]->immediateOpacity(), reachable(incoming[i])});
    const int ms = durationMs;
    moveTo(Phase::Fading);
    // Each step sets every layer at once. The partner keeps the area behind both layers at the
    // target by what the screen shows of the incoming layer, or by its opacity where nothing of
    // it is to show; it only ever goes down.
    const auto step = [pairs](double progress) {
        QList<std::pair<FocusBlurWindow*, double>> values;
        for (const Pair& p : pairs) {
            if (!p.in)
                continue;
            const double in = p.from + (p.target - p.from) * progress;
            values.append({p.in, in});
            if (!p.out)
                continue;
            const double shown = !p.in->isWanted() || p.in->isPresented() ? in : 0.0;
            values.append({p.out, qMin(p.out->immediateOpacity(), partnerOpacity(p.target, shown))});
        }
        FocusBlurWindow::setOpacities(values);
    };
    auto* fade = new QVariantAnimation;
    fade->setDuration(ms);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(fade, &QVariantAnimation::valueChanged, fade, [step](const QVariant& v) { step(v.toDouble()); });
    const auto ended = [this, fade] {
        if (animation != fade)
            return;
        animation = nullptr;
        moveTo(Phase::Idle);
    };
    QObject::connect(fade, &QAbstractAnimation::stateChanged, fade, [ended](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped)
            ended();
    });
    QObject::connect(fade, &QObject::destroyed, ended);
    animation = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
