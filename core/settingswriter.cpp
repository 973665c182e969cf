#include "settingswriter.h"

SettingsWriter& SettingsWriter::instance()
{
    // Destroyed at normal exit, which runs the work still waiting: no saved value is lost.
    static SettingsWriter writer;
    return writer;
}

SettingsWriter::~SettingsWriter()
{
    stop();
}

void SettingsWriter::post(const void* owner, Work work)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Owner& state = m_owners[owner];
    const quint64 ticket = ++m_lastTicket;
    state.posted = ticket;
    if (m_stopping && !m_workerAlive) {
        lock.unlock();
        std::lock_guard<std::mutex> workGuard(m_workMutex);
        lock.lock();
        // Another thread's newer work of this owner ran first: these values are out of date.
        if (m_owners[owner].done > ticket)
            return;
        lock.unlock();
        const bool result = work();
        lock.lock();
        finish(owner, ticket, result);
        return;
    }
    if (!state.pending)
        m_queue.push_back(owner);
    // The replaced work is freed after the lock is released.
    std::swap(state.pending, work);
    state.pendingTicket = ticket;
    if (!m_workerAlive) {
        // Only a thread that has already left its loop is joined here (it only gives the lock
        // back on its way out); a running one is never waited for.
        if (m_thread.joinable())
            m_thread.join();
        m_workerAlive = true;
        m_retiring = false;
        m_thread = std::thread([this] { run(); });
    }
    lock.unlock();
    m_wake.notify_one();
}

bool SettingsWriter::wait(const void* owner)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto it = m_owners.find(owner);
    if (it == m_owners.end())
        return true;
    const quint64 ticket = it->second.posted;
    m_finished.wait(lock, [&] { return m_owners[owner].done >= ticket; });
    return m_owners[owner].result;
}

void SettingsWriter::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::map<const void*, quint64> tickets;
    for (const auto& [owner, state] : m_owners)
        if (state.done < state.posted)
            tickets[owner] = state.posted;
    m_finished.wait(lock, [&] {
        for (const auto& [owner, ticket] : tickets)
            if (m_owners[owner].done < ticket)
                return false;
        return true;
    });
    // The idle thread ends; the next work starts a new one from the thread that posts it (with
    // that thread's rights).
    m_retiring = true;
    m_wake.notify_all();
    m_finished.wait(lock, [this] { return !m_workerAlive || !m_queue.empty(); });
    if (!m_workerAlive && m_thread.joinable())
        m_thread.join();
}

void SettingsWriter::forget(const void* owner)
{
    wait(owner);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_owners.find(owner);
    // Work posted by another thread in the meantime keeps the record until it has run.
    if (it != m_owners.end() && it->second.done >= it->second.posted)
        m_owners.erase(it);
}

void SettingsWriter::stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_wake.notify_all();
    m_finished.wait(lock, [this] { return !m_workerAlive; });
    if (m_thread.joinable())
        m_thread.join();
}

void SettingsWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping || m_retiring; });
        if (m_queue.empty())
            break;
        const void* owner = m_queue.front();
        m_queue.pop_front();
        Owner& state = m_owners[owner];
        Work work = std::move(state.pending);
        state.pending = nullptr;
        const quint64 ticket = state.pendingTicket;
        lock.unlock();
        bool result = false;
        {
            std::lock_guard<std::mutex> workGuard(m_workMutex);
            result = work();
        }
        work = nullptr;
        lock.lock();
        finish(owner, ticket, result);
    }
    // Nothing left and asked to go.
    m_workerAlive = false;
    m_finished.notify_all();
}

void SettingsWriter::finish(const void* owner, quint64 ticket, bool result)
{
    Owner& state = m_owners[owner];
    if (ticket > state.done) {
        state.done = ticket;
        state.result = result;
    }
    m_finished.notify_all();
}
