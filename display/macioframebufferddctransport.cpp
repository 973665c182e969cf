/*
 * Adjusts a display's brightness over DDC/CI by finding the framebuffer service that drives it and
 * sending VCP requests over that service's I2C buses. resolveFramebufferService turns a display id
 * into a retained service reference. ddcRead and ddcWrite build a luminance request and hand it to
 * onEachBus, which tries each bus with retries. The public calls release the reference when done.
 */
#include "macioframebufferddctransport.h"
#include "ddcci.h"

#include "sysapi/clock.h"
#include "sysapi/i2c.h"

namespace i2c = sysapi::i2c;
namespace sd = sysapi::displays;

namespace {

struct DisplayNumbers {
    quint32 vendor = 0;
    quint32 product = 0;
    quint32 serial = 0;
};

// The vendor, product and serial numbers of a framebuffer's display-information dictionary;
// false without vendor or product. A missing serial number counts as 0.
bool framebufferNumbers(sd::ServiceHandle service, DisplayNumbers& numbers)
{
    const auto info = sd::infoDictionary(service, sd::kOnlyPreferredName);
    if (!info || !info->vendorId || !info->productId)
        return false;
    numbers = {*info->vendorId, *info->productId, info->serialNumber.value_or(0)};
    return true;
}

bool hasBus(sd::ServiceHandle service)
{
    quint32 count = 0;
    return i2c::busCount(service, &count) == i2c::Success && count > 0;
}

// One request on every bus in turn, up to three attempts on each; true at the first that
// `accept` takes.
template <typename Accept>
bool onEachBus(sd::ServiceHandle service, i2c::Request request, Accept accept)
{
    quint32 buses = 0;
    if (i2c::busCount(service, &buses) != i2c::Success || buses == 0)
        return false;
    for (quint32 bus = 0; bus < buses; ++bus) {
        i2c::Object interface = 0;
        if (i2c::copyBusInterface(service, bus, &interface) != i2c::Success)
            continue;
        i2c::Object connection = 0;
        // The bus interface is released as soon as the open attempt ends. The connection is closed
        // after its attempts, whether or not they succeeded.
        const int opened = i2c::openInterface(interface, 0, &connection);
        i2c::release(interface);
        if (opened != i2c::Success)
            continue;
        bool ok = false;
        for (int attempt = 0; attempt < ddcci::kAttempts && !ok; ++attempt) {
            // Each attempt sends a fresh copy because the send writes its outcome into the
            // request. A pause follows every failed attempt, including the last.
            i2c::Request r = request;
            ok = i2c::sendRequest(connection, 0, &r) == i2c::Success && r.result == i2c::Success && accept(r);
            if (!ok)
                sysapi::clock::sleepMs(ddcci::kAttemptPauseMs);
        }
        i2c::closeInterface(connection);
        if (ok)
            return true;
    }
    return false;
}

// message must hold at least one byte and must outlive the request, since the send buffer points
// into it.
i2c::Request simpleRequest(const quint8* message, quint32 count)
{
    i2c::Request r;
    r.sendTransactionType = i2c::SimpleTransaction;
    r.sendAddress = ddcci::kWriteAddress;
    r.minReplyDelay = 40000;
    // The address byte is the request's send address; the buffer starts at the host address.
    r.sendBuffer = message + 1;
    r.sendBytes = count - 1;
    return r;
}

} // namespace

const char* MacIOFramebufferDDCTransport::id() const
{
    return "ioframebuffer_i2c";
}

// Reads the luminance VCP code; current and maximum are 0 whenever the read fails.
bool MacIOFramebufferDDCTransport::probeBrightness(unsigned displayId, unsigned& current, unsigned& maximum)
{
    sd::ServiceHandle service = 0;
    if (!resolveFramebufferService(displayId, service))
        return false;
    const bool ok = ddcRead(service, ddcci::kLuminance, current, maximum);
    i2c::release(service);
    return ok;
}

bool MacIOFramebufferDDCTransport::writeBrightness(unsigned displayId, unsigned value)
{
    sd::ServiceHandle service = 0;
    if (!resolveFramebufferService(displayId, service))
        return false;
    const bool ok = ddcWrite(service, ddcci::kLuminance, value);
    i2c::release(service);
    return ok;
}

bool MacIOFramebufferDDCTransport::resolveFramebufferService(unsigned displayId, sd::ServiceHandle& service)
{
    service = 0;
    // A display without vendor or product numbers cannot be matched to a framebuffer.
    const DisplayNumbers display{sd::vendorNumber(displayId), sd::modelNumber(displayId), sd::serialNumber(displayId)};
    if (display.vendor == 0 || display.product == 0)
        return false;
    const auto matches = [&](sd::ServiceHandle candidate, DisplayNumbers& found) {
        return framebufferNumbers(candidate, found) && found.vendor == display.vendor
               && found.product == display.product && hasBus(candidate);
    };

    // The display's own framebuffer first. It is not ours; a reference of our own lets every
    // result be given back the same way.
    if (const auto own = sd::ioService(displayId)) {
        DisplayNumbers found;
        // On the display's own framebuffer the serial numbers only have to agree when both sides
        // report one.
        if (matches(own, found) && (found.serial == display.serial || found.serial == 0 || display.serial == 0)) {
            i2c::retain(own);
            service = own;
            return true;
        }
    }

    // Otherwise every framebuffer with matching vendor and product numbers and at least one bus is
    // offered as a candidate, ranked by serialScore; the rest are released at once.
    i2c::Object iterator = 0;
    if (i2c::matchingServices(i2c::kFramebufferClass, &iterator) != i2c::Success)
        return false;
    ddcci::BestCandidate best;
    while (const i2c::Object entry = i2c::iteratorNext(iterator)) {
        DisplayNumbers found;
        if (matches(entry, found))
            best.offer(ddcci::serialScore(display.serial, found.serial), entry);
        else
            i2c::release(entry);
    }
    i2c::release(iterator);
    service = best.take();
    return service != 0;
}

bool MacIOFramebufferDDCTransport::ddcRead(sd::ServiceHandle service, unsigned char vcp, unsigned& current,
                                           unsigned& maximum)
{
    current = 0;
    maximum = 0;
    const auto message = ddcci::getVcpRequest(vcp);
    quint8 reply[ddcci::kReplySize] = {};
    i2c::Request request = simpleRequest(message.data(), quint32(message.size()));
    request.replyTransactionType = i2c::DdcReplyTransaction;
    request.replyAddress = ddcci::kReadAddress;
    request.replyBuffer = reply;
    request.replyBytes = ddcci::kReplySize;
    // A reply under 11 bytes is not parsed, and the attempt counts as failed, so the next attempt
    // or bus is tried.
    return onEachBus(service, request, [&](const i2c::Request& done) {
        return done.replyBytes >= 11
               && ddcci::parseVcpReply(reply, int(done.replyBytes), vcp, ddcci::LengthRule::CoveredByReceived, current,
                                       maximum);
    });
}

bool MacIOFramebufferDDCTransport::ddcWrite(sd::ServiceHandle service, unsigned char vcp, unsigned value)
{
    const auto message = ddcci::setVcpRequest(vcp, value);
    // No reply is read, so any send that succeeds counts as written.
    return onEachBus(service, simpleRequest(message.data(), quint32(message.size())),
                     [](const i2c::Request&) { return true; });
}
