#pragma once
// Turns the shared menu's items into a native menu. The menu-bar item and the pop-up context
// menu both build their menus here; they differ only in the target each command gets.

#include "menu/contextmenumodel.h"
#include "sysapi/statusbar.h"

#include <functional>
#include <memory>

namespace Platform {

// Makes the target of one command, holding a copy of its action. The caller keeps the targets
// alive for as long as the menu lives: menu items do not.
using NativeMenuTargetFactory =
    std::function<std::shared_ptr<sysapi::statusbar::MenuTarget>(const ContextMenuModel::Action&)>;

// A separator becomes a separator item; every other item an entry with its text, enabled flag
// and check mark (shown whenever `checked`, checkable or not); a submenu gets its children, every
// other entry a target. The menu's own enabling is off, so the model's flags hold.
sysapi::statusbar::Menu buildNativeMenu(const QList<ContextMenuModel::Item>& items,
                                        const NativeMenuTargetFactory& makeTarget);

} // namespace Platform
