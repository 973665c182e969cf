#pragma once
// Internal state of the status-bar area (native menus), shared with the test driver.

#include "statusbar.h"

#include <QEventLoop>
#include <QHash>
#include <QList>
#include <functional>
#include <map>

namespace sysapi::statusbar::detail {

struct ItemRec {
    bool separator = false;
    QString title;
    QString keyEquivalent;
    bool enabled = true;
    int state = StateOff;
    Menu submenu = 0;
    std::weak_ptr<MenuTarget> target;
    bool hasTarget = false;
    Menu owner = 0;
};

struct MenuRec {
    QString title;
    bool autoenables = true;
    QList<MenuItem> items;
    std::weak_ptr<MenuDelegate> delegate;
    QHash<QString, std::shared_ptr<void>> attached;
    bool open = false;
    bool closeRequested = false;
    MenuItem chosen = 0;
    QEventLoop* loop = nullptr;   // while a test tracks it
};

struct PopUpRecord {
    Menu menu = 0;
    MenuItem positioningItem = 0;
    QPointF location;   // in the view
    quint64 view = 0;
};

struct State {
    quint32 nextId = 1;
    std::map<Menu, MenuRec> menus;
    std::map<MenuItem, ItemRec> items;
    QList<Menu> openMenus;   // top-level menus being tracked, innermost last
    QList<PopUpRecord> popUps;
    std::function<void(Menu)> onOpen;   // set by the test driver
    bool scripted = false;              // a test drives the menus: never show a real one
};

State& state();   // call with the world lock held

// Ends tracking of an open menu, optionally with a chosen item (driver).
bool finishTracking(Menu menu, MenuItem chosen);

} // namespace sysapi::statusbar::detail
