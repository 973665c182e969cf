/*
 * Turns the system grayscale filter on or off through two functions looked up once from a
 * framework loaded at run time. apply and SetTemperatureBrightness turn it on, and Restore turns
 * it off. The target, the request and the bound state play no part in the switch.
 */
#include "macgrayscaledisplaycontrol.h"

#include "sysapi/frameworks.h"

#include <mutex>

namespace {

using SetFunction = void (*)(int);
using QueryFunction = int (*)();

// The framework, opened once per process; a failure to load is final.
class UniversalAccessApi {
public:
    static UniversalAccessApi& instance()
    {
        static UniversalAccessApi api;
        return api;
    }

    bool load()
    {
        // Runs once per process even when loading fails, so a missing framework or symbol is never
        // retried.
        std::call_once(m_once, [this] {
            m_handle = sysapi::frameworks::open(
                QStringLiteral("/System/Library/PrivateFrameworks/UniversalAccess.framework/UniversalAccess"));
            if (!m_handle)
                return;
            m_set = reinterpret_cast<SetFunction>(sysapi::frameworks::findSymbol(m_handle, "UAGrayscaleSetEnabled"));
            m_query = reinterpret_cast<QueryFunction>(
                sysapi::frameworks::findSymbol(m_handle, "UAGrayscaleIsEnabled"));
        });
        // Usable only when the framework and both functions were found.
        return m_handle && m_set && m_query;
    }

    SetFunction set() const { return m_set; }
    QueryFunction query() const { return m_query; }
    std::mutex& mutex() { return m_mutex; }

private:
    UniversalAccessApi() = default;
    // The framework stays open until the process ends.
    ~UniversalAccessApi() = default;

    std::once_flag m_once;
    sysapi::frameworks::Handle m_handle = nullptr;
    SetFunction m_set = nullptr;
    QueryFunction m_query = nullptr;
    std::mutex m_mutex;
};

} // namespace

bool MacGrayscaleDisplayControl::Init(const void*)
{
    m_bound = true;
    return true;
}

bool MacGrayscaleDisplayControl::UnInit()
{
    m_bound = false;
    return true;
}

bool MacGrayscaleDisplayControl::IsVaild()
{
    return m_bound;
}

bool MacGrayscaleDisplayControl::SetTemperatureBrightness(double, double, EnumDisplayMode)
{
    return SetSystemGrayscale(true);
}

bool MacGrayscaleDisplayControl::Restore()
{
    return SetSystemGrayscale(false);
}

bool MacGrayscaleDisplayControl::SetSystemGrayscale(bool on)
{
    auto& api = UniversalAccessApi::instance();
    if (!api.load())
        return false;
    // One lock is shared by every instance, so a query and its set are never interleaved with
    // another switch.
    std::lock_guard<std::mutex> lock(api.mutex());
    // When the filter is already in the wanted state, nothing is written. A nonzero query counts
    // as on, but the read-back after a write must be exactly 1 or 0.
    if ((api.query()() != 0) == on)
        return true;
    api.set()(on ? 1 : 0);
    return api.query()() == (on ? 1 : 0);
}

bool MacGrayscaleDisplayControl::probeEligibility(const DisplayTarget&, DisplayEffects effects)
{
    // Only a request for grayscale alone is taken.
    if (effects != DisplayEffects(DisplayEffect::Grayscale))
        return false;
    return UniversalAccessApi::instance().load();
}

bool MacGrayscaleDisplayControl::apply(const DisplayTarget&, const DisplayRequest&, DisplayEffects effects)
{
    if (effects != DisplayEffects(DisplayEffect::Grayscale))
        return false;
    // Init and UnInit only flip m_bound, which the switch does not consult.
    Init(nullptr);
    const bool ok = SetSystemGrayscale(true);
    UnInit();
    return ok;
}
