#include "colorpickstyle.h"

#include "controls/keyboardfocus.h"

#include <QtMath>

namespace focusstyle {

namespace {

// A contrast of 3 to 1 is what a mark needs to be seen beside a colour.
constexpr qreal kEnoughContrast = 3.0;

qreal luminance(const QColor& c)
{
    const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

qreal contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

QColor focusRingOn(const QColor& c)
{
    const QColor ring = keyboardfocus::ringColor();
    if (contrast(ring, c) >= kEnoughContrast)
        return ring;
    const QColor dark(0x1F, 0x29, 0x37);
    const QColor white(Qt::white);
    return contrast(dark, c) >= contrast(white, c) ? dark : white;
}

QString colorPickSheet(const QColor& c)
{
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: 2px solid transparent; "
                          "border-radius: 4px; padding: 6px 12px; outline: none; } QPushButton:hover { border: 2px "
                          "solid %1; } QPushButton:pressed { background-color: %1; } QPushButton:disabled { "
                          "background-color: #bdc3c7; color: #7f8c8d; border: 2px solid transparent; } "
                          "QPushButton[keyboardFocus=\"true\"] { border: 2px solid %2; }")
        .arg(c.name(), focusRingOn(c).name());
}

} // namespace focusstyle
