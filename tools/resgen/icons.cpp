/*
 * Paints every raster image of the resource set with QPainter vector drawing; nothing is loaded
 * from disk. Each glyph function draws one shape on a 24-unit grid in a caller-given colour.
 * paintGlyph and glyphIn scale the painter so that grid fills any cell, and glyphImage, strip and
 * the indicator builders turn those draws into finished QImages. paintAll calls them in a fixed
 * order and returns named Picture entries. paintAppIcon is also exported for the larger icon
 * sizes, and makeIcns packs already-encoded PNG chunks into an ICNS container. The only state
 * shared between functions is the palette constants.
 */
#include "icons.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <QtMath>
#include <functional>

namespace resgen {
namespace {

// Palette shared by every icon.
const QColor kGrey(0x6B, 0x72, 0x80);        // idle glyphs
const QColor kTeal(0x0F, 0x7E, 0x8E);        // selected and pressed glyphs
const QColor kAccent(0x16, 0x9E, 0xB2);      // the accent colour
// Used only for the 18-pixel "chevron" image in paintAll.
const QColor kChevronGrey(156, 163, 175);

// Glyphs are drawn on a 24-unit grid with 2-unit round strokes, then scaled to the image.
using Glyph = std::function<void(QPainter&, const QColor&)>;

// Every image starts as premultiplied ARGB cleared to transparent. The fill matters because a
// freshly constructed QImage holds uninitialised pixels, and each later shape composites over this
// background.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Round caps and joins with no brush make later shapes plain outlines. The width is in grid units
// and is scaled with the painter, so the default 2.0 becomes 4.5 pixels in a 54-pixel image (2 ×
// 54/24).
void stroke(QPainter& p, const QColor& c, double width = 2.0)
{
    QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// Clears the pen so filled dots and shapes are not thickened by an outline in the previous stroke
// colour.
void fill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Paints a glyph into the square cell (x, y, size) of an image.
void paintGlyph(QImage& img, const QRectF& cell, const Glyph& glyph, const QColor& c)
{
    // The painter lives only for this call, so painting has ended before the caller uses the
    // image.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling puts grid point (0,0) at the cell's corner and (24,24) at its
    // opposite corner. A 36-pixel cell gives a scale of 1.5.
    p.translate(cell.topLeft());
    p.scale(cell.width() / 24.0, cell.height() / 24.0);
    glyph(p, c);
}

// The cell is the whole square image, so the glyph fills it edge to edge.
QImage glyphImage(int size, const Glyph& glyph, const QColor& c)
{
    QImage img = blank(size, size);
    paintGlyph(img, QRectF(0, 0, size, size), glyph, c);
    return img;
}

// --- glyphs --------------------------------------------------------------------------------

void monitorGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    p.drawRoundedRect(QRectF(3, 4, 18, 12), 2, 2);
    p.drawLine(QPointF(12, 16), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void displayGlyph(QPainter& p, const QColor& c)
{
    // Draws the monitor outline first, then adds a filled left half-disc and a thinner full circle
    // inside the screen.
    monitorGlyph(p, c);
    // a half-disc inside the screen: warm/neutral light
    fill(p, c);
    QPainterPath half;
    // (12,7) is the top of the 6-unit circle centred at (12,10). Sweeping 180 degrees
    // anticlockwise from 90 degrees traces the left half, and closeSubpath joins the bottom point
    // back to the top.
    half.moveTo(12, 7);
    half.arcTo(QRectF(9, 7, 6, 6), 90, 180);
    half.closeSubpath();
    p.drawPath(half);
    stroke(p, c, 1.4);
    p.drawEllipse(QRectF(9, 7, 6, 6));
}

void timerGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    // The dial is centred 1.5 units below the grid centre, leaving room above it for the top bar,
    // its stem and the short slanted tick at upper right.
    p.drawEllipse(QPointF(12, 13.5), 7.5, 7.5);
    p.drawLine(QPointF(12, 13.5), QPointF(12, 9.5));
    p.drawLine(QPointF(12, 13.5), QPointF(14.8, 15.3));
    p.drawLine(QPointF(9.5, 2.8), QPointF(14.5, 2.8));
    p.drawLine(QPointF(12, 2.8), QPointF(12, 6));
    p.drawLine(QPointF(18.2, 6.2), QPointF(19.6, 4.8));
}

void focusGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    // Each corner is three points drawn as an open polyline, giving four L-shaped brackets around
    // a ring and a filled centre dot.
    const QPointF corners[4][3] = {{{3, 8}, {3, 3}, {8, 3}},
                                   {{16, 3}, {21, 3}, {21, 8}},
                                   {{21, 16}, {21, 21}, {16, 21}},
                                   {{8, 21}, {3, 21}, {3, 16}}};
    for (const auto& corner : corners)
        p.drawPolyline(corner, 3);
    p.drawEllipse(QPointF(12, 12), 4, 4);
    fill(p, c);
    p.drawEllipse(QPointF(12, 12), 1.4, 1.4);
}

void optionsGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    struct Row { double y, knob; };
    // Each row's line is split around its knob, with a gap of 2.4 on each side that equals the
    // knob radius, so the line ends at the circle's edge. For the row at y 12 with the knob at
    // 8.5, the line runs 3 to 6.1 and 10.9 to 21.
    for (const Row r : {Row{6, 15}, Row{12, 8.5}, Row{18, 16.5}}) {
        p.drawLine(QPointF(3, r.y), QPointF(r.knob - 2.4, r.y));
        p.drawLine(QPointF(r.knob + 2.4, r.y), QPointF(21, r.y));
        p.drawEllipse(QPointF(r.knob, r.y), 2.4, 2.4);
    }
}

void aboutGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    // Also drawn by infoGlyph, so changing this changes both the "about" page icons and
    // "about_driver".
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    fill(p, c);
    p.drawEllipse(QPointF(12, 7.6), 1.3, 1.3);
}

void pauseGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(10, 9), QPointF(10, 15));
    p.drawLine(QPointF(14, 9), QPointF(14, 15));
}

void healthGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    QPainterPath heart;
    // The heart path is mirror-symmetric about x = 12. A thinner pulse line is then drawn across
    // its middle.
    heart.moveTo(12, 19.5);
    heart.cubicTo(4.5, 14.5, 2.5, 10.5, 4.3, 7.2);
    heart.cubicTo(6.2, 3.9, 10.4, 4.4, 12, 7.6);
    heart.cubicTo(13.6, 4.4, 17.8, 3.9, 19.7, 7.2);
    heart.cubicTo(21.5, 10.5, 19.5, 14.5, 12, 19.5);
    heart.closeSubpath();
    p.drawPath(heart);
    stroke(p, c, 1.6);
    p.drawPolyline(QPolygonF({{6.5, 11.5}, {9.5, 11.5}, {11, 9.3}, {13, 13.8}, {14.5, 11.5}, {17.5, 11.5}}));
}

void gameGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    // One closed outline for the controller body. A thinner cross and two filled dots are drawn on
    // top.
    QPainterPath body;
    body.moveTo(7, 7);
    body.lineTo(17, 7);
    body.cubicTo(20, 7, 21.5, 9.5, 21.8, 13);
    body.cubicTo(22.2, 17.5, 19, 19, 17, 16.5);
    body.lineTo(15.5, 15);
    body.lineTo(8.5, 15);
    body.lineTo(7, 16.5);
    body.cubicTo(5, 19, 1.8, 17.5, 2.2, 13);
    body.cubicTo(2.5, 9.5, 4, 7, 7, 7);
    body.closeSubpath();
    p.drawPath(body);
    stroke(p, c, 1.7);
    p.drawLine(QPointF(7.5, 9.6), QPointF(7.5, 13.2));
    p.drawLine(QPointF(5.7, 11.4), QPointF(9.3, 11.4));
    fill(p, c);
    p.drawEllipse(QPointF(15.6, 10.4), 1.1, 1.1);
    p.drawEllipse(QPointF(17.6, 12.4), 1.1, 1.1);
}

void movieGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
    // Drawn while the stroke brush is still empty, so the play triangle is outlined, not filled.
    QPolygonF play({{10.2, 9}, {15.2, 12}, {10.2, 15}});
    p.drawPolygon(play);
}

void officeGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    p.drawRoundedRect(QRectF(3, 7.5, 18, 12), 2, 2);
    p.drawPolyline(QPolygonF({{9, 7.5}, {9, 5.5}, {10, 4.5}, {14, 4.5}, {15, 5.5}, {15, 7.5}}));
    p.drawLine(QPointF(3.5, 12.5), QPointF(20.5, 12.5));
    p.drawLine(QPointF(12, 11.5), QPointF(12, 13.8));
}

void editingGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    p.drawPolygon(QPolygonF({{4, 20}, {5, 15.8}, {15.8, 5}, {19, 8.2}, {8.2, 19}}));
    p.drawLine(QPointF(13.6, 7.2), QPointF(16.8, 10.4));
    p.drawLine(QPointF(13, 20), QPointF(20, 20));
}

void readingGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    QPainterPath book;
    // Both pages meet at the spine at x = 12. The separate line down the spine is drawn after the
    // closed outline.
    book.moveTo(12, 6.5);
    book.cubicTo(9.5, 4.8, 6, 4.6, 3, 5.6);
    book.lineTo(3, 18.6);
    book.cubicTo(6, 17.6, 9.5, 17.8, 12, 19.4);
    book.cubicTo(14.5, 17.8, 18, 17.6, 21, 18.6);
    book.lineTo(21, 5.6);
    book.cubicTo(18, 4.6, 14.5, 4.8, 12, 6.5);
    book.closeSubpath();
    p.drawPath(book);
    p.drawLine(QPointF(12, 6.5), QPointF(12, 19.2));
}

void customGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    QPainterPath palette;
    palette.moveTo(12, 3);
    palette.cubicTo(17, 3, 21, 6.6, 21, 11);
    palette.cubicTo(21, 14, 18.8, 15.5, 16.5, 15.2);
    palette.cubicTo(14.6, 15, 13.4, 16.4, 14.2, 18);
    palette.cubicTo(15, 19.8, 13.8, 21, 12, 21);
    palette.cubicTo(7, 21, 3, 17, 3, 12);
    palette.cubicTo(3, 7, 7, 3, 12, 3);
    palette.closeSubpath();
    p.drawPath(palette);
    fill(p, c);
    for (const QPointF& dot : {QPointF(7.6, 12.6), QPointF(8.6, 8.2), QPointF(12.4, 6.6), QPointF(16.2, 8.6)})
        p.drawEllipse(dot, 1.35, 1.35);
}

void gearGlyph(QPainter& p, const QColor& c)
{
    // Builds 8 teeth from 32 points, four per tooth. Points with i % 4 of 0 or 1 lie on the outer
    // radius 9.6, and points 2 and 3 lie on the inner radius 7.4. Each step is 11.25 degrees, and
    // the start at minus 90 degrees puts the first tooth at the top.
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i / double(teeth * 4)) * 2 * M_PI - M_PI / 2;
        const double r = (i % 4 == 0 || i % 4 == 1) ? 9.6 : 7.4;
        // For i = 0 the angle is −π/2, so the point is (12, 2.4). For i = 2 the radius drops to
        // 7.4, which starts the root between teeth.
        const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    // With OddEvenFill, the added inner circle is cut out of the filled gear as a hole.
    gear.addEllipse(QPointF(12, 12), 3.1, 3.1);
    gear.setFillRule(Qt::OddEvenFill);
    // A thin pen in the brush colour softens the filled edge without changing the shape much.
    QPen pen(c, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(c);
    p.drawPath(gear);
}

void resetGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.2);
    const QRectF box(4.5, 4.5, 15, 15);
    // QPainter arc angles are in sixteenths of a degree. The arc starts at 100 degrees and runs
    // 290 degrees anticlockwise to 30 degrees, leaving a 70-degree gap near the top right where
    // the arrowhead sits.
    p.drawArc(box, 100 * 16, 290 * 16);
    // arrow head at the arc's start (top), pointing anticlockwise
    fill(p, c);
    p.drawPolygon(QPolygonF({{13.8, 1.8}, {13.8, 7.8}, {9.0, 4.6}}));
}

void sunGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    p.drawEllipse(QPointF(12, 12), 4, 4);
    // Eight rays 45 degrees apart run from radius 7 to 9.5, leaving a 3-unit gap outside the
    // radius-4 disc.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)),
                   QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
    }
}

void thermometerGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    QPainterPath t;
    t.moveTo(9.8, 14.2);
    t.lineTo(9.8, 5);
    // A clockwise half-turn over the 4.4-unit rectangle rounds the top of the stem from its left
    // side to its right side.
    t.arcTo(QRectF(9.8, 2.8, 4.4, 4.4), 180, -180);
    t.lineTo(14.2, 14.2);
    // The bulb arc starts at 61 degrees and turns 302 degrees clockwise around the bottom, ending
    // at 119 degrees. The 58-degree opening left at the top is where the stem joins.
    t.arcTo(QRectF(8, 12.6, 8, 8), 61, -302);
    t.closeSubpath();
    p.drawPath(t);
    fill(p, c);
    p.drawEllipse(QPointF(12, 16.6), 2.1, 2.1);
    stroke(p, c, 1.6);
    p.drawLine(QPointF(12, 15), QPointF(12, 9));
    p.drawLine(QPointF(17, 6), QPointF(19.5, 6));
    p.drawLine(QPointF(17, 9.5), QPointF(19.5, 9.5));
}

void envelopeGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    // Also drawn by letterGlyph, which adds a tick over the lower right corner.
    p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
    p.drawPolyline(QPolygonF({{3.8, 7}, {12, 13}, {20.2, 7}}));
}

void homeGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    // The roof is an open polyline. The walls are a separate open polyline, so no line is drawn
    // across the top of the walls under the roof.
    p.drawPolyline(QPolygonF({{3, 11.5}, {12, 3.5}, {21, 11.5}}));
    p.drawPolyline(QPolygonF({{5.5, 9.5}, {5.5, 20}, {18.5, 20}, {18.5, 9.5}}));
    p.drawRect(QRectF(10, 14, 4, 6));
}

// An open letter with a tick: a message read.
void letterGlyph(QPainter& p, const QColor& c)
{
    envelopeGlyph(p, c);
    stroke(p, c, 1.8);
    p.drawPolyline(QPolygonF({{14.5, 16.2}, {16.5, 18}, {20.5, 14}}));
}

// Two arrows chasing each other round a circle.
void syncGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    const QRectF box(4.5, 4.5, 15, 15);
    // Two 130-degree arcs start 180 degrees apart, at 30 and 210. The two arrowheads are point
    // reflections of each other through (12,12), for example (18.3,4.2) and (5.7,19.8).
    p.drawArc(box, 30 * 16, 130 * 16);
    p.drawArc(box, 210 * 16, 130 * 16);
    fill(p, c);
    p.drawPolygon(QPolygonF({{18.3, 4.2}, {19.7, 9.8}, {14.2, 8.4}}));
    p.drawPolygon(QPolygonF({{5.7, 19.8}, {4.3, 14.2}, {9.8, 15.6}}));
}

void infoGlyph(QPainter& p, const QColor& c)
{
    aboutGlyph(p, c);
}

void eyeGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c);
    QPainterPath eye;
    eye.moveTo(2.5, 12);
    eye.cubicTo(6, 5.5, 18, 5.5, 21.5, 12);
    eye.cubicTo(18, 18.5, 6, 18.5, 2.5, 12);
    eye.closeSubpath();
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3.3, 3.3);
    fill(p, c);
    p.drawEllipse(QPointF(12, 12), 1.4, 1.4);
}

void chevronGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.6);
    p.drawPolyline(QPolygonF({{6, 9}, {12, 15}, {18, 9}}));
}

void crossGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.8);
    p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
}

void minusGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.8);
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
}

void pictureGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.8);
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
    p.drawPolyline(QPolygonF({{3.8, 17}, {9, 11.8}, {13, 15.5}, {15.8, 12.8}, {20.2, 17}}));
    fill(p, c);
    p.drawEllipse(QPointF(15.5, 8.8), 1.7, 1.7);
}

// A loudspeaker with two sound waves.
void speakerGlyph(QPainter& p, const QColor& c)
{
    fill(p, c);
    // The body is filled first. The pen is then switched on for the two wave arcs, which are
    // centred on 0 degrees, so they open to the right.
    p.drawPolygon(QPolygonF({{3.5, 9}, {7.5, 9}, {12.5, 4.5}, {12.5, 19.5}, {7.5, 15}, {3.5, 15}}));
    stroke(p, c, 1.8);
    p.drawArc(QRectF(10, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8, 4.5, 14, 15), -55 * 16, 110 * 16);
}

