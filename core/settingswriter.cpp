#include "settingswriter.h"

#include <cstdlib>
#include <system_error>
#include <utility>

SettingsWriter& SettingsWriter::instance()
{
    // Never destroyed: a thread that saves while the process exits still finds its mutex and
    // records. Stopping at exit runs the work still waiting, so no saved value is lost.
    static SettingsWriter& writer = [] () -> SettingsWriter& {
        auto& made = *new SettingsWriter;
        std::atexit([] { instance().stop(); });
        return made;
    }();
    return writer;
}

SettingsWriter::~SettingsWriter()
{
    stop();
}

void SettingsWriter::post(const void* owner, Work work)
{
    Lock lock(m_mutex);
    Owner& state = m_owners[owner];
    const quint64 ticket = ++m_lastTicket;
    state.posted = ticket;
    if (!state.pending)
        m_queue.push_back(owner);
    // The replaced work is freed after the lock is released.
    std::swap(state.pending, work);
    state.pendingTicket = ticket;
    if (m_running) {
        // The runner takes it. Once stopped that runner is another poster, and this one waits
        // as if it had run the work itself.
        if (m_stopped)
            waitFor(lock, owner, ticket);
        return;
    }
    m_running = true;
    if (m_stopped || !startThread())
        runQueue(lock);
}

bool SettingsWriter::wait(const void* owner)
{
    Lock lock(m_mutex);
    const auto it = m_owners.find(owner);
    if (it == m_owners.end())
        return true;
    return waitFor(lock, owner, it->second.posted);
}

void SettingsWriter::flush()
{
    Lock lock(m_mutex);
    std::map<const void*, quint64> tickets;
    for (const auto& [owner, state] : m_owners)
        if (state.done < state.posted)
            tickets[owner] = state.posted;
    for (const auto& [owner, ticket] : tickets)
        waitFor(lock, owner, ticket);
    // Unless new work came in, the runner has ended with the queue; the next work starts a new
    // thread from the thread that posts it (with that thread's rights).
    if (!m_running && m_thread.joinable())
        m_thread.join();
}

void SettingsWriter::forget(const void* owner)
{
    Lock lock(m_mutex);
    auto it = m_owners.find(owner);
    if (it == m_owners.end())
        return;
    waitFor(lock, owner, it->second.posted);
    it = m_owners.find(owner);
    // Work posted by another thread in the meantime keeps the record until it has run.
    if (it != m_owners.end() && it->second.done >= it->second.posted)
        m_owners.erase(it);
}

void SettingsWriter::stop()
{
    Lock lock(m_mutex);
    m_stopped = true;
    m_finished.wait(lock, [this] { return !m_running; });
    if (m_thread.joinable())
        m_thread.join();
}

bool SettingsWriter::startThread()
{
    // The previous thread cleared m_running on its way out: it is only left to join.
    if (m_thread.joinable())
        m_thread.join();
    try {
        m_thread = std::thread([this] {
            Lock lock(m_mutex);
            runQueue(lock);
        });
    } catch (const std::system_error& error) {
        m_noThread.tell(QStringLiteral("Settings are saved on the asking thread: no thread could be started (%1)")
                            .arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
    m_noThread.clear();
    return true;
}

void SettingsWriter::runQueue(Lock& lock)
{
    while (!m_queue.empty()) {
        const void* owner = m_queue.front();
        m_queue.pop_front();
        // A record with pending work is never forgotten: its work has not run.
        Owner& state = m_owners.at(owner);
        Work work = std::exchange(state.pending, nullptr);
        const quint64 ticket = state.pendingTicket;
        lock.unlock();
        const bool result = work();
        work = nullptr;
        lock.lock();
        // Nor is it forgotten while the work runs: its done is behind that work's ticket.
        Owner& after = m_owners.at(owner);
        if (ticket > after.done) {
            after.done = ticket;
            after.result = result;
        }
        m_finished.notify_all();
    }
    m_running = false;
    m_finished.notify_all();
}

bool SettingsWriter::waitFor(Lock& lock, const void* owner, quint64 ticket)
{
    bool result = true;
    m_finished.wait(lock, [&] {
        // Forgotten: only once every work it had posted had run.
        const auto it = m_owners.find(owner);
        if (it == m_owners.end())
            return true;
        result = it->second.result;
        return it->second.done >= ticket;
    });
    return result;
}
