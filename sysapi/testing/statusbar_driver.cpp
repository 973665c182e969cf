/*
 * Lets tests inspect and operate the simulated menus and status items held in the shared statusbar
 * state. Reading functions take the World lock and copy records into the public ItemInfo, PopUp
 * and StatusItemInfo structs; describe builds a menu's tree recursively, and resolve walks an
 * index path through submenus using the same selectable rule. Choosing or dismissing ends a menu's
 * tracking through detail::finishTracking, and button clicks go through detail::clickStatusItem.
 */
#include "statusbar_driver.h"

#include "sysapi/statusbar_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::statusbar {

using sysapi::statusbar::detail::state;
namespace d = sysapi::statusbar::detail;

namespace {

// Separators are never selectable; without autoenabling the item's enabled flag decides, and with
// it the flag is ignored and an item counts when it opens a submenu or its target still exists,
// e.g. a disabled item with a live target is selectable in an autoenabling menu.
bool selectable(const d::MenuRec& menu, const d::ItemRec& item)
{
    if (item.separator)
        return false;
    if (!menu.autoenables)
        return item.enabled;
    return item.submenu != 0 || !item.target.expired();
}

// Expects the caller to hold the World lock; an unknown menu gives an empty list, and ids missing
// from the item table are skipped.
QList<ItemInfo> describe(Menu menu)
{
    QList<ItemInfo> out;
    auto mit = state().menus.find(menu);
    if (mit == state().menus.end())
        return out;
    for (MenuItem i : mit->second.items) {
        auto iit = state().items.find(i);
        if (iit == state().items.end())
            continue;
        const auto& rec = iit->second;
        ItemInfo info;
        info.id = i;
        info.separator = rec.separator;
        info.title = rec.title;
        info.keyEquivalent = rec.keyEquivalent;
        info.enabled = rec.enabled;
        info.selectable = selectable(mit->second, rec);
        info.state = rec.state;
        info.hasTarget = rec.hasTarget;
        info.targetAlive = !rec.target.expired();
        info.hasSubmenu = rec.submenu != 0;
        if (rec.submenu) {
            auto sub = state().menus.find(rec.submenu);
            // A submenu id with no menu record reports false here and, through describe, no
            // children.
            info.autoenablesSubmenu = sub != state().menus.end() && sub->second.autoenables;
            info.children = describe(rec.submenu);
        }
        out.append(info);
    }
    return out;
}

// Walks the path; 0 when an item on the way cannot be chosen or opened.
MenuItem resolve(Menu menu, const QList<int>& path)
{
    Menu current = menu;
    for (int n = 0; n < path.size(); ++n) {
        auto mit = state().menus.find(current);
        // A vanished menu or an index outside 0 to size-1 stops the walk with 0.
        if (mit == state().menus.end() || path[n] < 0 || path[n] >= mit->second.items.size())
            return 0;
        const MenuItem i = mit->second.items[path[n]];
        auto iit = state().items.find(i);
        if (iit == state().items.end() || !selectable(mit->second, iit->second))
            return 0;
        const bool last = n == path.size() - 1;
        // The last step must reach a leaf, because an item with a submenu opens rather than being
        // chosen. For path {1, 0}, item 1 must open a submenu and item 0 of that submenu must have
        // none.
        if (last)
            return iit->second.submenu ? 0 : i;
        if (!iit->second.submenu)
            return 0;
        current = iit->second.submenu;
    }
    // Reached only for an empty path.
    return 0;
}

} // namespace

QList<ItemInfo> items(Menu menu)
{
    auto g = World::instance().lock();
    return describe(menu);
}

bool autoenablesItems(Menu menu)
{
    auto g = World::instance().lock();
    auto it = state().menus.find(menu);
    return it != state().menus.end() && it->second.autoenables;
}

bool exists(Menu menu)
{
    auto g = World::instance().lock();
    return state().menus.count(menu) != 0;
}

int liveMenus()
{
    auto g = World::instance().lock();
    return int(state().menus.size());
}

int liveItems()
{
    auto g = World::instance().lock();
    return int(state().items.size());
}

