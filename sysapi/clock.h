#pragma once
// Time as the system reports it: a monotonic millisecond count and the local wall clock.
// Both follow real time until a test sets them.

#include <QDateTime>
#include <QtGlobal>

namespace sysapi::clock {

qint64 monotonicMs();
QDateTime localNow();

} // namespace sysapi::clock
