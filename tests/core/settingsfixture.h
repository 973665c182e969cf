#pragma once
// Helpers for tests of the settings store: a second store that loads the file afresh, and
// direct access to the settings file under the test's own data folder. Saves are written by
// the settings writer thread: every helper that touches the file first waits for the saves
// asked for so far, so a test sees the file as the program left it.

#include "core/csetting.h"
#include "core/kiniwrap.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <memory>

// The store's constructor is for GetInstance() only; a test derives to read the file again.
class LoadedSetting : public CSetting {
public:
    LoadedSetting() = default;
};

inline std::unique_ptr<LoadedSetting> loadSettings()
{
    return std::make_unique<LoadedSetting>();
}

// A save and its result: true when the file holds the values.
inline bool saveAndWait(CSetting& store)
{
    return store.SaveSetting() && store.WaitForSaved();
}

inline QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/soflumina");
}

inline QString settingsFile()
{
    return settingsFolder() + QStringLiteral("/settings.dat");
}

inline bool writeFileAt(const QString& path, const QByteArray& bytes)
{
    CSetting::WaitForAllSaves();
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFileAt(const QString& path)
{
    CSetting::WaitForAllSaves();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeSettingsFile(const QByteArray& bytes)
{
    QDir().mkpath(settingsFolder());
    return writeFileAt(settingsFile(), bytes);
}

inline QByteArray readSettingsFile()
{
    return readFileAt(settingsFile());
}

inline void removeSettingsFile()
{
    CSetting::WaitForAllSaves();
    QFile::remove(settingsFile());
}

// The value text stored in the file, or "<missing>".
inline QString fileValue(const QString& section, const QString& key)
{
    CSetting::WaitForAllSaves();
    KIniWrap ini;
    ini.LoadFile(settingsFile(), KIniWrap::Utf8);
    return ini.Read(section, key, QStringLiteral("<missing>"));
}
