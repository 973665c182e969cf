#pragma once
// Internal state of the clock area, shared with the test driver.

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <optional>

namespace sysapi::clock::detail {

struct State {
    QElapsedTimer realMonotonic;
    std::optional<qint64> fixedMonotonic;   // set by a test: time stands still between advances
    std::optional<QDateTime> fixedLocal;    // advanced together with the monotonic clock
    bool instantSleeps = false;             // sleepMs returns at once
    struct Sleep {
        int ms = 0;
        Qt::HANDLE thread = nullptr;
    };
    QList<Sleep> sleeps;                    // recorded while sleeps are instant
};

State& state();   // call with the world lock held

} // namespace sysapi::clock::detail
