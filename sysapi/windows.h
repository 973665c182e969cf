#pragma once
// Windows as the window server sees them: the global list (front to back) of every
// application's windows, and the native side of our own Qt windows (level, style mask,
// collection behaviour, shadow, ordering, title-bar buttons, delegate), plus the key and
// main window and the screens' frames. GUI thread only.
//
// Coordinates: window-list bounds and Qt geometry share one space (origin at the top left of
// the first screen, y down). Frames of our windows and of screens, and the mouse location, are
// also offered in the bottom-left space (origin at the bottom left of the first screen, y up);
// the conversion uses the first screen's height.

#include "apps.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace sysapi::windows {

using Number = quint32;   // window number; 0: none

// One entry of the window list. Every key may be missing, as in the real dictionaries.
struct WindowInfo {
    std::optional<apps::Pid> ownerPid;
    std::optional<QString> ownerName;
    std::optional<Number> number;
    std::optional<int> layer;
    std::optional<double> alpha;
    std::optional<QRectF> bounds;   // top-left space
    bool boundsConvertible = true;  // false: the bounds key is there but is no rectangle
    std::optional<QString> title;
    // The window server's own full-screen flag, where it keeps one (a real X11 desktop does).
    std::optional<bool> fullScreen;

    // The bounds when they are present and convert to a rectangle.
    std::optional<QRectF> rect() const { return boundsConvertible ? bounds : std::nullopt; }
};

enum ListOption : int {
    OnScreenOnly = 1,
    OnScreenAboveWindow = 2,
    OnScreenBelowWindow = 4,
    IncludingWindow = 8,
    ExcludeDesktopElements = 16,
};

// The window list, front to back. nullopt: the list could not be read. With IncludingWindow
// the list holds only relativeTo (empty when it is gone). Desktop elements are the windows
// below layer 0.
std::optional<QList<WindowInfo>> copyWindowList(int options, Number relativeTo = 0);

// --- Following the front window ----------------------------------------------------------------
// Whether the window server tells of changes as they happen (a real X11 desktop): then the
// workspace centre gets kFrontWindowDidChange whenever the front window, its state or geometry,
// or the stacking of the window list changes, and notify::kDidActivateApplication whenever the
// front process changes, so nothing needs to poll the list. False with the simulated windows.
bool reportsChanges();
inline constexpr char kFrontWindowDidChange[] = "workspace.frontWindowDidChange";
// The window that has the keyboard, of whichever application (0: none known). With the
// simulated windows: the first on-screen window on layer 0 of the front application.
Number frontWindow();

// --- Our own windows -------------------------------------------------------------------------
// Every Qt window with a native window has a record, created with its native window. Records
// are found by the window number or by the native view handle (QWidget::winId() /
// QWindow::winId()); a handle of no native window gives 0.

Number numberForView(WId view);
Number numberForWindow(const QWindow* window);
QWindow* qtWindow(Number number);   // nullptr when the number is not one of our windows
bool exists(Number number);         // "window with window number" is not nil

// Levels.
inline constexpr int kNormalLevel = 0;
inline constexpr int kFloatingLevel = 3;     // also the level of Qt tool windows
inline constexpr int kModalPanelLevel = 8;   // Qt's stays-on-top windows
inline constexpr int kStatusLevel = 25;
inline constexpr int kPopUpMenuLevel = 101;
inline constexpr int kScreenSaverLevel = 1000;   // Qt tool tips
int level(Number number);
void setLevel(Number number, int level);

// Style mask bits.
inline constexpr quint64 kStyleTitled = 0x1;
inline constexpr quint64 kStyleClosable = 0x2;
inline constexpr quint64 kStyleMiniaturizable = 0x4;
inline constexpr quint64 kStyleResizable = 0x8;
inline constexpr quint64 kStyleNonactivatingPanel = 0x80;
inline constexpr quint64 kStyleFullSizeContentView = 0x8000;
quint64 styleMask(Number number);
void setStyleMask(Number number, quint64 mask);

// Collection behaviour bits.
inline constexpr quint64 kCanJoinAllSpaces = 0x1;
inline constexpr quint64 kFullScreenAuxiliary = 0x100;
quint64 collectionBehavior(Number number);
void setCollectionBehavior(Number number, quint64 behavior);

// The alpha value of our window: the window server blends the whole window at it, over its own
// alpha channel, without the window painting again (1: as painted). The values of one call reach
// the window server together, so a compositing manager shows them in the same frame. A window
// not ours is left out.
double alphaValue(Number number);
void setAlphaValues(const QList<std::pair<Number, double>>& values);

