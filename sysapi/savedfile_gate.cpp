/*
 * One process-wide set of three gates, indexed by Stop, and a refusal flag live here under a
 * single mutex with a single condition variable. A test arms a gate with hold. A replace reaching
 * pass at that stop counts itself as holding and blocks. waitUntilHeld lets the test wait, with a
 * timeout, until one is blocked. release disarms the gate and wakes everyone waiting.
 */
#include "savedfile_gate.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sysapi::files::detail {

namespace {

struct Gate {
    bool armed = false;   // replaces wait here
    int holding = 0;      // replaces that wait here now
};

struct GateState {
    std::mutex mutex;
    std::condition_variable changed;
    std::array<Gate, 3> gates;
    bool noReplaceRefused = false;

    Gate& at(Stop stop) { return gates[std::size_t(stop)]; }
};

GateState& gate()
{
    // Never destroyed, as every replace passes it, also one that runs while statics go.
    static GateState* state = new GateState;
    return *state;
}

} // namespace

void pass(Stop stop)
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    Gate& at = g.at(stop);
    if (!at.armed)
        return;
    // Counting before notifying lets waitUntilHeld, woken by the same condition variable, see
    // holding above zero.
    ++at.holding;
    g.changed.notify_all();
    g.changed.wait(lock, [&] { return !at.armed; });
    --at.holding;
}

void hold(Stop stop)
{
    GateState& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.at(stop).armed = true;
}

bool waitUntilHeld(Stop stop, int timeoutMs)
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    // The timeout result tells the test whether any replace got held in time.
    return g.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return g.at(stop).holding > 0; });
}

void release(Stop stop)
{
    GateState& g = gate();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        g.at(stop).armed = false;
    }
    // Notifying after the lock is dropped lets the woken passes take the mutex at once.
    g.changed.notify_all();
}

bool noReplaceRefused()
{
    GateState& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.noReplaceRefused;
}

void refuseNoReplace(bool refused)
{
    GateState& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.noReplaceRefused = refused;
}

} // namespace sysapi::files::detail
