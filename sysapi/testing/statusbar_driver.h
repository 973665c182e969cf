#pragma once
// Test driver for native menus: see what a menu holds, react when one opens, choose an entry
// or dismiss it.

#include "sysapi/statusbar.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sysapi::testing::statusbar {

using sysapi::statusbar::Menu;
using sysapi::statusbar::MenuItem;

struct ItemInfo {
    MenuItem id = 0;
    bool separator = false;
    QString title;
    QString keyEquivalent;
    bool enabled = true;          // the item's own flag
    bool selectable = false;      // what the user can do: the flag or, with autoenabling, the system's view
    int state = 0;
    bool hasTarget = false;       // a target was set
    bool targetAlive = false;
    bool hasSubmenu = false;
    bool autoenablesSubmenu = true;
    QList<ItemInfo> children;     // the submenu's entries
};

QList<ItemInfo> items(Menu menu);
bool autoenablesItems(Menu menu);
bool exists(Menu menu);
// Menus that exist (top level and submenus), to check nothing is left behind.
int liveMenus();
int liveItems();

// Runs script (on a later turn, inside the tracking) every time a menu pops up. From now on no
// real menu is ever shown: a pop-up without a script closes at once without a choice.
void whenMenuOpens(std::function<void(Menu)> script);
QList<Menu> openMenus();

// Chooses the entry reached by indices (separators count) through submenus of an open menu;
// false when the path does not lead to an entry the user can choose (the menu stays open).
bool chooseItem(Menu menu, const QList<int>& path);
// The same by titles.
bool chooseItem(Menu menu, const QStringList& titles);
// Closes an open menu without a choice.
bool dismiss(Menu menu);

struct PopUp {
    Menu menu = 0;
    MenuItem positioningItem = 0;
    QPointF location;   // in the view
    quint64 view = 0;
};
QList<PopUp> popUps();

// --- Status items ----------------------------------------------------------------------------
using sysapi::statusbar::StatusItem;

struct ButtonInfo {
    QString title;
    bool attributed = false;
    sysapi::statusbar::Font font;
    QString color;
    std::optional<sysapi::statusbar::Image> image;
    int imagePosition = 0;
    quint64 sendActionOn = 0;
    QString action;
    bool hasTarget = false;
    bool targetAlive = false;
};

struct StatusItemInfo {
    StatusItem id = 0;
    double length = 0;
    bool visible = false;
    Menu menu = 0;
    ButtonInfo button;
};

// The items that exist, oldest first.
QList<StatusItem> statusItems();
std::optional<StatusItemInfo> statusItem(StatusItem item);

// Clicks the item's button as the user would: a mouse-up of that button in the send-action mask
// sends the action to the target; then the menu attached by then opens and is tracked (will
// open, the whenMenuOpens script, did close, the chosen entry's target). Answers whether the
// action was sent; nothing happens to a hidden or unknown item.
enum class MouseButton { Left, Right };
bool clickButton(StatusItem item, MouseButton button = MouseButton::Left);
// Opens the attached menu without the button's action (as keyboard navigation of the menu bar
// does); false when the item has no menu.
bool openMenu(StatusItem item);

void setStatusBarThickness(double thickness);
void setBitmapRepFails(bool fails);
// Places a visible item's button (bottom-left space).
void setButtonFrame(StatusItem item, const QRectF& frame);

} // namespace sysapi::testing::statusbar
