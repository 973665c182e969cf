#pragma once
// The pointer of the X server Qt shows its windows on, read through a connection of its own, so
// that a thread other than the GUI thread can sample it without touching Qt's connection (whose
// reader thread would be woken by every reply).

#include <QPoint>
#include <optional>

namespace sysapi::x11 {

// Opens the connection the pointer is read through, once per process. Only the GUI thread may
// ask Qt which platform runs, so it decides here; until then askPointer() asks nothing.
// Returns whether the server can be asked.
bool openPointerReader();

// Asks for the pointer on the default screen's root window without waiting for the answer:
// the request's number, or nothing before openPointerReader() succeeded or when the server
// cannot be reached. Every number given is either answered through pointerAnswer() or dropped
// through dropPointerAnswer(). Thread-safe, as the two below.
std::optional<unsigned> askPointer();
// The answer to askPointer()'s request, in the server's pixels; waits for it only when it has
// not arrived yet. Nothing when the server did not answer.
std::optional<QPoint> pointerAnswer(unsigned request);
// Frees the answer of a request that will not be taken.
void dropPointerAnswer(unsigned request);

} // namespace sysapi::x11
