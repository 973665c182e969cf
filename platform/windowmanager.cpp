/*
 * Answers window questions for the platform through the sysapi window-server wrappers, with
 * MacWindowManager as the single implementation behind WindowManager::instance(). Windows are
 * identified by the window server's number wrapped in WindowHandle. getForegroundWindow falls back
 * in turn from the server's key window, to the frontmost application's first listed window, to our
 * own key or main window. Geometry is read from the window list and flipped into a bottom-up y
 * axis, and the full-screen test compares that geometry with the main screen. The stacking calls
 * take the native number of a widget's window and set its level, order and behaviour.
 */
#include "windowmanager.h"

#include "sysapi/apps.h"
#include "sysapi/windows.h"

#include <QWidget>
#include <cmath>

namespace Platform {

// Registering under the qualified name lets WindowHandle values pass through queued connections
// and QVariant look-ups by that name; call it before any such use.
void registerWindowHandleMetaType()
{
    qRegisterMetaType<WindowHandle>("Platform::WindowHandle");
}

WindowManager::~WindowManager() = default;

// The base accessor always hands out the Mac singleton, so callers of the abstract interface get
// the same object as MacWindowManager::instance().
WindowManager* WindowManager::instance()
{
    return MacWindowManager::instance();
}

MacWindowManager* MacWindowManager::instance()
{
    // A function-local static, built on the first call with thread-safe initialisation and
    // destroyed at program exit.
    static MacWindowManager manager;
    return &manager;
}

namespace {
constexpr int kOnScreenWithoutDesktop = sysapi::windows::OnScreenOnly | sysapi::windows::ExcludeDesktopElements;

sysapi::windows::Number numberOf(const QWidget& widget)
{
    // winId() creates the native window when the widget has none yet. A zero id yields window
    // number 0, which every caller treats as failure.
    const WId view = widget.winId();
    return view ? sysapi::windows::numberForView(view) : 0;
}
} // namespace

QList<WindowHandle> MacWindowManager::getWindowsForApplication(int pid)
{
    QList<WindowHandle> out;
    const auto list = sysapi::windows::copyWindowList(kOnScreenWithoutDesktop);
    if (!list)
        return out;
    for (const auto& entry : *list) {
        // Entries without an owner process or a window number are skipped, and so are entries
        // numbered 0, so a returned handle is never null. The loop stops at the first match, so
        // the list holds at most one handle.
        if (!entry.ownerPid || qint32(*entry.ownerPid) != pid)
            continue;
        if (!entry.number || *entry.number == 0)
            continue;
        out.append(WindowHandle(*entry.number));
        break;   // the front window of the application is enough
    }
    return out;
}

WindowHandle MacWindowManager::getSystemForegroundWindow()
{
    const auto front = sysapi::apps::frontmost();
    if (!front)
        return {};
    // Where the window server names the window with the keyboard, that one is in front.
    if (sysapi::windows::reportsChanges()) {
        if (const auto active = sysapi::windows::frontWindow())
            return WindowHandle(active);
    }
    // Without the server's key window, the first listed window of the frontmost application is
    // used. An application with no listed on-screen window yields a null handle.
    const auto windows = getWindowsForApplication(front->pid);
    return windows.isEmpty() ? WindowHandle() : windows.first();
}

WindowHandle MacWindowManager::getForegroundWindow()
{
    // Where the window server names the window with the keyboard, another program's window is
    // in front even when its client names no process.
    if (sysapi::windows::reportsChanges()) {
        const auto active = sysapi::windows::frontWindow();
        if (active && !sysapi::windows::exists(active))
            return WindowHandle(active);
    }
    const auto front = sysapi::apps::frontmost();
    // Only another application counts here; when we are frontmost the search goes straight to our
    // own windows.
    if (front && front->pid != sysapi::apps::ownPid()) {
        const WindowHandle h = getSystemForegroundWindow();
        if (!h.isNull())
            return h;
    }
    // We are in front, or the front application shows no window: our own key or main window.
    if (const auto key = sysapi::windows::keyWindow())
        return WindowHandle(key);
    return WindowHandle(sysapi::windows::mainWindow());
}

bool MacWindowManager::getWindowGeometry(WindowHandle const& handle, QRect& rect)
{
    if (handle.isNull())
        return false;
    return getWindowGeometryByCGWindowID(handle.number(), rect);
}

bool MacWindowManager::getWindowGeometryByCGWindowID(unsigned int windowId, QRect& rect)
{
    const auto list = sysapi::windows::copyWindowList(sysapi::windows::IncludingWindow, windowId);
    if (!list || list->isEmpty())
        return false;
    const auto bounds = list->first().rect();
    if (!bounds)
        return false;
    const auto main = sysapi::windows::mainScreen();
    // Example: the main screen is 900 high, and the window is at y 100 with height 200. Its bottom
    // edge lies 100 + 200 = 300 from the top, so the stored top is 900 - 300 = 600. Without a main
    // screen the height is 0 and y comes out negative. Each value is truncated towards zero.
    const double screenHeight = main ? main->frame.height() : 0.0;
    const double x = bounds->x(), y = bounds->y(), w = bounds->width(), h = bounds->height();
    rect = QRect(int(std::trunc(x)), int(std::trunc(screenHeight - (y + h))), int(std::trunc(w)),
                 int(std::trunc(h)));
    return true;
}

bool MacWindowManager::isWindowFullscreen(WindowHandle const& handle)
{
    if (handle.isNull())
        return false;
    return isWindowFullscreenByCGWindowID(handle.number());
}

bool MacWindowManager::isWindowFullscreenByCGWindowID(unsigned int windowId)
{
    QRect r;
    if (!getWindowGeometryByCGWindowID(windowId, r))
        return false;
    const auto main = sysapi::windows::mainScreen();
    const int fx = main ? int(std::trunc(main->frame.x())) : 0;
    const int fw = main ? int(std::trunc(main->frame.width())) : 0;
    // With no main screen all three figures are 0. Each measure may differ by up to 5 pixels: on a
    // 1440 by 900 screen a window at x 2 sized 1438 by 897 passes, but one sized 1440 by 875 does
    // not.
    const int fh = main ? int(std::trunc(main->frame.height())) : 0;
    // The main screen's frame starts at (0, 0), so the top is compared with 0.
    return std::abs(r.left() - fx) <= 5 && std::abs(r.top()) <= 5 && std::abs(r.width() - fw) <= 5
        && std::abs(r.height() - fh) <= 5;
}

WindowHandle MacWindowManager::cgWindowToHandle(unsigned int windowId)
{
    return WindowHandle(windowId);
}

bool MacWindowManager::setupTransparentWindow(QWidget* widget)
{
    if (!widget)
        return false;
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The number is read after the flags and attributes are set, so it refers to the native window
    // as it stands afterwards. Without a native window the Qt settings stay, the window-server
    // settings are skipped and false is returned.
    const auto n = numberOf(*widget);
    if (!n)
        return false;
    sysapi::windows::setLevel(n, sysapi::windows::kFloatingLevel);
    sysapi::windows::setOpaque(n, false);
    sysapi::windows::setIgnoresMouseEvents(n, true);
    return true;
}

bool MacWindowManager::setWindowZOrder(WindowHandle const& handle, QWidget const& widget)
{
    const auto n = numberOf(widget);
    if (!n)
        return false;
    // The level is set before ordering, and it stays set even when ordering below the given window
    // fails.
    sysapi::windows::setLevel(n, sysapi::windows::kNormalLevel);
    // Without a window only the level changes.
    return handle.isNull() || sysapi::windows::orderWindow(n, sysapi::windows::Order::Below, handle.number());
}

bool MacWindowManager::setWindowTopMost(QWidget const& widget)
{
    const auto n = numberOf(widget);
    if (!n)
        return false;
    sysapi::windows::setLevel(n, sysapi::windows::kStatusLevel);
    sysapi::windows::setHidesOnDeactivate(n, false);
    sysapi::windows::orderFrontRegardless(n);
    sysapi::windows::setCollectionBehavior(n, sysapi::windows::kCanJoinAllSpaces);
    // The non-activating panel bit is ORed into the current style mask, so the window's other
    // style bits are kept. Together with the status level, staying visible when the application
    // deactivates, ordering front without activating and joining all spaces, this keeps the widget
    // above other windows.
    sysapi::windows::setStyleMask(n, sysapi::windows::styleMask(n) | sysapi::windows::kStyleNonactivatingPanel);
    return true;
}

} // namespace Platform
