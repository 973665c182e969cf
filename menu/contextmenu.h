#pragma once
// The object a window holds to get the shared menu: its model, or the model as a Qt menu.

#include "menu/contextmenumodel.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMenu;
class QWidget;

class ContextMenu : public QObject {
public:
    // `parent` is also the widget served: the parent of the Qt menus made here.
    explicit ContextMenu(QWidget* parent);

    // The menu as it stands now.
    QList<ContextMenuModel::Item> buildModel() const;
    // Fills `menu` from a fresh model, with the menu as the receiver of its commands.
    void rebuildMenu(QMenu* menu) const;

    // A new filled menu owned by the caller, its parent `parent` or else the widget served.
    QMenu* createMenu(QWidget* parent = nullptr) const;
    // Pops a menu up at the global point over an invisible anchor and returns; the menu and the
    // anchor go once the menu hides.
    void showMenu(const QPoint& pos);
    // Shows a menu at the global point and returns when it has closed.
    void execMenu(const QPoint& pos);

private:
    QPointer<QWidget> m_widget;
};
