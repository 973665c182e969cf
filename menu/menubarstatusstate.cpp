/*
 * Forwards the system's callbacks to MenuBarStatus. Each proxy passes on a click, or a menu
 * opening or closing, only while its cppInstance is set. A chosen entry's action is dispatched
 * later, once the menu has settled.
 */
#include "menubarstatusstate.h"

#include "menubarstatus.h"

#include <QCoreApplication>
#include <QMetaObject>

MenuBarStatusState::MenuBarStatusState()
    : clickProxy(std::make_shared<QMStatusClickProxy>())
    , menuDelegate(std::make_shared<QMMenuDelegateProxy>())
{
}

void QMStatusClickProxy::onClick(sysapi::statusbar::StatusItem)
{
    // A click that arrives while cppInstance is null is ignored.
    if (cppInstance)
        cppInstance->buttonClicked();
}

void QMMenuDelegateProxy::menuWillOpen(sysapi::statusbar::Menu)
{
    if (cppInstance)
        cppInstance->onNativeMenuWillOpen();
}

void QMMenuDelegateProxy::menuDidClose(sysapi::statusbar::Menu)
{
    if (cppInstance)
        cppInstance->onNativeMenuDidClose();
}

void QMMenuTarget::onItemActivated(sysapi::statusbar::MenuItem)
{
    // Out of the menu's tracking first, then through the settle of the menu-bar menu.
    const ContextMenuModel::Action copy = action;
    // With no application object, the choice is silently dropped.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [copy] { MenuBarStatus::instance()->runAfterNativeMenuIdle([copy] { ContextMenuModel::Dispatch(copy); }); },
            Qt::QueuedConnection);
}
