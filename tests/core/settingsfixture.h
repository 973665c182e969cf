#pragma once
// Helpers for tests of the settings store: a second store that loads the file afresh, and
// direct access to the settings file under the test's own data folder. Saves are written by
// the settings writer thread: every helper that touches the file first waits for the saves
// asked for so far, so a test sees the file as the program left it.

#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "tests/common/recordedwarnings.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

// The hotkeys the settings file holds, as its lines.
inline QByteArrayList storedHotkeys()
{
    QByteArrayList lines;
    for (const QByteArray& line : readSettingsFile().split('\n'))
        if (line.contains("_hk"))
            lines << line;
    return lines;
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

// What saves said of the settings while one of these lives, checked by the test on its own
// thread. A save warns on the writer's thread: a warning QtTest turned into a failure there
// (failOnWarning) would fail the test on that thread and make QtTest's event loop there, a child
// of the application, which lives on another.
class SettingsWarnings {
public:
    // Empty when exactly one warning about the settings was said and it matches pattern (none
    // at all for an empty pattern); else what was said.
    QString mismatch(const QString& pattern = QString()) const
    {
        CSetting::WaitForAllSaves();
        QStringList told;
        for (const QString& warning : m_recorded.warnings)
            if (warning.contains(QRegularExpression(QStringLiteral("[Ss]ettings"))))
                told << warning;
        if (pattern.isEmpty() ? told.isEmpty() : told.size() == 1 && told.first().contains(QRegularExpression(pattern)))
            return QString();
        return QStringLiteral("expected %1; told: %2")
            .arg(pattern.isEmpty() ? QStringLiteral("no warning") : QStringLiteral("one warning matching ") + pattern,
                 told.isEmpty() ? QStringLiteral("nothing") : told.join(QLatin1Char('\n')));
    }

private:
    RecordedWarnings m_recorded;
};

// Fails the test unless the settings warnings said so far are as mismatch() expects.
#define SFL_VERIFY_SETTINGS_WARNINGS(warnings, ...)                                                                    \
    do {                                                                                                               \
        const QString sflMismatch = (warnings).mismatch(__VA_ARGS__);                                                  \
        QVERIFY2(sflMismatch.isEmpty(), qPrintable(sflMismatch));                                                      \
    } while (false)
