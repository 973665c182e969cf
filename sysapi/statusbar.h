#pragma once
// The menu bar's native menus: menus of items (titles, separators, submenus, enabled, check
// state), item targets, an open/close delegate, objects attached to a menu, and popping a menu
// up at a point of a view. Main-thread only, as on the real system.

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <memory>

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

} // namespace sysapi::statusbar
