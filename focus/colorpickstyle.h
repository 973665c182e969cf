#pragma once
// The look of the focus pages' colour buttons: filled with the chosen colour.

#include <QColor>
#include <QString>

namespace focusstyle {

QString colorPickSheet(const QColor& c);

} // namespace focusstyle
