/*
 * Turns the shared menu model into Qt menus. Every path rebuilds from a fresh
 * ContextMenuModel::Build, so each menu shows the settings as they are when it is made.
 */
#include "contextmenu.h"

#include <QMenu>
#include <QWidget>

ContextMenu::ContextMenu(QWidget* parent)
    : QObject(parent)
    , m_widget(parent)
{
}

QList<ContextMenuModel::Item> ContextMenu::buildModel() const
{
    return ContextMenuModel::Build();
}

void ContextMenu::rebuildMenu(QMenu* menu) const
{
    // The menu as receiver: its connections end with it.
    ContextMenuModel::PopulateQMenu(menu, ContextMenuModel::Build(), menu);
}

QMenu* ContextMenu::createMenu(QWidget* parent) const
{
    // m_widget is a QPointer, so once the served widget is gone the menu has no parent.
    auto* menu = new QMenu(parent ? parent : m_widget.data());
    rebuildMenu(menu);
    return menu;
}

void ContextMenu::showMenu(const QPoint& pos)
{
    // A tiny invisible native window to hang the menu on, so it never activates anything.
    auto* anchor = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    anchor->setAttribute(Qt::WA_NativeWindow);
    anchor->setAttribute(Qt::WA_ShowWithoutActivating);
    anchor->setWindowOpacity(0.0);
    anchor->resize(1, 1);
    anchor->move(pos);
    anchor->show();

    auto* menu = new QMenu(anchor);
    rebuildMenu(menu);
    // The menu is the anchor's child; the guard only deletes the anchor if it still exists when
    // the menu hides.
    const QPointer<QWidget> guard(anchor);
    connect(menu, &QMenu::aboutToHide, menu, [menu, guard] {
        menu->deleteLater();
        if (guard)
            guard->deleteLater();
    });
    menu->popup(pos);
}

void ContextMenu::execMenu(const QPoint& pos)
{
    // Lives on the stack: exec returns after the menu closes, and the menu is destroyed with this
    // frame.
    QMenu menu(m_widget.data());
    rebuildMenu(&menu);
    menu.exec(pos);
}