void wandGlyph(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.4);
    p.drawLine(QPointF(4, 20), QPointF(14.5, 9.5));
    stroke(p, c, 1.7);
    // Draws a plus sign with arm length r centred at the given point, using the painter captured
    // by reference.
    auto sparkle = [&](QPointF at, double r) {
        p.drawLine(at - QPointF(r, 0), at + QPointF(r, 0));
        p.drawLine(at - QPointF(0, r), at + QPointF(0, r));
    };
    sparkle({17.5, 6.5}, 2.6);
    sparkle({20.5, 12.5}, 1.5);
    sparkle({11.5, 3.8}, 1.5);
}

// --- composed images -----------------------------------------------------------------------

// A horizontal strip of square cells: normal, hovered, pressed.
QImage strip(int cell, const std::function<void(QPainter&, QRectF, int)>& paintCell)
{
    // The image is three cells wide. A cell of 28 gives an 84 × 28 image, with state 1 starting at
    // x = 28.
    QImage img = blank(cell * 3, cell);
    for (int state = 0; state < 3; ++state) {
        // A new painter for each state means pen, brush and transform changes made in one cell
        // cannot carry over into the next.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paintCell(p, QRectF(state * cell, 0, cell, cell), state);
    }
    return img;
}

void glyphIn(QPainter& p, const QRectF& cell, const Glyph& glyph, const QColor& c)
{
    // save and restore undo both the grid transform and the pen and brush the glyph sets, so later
    // drawing by the caller stays in pixel units.
    p.save();
    p.translate(cell.topLeft());
    p.scale(cell.width() / 24.0, cell.height() / 24.0);
    glyph(p, c);
    p.restore();
}

QImage windowButtonStrip(const Glyph& glyph, bool danger)
{
    // State 0 keeps a transparent background, so its circle paints nothing visible. States 1 and 2
    // use the hover and pressed colours, with a separate pair when danger is set.
    return strip(28, [&](QPainter& p, QRectF cell, int state) {
        QColor bg = Qt::transparent;
        QColor fg = kGrey;
        if (state > 0) {
            if (danger) {
                bg = state == 1 ? QColor(0xE5, 0x48, 0x4D) : QColor(0xC9, 0x3C, 0x40);
                fg = Qt::white;
            } else {
                bg = state == 1 ? QColor(0xEE, 0xF1, 0xF4) : QColor(0xDF, 0xE3, 0xE8);
                fg = QColor(0x1F, 0x29, 0x37);
            }
        }
        fill(p, bg);
        // Insetting by 4 pixels leaves a 20-pixel circle in the 28-pixel cell. The glyph still
        // uses the full cell, so the cross's 7-unit span is about 8.2 pixels.
        p.drawEllipse(cell.adjusted(4, 4, -4, -4));
        glyphIn(p, cell, glyph, fg);
    });
}

QImage stateStrip(int cell, const Glyph& glyph)
{
    // Indexed by the state strip passes, which is only 0, 1 or 2.
    const QColor colours[3] = {QColor(0x94, 0xA3, 0xB8), kAccent, kTeal};
    return strip(cell, [&](QPainter& p, QRectF r, int state) { glyphIn(p, r, glyph, colours[state]); });
}

QImage checkIndicator(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling the whole painter lets the 24-unit drawing fill any size. At 16 pixels the 22-unit
    // box is about 14.7 pixels.
    p.scale(size / 24.0, size / 24.0);
    fill(p, kAccent);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5, 5);
    stroke(p, Qt::white, 3.0);
    p.drawPolyline(QPolygonF({{6, 12.5}, {10.3, 16.6}, {18.2, 7.8}}));
    return img;
}

QImage radioIndicator(int size, const QColor& ring, bool checked)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    // The ring is thicker when checked. Its radius of 10.2 plus half the thickest pen, 1.2, stays
    // inside the 12-unit half-width.
    p.setPen(QPen(ring, checked ? 2.4 : 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 10.2, 10.2);
    if (checked) {
        fill(p, ring);
        p.drawEllipse(QPointF(12, 12), 5, 5);
    }
    return img;
}

QImage questionMark(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    fill(p, QColor(0x9C, 0xA3, 0xAF));
    p.drawEllipse(QPointF(12, 12), 11, 11);
    stroke(p, Qt::white, 2.4);
    QPainterPath q;
    q.moveTo(8.6, 9.4);
    q.cubicTo(8.6, 7.2, 10.2, 6, 12.1, 6);
    q.cubicTo(14.1, 6, 15.5, 7.3, 15.5, 9.1);
    q.cubicTo(15.5, 11.6, 12.1, 11.8, 12.1, 14.3);
    p.drawPath(q);
    fill(p, Qt::white);
    p.drawEllipse(QPointF(12.1, 17.7), 1.5, 1.5);
    return img;
}

