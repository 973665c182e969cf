/*
 * Sets the hardware brightness of external monitors by binding one display at a time to a DDC
 * transport, writing, and unbinding again. A display's first apply writes on the calling thread;
 * after that succeeds, later non-immediate requests go to the worker, which drops any whose key's
 * generation moved on after queueing. Per-key caches hold the transport id, the maximum and the
 * value read before the first write, which restore writes back. Every Init-to-UnInit span here
 * runs under ioMutex, since all keys share one set of bound fields.
 */
#include "macddcdisplaycontrol.h"
#include "displayid.h"
#include "macdisplayinfoprovider.h"

#include "platform/osxhelper.h"
#include "sysapi/displays.h"

#include <algorithm>
#include <cmath>

MacDDCDisplayControl::MacDDCDisplayControl(QObject* parent)
    : QObject(parent),
      ioFramebufferTransport(std::make_unique<MacIOFramebufferDDCTransport>()),
      appleSiliconTransport(std::make_unique<MacAppleSiliconDDCTransport>())
{
    // Started in the body so that every member, including cacheMutex, which is declared after
    // worker, exists before the thread runs.
    worker = std::thread([this] { DispatchBrightnessLoop(); });
}

MacDDCDisplayControl::~MacDDCDisplayControl()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Set under queueMutex so the waiting worker cannot miss it between its check and its
        // wait.
        stopping = true;
    }
    queueCondition.notify_all();
    worker.join();
    UnInit();
    appleSiliconTransport.reset();
    ioFramebufferTransport.reset();
}

bool MacDDCDisplayControl::ResolveDisplayId(const QString& key, unsigned& displayId)
{
    // Keys that display_id::parse accepts are used as they are; otherwise the key must be the
    // decimal number of an online display, so "2" resolves only while display 2 is online.
    if (display_id::parse(key, displayId))
        return true;
    const auto numbers = MacDisplayInfoProvider::OnlineDisplays().value_or(std::vector<sysapi::displays::DisplayNumber>{});
    for (const unsigned number : numbers) {
        if (QString::number(number).compare(key, Qt::CaseInsensitive) == 0 && number != 0) {
            displayId = number;
            return true;
        }
    }
    displayId = 0;
    return false;
}

IMacDDCTransport* MacDDCDisplayControl::FindTransportById(const QString& id) const
{
    if (id == QLatin1String(appleSiliconTransport->id()))
        return appleSiliconTransport.get();
    if (id == QLatin1String(ioFramebufferTransport->id()))
        return ioFramebufferTransport.get();
    return nullptr;
}

bool MacDDCDisplayControl::ResolveTransport(const QString& key, unsigned displayId, IMacDDCTransport*& found,
                                            unsigned& current, unsigned& maximum, bool remember)
{
    found = nullptr;
    current = 0;
    maximum = 0;
    QList<IMacDDCTransport*> candidates;
    // The AV-service transport is a candidate only on Apple silicon, where it is tried first; the
    // IOFramebuffer one always is.
    if (OSXHelper::isAppleSilicon())
        candidates.append(appleSiliconTransport.get());
    candidates.append(ioFramebufferTransport.get());

    IMacDDCTransport* cached = nullptr;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto it = transportIds.constFind(key);
        if (it != transportIds.constEnd())
            cached = FindTransportById(*it);
    }
    // A cached transport that still answers wins at once; a failing one leaves the cache only when
    // remember is set, so probeEligibility never changes it.
    if (cached) {
        if (cached->probeBrightness(displayId, current, maximum)) {
            found = cached;
            return true;
        }
        if (remember) {
            std::lock_guard<std::mutex> lock(cacheMutex);
            transportIds.remove(key);
        }
    }
    for (IMacDDCTransport* candidate : candidates) {
        if (candidate == cached || !candidate->probeBrightness(displayId, current, maximum))
            continue;
        found = candidate;
        if (remember) {
            std::lock_guard<std::mutex> lock(cacheMutex);
            transportIds.insert(key, QLatin1String(candidate->id()));
        }
        return true;
    }
    return false;
}

