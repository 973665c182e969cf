#include "savedfile_gate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sysapi::files::detail {

namespace {

struct GateState {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;   // replaces wait before their rename
    int holding = 0;      // replaces that wait now
};

GateState& gate()
{
    // Never destroyed, as every replace passes it, also one that runs while statics go.
    static GateState* state = new GateState;
    return *state;
}

} // namespace

void passRenameGate()
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    if (!g.armed)
        return;
    ++g.holding;
    g.changed.notify_all();
    g.changed.wait(lock, [&] { return !g.armed; });
    --g.holding;
}

void holdRenames()
{
    GateState& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.armed = true;
}

bool waitUntilRenameHeld(int timeoutMs)
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    return g.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return g.holding > 0; });
}

void releaseRenames()
{
    GateState& g = gate();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        g.armed = false;
    }
    g.changed.notify_all();
}

} // namespace sysapi::files::detail
