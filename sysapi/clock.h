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

// How far ahead of the wall clock a time noted earlier may be and still be taken as that time:
// a clock put back some hours (a wrong time zone or a clock that ran fast, mended) leaves what
// it noted that far ahead.
inline constexpr qint64 kAheadToleranceSecs = 24 * 60 * 60;
// Whether a time noted earlier (seconds since the epoch) is ahead of the clock's nowSecs by more
// than that: noted by a clock that was wrong, it says nothing of when. Every reader of a noted
// time asks here.
constexpr bool isAheadOfClock(qint64 timeSecs, qint64 nowSecs)
{
    // Unsigned: a time far ahead never overflows the difference.
    return timeSecs > nowSecs && quint64(timeSecs) - quint64(nowSecs) > quint64(kAheadToleranceSecs);
}

// Blocks the calling thread for ms milliseconds (the waits between I2C attempts). Tests can
// make it return at once; then it only records the wait and moves a frozen clock forward.
void sleepMs(int ms);

} // namespace sysapi::clock