void whenMenuOpens(std::function<void(Menu)> script)
{
    auto g = World::instance().lock();
    state().onOpen = std::move(script);
    state().scripted = true;
}

QList<Menu> openMenus()
{
    auto g = World::instance().lock();
    return state().openMenus;
}

bool chooseItem(Menu menu, const QList<int>& path)
{
    auto g = World::instance().lock();
    if (!state().openMenus.contains(menu))
        return false;
    const MenuItem item = resolve(menu, path);
    if (!item)
        return false;
    // finishTracking runs with the lock still held.
    return d::finishTracking(menu, item);
}

bool chooseItem(Menu menu, const QStringList& titles)
{
    auto g = World::instance().lock();
    QList<int> path;
    Menu current = menu;
    for (const QString& t : titles) {
        auto mit = state().menus.find(current);
        if (mit == state().menus.end())
            return false;
        // Separators never match a title; the first item with the title wins, and its submenu, 0
        // for a leaf, becomes the menu searched for the next title.
        int found = -1;
        for (int n = 0; n < mit->second.items.size(); ++n) {
            auto iit = state().items.find(mit->second.items[n]);
            if (iit != state().items.end() && !iit->second.separator && iit->second.title == t) {
                found = n;
                current = iit->second.submenu;
                break;
            }
        }
        if (found < 0)
            return false;
        path.append(found);
    }
    // The index overload then applies the open-menu and selectable checks.
    return chooseItem(menu, path);
}

bool dismiss(Menu menu)
{
    // Item 0 tells finishTracking that nothing was chosen.
    return d::finishTracking(menu, 0);
}

QList<PopUp> popUps()
{
    auto g = World::instance().lock();
    QList<PopUp> out;
    for (const auto& p : state().popUps)
        out.append({p.menu, p.positioningItem, p.location, p.view});
    return out;
}

QList<StatusItem> statusItems()
{
    auto g = World::instance().lock();
    QList<StatusItem> out;
    for (const auto& [id, rec] : state().statusItems)
        out.append(id);
    return out;
}

std::optional<StatusItemInfo> statusItem(StatusItem item)
{
    auto g = World::instance().lock();
    auto it = state().statusItems.find(item);
    if (it == state().statusItems.end())
        return std::nullopt;
    const auto& rec = it->second;
    StatusItemInfo info;
    info.id = item;
    info.length = rec.length;
    info.visible = rec.visible;
    info.menu = rec.menu;
    info.button.title = rec.button.title;
    info.button.attributed = rec.button.attributed;
    info.button.font = rec.button.font;
    info.button.color = rec.button.color;
    info.button.image = rec.button.image;
    info.button.imagePosition = rec.button.imagePosition;
    info.button.sendActionOn = rec.button.sendActionOn;
    info.button.action = rec.button.action;
    info.button.hasTarget = rec.button.hasTarget;
    // Alive while the button's weak target has not expired.
    info.button.targetAlive = !rec.button.target.expired();
    return info;
}

bool clickButton(StatusItem item, MouseButton button)
{
    // Any button other than Left is sent as a right click.
    return d::clickStatusItem(item, button == MouseButton::Left ? d::Click::Left : d::Click::Right);
}

bool openMenu(StatusItem item)
{
    {
        // Only the menu check runs under the lock; the click runs after the lock is released, and
        // the answer is true whatever the click reports.
        auto g = World::instance().lock();
        auto it = state().statusItems.find(item);
        if (it == state().statusItems.end() || !it->second.menu)
            return false;
    }
    d::clickStatusItem(item, d::Click::MenuOnly);
    return true;
}

void setStatusBarThickness(double thickness)
{
    auto g = World::instance().lock();
    state().thickness = thickness;
}

void setBitmapRepFails(bool fails)
{
    auto g = World::instance().lock();
    state().bitmapRepFails = fails;
}

void setButtonFrame(StatusItem item, const QRectF& frame)
{
    auto g = World::instance().lock();
    auto it = state().statusItems.find(item);
    // Unknown items are ignored.
    if (it != state().statusItems.end())
        it->second.frame = frame;
}

} // namespace sysapi::testing::statusbar
