#include "displays_gate.h"
#include "world.h"

#include <QHash>
#include <QSet>
#include <array>
#include <condition_variable>
#include <mutex>

namespace sysapi::displays::detail {

namespace {

// Enough recent write times for a waiter that wakes a little late.
constexpr quint64 kKeptTimes = 1024;

struct WriteLog {
    quint64 count = 0;
    std::array<WriteClock::time_point, kKeptTimes> times {};
};

// Its own lock, not the world's: a held writer must not stop tests from reading the world.
struct GateState {
    std::mutex mutex;
    std::condition_variable changed;
    QHash<DisplayNumber, WriteLog> writes;
    QSet<DisplayNumber> armed;     // the next write waits
    QSet<DisplayNumber> holding;   // a writer waits now
};

GateState& gate()
{
    static GateState* s = [] {
        auto* st = new GateState;
        // A reset opens every gate, so no writer stays stuck behind a finished test.
        World::instance().addResetHook([st] {
            {
                std::lock_guard<std::mutex> lock(st->mutex);
                st->armed.clear();
            }
            st->changed.notify_all();
        });
        return st;
    }();
    return *s;
}

} // namespace

void passWriteGate(DisplayNumber display)
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    if (!g.armed.contains(display))
        return;
    g.holding.insert(display);
    g.changed.notify_all();
    g.changed.wait(lock, [&] { return !g.armed.contains(display); });
    g.holding.remove(display);
    g.changed.notify_all();
}

void reportTableWrite(DisplayNumber display)
{
    GateState& g = gate();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        WriteLog& log = g.writes[display];
        log.times[log.count % kKeptTimes] = WriteClock::now();
        ++log.count;
    }
    g.changed.notify_all();
}

quint64 tableWriteCount(DisplayNumber display)
{
    GateState& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.writes.value(display).count;
}

bool waitForTableWrite(DisplayNumber display, quint64 count, int timeoutMs, WriteClock::time_point* time)
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    const bool done = g.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                         [&] { return g.writes.value(display).count >= count; });
    if (!done || count == 0)
        return done;
    if (time) {
        const WriteLog& log = g.writes[display];
        // Overwritten already: the oldest time still kept is the nearest.
        const quint64 index = log.count - count >= kKeptTimes ? log.count : count - 1;
        *time = log.times[index % kKeptTimes];
    }
    return true;
}

void holdNextWrite(DisplayNumber display)
{
    GateState& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.armed.insert(display);
}

bool waitUntilWriteHeld(DisplayNumber display, int timeoutMs)
{
    GateState& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    return g.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return g.holding.contains(display); });
}

void releaseWrite(DisplayNumber display)
{
    GateState& g = gate();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        g.armed.remove(display);
    }
    g.changed.notify_all();
}

} // namespace sysapi::displays::detail
