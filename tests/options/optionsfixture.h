#pragma once
// What the option-page tests watch: how often the settings file was written, and what the pages
// posted on the event bus.

#include "core/eventbus.h"
#include "tests/core/settingsfixture.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

// Counts the writes of settings.dat from the kernel's own record of the folder, so a save made
// inside a constructor is seen as well. Each write replaces the file whole (a rename); saves are
// written by the settings writer thread, so a count first waits for those asked for so far.
class SaveCounter {
public:
    SaveCounter()
    {
        QDir().mkpath(settingsFolder());
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(settingsFolder()).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    bool valid() const { return m_fd >= 0; }

    // Saves since the last call.
    int take()
    {
        CSetting::WaitForAllSaves();
        int saves = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::strcmp(event->name, "settings.dat") == 0)
                    ++saves;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return saves;
    }

private:
    int m_fd = -1;
};

// A subscriber of its own on the process-wide bus, standing in for the pages that react.
class BusRecorder : public QObject {
public:
    explicit BusRecorder(const QStringList& names)
    {
        for (const QString& name : names)
            EventBus::instance()->subscribe(name, this, [this, name](const QVariant& data) { posts.append({name, data}); });
    }
    QList<QPair<QString, QVariant>> posts;

    QVariantList payloads(const QString& name) const
    {
        QVariantList out;
        for (const auto& [n, data] : posts)
            if (n == name)
                out << data;
        return out;
    }
};

// Writes the file and loads it into the store. Keys missing from the file keep their value in
// memory, so callers list every key they depend on.
inline bool loadSettingsText(const QByteArray& text)
{
    if (!writeSettingsFile(text))
        return false;
    CSetting::GetInstance()->ReadSettings();
    return true;
}