bool MacDDCDisplayControl::Init(const void* keyPointer)
{
    if (!keyPointer)
        return false;
    const QString key = *static_cast<const QString*>(keyPointer);
    unsigned displayId = 0;
    if (!ResolveDisplayId(key, displayId) || OSXHelper::isBuiltinDisplay(displayId))
        return false;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        // With all three cache entries present, the display is bound without touching the bus;
        // otherwise Init probes.
        if (transportIds.contains(key) && maxValues.contains(key) && savedValues.contains(key)) {
            if (IMacDDCTransport* cached = FindTransportById(transportIds.value(key))) {
                boundDisplay = displayId;
                boundKey = key;
                transport = cached;
                maxValue = maxValues.value(key);
                savedValue = savedValues.value(key);
                valid = true;
                return true;
            }
        }
    }
    IMacDDCTransport* found = nullptr;
    unsigned current = 0;
    unsigned maximum = 0;
    if (!ResolveTransport(key, displayId, found, current, maximum, true))
        return false;
    boundDisplay = displayId;
    boundKey = key;
    transport = found;
    maxValue = maximum;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        // Each probe refreshes the maximum, but the saved value is taken once: if the monitor
        // reads 40, a write sets 70 and a later probe reads 70, then 40 stays saved.
        maxValues.insert(key, maximum);
        if (!savedValues.contains(key))
            savedValues.insert(key, current);
        savedValue = savedValues.value(key);
    }
    valid = true;
    return true;
}

bool MacDDCDisplayControl::UnInit()
{
    valid = false;
    boundDisplay = 0;
    boundKey.clear();
    transport = nullptr;
    maxValue = 0;
    savedValue = 100;
    return true;
}

bool MacDDCDisplayControl::IsVaild()
{
    return valid && boundDisplay != 0 && transport;
}

bool MacDDCDisplayControl::SetTemperatureBrightness(double brightness, double, EnumDisplayMode)
{
    // A maximum of 0 would turn every brightness into 0, so it is refused.
    if (!IsVaild() || maxValue == 0)
        return false;
    // NaN becomes 0 and the percentage is clamped to 0..100, then scaled and rounded to nearest: a
    // maximum of 50 and 37.6 give 18.8 + 0.5, so 19, and 100 percent gives exactly the maximum.
    const double b = std::isnan(brightness) ? 0.0 : std::clamp(brightness, 0.0, 100.0);
    const unsigned value = std::min(unsigned(double(maxValue) * b / 100.0 + 0.5), maxValue);
    return transport->writeBrightness(boundDisplay, value);
}

bool MacDDCDisplayControl::Restore()
{
    // The saved value leaves the cache only after it was written back, so a failed restore can be
    // tried again; after a success, the next Init reads a new saved value from the monitor.
    if (!IsVaild() || !transport->writeBrightness(boundDisplay, savedValue))
        return false;
    std::lock_guard<std::mutex> lock(cacheMutex);
    savedValues.remove(boundKey);
    return true;
}

bool MacDDCDisplayControl::ApplyBrightnessNow(const QString& key, double brightness)
{
    std::lock_guard<std::mutex> io(ioMutex);
    return ApplyBrightnessNowUnlocked(key, brightness);
}

bool MacDDCDisplayControl::ApplyBrightnessNowUnlocked(const QString& key, double brightness)
{
    if (!Init(&key))
        return false;
    if (!IsVaild()) {
        UnInit();
        return false;
    }
    const bool ok = SetTemperatureBrightness(brightness, 0.0, EnumDisplayMode(-1));
    if (!ok) {
        // The next write probes the monitor again.
        std::lock_guard<std::mutex> lock(cacheMutex);
        // savedValues stays, so the value from before the first write survives the failure.
        transportIds.remove(key);
        maxValues.remove(key);
    }
    UnInit();
    return ok;
}

void MacDDCDisplayControl::SetActive(const QString& key, bool active)
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (active)
        activeTargets.insert(key);
    else
        activeTargets.remove(key);
}

quint64 MacDDCDisplayControl::NextGeneration(const QString& key)
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    // A key seen for the first time starts at 0, so its first bump gives 1, and requests queued
    // under an older count become stale.
    return ++generations[key];
}

void MacDDCDisplayControl::EnqueueBrightnessRequest(const QString& key, double brightness)
{
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        // Read before queueing and without nesting the locks; a restore between the two steps
        // already makes this request stale.
        generation = generations.value(key);
    }
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Replaces any request still queued for the key, so if 30 and then 60 are queued before
        // the worker wakes, only 60 is written.
        pendingRequests.insert(key, {brightness, generation});
    }
    queueCondition.notify_one();
}

void MacDDCDisplayControl::RemovePendingBrightnessRequest(const QString& key)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    pendingRequests.remove(key);
}

