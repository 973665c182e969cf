/*
 * Keeps each monitor's own gamma ramp and colour matrix in a per-user JSON file, and encodes the
 * same tables by CRTC and output id as a per-user server record. The file is read leniently:
 * unsound parts of an entry are dropped, and the entry is kept while a ramp or matrix remains. A
 * server record is refused whole at its first unsound table. writeOriginals bounds the file's size
 * before writing, and removeDataFile and writeDataFile are also the numbers file's way to remove
 * and replace its file.
 */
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

#include <algorithm>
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
    // Each level fits an int, so it is stored exactly.
    for (const quint16 v : levels)
        a.append(int(v));
    return a;
}

// An array of fewest to most whole numbers that T holds; nullopt for anything else.
template <typename T>
std::optional<QVector<T>> numbersFrom(const QJsonValue& value, qsizetype fewest, qsizetype most)
{
    // toArray gives an empty array for a non-array, so isArray is what tells a missing key from an
    // empty list.
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() < fewest || a.size() > most)
        return std::nullopt;
    QVector<T> out;
    out.reserve(a.size());
    for (const QJsonValue& v : a) {
        // The default of -1 makes any non-number fail the d < 0 test; 2.5 fails the floor test,
        // and 70000 is too large for quint16.
        const double d = v.toDouble(-1.0);
        if (!v.isDouble() || d < 0.0 || d > double(std::numeric_limits<T>::max()) || d != std::floor(d))
            return std::nullopt;
        out.append(T(d));
    }
    return out;
}

std::optional<QVector<quint16>> levelsFrom(const QJsonValue& value)
{
    // At least two and at most 65535 levels per channel.
    return numbersFrom<quint16>(value, 2, 65535);
}

QJsonObject rampJson(const Ramp& r)
{
    return {{QLatin1String("red"), toJson(r.red)}, {QLatin1String("green"), toJson(r.green)},
            {QLatin1String("blue"), toJson(r.blue)}};
}

QJsonArray matrixJson(const QVector<quint32>& m)
{
    QJsonArray a;
    // A quint32 can pass int's range, and a double holds every quint32 exactly.
    for (const quint32 v : m)
        a.append(double(v));
    return a;
}

// The ramp of an object with three sound channels of one size; nullopt for any other.
std::optional<Ramp> rampFrom(const QJsonObject& o)
{
    const auto red = levelsFrom(o.value(QLatin1String("red")));
    const auto green = levelsFrom(o.value(QLatin1String("green")));
    const auto blue = levelsFrom(o.value(QLatin1String("blue")));
    // A table that would blacken the screen is never put back.
    if (!red || !green || !blue || isDegenerate(*red, *green, *blue))
        return std::nullopt;
    return Ramp{*red, *green, *blue};
}

// An own matrix: never the grey one, since turning greyscale off must end it.
std::optional<QVector<quint32>> matrixFrom(const QJsonValue& value)
{
    // Exactly kMatrixValues entries; the grey check compares against the grey matrix in its
    // encoded form.
    auto m = numbersFrom<quint32>(value, kMatrixValues, kMatrixValues);
    if (m && *m == encodeMatrix(grayscaleMatrix()))
        return std::nullopt;
    return m;
}

QByteArray entryText(const KeptEntry& e)
{
    QJsonObject entry{{QLatin1String("number"), double(e.id.number)},
                      {QLatin1String("edid"), QString::fromLatin1(e.id.edidId.toHex())},
                      {QLatin1String("output"), e.id.output},
                      {QLatin1String("screen"), e.id.screen}};
    // A ramp whose red channel is empty counts as none. Its red, green and blue arrays become keys
    // of the entry itself, beside number and edid.
    if (!e.ramp.red.isEmpty()) {
        const QJsonObject ramp = rampJson(e.ramp);
        for (auto it = ramp.constBegin(); it != ramp.constEnd(); ++it)
            entry.insert(it.key(), it.value());
    }
    if (!e.matrix.isEmpty())
        entry.insert(QLatin1String("matrix"), matrixJson(e.matrix));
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
    // An entry without an output matches by number. Otherwise it matches by output name and
    // screen, so one EDID on HDMI-1 of screen 0 does not match DP-1.
    if (entry.edidId != output.edidId)
        return false;
    return entry.output.isEmpty() ? entry.number == output.number
                                  : entry.output == output.output && entry.screen == output.screen;
}

