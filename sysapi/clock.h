#pragma once
// Time as the system reports it: a monotonic millisecond count and the local wall clock.
// Both follow real time until a test sets them.

#include <QDateTime>
#include <QtGlobal>

namespace sysapi::clock {

qint64 monotonicMs();
QDateTime localNow();
// The wall clock as milliseconds since the epoch: localNow() without its time-zone work, for
// the many readers that only take differences.
qint64 epochMs();

// Blocks the calling thread for ms milliseconds (the waits between I2C attempts). Tests can
// make it return at once; then it only records the wait and moves a frozen clock forward.
void sleepMs(int ms);

} // namespace sysapi::clock
