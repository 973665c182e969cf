#pragma once
// The pointer of the X server Qt shows its windows on, read through a connection of its own, so
// that a thread other than the GUI thread can sample it without touching Qt's connection (whose
// reader thread would be woken by every reply).

#include <QPoint>
#include <optional>

namespace sysapi::x11 {

// Opens the connection the pointer is read through, once per process. Only the GUI thread may
// ask Qt which platform runs, so it decides here; until then pointerOnRoot() reads nothing.
// Returns whether the server can be asked.
bool openPointerReader();

// The pointer on the default screen's root window, in the server's pixels; nothing before
// openPointerReader() succeeded or when the server cannot be reached. Thread-safe.
std::optional<QPoint> pointerOnRoot();

} // namespace sysapi::x11
