#pragma once
// The shared menu as a native pop-up menu over a native view.

#include "menu/contextmenumodel.h"

#include <QList>
#include <QPoint>

namespace Platform {

// Pops the menu up at globalPos (Qt global coordinates) over the native view (a winId()) and
// returns when it has closed. A chosen command reaches ContextMenuModel::Dispatch afterwards,
// on a later turn of the event loop. Shows nothing for a null or unknown view.
void showNativeContextMenuMac(unsigned long long view, const QPoint& globalPos,
                              const QList<ContextMenuModel::Item>& items);

} // namespace Platform
