#pragma once
// Hover for our floating windows while another application is active: the system sends no
// mouse-moved events to an inactive application's windows, so a global mouse monitor watches
// the pointer and we synthesise Qt's enter, leave and move events for the topmost registered
// window under it. Everything runs on the GUI thread.

class QWidget;

namespace OSXMouseTracking {

// Registers a top-level widget (its native window is created when missing) and makes it a
// non-activating panel on every Space. Safe from any thread and more than once; the widget
// leaves the table when it is destroyed.
void setupMouseTracking(QWidget* widget);

} // namespace OSXMouseTracking
