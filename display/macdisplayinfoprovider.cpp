#include "macdisplayinfoprovider.h"

#include "sysapi/displays.h"

#include <vector>

namespace sd = sysapi::displays;

namespace {

// Texts from the system pass through a C buffer of this size.
constexpr int kTextBuffer = 256;

bool fitsTextBuffer(const QString& text)
{
    return text.toUtf8().size() < kTextBuffer;
}

std::optional<QString> textProperty(const sd::PciDevice& device, const QString& key)
{
    for (const auto& [k, v] : device.properties)
        if (k == key)
            return fitsTextBuffer(v) ? std::optional<QString>(v) : std::nullopt;
    return std::nullopt;
}

} // namespace

QString GetNameFromCocoa(unsigned displayId)
{
    for (const auto& screen : sd::screens()) {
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
    const auto numbers = OnlineDisplays();
    if (!numbers)
        return false;
    QList<DisplayInfo> list;
    for (const sd::DisplayNumber number : *numbers) {
        if (skipMirrored && sd::isInMirrorSet(number) && !sd::isMain(number))
            continue;
        DisplayInfo info;
        info.name = GetNameFromCocoa(number);
        info.displayId = QString::number(number);
        info.deviceId = MakeDeviceId(sd::vendorNumber(number), sd::modelNumber(number), number,
                                     sd::serialNumber(number));
        info.screenId = MakeScreenId(info.deviceId);
        list.append(info);
    }
    displays = list;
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
        if (!ioClass->contains(QLatin1String("Controller")) && !ioClass->contains(QLatin1String("Graphics")))
            continue;
        GPUInfo gpu;
        gpu.model = textProperty(device, QStringLiteral("model")).value_or(QString());
        gpu.vendor = textProperty(device, QStringLiteral("vendor")).value_or(QString());
        adapters.append(gpu);
    }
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
    numbers.resize(std::min(got, count));
    return numbers;
}
