/*
 * Sets a display's backlight level through whichever of three system methods can read it back:
 * CoreDisplay, the display-parameter brightness key, or DisplayServices. Init parses the id text,
 * refuses displays whose builtin state is 1, picks a method and reads the level at binding. Later
 * writes fall back to other methods and remember the one that worked. apply binds, writes and
 * unbinds, recording per target text the level, display and method that restore writes back; only
 * those records are guarded by m_mutex.
 */
#include "macnativedisplaycontrol.h"
#include "displayid.h"
#include "nativebrightnessapi.h"

#include "platform/osxhelper.h"
#include "sysapi/brightness.h"
#include "sysapi/displays.h"

#include <algorithm>
#include <cmath>

namespace {

// A backlight level limited to 0..1; a value that is not a number counts as 0.
double limitLevel(double level)
{
    return std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
}

// Reads the brightness key from the display's own service; false when the display has none.
bool readParameter(unsigned displayId, float& value)
{
    const auto service = sysapi::displays::ioService(displayId);
    return service
           && sysapi::brightness::getFloatParameter(service, 0, sysapi::brightness::kBrightnessKey, &value)
                  == sysapi::brightness::Success;
}

bool writeParameter(unsigned displayId, float value)
{
    const auto service = sysapi::displays::ioService(displayId);
    return service
           && sysapi::brightness::setFloatParameter(service, 0, sysapi::brightness::kBrightnessKey, value)
                  == sysapi::brightness::Success;
}

} // namespace

bool MacNativeDisplayControl::ResolveTargetDisplayId(const QString& text, unsigned& displayId)
{
    return display_id::parse(text, displayId);
}

bool MacNativeDisplayControl::Init(const void* target)
{
    // Rebinding first clears the old binding. A null target becomes empty text, and the parser
    // decides whether that is accepted.
    if (m_bound)
        UnInit();
    const QString text = target ? *static_cast<const QString*>(target) : QString();
    unsigned id = 0;
    if (!ResolveTargetDisplayId(text, id))
        return false;
    // Only a builtin state of 0 is cached, so the same display skips the query next time; any
    // state other than 1 is let through. An id of 0 finds no method below, so Init fails.
    if (id != 0 && id != m_builtinCache) {
        const int state = OSXHelper::getDisplayBuiltinState(id);
        if (state == 1)
            return false;
        if (state == 0)
            m_builtinCache = id;
    }
    const BrightnessMethod method = ResolveBrightnessMethod(id, true);
    if (method == MethodNone)
        return false;
    m_boundId = id;
    m_method = method;
    // Falls back to 0.5 when no method reads a level.
    m_levelAtBinding = GetCurrentBrightness();
    m_bound = true;
    return true;
}

bool MacNativeDisplayControl::UnInit()
{
    m_bound = false;
    m_boundId = 0;
    m_levelAtBinding = 0.5;
    m_method = MethodNone;
    return true;
}

bool MacNativeDisplayControl::IsVaild()
{
    return m_bound && m_boundId != 0;
}

bool MacNativeDisplayControl::SetTemperatureBrightness(double brightness, double, EnumDisplayMode)
{
    if (!IsVaild())
        return false;
    // Brightness is a percentage, and temperature is ignored. Worked: 150 gives 1.5, which
    // WriteBrightness limits to 1.
    return SetInternalDisplayBrightness(brightness / 100.0);
}

bool MacNativeDisplayControl::Restore()
{
    if (!IsVaild())
        return false;
    // Writes back the level read at binding, which is 0.5 when it could not be read.
    return SetInternalDisplayBrightness(m_levelAtBinding);
}