QImage pillImage(int w, int h, const QColor& bg, const QColor& border, double radius)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A border with zero alpha means no pen at all. The half-pixel offset and the w − 1 size keep
    // a 1-pixel stroke on pixel centres inside the image, so at 80 × 28 the shape spans 0.5 to
    // 79.5 by 0.5 to 27.5.
    p.setPen(border.alpha() ? QPen(border, 1) : QPen(Qt::NoPen));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    return img;
}

QImage alarmClockBackground(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    // The glow's alpha falls from 70 at the centre to 0 at the image edge. The white face covers
    // the middle out to 0.34 of the size.
    QRadialGradient glow(centre, size / 2.0);
    glow.setColorAt(0.0, QColor(22, 158, 178, 70));
    glow.setColorAt(0.7, QColor(22, 158, 178, 25));
    glow.setColorAt(1.0, QColor(22, 158, 178, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, size / 2.0, size / 2.0);
    // Pen widths are fractions of the size, so at 160 pixels the ring is 4 pixels wide and the
    // ticks about 2.7.
    p.setPen(QPen(QColor(22, 158, 178, 120), size / 40.0));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, size * 0.34, size * 0.34);
    // hour ticks
    p.setPen(QPen(QColor(0x94, 0xA3, 0xB8), size / 60.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Every third tick, starting at angle 0 on the right, starts at 0.25 of the size instead
        // of 0.275. All ticks end at 0.3, so those four are longer.
        const double r1 = size * (i % 3 == 0 ? 0.25 : 0.275), r2 = size * 0.3;
        p.drawLine(centre + QPointF(r1 * std::cos(a), r1 * std::sin(a)),
                   centre + QPointF(r2 * std::cos(a), r2 * std::sin(a)));
    }
    return img;
}

QImage reminderBackground(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE5, 0xE7, 0xEB), 1));
    // The gradient runs top to bottom in pixel coordinates, so it spans the full height h.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xFE, 0xFE, 0xFE));
    g.setColorAt(1, QColor(0xF7, 0xFB, 0xFC));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 16, 16);
    fill(p, QColor(22, 158, 178, 30));
    // The tinted bar is inset 12 pixels from the top, bottom and left. At a height of 110 it is 86
    // pixels tall.
    p.drawRoundedRect(QRectF(12, 12, 6, h - 24), 3, 3);
    return img;
}

QImage tipsUpBackground(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double arrow = 6;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0, arrow, w, h - arrow), 6, 6);
    QPainterPath tip;
    // The triangle's base sits half a unit below the bubble's top edge, so the shapes overlap.
    // United, they form one outline that is filled once. At width 120 the tip is at x = 60 and the
    // base spans 54 to 66.
    tip.moveTo(w / 2.0 - arrow, arrow + 0.5);
    tip.lineTo(w / 2.0, 0);
    tip.lineTo(w / 2.0 + arrow, arrow + 0.5);
    tip.closeSubpath();
    fill(p, QColor(0x1F, 0x29, 0x37));
    p.drawPath(bubble.united(tip));
    return img;
}

QImage breakBadge(int size, const QColor& colour)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    fill(p, colour);
    p.drawEllipse(QPointF(12, 12), 11.5, 11.5);
    // a cup with steam
    stroke(p, Qt::white, 1.7);
    // The cup is a closed outline with rounded lower corners. The handle is the right half of a
    // small ellipse, −90 to +90 degrees, and two short lines above it are the steam.
    QPainterPath cup;
    cup.moveTo(6.5, 10.5);
    cup.lineTo(15.5, 10.5);
    cup.lineTo(15.5, 14.5);
    cup.cubicTo(15.5, 16.5, 14, 18, 12, 18);
    cup.lineTo(10, 18);
    cup.cubicTo(8, 18, 6.5, 16.5, 6.5, 14.5);
    cup.closeSubpath();
    p.drawPath(cup);
    p.drawArc(QRectF(14, 11.2, 4, 3.6), -90 * 16, 180 * 16);
    p.drawLine(QPointF(9.5, 5.8), QPointF(9.5, 8));
    p.drawLine(QPointF(12.5, 5.8), QPointF(12.5, 8));
    return img;
}

