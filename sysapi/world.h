#pragma once
// The one simulated system the stand-in keeps: a shared lock, a log of every call that
// changes it, and a count of GUI-only calls made from other threads.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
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
    static World& instance();

    // Areas guard their state with this one lock; it is recursive so an area may call another.
    std::unique_lock<std::recursive_mutex> lock();

    // Records a call that changed the world.
    void log(const QString& call, const QString& detail = {});
    // Marks a call that the real system allows on the main thread only.
    void guiOnly(const char* call);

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
    QList<CallRecord> m_calls;
    QStringList m_offGui;
    quint64 m_seq = 0;
    QList<std::function<void()>> m_resetHooks;
};

bool isGuiThread();

} // namespace sysapi
