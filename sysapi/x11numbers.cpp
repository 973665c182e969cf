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

// Whether another output, now or remembered, shows a monitor with the same EDID.
bool hasTwin(const Identity& id, const QList<Identity>& ids, const QList<Identity>& remembered)
{
    if (id.edidId.isEmpty())
        return false;
    const auto other = [&](const Identity& o) {
        return o.edidId == id.edidId && (o.output != id.output || o.screen != id.screen);
    };
    return std::any_of(ids.begin(), ids.end(), other) || std::any_of(remembered.begin(), remembered.end(), other);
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
    for (Identity& id : ids) {
        if (id.number != 0)
            continue;
        id.number = displayNumberFor(id.edidId.isEmpty() ? id.output.toUtf8() : id.edidId, taken);
        taken.insert(id.number);
    }
    const QList<Identity> before = remembered;
    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
        if (!twin[i])
            continue;
        remembered.removeIf([&](const Identity& r) { return isEntryOf(r, ids[i]); });
        remembered.prepend(ids[i]);
    }
    if (remembered.size() > kMaxRememberedNumbers)
        remembered.resize(kMaxRememberedNumbers);
    return remembered != before;
}

} // namespace sysapi::displays::x11
