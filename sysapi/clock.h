#pragma once
// Time as the system reports it: a monotonic millisecond count and the local wall clock.
// Both follow real time until a test sets them.

#include <QDateTime>
#include <QtGlobal>

namespace sysapi::clock {

qint64 monotonicMs();
QDateTime localNow();

// Blocks the calling thread for ms milliseconds (the waits between I2C attempts). Tests can
// make it return at once; then it only records the wait and moves a frozen clock forward.
void sleepMs(int ms);

} // namespace sysapi::clock