bool MacNativeDisplayControl::ReadBrightness(unsigned displayId, BrightnessMethod method, double& level)
{
    // level defaults to 0.5, but a value read outside 0..1 still lands in level while the call
    // returns false.
    level = 0.5;
    if (displayId == 0)
        return false;
    auto& api = NativeBrightnessApi::instance();
    double value = 0.0;
    switch (method) {
    case MethodIODisplayParameter: {
        float f = 0.0f;
        if (!readParameter(displayId, f))
            return false;
        value = f;
        break;
    }
    case MethodCoreDisplay:
        if (!api.loadCoreDisplay())
            return false;
        value = api.CoreDisplay_Display_GetUserBrightness(displayId);
        break;
    case MethodDisplayServices: {
        if (!api.loadDisplayServices())
            return false;
        float f = 0.0f;
        if (api.DisplayServicesGetBrightness(displayId, &f) != 0)
            return false;
        value = f;
        break;
    }
    case MethodNone:
        return false;
    }
    level = value;
    return value >= 0.0 && value <= 1.0;
}

bool MacNativeDisplayControl::WriteBrightness(unsigned displayId, BrightnessMethod method, double level)
{
    if (displayId == 0)
        return false;
    level = limitLevel(level);
    auto& api = NativeBrightnessApi::instance();
    switch (method) {
    case MethodIODisplayParameter:
        return writeParameter(displayId, float(level));
    case MethodDisplayServices:
        return api.loadDisplayServices() && api.DisplayServicesSetBrightness(displayId, float(level)) == 0;
    case MethodCoreDisplay: {
        if (!api.loadCoreDisplay())
            return false;
        // The setter reports nothing: the write counts when the level reads back.
        api.CoreDisplay_Display_SetUserBrightness(displayId, level);
        double readBack = 0.0;
        // Worked: writing 0.60 and reading back 0.61 counts as written; reading back 0.63 does
        // not.
        return ReadBrightness(displayId, MethodCoreDisplay, readBack) && std::abs(readBack - level) <= 0.02;
    }
    case MethodNone:
        break;
    }
    return false;
}

MacNativeDisplayControl::BrightnessMethod MacNativeDisplayControl::ResolveBrightnessMethod(unsigned displayId,
                                                                                           bool remember)
{
    BrightnessMethod found = MethodNone;
    double level = 0.0;
    if (displayId != 0) {
        // The remembered method is tried first, then CoreDisplay, IODisplayParameter and
        // DisplayServices; the first that reads a level within 0..1 wins. With remember false, as
        // the probes call it, m_method is left alone.
        if (remember && m_method != MethodNone && ReadBrightness(displayId, m_method, level))
            found = m_method;
        else if (ReadBrightness(displayId, MethodCoreDisplay, level))
            found = MethodCoreDisplay;
        else if (ReadBrightness(displayId, MethodIODisplayParameter, level))
            found = MethodIODisplayParameter;
        else if (ReadBrightness(displayId, MethodDisplayServices, level))
            found = MethodDisplayServices;
    }
    if (remember)
        m_method = found;
    return found;
}

double MacNativeDisplayControl::GetCurrentBrightness()
{
    if (m_boundId == 0)
        return 0.5;
    if (m_method == MethodNone && ResolveBrightnessMethod(m_boundId, true) == MethodNone)
        return 0.5;
    double level = 0.5;
    if (ReadBrightness(m_boundId, m_method, level))
        return level;
    // When the chosen method stops reading, the display-parameter method is tried and becomes the
    // method if it succeeds.
    if (m_method != MethodIODisplayParameter && ReadBrightness(m_boundId, MethodIODisplayParameter, level)) {
        m_method = MethodIODisplayParameter;
        return level;
    }
    return 0.5;
}

