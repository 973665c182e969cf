#include "x11numbers.h"

#include "savedfile.h"
#include "x11displays.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sysapi::displays::x11 {

namespace {

// The number a monitor of a model of its own takes, from its EDID alone.
DisplayNumber ownNumber(const QByteArray& edidId)
{
    return displayNumberFor(edidId, {});
}

// Whether all that is remembered of the model is where its EDID's own number was last seen, as a
// monitor of a model of its own leaves it: that monitor on another output is the same one moved.
bool rememberedAlone(const QByteArray& edidId, const QList<Identity>& remembered)
{
    qsizetype count = 0;
    bool own = false;
    for (const Identity& r : remembered) {
        if (r.edidId == edidId) {
            ++count;
            own = r.number == ownNumber(edidId);
        }
    }
    return count == 1 && own;
}

// Whether another output shows a monitor with the same EDID now, or one of the model was
// remembered beside another.
bool hasTwin(const Identity& id, const QList<Identity>& ids, const QList<Identity>& remembered)
{
    if (id.edidId.isEmpty())
        return false;
    const auto other = [&](const Identity& o) {
        return o.edidId == id.edidId && (o.output != id.output || o.screen != id.screen);
    };
    const auto model = [&](const Identity& r) { return r.edidId == id.edidId; };
    return std::any_of(ids.begin(), ids.end(), other)
        || (std::any_of(remembered.begin(), remembered.end(), model) && !rememberedAlone(id.edidId, remembered));
}

constexpr char kFileOpen[] = "{\"numbers\":[";
constexpr char kFileClose[] = "]}";

// Appends s as a JSON string.
void appendJsonString(QByteArray& out, const QString& s)
{
    out.append('"');
    for (const char c : s.toUtf8()) {
        if (c == '"' || c == '\\')
            out.append('\\').append(c);
        else if (uchar(c) < 0x20)
            out.append("\\u00").append(QByteArray::number(uchar(c), 16).rightJustified(2, '0'));
        else
            out.append(c);
    }
    out.append('"');
}

// One entry as the file holds it, written out directly: a full file holds thousands.
QByteArray entryText(const Identity& id)
{
    QByteArray text;
    text.reserve(96 + id.output.size());
    text.append("{\"edid\":\"").append(id.edidId.toHex());
    text.append("\",\"number\":").append(QByteArray::number(id.number));
    text.append(",\"output\":");
    appendJsonString(text, id.output);
    text.append(",\"screen\":").append(QByteArray::number(id.screen)).append('}');
    return text;
}

std::optional<Identity> entryFrom(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    const double number = o.value(QLatin1String("number")).toDouble();
    Identity id;
    id.edidId = QByteArray::fromHex(o.value(QLatin1String("edid")).toString().toLatin1());
    id.output = o.value(QLatin1String("output")).toString();
    id.screen = o.value(QLatin1String("screen")).toInt();
    if (number < 1 || number > 0x7fffffff || id.edidId.isEmpty() || id.output.isEmpty())
        return std::nullopt;
    id.number = DisplayNumber(number);
    return id;
}

// Why the file at path (at the end of its links) could not be read; nothing when there is none,
// or the links go round in circles, which a write then tells.
std::optional<QString> whyNotRead(const QString& path)
{
    const QByteArray name = QFile::encodeName(files::fileToReplace(path, kNumbersLinks));
    struct stat st {};
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode))
        return files::notARegularFile(QFile::decodeName(name));
    if (st.st_size > kMaxNumbersFileBytes)
        return QStringLiteral("it is larger than %1 KiB").arg(kMaxNumbersFileBytes / 1024);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return qt_error_string(errno);
    ::close(fd);
    return QStringLiteral("it could not be read");
}

// What tells that the file at path was not read whole for why, and what became of it.
QString notReadNotice(const QString& path, const QString& why, const QString& became)
{
    return QStringLiteral("The numbers of monitors could not be read from %1: %2; %3, and two monitors of one model "
                          "may take each other's settings")
        .arg(path, why, became);
}

QString keptAs(const QString& aside)
{
    return QStringLiteral("it is kept as %1").arg(aside);
}

