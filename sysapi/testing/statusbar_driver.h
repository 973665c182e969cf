#pragma once
// Test driver for native menus: see what a menu holds, react when one opens, choose an entry
// or dismiss it.

#include "sysapi/statusbar.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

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

} // namespace sysapi::testing::statusbar