QImage pomodoroImage(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    // The gradient centre (9.5,11) is up and left of the body's centre (12,13.5), so the body is
    // lightest toward the upper left.
    QRadialGradient body(QPointF(9.5, 11), 11);
    body.setColorAt(0, QColor(0xFF, 0x7A, 0x6B));
    body.setColorAt(1, QColor(0xD9, 0x3A, 0x2E));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QRectF(2.5, 5, 19, 17));
    fill(p, QColor(0x3F, 0xA3, 0x4D));
    for (int i = 0; i < 5; ++i) {
        // Each leaf is an ellipse reaching 5 units out from the stem point (12,6.4), rotated in
        // 72-degree steps from −90 so the first points straight up. save and restore drop each
        // rotation but keep the painter's scale.
        p.save();
        p.translate(12, 6.4);
        p.rotate(-90 + i * 72);
        p.drawEllipse(QRectF(0, -1.2, 5, 2.4));
        p.restore();
    }
    stroke(p, QColor(0x2F, 0x85, 0x3B), 1.6);
    p.drawLine(QPointF(12, 6), QPointF(12.8, 2.8));
    // highlight
    fill(p, QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(6, 9, 3.2, 2.2));
    return img;
}

} // namespace

QImage paintAppIcon(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The background gradient is given in grid units, so it runs corner to corner at every output
    // size.
    p.scale(size / 24.0, size / 24.0);
    QLinearGradient bg(0, 0, 24, 24);
    bg.setColorAt(0, QColor(0x2C, 0xC4, 0xD6));
    bg.setColorAt(1, QColor(0x0F, 0x7E, 0x8E));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5.2, 5.2);
    // the eye
    QPainterPath eye;
    eye.moveTo(3.8, 12.4);
    eye.cubicTo(7, 6.4, 17, 6.4, 20.2, 12.4);
    eye.cubicTo(17, 18.4, 7, 18.4, 3.8, 12.4);
    eye.closeSubpath();
    fill(p, Qt::white);
    p.drawPath(eye);
    // a warm iris, half in shade: light that turns warm in the evening
    QRadialGradient iris(QPointF(11.2, 11.6), 4.2);
    iris.setColorAt(0, QColor(0xFF, 0xD3, 0x7A));
    iris.setColorAt(1, QColor(0xF2, 0x9A, 0x3A));
    p.setBrush(iris);
    p.drawEllipse(QPointF(12, 12.4), 3.7, 3.7);
    fill(p, QColor(0x12, 0x3A, 0x44));
    p.drawEllipse(QPointF(12, 12.4), 1.6, 1.6);
    fill(p, QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(13.1, 11.3), 0.7, 0.7);
    return img;
}

QByteArray makeIcns(const QList<QPair<QByteArray, QByteArray>>& chunks)
{
    QByteArray body;
    // Each chunk is a type code, a big-endian length and the PNG bytes. The length counts the 8
    // header bytes as well as the payload.
    for (const auto& [type, png] : chunks) {
        char len[4];
        qToBigEndian(quint32(png.size() + 8), len);
        body.append(type.left(4));
        body.append(len, 4);
        body.append(png);
    }
    char total[4];
    // The total also counts the 8 bytes of the "icns" tag and the total field. One 1000-byte PNG
    // gives a chunk length of 1008 and a total of 1016.
    qToBigEndian(quint32(body.size() + 8), total);
    return QByteArray("icns") + QByteArray(total, 4) + body;
}