// Whether each entry is all that is remembered of its model, at its EDID's own number: a monitor
// of a model of its own, which needs it only once a second monitor of the model shows up. Two
// monitors of one model need theirs whenever they come back.
QList<bool> aloneEntries(const QList<Identity>& remembered)
{
    QHash<QByteArray, int> perModel;
    for (const Identity& r : remembered)
        ++perModel[r.edidId];
    QList<bool> alone;
    alone.reserve(remembered.size());
    for (const Identity& r : remembered)
        alone.append(perModel.value(r.edidId) == 1 && r.number == ownNumber(r.edidId));
    return alone;
}

// Cuts remembered, and entries (its text) with it, to what the file holds: the entries of models
// remembered alone are dropped first, then the others, the oldest first. The file's size.
qint64 keepWhatFits(QList<Identity>& remembered, QByteArrayList& entries)
{
    // The framing, and each entry with a comma before all but the first.
    qint64 bytes = qint64(sizeof kFileOpen + sizeof kFileClose) - 3;
    for (const QByteArray& e : std::as_const(entries))
        bytes += e.size() + 1;
    if (bytes <= kMaxNumbersFileBytes)
        return bytes;
    const QList<bool> alone = aloneEntries(remembered);
    QList<bool> dropped(remembered.size(), false);
    for (const bool aloneFirst : {true, false}) {
        for (qsizetype i = remembered.size() - 1; i >= 0 && bytes > kMaxNumbersFileBytes; --i) {
            if (alone[i] == aloneFirst) {
                dropped[i] = true;
                bytes -= entries[i].size() + 1;
            }
        }
    }
    qsizetype kept = 0;
    for (qsizetype i = 0; i < remembered.size(); ++i) {
        if (dropped[i])
            continue;
        remembered[kept] = std::move(remembered[i]);
        entries[kept] = std::move(entries[i]);
        ++kept;
    }
    remembered.resize(kept);
    entries.resize(kept);
    return bytes;
}

} // namespace

QString numbersPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/soflumina/display-numbers.json");
}

QList<Identity> readNumbers(const QString& path, QString* why)
{
    const auto notRead = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QList<Identity>();
    };
    // Opened without waiting: a pipe at the end of the links is told, never read.
    const std::optional<QByteArray> bytes =
        files::readOwn(files::fileToReplace(path, kNumbersLinks), kMaxNumbersFileBytes);
    if (!bytes) {
        const std::optional<QString> reason = whyNotRead(path);
        return reason ? notRead(*reason) : QList<Identity>();
    }
    if (bytes->isEmpty())
        return notRead(QStringLiteral("it is empty"));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    // The parser counts one past the last byte for what runs to the end (a string, a number).
    if (error.error != QJsonParseError::NoError)
        return notRead(QStringLiteral("it is not JSON (%1 at byte %2)")
                           .arg(error.errorString())
                           .arg(std::clamp(qsizetype(error.offset), qsizetype(1), bytes->size())));
    const QJsonValue list = doc.object().value(QLatin1String("numbers"));
    if (!list.isArray())
        return notRead(QStringLiteral("it holds no list of monitor numbers"));
    const QJsonArray entries = list.toArray();
    QList<Identity> out;
    out.reserve(entries.size());
    for (const QJsonValue& v : entries)
        if (const std::optional<Identity> id = entryFrom(v))
            out.append(*id);
    const qsizetype unsound = entries.size() - out.size();
    if (unsound > 0)
        notRead(QStringLiteral("%1 of its %2 entries %3 not sound")
                    .arg(unsound)
                    .arg(entries.size())
                    .arg(unsound == 1 ? QStringLiteral("is") : QStringLiteral("are")));
    return out;
}

bool loadNumbers(const QString& path, QList<Identity>& numbers, FailureNotice& notice)
{
    QString why;
    numbers = readNumbers(path, &why);
    if (why.isEmpty()) {
        notice.clear();
        return false;
    }
    QString notMoved;
    const QString aside = files::keepUnreadableAside(path, &notMoved);
    notice.tell(notReadNotice(path, why,
                              aside.isEmpty() ? QStringLiteral("keeping it aside failed too (%1), so no numbers are "
                                                               "saved over it")
                                                    .arg(notMoved)
                                              : keptAs(aside)));
    return true;
}

