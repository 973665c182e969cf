#pragma once
// Test driver for the clock: freeze, set and advance time.

#include <QDateTime>
#include <QList>
#include <QtGlobal>

namespace sysapi::testing::clock {

// Freezes the monotonic clock at ms, and the wall clock at its current value unless a test set
// it already: both then move only with advance().
void setMonotonic(qint64 ms);
void setLocalNow(const QDateTime& dt);
// Moves both clocks forward; freezes them first when they still follow real time.
void advance(qint64 ms);
void useRealTime();

// sleepMs returns at once and records each wait (milliseconds and the sleeping thread).
void setInstantSleeps(bool instant);
struct Sleep {
    int ms = 0;
    Qt::HANDLE thread = nullptr;
};
QList<Sleep> sleeps();
void clearSleeps();

} // namespace sysapi::testing::clock
