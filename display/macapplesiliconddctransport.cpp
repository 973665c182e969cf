/*
 * Sends DDC/CI luminance requests to an external monitor through IOKit's AV-service I2C calls,
 * which are looked up by name at run time. AvServiceApi resolves the four calls once per process.
 * findAvService walks the AV services and keeps the external ones whose EDID vendor and product
 * match the display, and ddcci::BestCandidate picks among them by serial. probeBrightness and
 * writeBrightness each search afresh, retry up to ddcci::kAttempts times, then release the
 * service.
 */
#include "macapplesiliconddctransport.h"
#include "ddcci.h"

#include "sysapi/clock.h"
#include "sysapi/displays.h"
#include "sysapi/frameworks.h"
#include "sysapi/i2c.h"

#include <mutex>

namespace i2c = sysapi::i2c;

namespace {

using CreateWithService = i2c::Object (*)(const void*, i2c::Object);
using CopyEdid = int (*)(i2c::Object, i2c::Object*);
using WriteI2C = int (*)(i2c::Object, quint32, quint32, const quint8*, quint32);
using ReadI2C = int (*)(i2c::Object, quint32, quint32, quint8*, quint32);

// The AV-service calls, looked up once per process; the first caller of any thread loads them.
struct AvServiceApi {
    // All four stay null unless every symbol was found, because instance() stores only a complete
    // lookup.
    CreateWithService create = nullptr;
    CopyEdid copyEdid = nullptr;
    WriteI2C write = nullptr;
    ReadI2C read = nullptr;

    bool usable() const { return create && copyEdid && write && read; }

    static const AvServiceApi& instance()
    {
        static std::once_flag once;
        static AvServiceApi api;
        // Racing first callers wait for one lookup, and a failed lookup is never retried in this
        // process.
        std::call_once(once, [] {
            namespace fw = sysapi::frameworks;
            const auto handle = fw::open(QStringLiteral("/System/Library/Frameworks/IOKit.framework/Versions/A/IOKit"));
            if (!handle)
                return;
            AvServiceApi found;
            found.create = reinterpret_cast<CreateWithService>(fw::findSymbol(handle, "IOAVServiceCreateWithService"));
            found.copyEdid = reinterpret_cast<CopyEdid>(fw::findSymbol(handle, "IOAVServiceCopyEDID"));
            found.read = reinterpret_cast<ReadI2C>(fw::findSymbol(handle, "IOAVServiceReadI2C"));
            found.write = reinterpret_cast<WriteI2C>(fw::findSymbol(handle, "IOAVServiceWriteI2C"));
            if (found.usable())
                api = found;
        });
        return api;
    }
};

bool isExternalLocation(const std::optional<QVariant>& location)
{
    // Only a QString property equal to External, in any case, counts; a missing property or one of
    // another type does not.
    return location && location->metaType() == QMetaType::fromType<QString>()
           && location->toString().compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
}

// The AV service of the display's monitor, an object the caller releases.
bool findAvService(const AvServiceApi& api, unsigned displayId, i2c::Object& avService)
{
    avService = 0;
    if (!api.usable())
        return false;
    const quint32 vendor = sysapi::displays::vendorNumber(displayId);
    const quint32 model = sysapi::displays::modelNumber(displayId);
    const quint32 serial = sysapi::displays::serialNumber(displayId);
    // Vendor and model must be known to match an EDID, while a serial of 0 is still passed on to
    // the score.
    if (vendor == 0 || model == 0)
        return false;
    i2c::Object iterator = 0;
    if (i2c::matchingServices(i2c::kAvServiceClass, &iterator) != i2c::Success)
        return false;
    ddcci::BestCandidate best;
    while (const i2c::Object entry = i2c::iteratorNext(iterator)) {
        const bool external = isExternalLocation(i2c::registryProperty(entry, i2c::kLocationKey));
        // The registry entry is released either way; a created candidate lives until it is
        // released below or handed to best.
        const i2c::Object candidate = external ? api.create(nullptr, entry) : 0;
        i2c::release(entry);
        if (!candidate)
            continue;
        i2c::Object data = 0;
        const bool copied = api.copyEdid(candidate, &data) == i2c::Success;
        QByteArray edid;
        if (data) {
            edid = i2c::dataBytes(data);
            i2c::release(data);
        }
        ddcci::EdidIds ids;
        // The candidate is released and skipped unless the copy succeeded, the EDID parsed, and
        // its non-zero vendor and product equal the display's.
        if (!copied || !ddcci::parseEdidIds(edid, ids) || ids.vendor == 0 || ids.product == 0 || ids.vendor != vendor
            || ids.product != model) {
            i2c::release(candidate);
            continue;
        }
        // Matches are scored by their EDID serial against the display's serial, and this loop does
        // not release them.
        best.offer(ddcci::serialScore(serial, ids.serial), candidate);
    }
    i2c::release(iterator);
    avService = best.take();
    return avService != 0;
}

// Sends a request from the command byte on; the call carries the two address bytes itself.
template <std::size_t N>
int sendRequest(const AvServiceApi& api, i2c::Object avService, const std::array<quint8, N>& message)
{
    // The ddcci arrays carry both address bytes first, so for N of 6 bytes 2 to 5 go out as a
    // four-byte payload; N must be at least 2.
    return api.write(avService, ddcci::kDisplayAddress, ddcci::kHostAddress, message.data() + 2, quint32(N - 2));
}

} // namespace

const char* MacAppleSiliconDDCTransport::id() const
{
    // MacDDCDisplayControl caches this string per display and maps it back to this transport, so
    // it must differ from the other transport's id.
    return "apple_silicon_ioav";
}

bool MacAppleSiliconDDCTransport::probeBrightness(unsigned displayId, unsigned& current, unsigned& maximum)
{
    const auto& api = AvServiceApi::instance();
    i2c::Object avService = 0;
    if (!findAvService(api, displayId, avService))
        return false;
    // Zeroed only once a service is found, so an earlier false return leaves the caller's values
    // as they were.
    current = 0;
    maximum = 0;
    const auto request = ddcci::getVcpRequest(ddcci::kLuminance);
    bool ok = false;
    for (int attempt = 0; attempt < ddcci::kAttempts && !ok; ++attempt) {
        const bool sent = sendRequest(api, avService, request) == i2c::Success;
        // The monitor needs the pause to prepare its reply; it is kept after a refused write too.
        sysapi::clock::sleepMs(ddcci::kAttemptPauseMs);
        if (!sent)
            continue;
        quint8 reply[ddcci::kReplySize] = {};
        ok = api.read(avService, ddcci::kDisplayAddress, 0, reply, ddcci::kReplySize) == i2c::Success
             && ddcci::parseVcpReply(reply, ddcci::kReplySize, ddcci::kLuminance, ddcci::LengthRule::EightOrNine,
                                     current, maximum);
    }
    i2c::release(avService);
    return ok;
}

bool MacAppleSiliconDDCTransport::writeBrightness(unsigned displayId, unsigned value)
{
    const auto& api = AvServiceApi::instance();
    i2c::Object avService = 0;
    if (!findAvService(api, displayId, avService))
        return false;
    const auto request = ddcci::setVcpRequest(ddcci::kLuminance, value);
    bool ok = false;
    for (int attempt = 0; attempt < ddcci::kAttempts && !ok; ++attempt) {
        // Success is the write status alone, since no reply is read; the pause follows only a
        // refused write.
        ok = sendRequest(api, avService, request) == i2c::Success;
        if (!ok)
            sysapi::clock::sleepMs(ddcci::kAttemptPauseMs);
    }
    i2c::release(avService);
    return ok;
}
