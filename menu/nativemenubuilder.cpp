/*
 * Builds a native menu from the model's items, recursing into submenus and asking the factory for
 * one target per command.
 */
#include "nativemenubuilder.h"

namespace Platform {

namespace sb = sysapi::statusbar;

sb::Menu buildNativeMenu(const QList<ContextMenuModel::Item>& items, const NativeMenuTargetFactory& makeTarget)
{
    const sb::Menu menu = sb::createMenu(QString());
    sb::setAutoenablesItems(menu, false);
    // Item order is kept, and an empty list yields an empty menu.
    for (const auto& item : items) {
        if (item.kind == ContextMenuModel::Separator) {
            sb::addItem(menu, sb::createSeparatorItem());
            continue;
        }
        const sb::MenuItem entry = sb::createItem(item.text, QString());
        sb::setItemEnabled(entry, item.enabled);
        sb::setItemState(entry, item.checked ? sb::StateOn : sb::StateOff);
        // A submenu entry gets no target of its own; only the commands among its children do, each
        // made by the same factory.
        if (item.kind == ContextMenuModel::Submenu)
            sb::setItemSubmenu(entry, buildNativeMenu(item.children, makeTarget));
        else
            sb::setItemTarget(entry, makeTarget(item.action));
        sb::addItem(menu, entry);
    }
    return menu;
}

} // namespace Platform