void MacDDCDisplayControl::DispatchBrightnessLoop()
{
    for (;;) {
        QString key;
        {
            std::unique_lock<std::mutex> lock(queueMutex);
            queueCondition.wait(lock, [this] { return !pendingRequests.isEmpty() || stopping; });
            // Pending requests are written before the thread ends.
            if (pendingRequests.isEmpty())
                return;
            // QMap keeps keys sorted, so the lowest pending key is served first.
            key = pendingRequests.firstKey();
        }
        // Keeps draining this key while requests for it arrive, which can hold other keys back.
        for (;;) {
            PendingRequest request;
            {
                std::lock_guard<std::mutex> lock(queueMutex);
                const auto it = pendingRequests.find(key);
                if (it == pendingRequests.end())
                    break;
                request = *it;
                pendingRequests.erase(it);
            }
            bool ok = false;
            {
                // Checked under ioMutex right before writing: restore bumps the generation before
                // it takes ioMutex, so a request dequeued earlier still yields to it.
                std::lock_guard<std::mutex> io(ioMutex);
                bool current = false;
                {
                    std::lock_guard<std::mutex> lock(cacheMutex);
                    current = generations.value(key) == request.generation;
                }
                // Restored or reset since it was queued: the monitor keeps what it has now.
                if (!current)
                    break;
                ok = ApplyBrightnessNowUnlocked(key, request.brightness);
            }
            // A failed write makes the key inactive, so its next apply is written directly.
            SetActive(key, ok);
            if (!ok)
                break;
        }
    }
}

bool MacDDCDisplayControl::apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects)
{
    if (effects != kBrightnessOnly)
        return false;
    const QString& key = target.displayId;
    if (request.immediate) {
        // An immediate request drops any queued one and writes on the calling thread.
        RemovePendingBrightnessRequest(key);
    } else {
        bool active = false;
        {
            std::lock_guard<std::mutex> lock(cacheMutex);
            active = activeTargets.contains(key);
        }
        if (active) {
            EnqueueBrightnessRequest(key, request.brightness);
            return true;
        }
    }
    const bool ok = ApplyBrightnessNow(key, request.brightness);
    SetActive(key, ok);
    return ok;
}

bool MacDDCDisplayControl::restore(const DisplayTarget& target, DisplayEffects)
{
    const QString& key = target.displayId;
    // Queued writes are dropped and the generation is moved on first, so nothing queued earlier
    // lands after the restore.
    RemovePendingBrightnessRequest(key);
    NextGeneration(key);
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        // Without all three cache entries there is nothing to write back, and that counts as
        // success.
        if (!transportIds.contains(key) || !maxValues.contains(key) || !savedValues.contains(key))
            return true;
    }
    std::lock_guard<std::mutex> io(ioMutex);
    if (!Init(&key))
        return false;
    if (!IsVaild()) {
        UnInit();
        return false;
    }
    const bool ok = Restore();
    UnInit();
    return ok;
}

void MacDDCDisplayControl::resetRuntimeState(const DisplayTarget& target)
{
    const QString& key = target.displayId;
    RemovePendingBrightnessRequest(key);
    std::lock_guard<std::mutex> lock(cacheMutex);
    // NextGeneration would lock cacheMutex again, so the count is bumped inline; the next apply
    // then probes, saves a new value and writes directly.
    ++generations[key];
    activeTargets.remove(key);
    transportIds.remove(key);
    maxValues.remove(key);
    savedValues.remove(key);
}

bool MacDDCDisplayControl::probeEligibility(const DisplayTarget& target, DisplayEffects effects)
{
    if (effects != kBrightnessOnly)
        return false;
    unsigned displayId = 0;
    if (!ResolveDisplayId(target.displayId, displayId) || OSXHelper::isBuiltinDisplay(displayId))
        return false;
    // Kept off the bus while a write is under way.
    std::lock_guard<std::mutex> io(ioMutex);
    IMacDDCTransport* found = nullptr;
    unsigned current = 0;
    unsigned maximum = 0;
    // remember is false, so checking eligibility neither adds nor drops a cached transport.
    return ResolveTransport(target.displayId, displayId, found, current, maximum, false);
}

bool MacDDCDisplayControl::SetDisplayBrightness(unsigned displayId, unsigned value)
{
    return transport && transport->writeBrightness(displayId, value);
}

bool MacDDCDisplayControl::ReadDisplayBrightness(unsigned displayId, unsigned& current, unsigned& maximum)
{
    if (!transport) {
        current = 0;
        maximum = 0;
        return false;
    }
    return transport->probeBrightness(displayId, current, maximum);
}

bool MacDDCDisplayControl::SetDisplayColorTemperature(unsigned, unsigned)
{
    // Colour temperature is not carried over this path, and the call always fails.
    return false;
}

const char* MacDDCDisplayControl::ActiveTransportId() const
{
    return transport ? transport->id() : "none";
}

bool MacDDCDisplayControl::HasPendingRequest(const QString& key)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    return pendingRequests.contains(key);
}
