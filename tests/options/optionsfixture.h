#pragma once
// What the option-page tests watch: how often the settings file was written, and what the pages
// posted on the event bus.

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "tests/core/settingsfixture.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>


// Counts the saves the program asks of the settings store, so a save made inside a
// constructor is seen as well. (The writes that reach the disk are fewer: saves arriving while a
// write runs are merged, and a save that changes nothing writes nothing.)
class SaveCounter {
public:
    SaveCounter()
        : m_seen(CSetting::GetInstance()->SaveRequestCount())
    {
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    bool valid() const { return true; }

    // Saves since the last call.
    int take()
    {
        const quint64 now = CSetting::GetInstance()->SaveRequestCount();
        const int saves = int(now - m_seen);
        m_seen = now;
        return saves;
    }

private:
    quint64 m_seen = 0;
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

// The display hotkeys posted, by their numbers.
inline QList<int> hotkeyValues(const BusRecorder& bus)
{
    QList<int> out;
    for (const QVariant& v : bus.payloads(Events::DisplayHotkey))
        out << v.toInt();
    return out;
}

// Writes the file and loads it into the store. Keys missing from the file keep their value in
// memory, so callers list every key they depend on.
inline bool loadSettingsText(const QByteArray& text)
{
    if (!writeSettingsFile(text))
        return false;
    CSetting::GetInstance()->ReadSettings();
    return true;
}
