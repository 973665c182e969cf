#include "colorpickstyle.h"

namespace focusstyle {

QString colorPickSheet(const QColor& c)
{
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: 2px solid transparent; "
                          "border-radius: 4px; padding: 6px 12px; } QPushButton:hover { border: 2px solid %1; } "
                          "QPushButton:pressed { background-color: %1; } QPushButton:disabled { background-color: "
                          "#bdc3c7; color: #7f8c8d; border: 2px solid transparent; }")
        .arg(c.name());
}

} // namespace focusstyle
