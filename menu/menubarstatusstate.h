#pragma once
// The system side of the menu-bar item: what MenuBarStatus keeps of the status item and its
// menu, and the small objects the system calls back (button click, menu open/close, chosen
// entry). The callbacks point back to MenuBarStatus without owning it.

#include "menu/contextmenumodel.h"
#include "sysapi/statusbar.h"

#include <memory>
#include <optional>
#include <vector>

class MenuBarStatus;

// Target of the status button's "onClick:".
class QMStatusClickProxy final : public sysapi::statusbar::ButtonTarget {
public:
    MenuBarStatus* cppInstance = nullptr;
    void onClick(sysapi::statusbar::StatusItem item) override;
};

// Delegate of the menu: tells MenuBarStatus when it opens and closes.
class QMMenuDelegateProxy final : public sysapi::statusbar::MenuDelegate {
public:
    MenuBarStatus* cppInstance = nullptr;
    void menuWillOpen(sysapi::statusbar::Menu menu) override;
    void menuDidClose(sysapi::statusbar::Menu menu) override;
};

// Target of one command of the menu: hands a copy of its action on once the menu is idle.
class QMMenuTarget final : public sysapi::statusbar::MenuTarget {
public:
    ContextMenuModel::Action action;   // {0, 0, false} until filled
    void onItemActivated(sysapi::statusbar::MenuItem item) override;
};

class MenuBarStatusState {
public:
    MenuBarStatusState();

    sysapi::statusbar::StatusItem statusItem = 0;
    sysapi::statusbar::Menu nsMenu = 0;
    std::shared_ptr<QMStatusClickProxy> clickProxy;
    std::shared_ptr<QMMenuDelegateProxy> menuDelegate;
    // The menu's items do not keep their targets: these do, as long as the menu is current.
    std::vector<std::shared_ptr<QMMenuTarget>> menuTargets;
    std::optional<sysapi::statusbar::Font> cachedFont;
};
