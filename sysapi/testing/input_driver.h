#pragma once
// Test driver for the pointer, global mouse monitors and posted key events.

#include "sysapi/input.h"

#include <QList>

namespace sysapi::testing::input {

// Moves the pointer (Qt global coordinates). While our application is not active, the global
// monitors whose mask holds the event type receive the event (on the GUI thread).
// Answers how many monitors ran.
int movePointer(const QPoint& position, sysapi::input::EventType type = sysapi::input::MouseMoved);
// The pointer follows Qt's cursor again.
void followQtCursor();

int monitorCount();
void setMonitorFails(bool fails);
void setEventSourceFails(bool fails);
void setKeyboardEventFails(bool fails);
QList<sysapi::input::KeyEvent> postedKeyEvents();

} // namespace sysapi::testing::input
