#pragma once
// How far a line edit has scrolled its text out of view at the start, as the line edit itself
// placed the text when it painted: a text wider than its room is scrolled so that the cursor
// shows, which for a text set from code sits at its end.

#include <QLineEdit>
#include <QVariant>

// The start of the text as painted with the cursor where it is, against the start once painted
// with the cursor at the start (which shows the start); 0 when the text shows from its start.
// Leaves the cursor, and the text's place, as they were.
inline int scrolledOut(QLineEdit* edit)
{
    const auto textStart = [edit] { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
    const int cursor = edit->cursorPosition();
    (void)edit->grab();   // the line edit places its text as it paints
    edit->setCursorPosition(0);
    const int shown = textStart();
    (void)edit->grab();
    const int start = textStart();
    edit->setCursorPosition(cursor);
    (void)edit->grab();
    return start - shown;
}
