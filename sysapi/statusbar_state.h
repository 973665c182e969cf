#pragma once
// Internal state of the status-bar area (native menus), shared with the test driver.

#include "statusbar.h"

#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <map>

class QSystemTrayIcon;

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

struct ButtonRec {
    QString title;
    bool attributed = false;
    Font font;
    QString color;
    std::optional<Image> image;
    int imagePosition = NoImage;
    quint64 sendActionOn = LeftMouseUpMask;
    QString action;
    std::weak_ptr<ButtonTarget> target;
    bool hasTarget = false;
};

struct StatusItemRec {
    double length = 0;
    bool visible = true;
    Menu menu = 0;
    ButtonRec button;
    std::optional<QRectF> frame;        // set by a test; else placed at the top of the main screen
    QPointer<QSystemTrayIcon> tray;     // the mirror in a desktop session with a system tray
};

struct State {
    quint32 nextId = 1;
    double thickness = 22.0;
    bool bitmapRepFails = false;
    std::map<StatusItem, StatusItemRec> statusItems;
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

// What a click on a status item's button does: the action when the button is in the event mask,
// then the attached menu (sendsAction false: only the menu). Answers whether the action was sent.
enum class Click { Left, Right, MenuOnly };
bool clickStatusItem(StatusItem item, Click click);

} // namespace sysapi::statusbar::detail
