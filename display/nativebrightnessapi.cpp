/*
 * Opens the CoreDisplay and DisplayServices frameworks on demand and fills the shared instance's
 * function pointers from them. Each loader passes load its own attempted flag, handle and pointer
 * pair, so the two frameworks succeed or fail independently of each other.
 */
#include "nativebrightnessapi.h"

namespace fw = sysapi::frameworks;

namespace {
// Opens a framework and looks up its two functions; the handle stays open either way, to be
// closed at exit.
template <typename Get, typename Set>
bool load(bool& attempted, fw::Handle& handle, const QString& path, const char* getName, Get& get,
          const char* setName, Set& set)
{
    if (!attempted) {
        attempted = true;
        handle = fw::open(path);
        if (handle) {
            get = reinterpret_cast<Get>(fw::findSymbol(handle, getName));
            set = reinterpret_cast<Set>(fw::findSymbol(handle, setName));
        }
    }
    // Evaluated on every call, so a framework that opened but lacks either symbol keeps reporting
    // false without a second lookup.
    return handle && get && set;
}
} // namespace

NativeBrightnessApi& NativeBrightnessApi::instance()
{
    static NativeBrightnessApi api;
    return api;
}

NativeBrightnessApi::~NativeBrightnessApi()
{
    // The handles close in the static's destructor at process exit; a framework that was never
    // opened leaves a null handle and is skipped.
    if (m_displayServices)
        fw::close(m_displayServices);
    if (m_coreDisplay)
        fw::close(m_coreDisplay);
}

bool NativeBrightnessApi::loadCoreDisplay()
{
    return load(m_coreDisplayAttempted, m_coreDisplay,
                QStringLiteral("/System/Library/PrivateFrameworks/CoreDisplay.framework/CoreDisplay"),
                "CoreDisplay_Display_GetUserBrightness", CoreDisplay_Display_GetUserBrightness,
                "CoreDisplay_Display_SetUserBrightness", CoreDisplay_Display_SetUserBrightness);
}

bool NativeBrightnessApi::loadDisplayServices()
{
    return load(m_displayServicesAttempted, m_displayServices,
                QStringLiteral("/System/Library/PrivateFrameworks/DisplayServices.framework/DisplayServices"),
                "DisplayServicesGetBrightness", DisplayServicesGetBrightness, "DisplayServicesSetBrightness",
                DisplayServicesSetBrightness);
}
