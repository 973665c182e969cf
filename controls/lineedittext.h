#pragma once
// How much room a line edit gives its text. A line edit lays its text out between its frame,
// padding, text margins and the buttons of its actions, a small gap inside them; a text wider
// than that is scrolled, so that its start (or its end) no longer shows.

#include <QMargins>

class QLineEdit;
class QString;

namespace lineedittext {

enum class Buttons {
    Shown,   // the buttons of the actions that show now
    All,     // as if every action's button showed
};

// The room between the line edit's left and right edges and its text.
QMargins around(const QLineEdit* edit, Buttons buttons = Buttons::Shown);

// The width a text takes, as the line edit measures it when it decides whether to scroll.
int need(const QLineEdit* edit, const QString& text);

// The width left for the text at the line edit's width.
int room(const QLineEdit* edit);

// The width at which the line edit shows the text whole.
int widthFor(const QLineEdit* edit, const QString& text, Buttons buttons = Buttons::Shown);

} // namespace lineedittext
