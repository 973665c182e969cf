#pragma once
// The one simulated system the stand-in keeps: a shared lock, a log of the latest calls that
// changed it, and a count of GUI-only calls made from other threads. The log is for tests to read
// back: it records only once a test driver switches it on, so the program keeps none.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <mutex>

namespace sysapi {

struct CallRecord {
    quint64 seq = 0;
    QString call;       // e.g. "displays.setTransferTables"
    QString detail;     // free text: arguments worth checking
    Qt::HANDLE thread = nullptr;
    bool onGuiThread = false;
};

class World {
public:
    // The log keeps this many of the latest calls, so a long-running program's log stays small.
    static constexpr qsizetype CallLogCapacity = 16384;

    static World& instance();

    // Areas guard their state with this one lock; it is recursive so an area may call another.
    std::unique_lock<std::recursive_mutex> lock();

    // Whether log() and guiOnly() keep what they are told; off until a test driver asks.
    void setRecording(bool on);
    bool recording() const;

    // Records a call that changed the world.
    void log(const QString& call, const QString& detail = {});
    // Marks a call that the real system allows on the main thread only: counted always, its
    // name kept while recording.
    void guiOnly(const char* call);

    // The logged calls, oldest first: every call since the last reset, or the latest
    // CallLogCapacity of them.
    QList<CallRecord> calls() const;
    QList<CallRecord> calls(const QString& call) const;
    int offGuiThreadCalls() const;
    QStringList offGuiThreadCallNames() const;

    // Each area registers how to return its state to the default world.
    void addResetHook(std::function<void()> hook);
    void reset();

private:
    World() = default;
    mutable std::recursive_mutex m_mutex;
    QList<CallRecord> m_calls;   // a ring once full: m_oldest is where the next record goes
    qsizetype m_oldest = 0;
    QStringList m_offGui;        // the first CallLogCapacity names
    int m_offGuiCount = 0;
    quint64 m_seq = 0;
    std::atomic<bool> m_recording {false};
    QList<std::function<void()>> m_resetHooks;
};

bool isGuiThread();

// The state of one area: made on first use and kept for the process, like the system it stands
// for. `init` runs once on the new state; a world reset hands the state to `reset`, or puts it
// back to its defaults when there is none. Call with the world lock held.
template <typename State>
State& areaState(void (*init)(State&) = nullptr, void (*reset)(State&) = nullptr)
{
    static State* s = [init, reset] {
        auto* st = new State;
        if (init)
            init(*st);
        World::instance().addResetHook([st, reset] {
            if (reset)
                reset(*st);
            else
                *st = State{};
        });
        return st;
    }();
    return *s;
}

} // namespace sysapi
