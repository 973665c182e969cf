#pragma once
// One thread that does the settings stores' file work, so that asking for a save never makes
// the asking thread wait for the disk. Work is posted per owner (a store); work of an owner that
// is still waiting when newer work arrives is dropped: only the newest values are worth writing,
// and the newest always runs. Whoever needs a result waits for it.

#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class SettingsWriter {
public:
    using Work = std::function<bool()>;

    // The process's writer. Its thread starts with the first work and waits for more; at normal
    // process exit the work still waiting runs before it ends.
    static SettingsWriter& instance();

    SettingsWriter() = default;
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Queues work for owner in place of the owner's work not yet started. Once stopped, the
    // work runs on the caller's thread before this returns.
    void post(const void* owner, Work work);
    // Waits until the owner's work posted before the call (or work that replaced it) has run;
    // true when that run succeeded, and when the owner never posted anything.
    bool wait(const void* owner);
    // Waits until every work posted before the call, of any owner, has run; when nothing else
    // came in, the thread then ends, and the next work starts a new one from the posting thread
    // (with its rights: a test that drops its own rights gets a writer without them).
    void flush();
    // Waits for the owner's work, then drops what the writer knows of it.
    void forget(const void* owner);
    // Runs what is queued, then ends the thread; later work runs on the posting thread.
    void stop();

private:
    struct Owner {
        quint64 posted = 0;   // ticket of the newest work posted
        quint64 done = 0;     // ticket of the newest work that has run
        bool result = true;   // that run's result
        Work pending;
        quint64 pendingTicket = 0;
    };

    void run();
    void finish(const void* owner, quint64 ticket, bool result);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::map<const void*, Owner> m_owners;
    std::deque<const void*> m_queue;   // owners with pending work, oldest first
    quint64 m_lastTicket = 0;
    bool m_stopping = false;
    bool m_workerAlive = false;
    bool m_retiring = false;
    std::thread m_thread;
    // Held while work runs: work run on posting threads once the thread has ended still runs
    // one at a time. Taken before m_mutex, never while holding it.
    std::mutex m_workMutex;
};