QList<KeptEntry> readOriginals(const QString& path)
{
    // A file that is absent or cannot be read gives empty bytes, which parse to no object, and so
    // no entries.
    const QByteArray bytes = files::readOwn(path, kMaxOriginalsFileBytes).value_or(QByteArray());
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    QList<KeptEntry> out;
    for (const QJsonValue& v : doc.object().value(QLatin1String("outputs")).toArray()) {
        const QJsonObject o = v.toObject();
        const double number = o.value(QLatin1String("number")).toDouble();
        // A missing number reads as 0 and is skipped like any number outside 1 to 0x7fffffff.
        if (number < 1 || number > 0x7fffffff)
            continue;
        KeptEntry e;
        e.id.number = DisplayNumber(number);
        e.id.edidId = QByteArray::fromHex(o.value(QLatin1String("edid")).toString().toLatin1());
        e.id.output = o.value(QLatin1String("output")).toString();
        e.id.screen = o.value(QLatin1String("screen")).toInt();
        if (const auto ramp = rampFrom(o))
            e.ramp = *ramp;
        if (const auto matrix = matrixFrom(o.value(QLatin1String("matrix"))))
            e.matrix = *matrix;
        // An entry whose ramp and matrix were both unsound or absent holds nothing to put back, so
        // it is dropped.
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
    // kOpen is 12 characters and kClose 2, so the start is 13: two NULs and one comma fewer than
    // counted. A single entry of 50 bytes then gives 13 + 51 = 64 = 12 + 50 + 2.
    const auto add = [&](const KeptEntry& e) {
        entries.append(entryText(e));
        bytes += entries.last().size() + 1;
    };
    // Every entry of own is added; if they alone pass the bound, the write fails further down.
    for (const KeptEntry& e : own)
        add(e);
    for (qsizetype i = 0; i < others.size(); ++i) {
        add(others[i]);
        // The first of others that overflows is taken back, and others is cut to the entries
        // before it, so smaller ones after it are dropped too. The cut happens before any check
        // below, so the caller sees it even when nothing is written.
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
    // With nothing left to keep, the file is removed instead of written empty.
    if (entries.isEmpty())
        return removeDataFile(path, why);
    return writeDataFile(path, kOpen + entries.join(',') + kClose, why);
}

bool removeDataFile(const QString& path, QString* why)
{
    // Only a file of ours goes: a link or anything else at the name is left alone.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow a link, so a missing name, a link or a folder counts as done.
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    if (::unlink(name.constData()) != 0) {
        if (why)
            *why = qt_error_string(errno);
        return false;
    }
    files::syncFolderOf(path);
    return true;
}

bool writeDataFile(const QString& path, const QByteArray& bytes, QString* why, files::Links links)
{
    QDir dir = QFileInfo(path).absoluteDir();
    // mkpath also makes missing parents, but only the innermost folder is set to owner-only; a
    // folder that already exists keeps its permissions.
    if (!dir.exists()) {
        if (!dir.mkpath(QStringLiteral("."))) {
            if (why)
                *why = QStringLiteral("its folder could not be made");
            return false;
        }
        QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The file is given mode 0600, and a link at path is treated as links says.
    return files::replace(path, links, bytes, 0600, why);
}

QByteArray serverRecordName()
{
    // The user id in the name keeps each user's record apart on a shared server, such as
    // _SOFLUMINA_ORIGINALS_1000 for uid 1000.
    return "_SOFLUMINA_ORIGINALS_" + QByteArray::number(::getuid());
}

QByteArray encodeServerRecord(const ServerRecord& record)
{
    // Sorted by id: the same record always gives the same bytes.
    QList<quint32> crtcs = record.crtcs.keys();
    std::sort(crtcs.begin(), crtcs.end());
    QJsonArray crtcArray;
    for (const quint32 id : std::as_const(crtcs)) {
        // Each CRTC's object is its ramp with a crtc key added.
        QJsonObject o = rampJson(record.crtcs.value(id));
        o.insert(QLatin1String("crtc"), double(id));
        crtcArray.append(o);
    }
    QList<quint32> outputs = record.matrices.keys();
    std::sort(outputs.begin(), outputs.end());
    QJsonArray matrixArray;
    for (const quint32 id : std::as_const(outputs))
        matrixArray.append(QJsonObject{{QLatin1String("output"), double(id)},
                                       {QLatin1String("matrix"), matrixJson(record.matrices.value(id))}});
    return QJsonDocument(QJsonObject{{QLatin1String("crtcs"), crtcArray}, {QLatin1String("matrices"), matrixArray}})
        .toJson(QJsonDocument::Compact);
}

std::optional<ServerRecord> decodeServerRecord(const QByteArray& text, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Anything that does not parse to a JSON object is refused.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("it is not a record of ours"));
    const QJsonObject root = doc.object();
    const QJsonValue crtcs = root.value(QLatin1String("crtcs"));
    const QJsonValue matrices = root.value(QLatin1String("matrices"));
    if (!crtcs.isArray() || !matrices.isArray())
        return fail(QStringLiteral("it is not a record of ours"));
    // X resource ids have 29 bits.
    const auto idFrom = [](const QJsonValue& v) -> quint32 {
        const double d = v.toDouble(-1.0);
        return v.isDouble() && d >= 1.0 && d <= double(0x1fffffff) && d == std::floor(d) ? quint32(d) : 0;
    };
    ServerRecord record;
    for (const QJsonValue& v : crtcs.toArray()) {
        const QJsonObject o = v.toObject();
        const quint32 id = idFrom(o.value(QLatin1String("crtc")));
        const auto ramp = rampFrom(o);
        // A missing or duplicate id or an unsound ramp refuses the whole record.
        if (id == 0 || !ramp || record.crtcs.contains(id))
            return fail(QStringLiteral("a CRTC's table in it is unsound"));
        record.crtcs.insert(id, *ramp);
    }
    for (const QJsonValue& v : matrices.toArray()) {
        const QJsonObject o = v.toObject();
        const quint32 id = idFrom(o.value(QLatin1String("output")));
        const auto matrix = matrixFrom(o.value(QLatin1String("matrix")));
        if (id == 0 || !matrix || record.matrices.contains(id))
            return fail(QStringLiteral("an output's matrix in it is unsound"));
        record.matrices.insert(id, *matrix);
    }
    return record;
}

} // namespace sysapi::displays::x11
