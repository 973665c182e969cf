#include "x11originals.h"

#include "savedfile.h"
#include "x11displays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace sysapi::displays::x11 {

namespace {

QJsonArray toJson(const QVector<quint16>& levels)
{
    QJsonArray a;
    for (const quint16 v : levels)
        a.append(int(v));
    return a;
}

// An array of fewest to most whole numbers that T holds; nullopt for anything else.
template <typename T>
std::optional<QVector<T>> numbersFrom(const QJsonValue& value, qsizetype fewest, qsizetype most)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() < fewest || a.size() > most)
        return std::nullopt;
    QVector<T> out;
    out.reserve(a.size());
    for (const QJsonValue& v : a) {
        const double d = v.toDouble(-1.0);
        if (!v.isDouble() || d < 0.0 || d > double(std::numeric_limits<T>::max()) || d != std::floor(d))
            return std::nullopt;
        out.append(T(d));
    }
    return out;
}

std::optional<QVector<quint16>> levelsFrom(const QJsonValue& value)
{
    return numbersFrom<quint16>(value, 2, 65535);
}

QByteArray entryText(const KeptEntry& e)
{
    QJsonObject entry{{QLatin1String("number"), double(e.id.number)},
                      {QLatin1String("edid"), QString::fromLatin1(e.id.edidId.toHex())},
                      {QLatin1String("output"), e.id.output},
                      {QLatin1String("screen"), e.id.screen}};
    if (!e.ramp.red.isEmpty()) {
        entry.insert(QLatin1String("red"), toJson(e.ramp.red));
        entry.insert(QLatin1String("green"), toJson(e.ramp.green));
        entry.insert(QLatin1String("blue"), toJson(e.ramp.blue));
    }
    if (!e.matrix.isEmpty()) {
        QJsonArray a;
        for (const quint32 v : e.matrix)
            a.append(double(v));
        entry.insert(QLatin1String("matrix"), a);
    }
    return QJsonDocument(entry).toJson(QJsonDocument::Compact);
}

} // namespace

QString originalsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/soflumina/display-originals.json");
}

bool isEntryOf(const Identity& entry, const Identity& output)
{
    if (entry.edidId != output.edidId)
        return false;
    return entry.output.isEmpty() ? entry.number == output.number
                                  : entry.output == output.output && entry.screen == output.screen;
}

QList<KeptEntry> readOriginals(const QString& path)
{
    const QByteArray bytes = files::readOwn(path, kMaxOriginalsFileBytes).value_or(QByteArray());
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QVector<quint32> grey = encodeMatrix(grayscaleMatrix());
    QList<KeptEntry> out;
    for (const QJsonValue& v : doc.object().value(QLatin1String("outputs")).toArray()) {
        const QJsonObject o = v.toObject();
        const double number = o.value(QLatin1String("number")).toDouble();
        if (number < 1 || number > 0x7fffffff)
            continue;
        KeptEntry e;
        e.id.number = DisplayNumber(number);
        e.id.edidId = QByteArray::fromHex(o.value(QLatin1String("edid")).toString().toLatin1());
        e.id.output = o.value(QLatin1String("output")).toString();
        e.id.screen = o.value(QLatin1String("screen")).toInt();
        const auto red = levelsFrom(o.value(QLatin1String("red")));
        const auto green = levelsFrom(o.value(QLatin1String("green")));
        const auto blue = levelsFrom(o.value(QLatin1String("blue")));
        // A table that would blacken the screen is never put back.
        if (red && green && blue && !isDegenerate(*red, *green, *blue))
            e.ramp = {*red, *green, *blue};
        // Nor is a grey matrix: turning greyscale off must end it.
        if (const auto matrix = numbersFrom<quint32>(o.value(QLatin1String("matrix")), kMatrixValues, kMatrixValues);
            matrix && *matrix != grey)
            e.matrix = *matrix;
        if (!e.ramp.red.isEmpty() || !e.matrix.isEmpty())
            out.append(e);
    }
    return out;
}

bool writeOriginals(const QString& path, const QList<KeptEntry>& own, QList<KeptEntry>& others, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    static constexpr char kOpen[] = "{\"outputs\":[";
    static constexpr char kClose[] = "]}";
    QByteArrayList entries;
    // The file's size so far: the framing, and each entry with a comma before all but the first.
    qint64 bytes = qint64(sizeof kOpen + sizeof kClose) - 3;
    const auto add = [&](const KeptEntry& e) {
        entries.append(entryText(e));
        bytes += entries.last().size() + 1;
    };
    for (const KeptEntry& e : own)
        add(e);
    for (qsizetype i = 0; i < others.size(); ++i) {
        add(others[i]);
        if (bytes > kMaxOriginalsFileBytes) {
            bytes -= entries.takeLast().size() + 1;
            others.resize(i);
            break;
        }
    }
    if (path.isEmpty())
        return fail(QStringLiteral("there is no folder for it"));
    if (bytes > kMaxOriginalsFileBytes)
        return fail(QStringLiteral("the monitors' own tables alone are too large for it"));
    const QByteArray name = QFile::encodeName(path);
    if (entries.isEmpty()) {
        // Only a file of ours goes: a link or anything else at the name is left alone.
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return true;
        if (::unlink(name.constData()) != 0)
            return fail(qt_error_string(errno));
        files::syncFolderOf(path);
        return true;
    }
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral(".")))
            return fail(QStringLiteral("its folder could not be made"));
        QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return files::replace(path, files::Links::Replace, kOpen + entries.join(',') + kClose, 0600, why);
}

} // namespace sysapi::displays::x11
