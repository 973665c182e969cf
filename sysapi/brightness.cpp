/*
 * Simulates the three ways to read and write a backlight (a parameter call by service handle and
 * two exported calls by display number) over one shared level per display. Each way has its own
 * read and write counters and injectable faults: failing reads or writes, a fixed read value, or
 * an offset added to reads. Levels exist only for built-in displays and start at 1.0 on first use,
 * so every way reads back what any way wrote.
 */
#include "brightness.h"
#include "brightness_state.h"
#include "displays_state.h"
#include "world.h"

#include <cstring>

namespace sysapi::brightness {

namespace detail {

State& state()
{
    return areaState<State>();
}

MethodState& method(Method m)
{
    // The Method value is the index into the per-method array.
    return state().methods[std::size_t(m)];
}

double* backlight(displays::DisplayNumber display)
{
    auto& levels = state().levels;
    auto it = levels.find(display);
    if (it != levels.end())
        return &it.value();
    const auto* d = displays::detail::find(display);
    if (!d || !d->builtin)
        return nullptr;
    // The first access to a built-in display stores 1.0; an unknown or external display has no
    // level and gives nullptr.
    return &levels.insert(display, 1.0).value();
}

} // namespace detail

namespace {

const char* methodName(Method m)
{
    switch (m) {
    case Method::Parameter:
        return "parameter";
    case Method::CoreDisplay:
        return "coredisplay";
    case Method::DisplayServices:
        return "displayservices";
    }
    return "";
}

// One read by one way: the level as that way reports it, nullopt when it fails.
std::optional<double> read(Method m, displays::DisplayNumber display)
{
    auto g = World::instance().lock();
    auto& ms = detail::method(m);
    // Counted before any failure check, so failed reads are counted too.
    ++ms.reads;
    const double* level = detail::backlight(display);
    if (!level || ms.readFails)
        return std::nullopt;
    // A fixed value overrides the level; otherwise the offset is added, e.g. level 0.5 with offset
    // 0.1 reads 0.6.
    return ms.readValue ? *ms.readValue : *level + ms.readOffset;
}

bool write(Method m, displays::DisplayNumber display, double value)
{
    auto g = World::instance().lock();
    auto& ms = detail::method(m);
    ++ms.writes;
    double* level = detail::backlight(display);
    // Failed writes are counted too; a successful write stores the value as given, with no
    // clamping.
    if (!level || ms.writeFails)
        return false;
    *level = value;
    World::instance().log("brightness.set", QStringLiteral("%1 %2 %3").arg(display).arg(value).arg(methodName(m)));
    return true;
}

displays::DisplayNumber displayOfService(displays::ServiceHandle service)
{
    auto g = World::instance().lock();
    const auto* d = displays::detail::findByService(service);
    // An unknown service gives display number 0.
    return d ? d->number : 0;
}

bool isBrightnessKey(const char* key)
{
    // A null key never matches.
    return key && std::strcmp(key, kBrightnessKey) == 0;
}

} // namespace

int getFloatParameter(displays::ServiceHandle service, quint32, const char* key, float* value)
{
    // A null output pointer is checked before the key.
    if (!value)
        return BadArgument;
    if (!isBrightnessKey(key))
        return Unsupported;
    const auto level = read(Method::Parameter, displayOfService(service));
    if (!level)
        return Failure;
    *value = float(*level);
    return Success;
}

int setFloatParameter(displays::ServiceHandle service, quint32, const char* key, float value)
{
    if (!isBrightnessKey(key))
        return Unsupported;
    return write(Method::Parameter, displayOfService(service), value) ? Success : Failure;
}

double exportedCoreDisplayGetUserBrightness(displays::DisplayNumber display)
{
    // This call has no status, so a failed read is returned as -1.0.
    return read(Method::CoreDisplay, display).value_or(-1.0);
}

void exportedCoreDisplaySetUserBrightness(displays::DisplayNumber display, double level)
{
    // The result is dropped: a failed write is silent here but still counted.
    write(Method::CoreDisplay, display, level);
}

int exportedDisplayServicesGetBrightness(displays::DisplayNumber display, float* level)
{
    if (!level)
        return BadArgument;
    const auto value = read(Method::DisplayServices, display);
    if (!value)
        return Failure;
    *level = float(*value);
    return Success;
}

int exportedDisplayServicesSetBrightness(displays::DisplayNumber display, float level)
{
    return write(Method::DisplayServices, display, level) ? Success : Failure;
}

} // namespace sysapi::brightness
