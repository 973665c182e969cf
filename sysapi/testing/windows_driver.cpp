/*
 * Builds the simulated window list for tests: foreign windows live in a map keyed by window
 * number, and the z-order is a separate list kept in step with it. Mutations hold the World lock
 * and reorder through detail::placeFront. Title-button presses go through the public window API
 * and act on the Qt window.
 */
#include "windows_driver.h"

#include "sysapi/notify.h"
#include "sysapi/windows_state.h"
#include "sysapi/world.h"

#include <utility>

namespace sysapi::testing::windows {

using namespace sysapi::windows;
using sysapi::windows::detail::state;

Number addWindow(WindowInfo info, bool onScreen)
{
    auto g = World::instance().lock();
    auto& s = state();
    // The key always comes from nextNumber; a caller's nonzero info.number is kept in the info
    // even though the window is filed under n.
    const Number n = s.nextNumber++;
    if (!info.number)
        info.number = n;
    s.foreign[n] = detail::Foreign{info, onScreen};
    detail::placeFront(s, n);
    return n;
}

void updateWindow(Number window, const std::function<void(WindowInfo&)>& change)
{
    auto g = World::instance().lock();
    auto& s = state();
    auto it = s.foreign.find(window);
    if (it == s.foreign.end())
        return;
    const int before = detail::layerOf(s, window);
    // change runs under the lock, and the window moves only when it changed the window's layer, so
    // edits to other fields keep its place.
    change(it->second.info);
    if (detail::layerOf(s, window) != before)
        detail::placeFront(s, window);
}

void removeWindow(Number window)
{
    auto g = World::instance().lock();
    auto& s = state();
    // Both the map and the order list drop the window; otherwise order() would still report it.
    s.foreign.erase(window);
    s.order.removeAll(window);
}

void setOnScreen(Number window, bool onScreen)
{
    auto g = World::instance().lock();
    auto& s = state();
    if (auto it = s.foreign.find(window); it != s.foreign.end())
        it->second.onScreen = onScreen;
}

void bringToFront(Number window)
{
    auto g = World::instance().lock();
    auto& s = state();
    if (s.order.contains(window))
        detail::placeFront(s, window);
}

QList<Number> order()
{
    auto g = World::instance().lock();
    // Tracking is ensured before the order is copied out.
    detail::ensureTracking();
    return state().order;
}

void setListFails(bool fails)
{
    auto g = World::instance().lock();
    state().listFails = fails;
}

void setBlendsTranslucentWindows(bool blends)
{
    bool was = false;
    {
        auto g = World::instance().lock();
        // exchange answers the old value, so the workspace notification is posted only on a real
        // change, and only after the lock is released.
        was = std::exchange(state().blends, blends);
    }
    if (was != blends)
        sysapi::notify::post(sysapi::notify::Center::Workspace, kBlendingDidChange);
}

void setKeyWindow(Number window)
{
    auto g = World::instance().lock();
    state().key = window;
}

void setMainWindow(Number window)
{
    auto g = World::instance().lock();
    state().main = window;
}

bool pressTitleButton(Number window, TitleButton button)
{
    // A missing, hidden or disabled button does nothing and answers false.
    if (!exists(window) || buttonHidden(window, button) || !buttonEnabled(window, button))
        return false;
    QWindow* w = qtWindow(window);
    WindowDelegate* d = delegate(window);
    switch (button) {
    case TitleButton::Close:
        // Without a delegate the window closes; with one, it closes only when the delegate agrees.
        if (!d || d->windowShouldClose(window))
            w->close();
        break;
    case TitleButton::Miniaturize:
        if (d)
            d->windowWillMiniaturize(window);
        w->showMinimized();
        break;
    case TitleButton::Zoom:
        // Zoom toggles between maximized and normal, depending on the Qt window's current state.
        if (w->windowStates() & Qt::WindowMaximized)
            w->showNormal();
        else
            w->showMaximized();
        break;
    }
    return true;
}

void setPanelInitFound(bool found)
{
    auto g = World::instance().lock();
    state().panelInitFound = found;
}

void setRespondsToPreventsActivation(bool responds)
{
    auto g = World::instance().lock();
    state().respondsToPreventsActivation = responds;
}

void setScreenSafeAreaTop(int index, double top)
{
    auto g = World::instance().lock();
    state().safeAreaTop[index] = top;
}

void setScreenVisibleFrame(int index, const QRectF& bottomLeftFrame)
{
    auto g = World::instance().lock();
    state().visibleFrameOverride[index] = bottomLeftFrame;
}

} // namespace sysapi::testing::windows
