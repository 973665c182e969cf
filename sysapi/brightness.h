#pragma once
// The backlight of built-in panels, a level from 0 to 1, reached three ways: the display
// service's float parameter "brightness", and the functions of two private frameworks that
// the program opens at run time (see frameworks_exports.cpp). All three act on the same
// backlight. Thread-safe.
//
// A display has a backlight when it is built in (level 1 at first) or a test gave it a level.
// Without one, the parameter and the DisplayServices functions fail and the CoreDisplay getter
// answers -1.

#include "displays.h"

namespace sysapi::brightness {

// Results of the parameter calls and the DisplayServices functions: 0 is success.
enum Result : int {
    Success = 0,
    Failure = 2000,
    Unsupported = 2001,
    BadArgument = 2002,
};

constexpr const char* kBrightnessKey = "brightness";

// The three ways to the backlight (the test driver fails or counts them one by one).
enum class Method { Parameter, CoreDisplay, DisplayServices };

// The display service's float parameters; only "brightness" exists.
int getFloatParameter(displays::ServiceHandle service, quint32 options, const char* key, float* value);
int setFloatParameter(displays::ServiceHandle service, quint32 options, const char* key, float value);

// The frameworks' exported functions.
double exportedCoreDisplayGetUserBrightness(displays::DisplayNumber display);
void exportedCoreDisplaySetUserBrightness(displays::DisplayNumber display, double level);
int exportedDisplayServicesGetBrightness(displays::DisplayNumber display, float* level);
int exportedDisplayServicesSetBrightness(displays::DisplayNumber display, float level);

} // namespace sysapi::brightness
