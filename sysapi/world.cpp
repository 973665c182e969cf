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

void World::log(const QString& call, const QString& detail)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_calls.append({++m_seq, call, detail, QThread::currentThreadId(), isGuiThread()});
}

void World::guiOnly(const char* call)
{
    if (isGuiThread())
        return;
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_offGui.append(QString::fromLatin1(call));
}

QList<CallRecord> World::calls() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_calls;
}

QList<CallRecord> World::calls(const QString& call) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    QList<CallRecord> out;
    for (const auto& c : m_calls)
        if (c.call == call)
            out.append(c);
    return out;
}

int World::offGuiThreadCalls() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return int(m_offGui.size());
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
    for (const auto& hook : m_resetHooks)
        hook();
    m_calls.clear();
    m_offGui.clear();
}

} // namespace sysapi
