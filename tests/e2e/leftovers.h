#pragma once
// What a run of the program leaves behind: the Qt objects made while it ran that are still
// alive (seen through Qt's object hooks), the timers they hold, and the threads of the process.

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QList>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <private/qhooks_p.h>

#include <mutex>
#include <unordered_set>

namespace e2e {

// Threads of the process.
inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Every QObject made on any thread while a watch lives, less those destroyed by then.
class ObjectWatch {
public:
    ObjectWatch()
    {
        std::lock_guard lock(mutex());
        live().clear();
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~ObjectWatch()
    {
        std::lock_guard lock(mutex());
        qtHookData[QHooks::AddQObject] = 0;
        qtHookData[QHooks::RemoveQObject] = 0;
        live().clear();
    }
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    QList<QObject*> alive() const
    {
        std::lock_guard lock(mutex());
        return QList<QObject*>(live().begin(), live().end());
    }

    // "Class (objectName) every n ms" for each timer a live object holds. Qt's own pixmap cache,
    // made by the first run of the process, keeps its timer for the process's life.
    QStringList withTimers() const
    {
        QStringList out;
        for (QObject* o : alive()) {
            if (qstrcmp(o->metaObject()->className(), "QPMCache") == 0)
                continue;
            QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(o->thread());
            const auto timers = dispatcher ? dispatcher->registeredTimers(o) : QList<QAbstractEventDispatcher::TimerInfo>();
            for (const auto& timer : timers)
                out << QStringLiteral("%1 (%2) every %3 ms").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName()).arg(timer.interval);
        }
        return out;
    }

    // The live top-level widgets, and whether each is shown.
    QStringList windows() const
    {
        QStringList out;
        for (QObject* o : alive()) {
            if (!o->isWidgetType())
                continue;
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow())
                out << QStringLiteral("%1%2").arg(QString::fromLatin1(w->metaObject()->className()),
                                                  w->isVisible() ? QStringLiteral(" shown") : QString());
        }
        return out;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::unordered_set<QObject*>& live()
    {
        static std::unordered_set<QObject*> s;
        return s;
    }
    static void added(QObject* o)
    {
        std::lock_guard lock(mutex());
        live().insert(o);
    }
    static void removed(QObject* o)
    {
        std::lock_guard lock(mutex());
        live().erase(o);
    }
};

} // namespace e2e
