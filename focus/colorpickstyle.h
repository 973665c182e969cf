#pragma once
// The look of the focus pages' colour buttons: filled with the chosen colour. The keyboard's
// focus shows as a ring along the button's rounded edge, in a colour that stands out from the
// chosen one, whatever it is.

#include <QColor>
#include <QString>

namespace focusstyle {

QString colorPickSheet(const QColor& c);

// The colour of the focus ring on a button filled with c: the focus ring's own colour where it
// stands out from c, else dark or white, whichever stands out more.
QColor focusRingOn(const QColor& c);

} // namespace focusstyle