QList<Picture> paintAll()
{
    QList<Picture> out;
    // Appends ".png" to each name. The list keeps the call order below.
    auto add = [&](const QString& name, const QImage& image) { out.append({name + ".png", image}); };

    add("main", paintAppIcon(32));
    {   // menu-bar template: black on transparent, the system tints it
        QImage bar = blank(36, 36);
        // Draws the eye at 36 pixels, so the 24-unit grid scales by 1.5.
        paintGlyph(bar, QRectF(0, 0, 36, 36), eyeGlyph, Qt::black);
        add("main_bar", bar);
    }

    const struct { const char* name; Glyph glyph; } pages[] = {
        {"display", displayGlyph}, {"timer", timerGlyph}, {"focus", focusGlyph},
        {"options", optionsGlyph}, {"about", aboutGlyph}};
    // Each page gives a grey 54-pixel image and a teal "_press" image of the same glyph.
    for (const auto& page : pages) {
        add(page.name, glyphImage(54, page.glyph, kGrey));
        add(QString(page.name) + "_press", glyphImage(54, page.glyph, kTeal));
    }

    const struct { const char* name; Glyph glyph; } modes[] = {
        {"pause", pauseGlyph}, {"health", healthGlyph}, {"game", gameGlyph}, {"movie", movieGlyph},
        {"office", officeGlyph}, {"editing", editingGlyph}, {"reading", readingGlyph}, {"custom", customGlyph}};
    // Same pairing as the pages, at 48 pixels.
    for (const auto& mode : modes) {
        add(mode.name, glyphImage(48, mode.glyph, kGrey));
        add(QString(mode.name) + "_press", glyphImage(48, mode.glyph, kTeal));
    }

    // Only the close strip uses the danger colours. Both strips come out 84 × 28.
    add("close", windowButtonStrip(crossGlyph, true));
    add("min", windowButtonStrip(minusGlyph, false));
    add("arrow", glyphImage(16, chevronGlyph, kGrey));
    add("arrow_hover", glyphImage(16, chevronGlyph, kAccent));
    add("check", checkIndicator(16));
    add("chevron", glyphImage(18, chevronGlyph, kChevronGrey));
    add("radio", radioIndicator(16, QColor(0xC5, 0xCB, 0xD3), false));
    add("radio_check", radioIndicator(16, kAccent, true));
    add("radio_hover", radioIndicator(16, kAccent, false));
    add("question", questionMark(16));
    // State strips are three cells wide: 60 × 20 for reset and 54 × 18 for the gear.
    add("reset", stateStrip(20, resetGlyph));
    add("setting", stateStrip(18, gearGlyph));
    add("image", glyphImage(32, pictureGlyph, QColor(0xE5, 0xE5, 0xEA)));
    add("speaker", glyphImage(16, speakerGlyph, QColor(0x66, 0x66, 0x66)));
    add("monitor", glyphImage(44, monitorGlyph, kGrey));
    add("monitor_hover", glyphImage(44, monitorGlyph, kAccent));
    add("monitor_press", glyphImage(44, monitorGlyph, kTeal));
    add("icon_brightness", glyphImage(24, sunGlyph, kGrey));
    add("icon_colortemp", glyphImage(24, thermometerGlyph, kGrey));
    add("icon_contact", glyphImage(24, envelopeGlyph, kGrey));
    add("about_homepage", glyphImage(32, homeGlyph, kGrey));
    add("about_feedback", glyphImage(32, letterGlyph, kGrey));
    add("about_update", glyphImage(32, syncGlyph, kGrey));
    add("about_driver", glyphImage(32, infoGlyph, kGrey));

    // Backgrounds are painted directly at fixed pixel sizes rather than on the 24-unit grid.
    add("alarm_clock_bg", alarmClockBackground(160));
    add("clock_bg", pillImage(80, 28, QColor(30, 30, 30, 166), QColor(150, 150, 150, 26), 14));
    add("reminder_bg", reminderBackground(450, 110));
    add("tab_bg", pillImage(300, 30, QColor(0xFE, 0xFC, 0xF9), QColor(0xEC, 0xEB, 0xE7), 15));
    add("tab_left_bg", pillImage(150, 30, QColor(0xD7, 0xEF, 0xF2), Qt::transparent, 12));
    add("tips_up_bg", tipsUpBackground(120, 44));

    add("break_green", breakBadge(32, QColor(0x2D, 0xB3, 0x7A)));
    add("break_red", breakBadge(32, QColor(0xE5, 0x48, 0x4D)));
    add("float_eye", glyphImage(32, eyeGlyph, Qt::white));
    add("eye", glyphImage(40, eyeGlyph, kTeal));
    add("pomodoro", pomodoroImage(48));

    // The wand follows the same grey and teal "_press" pairing as the page and mode icons.
    add("magicx", glyphImage(48, wandGlyph, kGrey));
    add("magicx_press", glyphImage(48, wandGlyph, kTeal));
    return out;
}

} // namespace resgen
