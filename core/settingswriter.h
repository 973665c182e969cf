#pragma once
// Runs the settings stores' file work away from the thread that asks for a save, so that asking
// never makes it wait for the disk. Work is posted per owner (a store); work of an owner that is
// still waiting when newer work arrives is dropped: only the newest values are worth writing,
// and the newest always runs. Whoever needs a result waits for it.
//
// Two facts say all there is to its state:
// - m_running: one runner is taking work from the queue until it is empty. Work is queued only
//   while it is true, and it turns false only when the queue is empty, so queued work is never
//   left without a runner and work never runs twice at once.
// - m_stopped: set once, never cleared. Before, the runner is a thread started for the work and
//   ending when the queue is empty; after, it is the thread that posts.

#include "sysapi/failurenotice.h"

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

    // The process's writer. It is never destroyed, so a thread that saves during exit finds it
    // whole; at normal process exit it is stopped, which runs the work still waiting first.
    static SettingsWriter& instance();

    SettingsWriter() = default;
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Queues work for owner in place of the owner's work not yet started. A thread runs it: one
    // started from the posting thread (with its rights) when none is running. Once stopped, or
    // when no thread can be started, the work runs before this returns.
    void post(const void* owner, Work work);
    // Waits until the owner's work posted before the call (or work that replaced it) has run;
    // true when that run succeeded, and when the owner never posted anything.
    bool wait(const void* owner);
    // Waits until every work posted before the call, of any owner, has run; when nothing else
    // came in, the thread has then ended, and the next work starts a new one.
    void flush();
    // Waits for the owner's work, then drops what the writer knows of it.
    void forget(const void* owner);
    // Runs what is queued and ends the thread; later work runs on the posting thread.
    void stop();

private:
    struct Owner {
        quint64 posted = 0;   // ticket of the newest work posted
        quint64 done = 0;     // ticket of the newest work that has run
        bool result = true;   // that run's result
        Work pending;
        quint64 pendingTicket = 0;
    };

    using Lock = std::unique_lock<std::mutex>;

    // Takes work from the queue until it is empty, then clears m_running. Called with the lock
    // held and m_running set, by the one runner.
    void runQueue(Lock& lock);
    bool startThread();
    // Blocks until the owner's work up to ticket has run (or the owner was forgotten, which
    // happens only after that); the newest run's result.
    bool waitFor(Lock& lock, const void* owner, quint64 ticket);

    std::mutex m_mutex;
    std::condition_variable m_finished;   // a work ran, or the runner ended
    std::map<const void*, Owner> m_owners;
    std::deque<const void*> m_queue;   // owners with pending work, oldest first
    quint64 m_lastTicket = 0;
    bool m_running = false;
    bool m_stopped = false;
    // That no thread could start, told once until one does, not per post.
    sysapi::FailureNotice m_noThread;
    // The last thread started; once m_running is false it has left the writer and is only
    // joined.
    std::thread m_thread;
};
