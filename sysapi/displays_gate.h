#pragma once
// Internal hooks of the table writes that the test driver uses to watch and hold them. Both are
// called without the world lock held.

#include "displays.h"

#include <chrono>

namespace sysapi::displays::detail {

using WriteClock = std::chrono::steady_clock;

// Returns at once unless a test holds the display's next write; then waits for its release.
void passWriteGate(DisplayNumber display);
// Counts a successful write of the display's tables and wakes whoever watches for it.
void reportTableWrite(DisplayNumber display);

// The display's successful writes so far, and the time of write number n (counted from 1);
// the times of the most recent writes only are kept.
quint64 tableWriteCount(DisplayNumber display);
bool waitForTableWrite(DisplayNumber display, quint64 count, int timeoutMs, WriteClock::time_point* time);

void holdNextWrite(DisplayNumber display);
bool waitUntilWriteHeld(DisplayNumber display, int timeoutMs);
void releaseWrite(DisplayNumber display);

} // namespace sysapi::displays::detail
