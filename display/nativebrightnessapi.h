#pragma once
// The two private frameworks that set a built-in panel's backlight, opened at run time. Each
// is tried once per process; whatever was opened is closed when the process ends.

#include "sysapi/frameworks.h"

class NativeBrightnessApi {
public:
    using CoreDisplayGet = double (*)(unsigned displayId);
    using CoreDisplaySet = void (*)(unsigned displayId, double level);
    using DisplayServicesGet = int (*)(unsigned displayId, float* level);
    using DisplayServicesSet = int (*)(unsigned displayId, float level);

    static NativeBrightnessApi& instance();

    // Whether the framework and both of its functions are there (loading it on first need).
    bool loadCoreDisplay();
    bool loadDisplayServices();

    CoreDisplayGet CoreDisplay_Display_GetUserBrightness = nullptr;
    CoreDisplaySet CoreDisplay_Display_SetUserBrightness = nullptr;
    DisplayServicesGet DisplayServicesGetBrightness = nullptr;
    DisplayServicesSet DisplayServicesSetBrightness = nullptr;

private:
    NativeBrightnessApi() = default;
    ~NativeBrightnessApi();
    NativeBrightnessApi(const NativeBrightnessApi&) = delete;
    NativeBrightnessApi& operator=(const NativeBrightnessApi&) = delete;

    sysapi::frameworks::Handle m_displayServices = nullptr;
    sysapi::frameworks::Handle m_coreDisplay = nullptr;
    bool m_displayServicesAttempted = false;
    bool m_coreDisplayAttempted = false;
};
