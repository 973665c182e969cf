#pragma once
// Settings files that list many monitors, as years of meeting rooms, projectors and docks leave
// them: the text of settings.dat made from the all-monitors section and each monitor's section.

#include "core/kiniwrap.h"
#include "core/screendata.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace monitorfile {

struct Monitor {
    QString id;
    QStringList lines;   // "key=value"
};

// "screen_" and n as 8 hex digits: ids that sort as their numbers do.
inline QString monitorId(quint32 n)
{
    return QStringLiteral("screen_%1").arg(n, 8, 16, QLatin1Char('0'));
}

// Every key of a record at its default, the Health day brightness at brightness, then extra.
inline QStringList recordLines(int brightness, const QStringList& extra = {})
{
    QStringList lines;
    const int healthBrightness = ScreenData::FieldIndex(DM_Health, ScreenData::DayBrightness);
    for (int i = 0; i < ScreenData::kFieldCount; ++i)
        lines << ScreenData::KeyName(i) + '=' + QString::number(i == healthBrightness ? brightness : ScreenData::DefaultValue(i));
    return lines + extra;
}

// The file: section "screen" with screenLines, every monitor listed in "screens", and each
// monitor's section.
inline QByteArray settingsText(const QStringList& screenLines, const QList<Monitor>& monitors)
{
    const auto section = [](const QString& name, const QStringList& lines) {
        QByteArray text = '[' + name.toUtf8() + "]\n";
        for (const QString& line : lines)
            text += line.toUtf8() + '\n';
        return text;
    };
    QStringList listed {QStringLiteral("screen=1")};
    for (const Monitor& m : monitors)
        listed << m.id + QStringLiteral("=1");
    QByteArray text = section(QStringLiteral("screen"), screenLines) + section(QStringLiteral("screens"), listed);
    for (const Monitor& m : monitors)
        text += section(m.id, m.lines);
    return text;
}

// The same file cut to at most size bytes: the first monitors' sections lose their last lines
// first, one at a time, so the file ends up within a line of size. The monitors stay listed.
inline QByteArray settingsTextWithin(const QStringList& screenLines, QList<Monitor> monitors, qint64 size)
{
    qint64 excess = settingsText(screenLines, monitors).size() - size;
    for (Monitor& m : monitors) {
        while (excess > 0 && !m.lines.isEmpty())
            excess -= m.lines.takeLast().toUtf8().size() + 1;
        if (excess <= 0)
            break;
    }
    return settingsText(screenLines, monitors);
}

// Removes whatever is at file (a file, a link, a folder with what is in it) and every copy of it
// kept aside beside it; false when something stays. A test row calls it when it ends, pass or
// fail, so the next row starts from nothing.
inline bool removeFileAndKeptCopies(const QString& file)
{
    const QFileInfo info(file);
    QDir folder = info.absoluteDir();
    bool removed = true;
    const QStringList names = folder.entryList({info.fileName(), info.fileName() + QStringLiteral(".unreadable-*")},
                                               QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QFileInfo at(folder.filePath(name));
        removed &= at.isDir() && !at.isSymLink() ? QDir(at.filePath()).removeRecursively() : folder.remove(name);
    }
    return removed;
}

} // namespace monitorfile