bool writeNumbers(const QString& path, QList<Identity>& remembered, QString* why)
{
    // A file the user made read-only stays as it is, as the settings file does.
    if (const QString remedy = files::keptReadOnly(path); !remedy.isEmpty()) {
        if (why)
            *why = QStringLiteral("it is read-only; the file there is unchanged; to have them saved, %1").arg(remedy);
        return false;
    }
    QByteArrayList entries;
    entries.reserve(remembered.size());
    for (const Identity& id : std::as_const(remembered))
        entries.append(entryText(id));
    const qint64 bytes = keepWhatFits(remembered, entries);
    // What is there may have changed since the start read it: whatever is not read whole is
    // moved aside before it is replaced or removed, or nothing is written.
    QString unsound;
    readNumbers(path, &unsound);
    if (!unsound.isEmpty()) {
        QString notMoved;
        const QString aside = files::keepUnreadableAside(path, &notMoved);
        if (aside.isEmpty()) {
            if (why)
                *why = QStringLiteral("it could not be read (%1) and could not be kept aside (%2)").arg(unsound, notMoved);
            return false;
        }
        // Each copy kept aside is told: a new cause every time.
        qWarning("%s", qPrintable(notReadNotice(path, unsound, keptAs(aside))));
    }
    if (remembered.isEmpty())
        return removeDataFile(files::fileToReplace(path, kNumbersLinks), why);
    // A link into a folder that is not there (yet) is written through, as the settings file's.
    QStringList made;
    QString notMade;
    if (!files::makeFolderALinkLeadsInto(path, &made, &notMade)) {
        if (why)
            *why = QStringLiteral("it is a link to %1, whose folder is missing: %2")
                       .arg(QFileInfo(path).symLinkTarget(), notMade);
        return false;
    }
    if (!made.isEmpty())
        qWarning("The numbers of monitors file %s is a link to %s, whose folder was missing: %s, readable by you only, "
                 "and the numbers are written there",
                 qPrintable(path), qPrintable(QFileInfo(path).symLinkTarget()), qPrintable(files::foldersMadeText(made)));
    // Made in one buffer: each large one is fresh memory, costly to touch.
    QByteArray file;
    file.reserve(bytes + 1);
    file.append(kFileOpen);
    for (const QByteArray& e : std::as_const(entries))
        file.append(e).append(',');
    file.chop(1);
    return writeDataFile(path, file.append(kFileClose), why, kNumbersLinks);
}

bool numberOutputs(QList<Identity>& ids, QList<Identity>& remembered)
{
    QSet<DisplayNumber> taken;
    for (const Identity& id : std::as_const(ids))
        if (id.number != 0)
            taken.insert(id.number);
    QList<bool> twin;
    for (const Identity& id : std::as_const(ids))
        twin.append(hasTwin(id, ids, remembered));
    // First the numbers monitors of one model had on their outputs, then the rest: a monitor that
    // comes back before its twin must not take the twin's number.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        Identity& id = ids[i];
        if (id.number != 0 || !twin[i])
            continue;
        const auto last = std::find_if(remembered.cbegin(), remembered.cend(),
                                       [&](const Identity& r) { return isEntryOf(r, id); });
        if (last != remembered.cend() && !taken.contains(last->number)) {
            id.number = last->number;
            taken.insert(id.number);
        }
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        Identity& id = ids[i];
        if (id.number != 0)
            continue;
        // A monitor of the model on an output none of it was on never takes a number remembered
        // for the model elsewhere: the monitor that had it may come back there.
        QSet<DisplayNumber> avoided = taken;
        if (twin[i])
            for (const Identity& r : std::as_const(remembered))
                if (r.edidId == id.edidId)
                    avoided.insert(r.number);
        id.number = displayNumberFor(id.edidId.isEmpty() ? id.output.toUtf8() : id.edidId, avoided);
        taken.insert(id.number);
    }
    const QList<Identity> before = remembered;
    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
        const Identity& id = ids[i];
        if (twin[i]) {
            remembered.removeIf([&](const Identity& r) { return isEntryOf(r, id); });
        } else if (!id.edidId.isEmpty() && id.number == ownNumber(id.edidId)) {
            // Where the EDID's own number is, so a twin that first shows up while we are not
            // running, on whichever output, never takes it.
            remembered.removeIf([&](const Identity& r) { return r.edidId == id.edidId; });
        } else {
            continue;
        }
        remembered.prepend(id);
    }
    return remembered != before;
}

} // namespace sysapi::displays::x11
