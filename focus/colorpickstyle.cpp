/*
 * Builds the colour buttons' style sheet: the chosen colour fills the button, and the
 * keyboard-focus border uses the colour focusRingOn picks against that fill.
 */
#include "colorpickstyle.h"

#include "controls/keyboardfocus.h"

namespace focusstyle {

QColor focusRingOn(const QColor& c)
{
    using keyboardfocus::contrast;
    const QColor ring = keyboardfocus::ringColor();
    // The ring's own colour wins whenever it reaches the contrast threshold; only otherwise do the
    // dark and white fallbacks compete.
    if (contrast(ring, c) >= keyboardfocus::kEnoughContrast)
        return ring;
    const QColor dark(0x1F, 0x29, 0x37);
    const QColor white(Qt::white);
    return contrast(dark, c) >= contrast(white, c) ? dark : white;
}

QString colorPickSheet(const QColor& c)
{
    // %1 is the fill, also used for the hover border; %2 is the ring, drawn only while the
    // keyboardFocus property is "true".
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: 2px solid transparent; "
                          "border-radius: 4px; padding: 6px 12px; outline: none; } QPushButton:hover { border: 2px "
                          "solid %1; } QPushButton:pressed { background-color: %1; } QPushButton:disabled { "
                          "background-color: #bdc3c7; color: #7f8c8d; border: 2px solid transparent; } "
                          "QPushButton[keyboardFocus=\"true\"] { border: 2px solid %2; }")
        .arg(c.name(), focusRingOn(c).name());
}

} // namespace focusstyle
