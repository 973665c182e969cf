#pragma once
// The mark a control shows for the keyboard's focus, measured from two pictures of the same
// place: with the focus and without it. Shared by the gallery's focus sheets and the tests.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

namespace gallery {

struct FocusMark {
    QList<QPoint> points;   // pixels that differ, in the pictures' coordinates
    int strongest = 0;      // the largest change of one channel
    int standingOut = 0;    // pixels that stand out at least 3 to 1 from what they cover
    qreal medianContrast = 1.0;

    QRect bounds() const;
    bool contains(const QPoint& p) const { return points.contains(p); }
    // The bounding box's corners changed: the mark is a frame with square corners.
    bool squareCorners() const;
    // As much as a line 1 px wide all round the mark's shape (for a round shape, the circle in
    // its bounds) stands out at least 3 to 1.
    bool enoughContrast() const;
};

// Pixels differ when one channel moves by more than tolerance (antialiased edges drawn twice
// may move by a little). Both pictures in one format, of one size.
FocusMark focusMarkOf(const QImage& focused, const QImage& plain, int tolerance = 24);

} // namespace gallery
