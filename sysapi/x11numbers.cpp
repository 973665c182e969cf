#include "x11numbers.h"

#include "savedfile.h"
#include "x11displays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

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

} // namespace

QString numbersPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/soflumina/display-numbers.json");
}

QList<Identity> readNumbers(const QString& path)
{
    const QByteArray bytes = files::readOwn(path, kMaxNumbersFileBytes).value_or(QByteArray());
    QList<Identity> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(bytes).object().value(QLatin1String("numbers")).toArray()) {
        const QJsonObject o = v.toObject();
        const double number = o.value(QLatin1String("number")).toDouble();
        Identity id;
        id.edidId = QByteArray::fromHex(o.value(QLatin1String("edid")).toString().toLatin1());
        id.output = o.value(QLatin1String("output")).toString();
        id.screen = o.value(QLatin1String("screen")).toInt();
        if (number < 1 || number > 0x7fffffff || id.edidId.isEmpty() || id.output.isEmpty())
            continue;
        id.number = DisplayNumber(number);
        out.append(id);
        if (out.size() == kMaxRememberedNumbers)
            break;
    }
    return out;
}

bool writeNumbers(const QString& path, const QList<Identity>& remembered, QString* why)
{
    if (remembered.isEmpty())
        return removeDataFile(path, why);
    QJsonArray entries;
    for (const Identity& id : remembered)
        entries.append(QJsonObject{{QLatin1String("number"), double(id.number)},
                                   {QLatin1String("edid"), QString::fromLatin1(id.edidId.toHex())},
                                   {QLatin1String("output"), id.output},
                                   {QLatin1String("screen"), id.screen}});
    return writeDataFile(path, QJsonDocument(QJsonObject{{QLatin1String("numbers"), entries}}).toJson(), why);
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
    if (remembered.size() > kMaxRememberedNumbers)
        remembered.resize(kMaxRememberedNumbers);
    return remembered != before;
}

} // namespace sysapi::displays::x11
