#pragma once
// The menu bar: its status items (a button with title, image and click target, and an attached
// menu) and native menus: menus of items (titles, separators, submenus, enabled, check state),
// item targets, an open/close delegate, objects attached to a menu, and popping a menu up at a
// point of a view. Main-thread only, as on the real system; work from another thread is handed
// to the main thread with dispatchAsyncMain.

#include "windows.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace sysapi::statusbar {

using Menu = quint32;       // 0: none
using MenuItem = quint32;   // 0: none

enum ItemState { StateOff = 0, StateOn = 1, StateMixed = -1 };

// Receives the action message of a chosen entry. Items do not keep their target alive.
class MenuTarget {
public:
    virtual ~MenuTarget() = default;
    virtual void onItemActivated(MenuItem item) = 0;
};

// Told when a menu starts and ends tracking. Not kept alive by the menu.
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuWillOpen(Menu) {}
    virtual void menuDidClose(Menu) {}
};

Menu createMenu(const QString& title);
// With autoenabling on the system decides enabled states itself; off: each item's own flag holds.
void setAutoenablesItems(Menu menu, bool autoenables);
void setDelegate(Menu menu, std::weak_ptr<MenuDelegate> delegate);
// The menu keeps the object alive until the menu is released (replaces one under the same key).
void setAssociatedObject(Menu menu, const QString& key, std::shared_ptr<void> object);
// Releases the menu with its items, their submenus and the objects attached to them.
void releaseMenu(Menu menu);

MenuItem createItem(const QString& title, const QString& keyEquivalent = {});
MenuItem createSeparatorItem();
void setItemEnabled(MenuItem item, bool enabled);
void setItemState(MenuItem item, int state);
// The item takes the submenu over; it is released with the item.
void setItemSubmenu(MenuItem item, Menu submenu);
void setItemTarget(MenuItem item, std::weak_ptr<MenuTarget> target);
// The menu takes the item over.
void addItem(Menu menu, MenuItem item);
void removeAllItems(Menu menu);
int itemCount(Menu menu);

// Shows the menu at a point given in the view's own coordinates (origin top-left) and tracks it
// until it closes; a chosen entry's action goes to its target before this returns. The view is
// a native view handle (a window id). False when the menu or view is unknown.
bool popUpMenu(Menu menu, MenuItem positioningItem, const QPointF& locationInView, quint64 view);

// --- Threads ---------------------------------------------------------------------------------
// Whether the caller runs on the main (GUI) thread.
bool isMainThread();
// Runs block on the main thread on a later turn of its event loop; returns at once. Callable
// from any thread.
void dispatchAsyncMain(std::function<void()> block);

// --- Status bar and status items -------------------------------------------------------------
using StatusItem = quint32;   // 0: none

inline constexpr double kVariableStatusItemLength = -1.0;

// Height of the menu bar in points.
double statusBarThickness();

// A new visible item at the left end of our items; its button has no title, image or target.
StatusItem createStatusItem(double length);
// Takes the item out of the menu bar and forgets it.
void removeStatusItem(StatusItem item);
bool statusItemExists(StatusItem item);
void setStatusItemVisible(StatusItem item, bool visible);
bool isStatusItemVisible(StatusItem item);
// The menu that a click on the item shows (0: none). The item shows it until another is set or
// the menu is released.
void setStatusItemMenu(StatusItem item, Menu menu);
Menu statusItemMenu(StatusItem item);

// The button's action goes to its target when a mouse event of the send-action mask arrives.
class ButtonTarget {
public:
    virtual ~ButtonTarget() = default;
    virtual void onClick(StatusItem item) = 0;
};

enum EventMask : quint64 {
    LeftMouseDownMask = 1u << 1,
    LeftMouseUpMask = 1u << 2,
    RightMouseDownMask = 1u << 3,
    RightMouseUpMask = 1u << 4,
};

// Not kept alive by the button.
void setButtonTarget(StatusItem item, std::weak_ptr<ButtonTarget> target);
// The action message's name (e.g. "onClick:"); no action, no message.
void setButtonAction(StatusItem item, const QString& action);
// Which mouse events send the action; LeftMouseUpMask by default.
void setButtonSendActionOn(StatusItem item, quint64 mask);

// A font as the system describes it.
struct Font {
    QString family;
    double pointSize = 0;
    double weight = 0;            // -1 .. 1, 0 regular
    bool monospacedDigits = false;
    bool operator==(const Font&) const = default;
};
inline constexpr double kFontWeightRegular = 0.0;
// The system font with digits of equal width.
Font monospacedDigitSystemFont(double pointSize, double weight);

// Named system colours.
inline constexpr const char* kLabelColor = "labelColor";

// A plain title drops any attributes.
void setButtonTitle(StatusItem item, const QString& title);
void setButtonAttributedTitle(StatusItem item, const QString& text, const Font& font, const QString& colorName);

// An image: a size in points and bitmap representations of that picture at several pixel
// densities; a template image is drawn by the system in the menu bar's colours.
struct BitmapRep {
    QImage pixels;   // 32-bit, premultiplied alpha
    QSizeF size;     // points
};
struct Image {
    QSizeF size;     // points
    QList<BitmapRep> representations;
    bool isTemplate = false;
};
// Draws premultiplied 32-bit pixels through a bitmap context into a representation of the
// given point size. nullopt when the pixels are null or the context cannot be made.
std::optional<BitmapRep> createBitmapRep(const QImage& premultipliedArgb32, const QSizeF& pointSize);
// nullopt removes the image.
void setButtonImage(StatusItem item, const std::optional<Image>& image);

enum ImagePosition { NoImage = 0, ImageOnly = 1, ImageLeft = 2 };
void setButtonImagePosition(StatusItem item, ImagePosition position);

// Geometry of a visible item's button: its frame on screen in the bottom-left space, and the
// screen its window is on. nullopt while the item is hidden or gone.
std::optional<QRectF> buttonFrameOnScreen(StatusItem item);
std::optional<windows::ScreenFrame> buttonScreen(StatusItem item);

} // namespace sysapi::statusbar