bool hasShadow(Number number);
void setHasShadow(Number number, bool shadow);
void invalidateShadow(Number number);   // recorded only
bool isOpaque(Number number);
void setOpaque(Number number, bool opaque);
bool ignoresMouseEvents(Number number);
void setIgnoresMouseEvents(Number number, bool ignore);
bool hidesOnDeactivate(Number number);
void setHidesOnDeactivate(Number number, bool hides);
bool acceptsMouseMovedEvents(Number number);
void setAcceptsMouseMovedEvents(Number number, bool accepts);
bool titleHidden(Number number);
void setTitleHidden(Number number, bool hidden);
bool titlebarTransparent(Number number);
void setTitlebarTransparent(Number number, bool transparent);
// The private "prevents activation" switch; answers whether the window responds to it.
bool setPreventsActivation(Number number, bool prevents);
bool preventsActivation(Number number);

// Our hidden window is shown next in its normal state, not minimized. On a real X11 desktop a
// window minimized once and brought back by the window manager still asks to start minimized
// (Qt leaves its start-state hint as it was), so the next show would leave it minimized.
void clearMinimizedStart(Number number);

// On screen: our window is on screen while its QWindow is visible.
bool isVisible(Number number);
// Brings the window to the front of its level, even when the application is inactive.
void orderFrontRegardless(Number number);
enum class Order { Below = -1, Out = 0, Above = 1 };
// Places the window directly below or above another one (0: the front or back of its level).
// Windows stay within their level. False when the window is not one of ours, or when a real
// window server refused (the other window is gone). On X11 an unmanaged window of ours placed
// so stays next to the other one's frame (see x11::Desktop::restack).
bool orderWindow(Number number, Order order, Number relativeTo);

// The window's frame in the bottom-left space (as the window server reports it to AppKit).
QRectF frameBottomLeft(Number number);

// Whether the window server blends a translucent window with what lies below it. With the
// simulated windows unless a test says otherwise; on X11 only while a compositing manager runs.
// Without it a translucent window is drawn opaque. kBlendingDidChange is posted on the
// workspace centre when the answer changes.
bool blendsTranslucentWindows();
inline constexpr char kBlendingDidChange[] = "workspace.blendingDidChange";

// Title-bar buttons.
enum class TitleButton { Close = 0, Miniaturize = 1, Zoom = 2 };
bool buttonHidden(Number number, TitleButton button);
void setButtonHidden(Number number, TitleButton button, bool hidden);
bool buttonEnabled(Number number, TitleButton button);
void setButtonEnabled(Number number, TitleButton button, bool enabled);

// The window delegate, asked when a title-bar button is pressed. Not owned: whoever installs
// one must remove it (setDelegate(number, nullptr)) before it dies.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    // Close button: true lets the window close.
    virtual bool windowShouldClose(Number number) = 0;
    // Minimise button: called before the window is minimised.
    virtual void windowWillMiniaturize(Number number) = 0;
};
WindowDelegate* delegate(Number number);
void setDelegate(Number number, WindowDelegate* delegate);

// The class of Qt's content views is shared by every window: a method added to it applies to
// all. Answers false when the class already had it.
bool addContentViewMethod(const QString& name);
bool contentViewHasMethod(const QString& name);

// Key and main window of our application (0: none). The system decides them (a click, an
// activation); the program can make a window key.
Number keyWindow();
Number mainWindow();
void makeKeyAndOrderFront(Number number);

// --- Moves by the user ------------------------------------------------------------------------
// Hands the move of our window to the window server as a left-button press at pressedAt (global
// position, as the press event gives it) starts it, from that very point: the window follows the
// pointer by its way until the button goes up. Called from the press's handler. False when the
// window server moves no windows for the program, which then moves it itself.
bool startMove(QWindow* window, const QPointF& pressedAt);

// --- Non-activating panels -------------------------------------------------------------------
// The panel initialiser hook: once installed, panels (Qt tool, pop-up, tool-tip and dialog
// windows) created while the flag is on get the non-activating-panel style bit.
// installPanelInitHook() answers false when the panel initialiser cannot be found.
bool installPanelInitHook();
bool panelInitHookInstalled();
void setPanelHookFlag(bool on);
bool panelHookFlag();
bool isPanel(Number number);
bool createdNonactivating(Number number);

// --- Screens and coordinates -----------------------------------------------------------------
struct ScreenFrame {
    QRectF frame;          // bottom-left space
    QRectF visibleFrame;   // bottom-left space, without menu bar and Dock
    double safeAreaTop = 0;   // > 0 on a display with a camera housing
};
// The screens, the first being the main one; empty without screens.
QList<ScreenFrame> screens();
std::optional<ScreenFrame> mainScreen();

double firstScreenHeight();   // 0 without screens
QPointF toBottomLeft(const QPointF& topLeftPoint);
QPointF toTopLeft(const QPointF& bottomLeftPoint);
QRectF toBottomLeft(const QRectF& topLeftRect);
QRectF toTopLeft(const QRectF& bottomLeftRect);

} // namespace sysapi::windows
