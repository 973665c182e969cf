#pragma once
// Where the keyboard's focus shows. A control shows it while it holds the focus that the keyboard
// brought (Tab, Backtab, an arrow key within a row of buttons, a shortcut), and only then: a
// click, the window coming to the front or a program's own setFocus bring focus a user did not
// move, and show nothing. The focus is then drawn as a ring along the control's own shape:
// painted controls draw it with drawRing; a control the style sheet draws carries the dynamic
// property "keyboardFocus", which the sheets select ([keyboardFocus="true"]).
// A row of buttons (an exclusive group) is one stop: Tab and Shift+Tab enter it at its chosen
// member, as they enter a group of radio buttons, and the arrows move within it.

#include <QColor>

class QPainter;
class QRectF;
class QWidget;

namespace keyboardfocus {

// The colour of every focus ring: it stands out at least 3 to 1 from every light surface the
// pages draw (white, the cards, the grey rows, a chosen pill).
QColor ringColor();

// Follows the widget's focus from now on (once per widget, however often it is called).
void follow(QWidget* widget);
// Follows root and every widget under it that the Tab key can reach.
void followAll(QWidget* root);

// The widget holds the focus and the keyboard brought it there.
bool shown(const QWidget* widget);

// What moved the focus that comes in or goes out for a reason, asked while its event is handled.
enum class Mover {
    Keyboard,    // Tab, Backtab, an arrow key within a row of buttons, a shortcut
    Mouse,       // a click
    Program,     // the program: a page or tab shown, a control hidden, a setFocus of its own
    Unchanged,   // the window went to the back and came again, or a list opened and closed: the
                 // focus stays where it was, brought as it was
};
Mover moverOf(Qt::FocusReason reason);

// How far two colours stand apart, from 1 (the same) to 21 (black and white), by their relative
// luminance.
qreal contrast(const QColor& a, const QColor& b);
// What a mark needs against what it sits on to be seen.
constexpr qreal kEnoughContrast = 3.0;

// The ring around a rounded shape: 2 px wide, 1 px clear of the shape's edge, in ringColor.
// The widget must keep 3 px around the shape for it.
void drawRing(QPainter& painter, const QRectF& shape, qreal radius);
// How far the ring reaches beyond the shape it surrounds.
constexpr int kRingReach = 3;

// The ring where ringColor alone does not stand out from what lies around it (the dark popup of
// swatches, the white page around a dark card): a 2 px band in ringColor along `outer`, with a
// white line `lineWidth` px wide along its inner side.
void drawRingWithLightLine(QPainter& painter, const QRectF& outer, qreal radius, qreal lineWidth);

} // namespace keyboardfocus
