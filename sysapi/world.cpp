/*
 * Keeps the process-wide World: one recursive lock guarding the call log, the tally of GUI-only
 * calls made off the GUI thread, and the reset hooks. log() fills a ring of CallLogCapacity
 * records and, once it is full, overwrites the oldest; calls() turns the ring back into
 * oldest-first order. reset() runs every registered hook under the lock, then empties the log and
 * the tally.
 */
#include "world.h"

#include <QCoreApplication>
#include <QThread>

namespace sysapi {

World& World::instance()
{
    static World world;
    return world;
}

std::unique_lock<std::recursive_mutex> World::lock()
{
    return std::unique_lock<std::recursive_mutex>(m_mutex);
}

bool isGuiThread()
{
    auto* app = QCoreApplication::instance();
    // Without an application object there is only the thread that will become the GUI thread.
    return !app || app->thread() == QThread::currentThread();
}

void World::setRecording(bool on)
{
    m_recording.store(on);
}

bool World::recording() const
{
    return m_recording.load();
}

void World::log(const QString& call, const QString& detail)
{
    // Checked before the lock is taken, so logging costs only an atomic load while recording is
    // off.
    if (!m_recording.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    CallRecord record{++m_seq, call, detail, QThread::currentThreadId(), isGuiThread()};
    if (m_calls.size() < CallLogCapacity) {
        m_calls.append(std::move(record));
    } else {
        // With the ring full, the new record replaces the oldest one and m_oldest moves on; e.g.
        // the 16385th record overwrites the first and m_oldest becomes 1.
        m_calls[m_oldest] = std::move(record);
        m_oldest = (m_oldest + 1) % CallLogCapacity;
    }
}

void World::guiOnly(const char* call)
{
    if (isGuiThread())
        return;
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // The count grows whether or not recording is on; only the names depend on recording and on
    // the cap.
    ++m_offGuiCount;
    if (m_recording.load(std::memory_order_relaxed) && m_offGui.size() < CallLogCapacity)
        m_offGui.append(QString::fromLatin1(call));
}

QList<CallRecord> World::calls() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (m_oldest == 0)
        return m_calls;
    // Rotates the ring: with m_oldest at 3, elements 3 to the end come first, then 0 to 2, giving
    // oldest first.
    return m_calls.mid(m_oldest) + m_calls.first(m_oldest);
}

QList<CallRecord> World::calls(const QString& call) const
{
    QList<CallRecord> out;
    for (const auto& c : calls())
        if (c.call == call)
            out.append(c);
    return out;
}

int World::offGuiThreadCalls() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_offGuiCount;
}

QStringList World::offGuiThreadCallNames() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_offGui;
}

void World::addResetHook(std::function<void()> hook)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_resetHooks.append(std::move(hook));
}

void World::reset()
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // A hook may make an area that adds a hook of its own: each is copied before it runs, and an
    // area made meanwhile is fresh already.
    const qsizetype hooks = m_resetHooks.size();
    for (qsizetype i = 0; i < hooks; ++i) {
        const std::function<void()> hook = m_resetHooks.at(i);
        hook();
    }
    // Cleared after the hooks, so anything the hooks logged is dropped too.
    m_calls.clear();
    m_oldest = 0;
    m_offGui.clear();
    m_offGuiCount = 0;
}

} // namespace sysapi
