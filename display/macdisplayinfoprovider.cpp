/*
 * Reads the online display list on each call and turns each number into a DisplayInfo with a name,
 * decimal id, device id and screen id. Both listing calls go through readDisplays; when mirrors
 * are skipped, it asks mirrorsLeftOut which displays only repeat another's picture and files them
 * apart. GPU, name and window lookups query the system directly, and system texts too long for the
 * C buffer are dropped or replaced.
 */
#include "macdisplayinfoprovider.h"

#include "sysapi/displays.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace sd = sysapi::displays;

namespace {

// Texts from the system pass through a C buffer of this size.
constexpr int kTextBuffer = 256;

bool fitsTextBuffer(const QString& text)
{
    // 255 UTF-8 bytes fit, but 256 do not.
    return text.toUtf8().size() < kTextBuffer;
}

std::optional<QString> textProperty(const sd::PciDevice& device, const QString& key)
{
    // The first property with the key decides, so a value that is too long gives nullopt rather
    // than a later match.
    for (const auto& [k, v] : device.properties)
        if (k == key)
            return fitsTextBuffer(v) ? std::optional<QString>(v) : std::nullopt;
    return std::nullopt;
}

// The members of mirror sets that show another one's picture: all but the one kept for each set.
// That is the system's main display where the set holds it, else the member that mirrors no other
// (the set's own main), else, for members that mirror each other round, the first of them.
QSet<sd::DisplayNumber> mirrorsLeftOut(const std::vector<sd::DisplayNumber>& online)
{
    const auto indexOf = [&](sd::DisplayNumber number) {
        const auto it = std::find(online.begin(), online.end(), number);
        return it == online.end() ? std::optional<size_t>() : std::optional<size_t>(size_t(it - online.begin()));
    };
    // A display and the one it mirrors are of one set.
    std::vector<size_t> parent(online.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    const auto setOf = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<bool> mirrors(online.size(), false);
    for (size_t i = 0; i < online.size(); ++i) {
        const sd::DisplayNumber source = sd::mirrorsDisplay(online[i]);
        const auto j = source != 0 ? indexOf(source) : std::nullopt;
        // A source of 0, one not online, or the display itself merges nothing; otherwise the
        // display is marked as mirroring and its set joins the source's.
        if (!j || *j == i)
            continue;
        mirrors[i] = true;
        parent[setOf(i)] = setOf(*j);
    }
    // The lower rank is kept: 0 for the system main, 1 for a member mirroring none, 2 for one
    // mirroring another.
    const auto rank = [&](size_t i) { return sd::isMain(online[i]) ? 0 : mirrors[i] ? 2 : 1; };
    QHash<size_t, size_t> kept;
    for (size_t i = 0; i < online.size(); ++i) {
        const size_t set = setOf(i);
        const auto it = kept.constFind(set);
        // Ties keep the earlier display, so when A and B mirror each other and neither is main,
        // whichever is listed first is kept.
        if (it == kept.cend() || rank(i) < rank(it.value()))
            kept.insert(set, i);
    }
    QSet<sd::DisplayNumber> left;
    for (size_t i = 0; i < online.size(); ++i)
        if (kept.value(setOf(i)) != i)
            left.insert(online[i]);
    return left;
}

DisplayInfo describeDisplay(sd::DisplayNumber number)
{
    DisplayInfo info;
    info.name = GetNameFromCocoa(number);
    info.displayId = QString::number(number);
    info.deviceId = MakeDeviceId(sd::vendorNumber(number), sd::modelNumber(number), number, sd::serialNumber(number));
    info.screenId = MakeScreenId(info.deviceId);
    return info;
}

} // namespace

QString GetNameFromCocoa(unsigned displayId)
{
    for (const auto& screen : sd::screens()) {
        // Screens without a number are skipped; the first match decides, and an empty name gives
        // an empty string.
        if (!screen.screenNumber || *screen.screenNumber != displayId)
            continue;
        if (!screen.localizedName || screen.localizedName->isEmpty())
            return {};
        return *screen.localizedName;
    }
    return {};
}

MacDisplayInfoProvider::MacDisplayInfoProvider(QObject* parent)
    : QObject(parent)
{
}

bool MacDisplayInfoProvider::GetDispisplayInfo(bool skipMirrored, QList<DisplayInfo>& displays)
{
    return readDisplays(skipMirrored, displays, nullptr);
}

bool MacDisplayInfoProvider::GetDisplayInfoAndMirrors(QList<DisplayInfo>& displays, QList<DisplayInfo>& mirrors)
{
    return readDisplays(true, displays, &mirrors);
}

bool MacDisplayInfoProvider::readDisplays(bool skipMirrored, QList<DisplayInfo>& displays, QList<DisplayInfo>* mirrors)
{
    const auto numbers = OnlineDisplays();
    if (!numbers)
        return false;
    // Without skipping, nothing is left out and the mirrors list ends up empty.
    const QSet<sd::DisplayNumber> leftOut = skipMirrored ? mirrorsLeftOut(*numbers) : QSet<sd::DisplayNumber>();
    QList<DisplayInfo> list;
    QList<DisplayInfo> mirrorList;
    for (const sd::DisplayNumber number : *numbers)
        (leftOut.contains(number) ? mirrorList : list).append(describeDisplay(number));
    // A failed read returns before any output is touched, and true needs at least one display
    // outside the left-out set.
    displays = list;
    if (mirrors)
        *mirrors = mirrorList;
    return !displays.isEmpty();
}

bool MacDisplayInfoProvider::GetGPUInfo(QList<GPUInfo>& adapters)
{
    const auto devices = sd::pciDevices();
    if (!devices)
        return false;
    for (const auto& device : *devices) {
        const auto ioClass = textProperty(device, QStringLiteral("IOClass"));
        if (!ioClass)
            continue;
        // Only devices whose IOClass contains Controller or Graphics, matched case-sensitively,
        // count as adapters.
        if (!ioClass->contains(QLatin1String("Controller")) && !ioClass->contains(QLatin1String("Graphics")))
            continue;
        GPUInfo gpu;
        gpu.model = textProperty(device, QStringLiteral("model")).value_or(QString());
        gpu.vendor = textProperty(device, QStringLiteral("vendor")).value_or(QString());
        adapters.append(gpu);
    }
    // adapters is appended to, not replaced, so entries it already held also make the result true.
    return !adapters.isEmpty();
}

bool MacDisplayInfoProvider::GetDisplayName(QList<QString>& names)
{
    const auto numbers = OnlineDisplays();
    if (!numbers)
        return false;
    for (const sd::DisplayNumber number : *numbers)
        names.append(GetNameFromCocoa(number));
    return !names.isEmpty();
}

bool MacDisplayInfoProvider::GetDisplayNameFromWindow(void* window, QString& name)
{
    const auto screen = sd::screenOfWindow(window);
    if (!screen || !screen->screenNumber)
        return false;
    const sd::DisplayNumber number = *screen->screenNumber;
    const sd::ServiceHandle service = sd::ioService(number);
    if (service == 0)
        return false;
    const auto dict = sd::infoDictionary(service, sd::kOnlyPreferredName);
    if (!dict)
        return false;
    // The first product name is used when it fits the buffer; otherwise, or when there are no
    // names, display 3 is named Display 3 and the call still succeeds.
    if (dict->productNames && !dict->productNames->isEmpty()) {
        const QString& first = dict->productNames->first().second;
        if (fitsTextBuffer(first)) {
            name = first;
            return true;
        }
    }
    name = QStringLiteral("Display %1").arg(number);
    return true;
}

std::optional<std::vector<sd::DisplayNumber>> MacDisplayInfoProvider::OnlineDisplays()
{
    quint32 count = 0;
    if (sd::onlineDisplayList(0, nullptr, &count) != sd::Success || count == 0)
        return std::nullopt;
    std::vector<sd::DisplayNumber> numbers(count);
    quint32 got = 0;
    if (sd::onlineDisplayList(count, numbers.data(), &got) != sd::Success)
        return std::nullopt;
    // got can be below count if the second reading is shorter, so count 3 and got 2 keep two
    // entries; got 0 gives an empty vector, not nullopt.
    numbers.resize(std::min(got, count));
    return numbers;
}