bool MacNativeDisplayControl::SetInternalDisplayBrightness(double level)
{
    if (m_boundId == 0)
        return false;
    if (m_method == MethodNone && ResolveBrightnessMethod(m_boundId, true) == MethodNone)
        return false;
    // Fallback order: after CoreDisplay fails, IODisplayParameter then DisplayServices; after
    // IODisplayParameter fails, DisplayServices; after DisplayServices fails, only
    // IODisplayParameter. CoreDisplay is never a fallback, and a fallback that works becomes
    // m_method.
    if (WriteBrightness(m_boundId, m_method, level))
        return true;
    const BrightnessMethod failed = m_method;
    if (failed != MethodIODisplayParameter) {
        if (WriteBrightness(m_boundId, MethodIODisplayParameter, level)) {
            m_method = MethodIODisplayParameter;
            return true;
        }
        if (failed == MethodDisplayServices)
            return false;
    }
    if (WriteBrightness(m_boundId, MethodDisplayServices, level)) {
        m_method = MethodDisplayServices;
        return true;
    }
    return false;
}

bool MacNativeDisplayControl::ProbeBrightnessCapability(unsigned displayId)
{
    return ResolveBrightnessMethod(displayId, false) != MethodNone;
}

int MacNativeDisplayControl::ProbeBuiltinState(unsigned displayId, bool remember)
{
    // Returns 2 for id 0. With remember set, the cached display answers 0 without a query, and
    // only a fresh 0 is cached.
    if (displayId == 0)
        return 2;
    if (remember && displayId == m_builtinCache)
        return 0;
    const int state = OSXHelper::getDisplayBuiltinState(displayId);
    if (state == 0 && remember)
        m_builtinCache = displayId;
    return state;
}

bool MacNativeDisplayControl::probeEligibility(const DisplayTarget& target, DisplayEffects effects)
{
    if (effects != kBrightnessOnly)
        return false;
    unsigned id = 0;
    if (!ResolveTargetDisplayId(target.displayId, id))
        return false;
    // Uses neither the builtin cache nor the remembered method, so probing changes no state.
    if (OSXHelper::getDisplayBuiltinState(id) == 1)
        return false;
    return ResolveBrightnessMethod(id, false) != MethodNone;
}

bool MacNativeDisplayControl::apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects)
{
    if (effects != kBrightnessOnly)
        return false;
    if (!Init(&target.displayId))
        return false;
    bool ok = false;
    if (IsVaild()) {
        // The level is limited to 0..1 here as well, so a percentage that is not a number becomes
        // 0.
        ok = SetInternalDisplayBrightness(limitLevel(request.brightness / 100.0));
        if (ok) {
            // Each successful apply replaces the record, so restore returns to the level read when
            // the latest apply bound, not the first.
            QMutexLocker lock(&m_mutex);
            m_recordedLevel.insert(target.displayId, m_levelAtBinding);
            m_recordedDisplay.insert(target.displayId, m_boundId);
            m_recordedMethod.insert(target.displayId, m_method);
        }
    }
    UnInit();
    return ok;
}

bool MacNativeDisplayControl::restore(const DisplayTarget& target, DisplayEffects effects)
{
    if (!effects.testFlag(DisplayEffect::Brightness))
        return true;
    const QString& key = target.displayId;
    double level = 0.5;
    unsigned display = 0;
    BrightnessMethod method = MethodNone;
    {
        QMutexLocker lock(&m_mutex);
        // A missing or incomplete record, or one without a display or method, counts as restored
        // with nothing written. A failed write keeps the record for another try.
        if (!m_recordedLevel.contains(key) || !m_recordedDisplay.contains(key) || !m_recordedMethod.contains(key))
            return true;
        level = m_recordedLevel.value(key);
        display = m_recordedDisplay.value(key);
        method = m_recordedMethod.value(key);
    }
    if (display == 0 || method == MethodNone)
        return true;
    if (!WriteBrightness(display, method, level))
        return false;
    resetRuntimeState(target);
    return true;
}

void MacNativeDisplayControl::resetRuntimeState(const DisplayTarget& target)
{
    // Drops the record without writing any level.
    QMutexLocker lock(&m_mutex);
    m_recordedLevel.remove(target.displayId);
    m_recordedDisplay.remove(target.displayId);
    m_recordedMethod.remove(target.displayId);
}
