/*
 * Compares a picture taken with the keyboard's focus against one taken without it, pixel by pixel,
 * and gathers into a FocusMark the changed pixels, the strongest change and contrast statistics.
 * FocusMark's methods then judge that set: its bounding box, whether a box corner changed, and
 * whether enough pixels stand out.
 */
#include "focusmark.h"

#include "controls/keyboardfocus.h"

#include <QColor>
#include <QtMath>

#include <algorithm>

namespace gallery {

namespace {

// The largest absolute change of any one channel, 0 to 255; alpha going from 255 to 200 alone
// gives 55.
int channelChange(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

} // namespace

QRect FocusMark::bounds() const
{
    QRect r;
    for (const QPoint& p : points)
        r = r.united(QRect(p, QSize(1, 1)));
    return r;
}

bool FocusMark::squareCorners() const
{
    const QRect box = bounds();
    if (box.isEmpty())
        return false;
    for (const QPoint& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        if (contains(corner))
            return true;
    return false;
}

bool FocusMark::enoughContrast() const
{
    // E.g. a 20×10 box needs π/4·2·30 ≈ 47.1, so at least 48 standing-out pixels; with no points
    // the box is empty and the threshold is 0.
    const QRect box = bounds();
    // The circle in a box is pi/4 of the box's perimeter; any rounded shape lies between.
    return standingOut >= M_PI / 4 * 2 * (box.width() + box.height());
}

FocusMark focusMarkOf(const QImage& focused, const QImage& plain, int tolerance)
{
    FocusMark mark;
    QList<qreal> contrasts;
    // Only the area both pictures cover is compared.
    for (int y = 0; y < std::min(focused.height(), plain.height()); ++y)
        for (int x = 0; x < std::min(focused.width(), plain.width()); ++x) {
            const QRgb a = focused.pixel(x, y);
            const QRgb b = plain.pixel(x, y);
            const int change = channelChange(a, b);
            mark.strongest = std::max(mark.strongest, change);
            if (change <= tolerance)
                continue;
            mark.points << QPoint(x, y);
            const qreal c = keyboardfocus::contrast(QColor(a), QColor(b));
            contrasts << c;
            if (c >= keyboardfocus::kEnoughContrast)
                ++mark.standingOut;
        }
    if (!contrasts.isEmpty()) {
        std::sort(contrasts.begin(), contrasts.end());
        // Takes the upper middle value, index 2 of 4; with no changed pixels the median stays 1.0.
        mark.medianContrast = contrasts.at(contrasts.size() / 2);
    }
    return mark;
}

} // namespace gallery
