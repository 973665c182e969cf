#pragma once
// Where the keyboard's focus shows. A control shows it while it holds the focus that the keyboard
// brought (Tab, Backtab, a shortcut), and only then: a click, the window coming to the front or
// a program's own setFocus bring focus a user did not move, and show nothing. The focus is then
// drawn as a ring along the control's own shape: painted controls draw it with drawRing; a
// control the style sheet draws carries the dynamic property "keyboardFocus", which the sheets
// select ([keyboardFocus="true"]).

#include <QColor>

class QPainter;
class QRectF;
class QWidget;

namespace keyboardfocus {

// The colour of every focus ring.
QColor ringColor();

// Follows the widget's focus from now on (once per widget, however often it is called).
void follow(QWidget* widget);
// Follows root and every widget under it that the Tab key can reach.
void followAll(QWidget* root);

// The widget holds the focus and the keyboard brought it there.
bool shown(const QWidget* widget);

// The ring around a rounded shape: 2 px wide, 1 px clear of the shape's edge, in ringColor.
// The widget must keep 3 px around the shape for it.
void drawRing(QPainter& painter, const QRectF& shape, qreal radius);
// How far the ring reaches beyond the shape it surrounds.
constexpr int kRingReach = 3;

} // namespace keyboardfocus
