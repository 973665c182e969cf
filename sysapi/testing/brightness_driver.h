#pragma once
// Test driver for the backlight of built-in panels: levels, failures and counts per way.

#include "sysapi/brightness.h"

#include <optional>

namespace sysapi::testing::brightness {

using sysapi::brightness::Method;
using sysapi::displays::DisplayNumber;

// Gives the display a backlight at this level (any display, built in or not).
void setLevel(DisplayNumber display, double level);
// The level as last written, nullopt without a backlight.
std::optional<double> level(DisplayNumber display);

void setReadFails(Method method, bool fails);
void setWriteFails(Method method, bool fails);
// Reads by this way answer the level plus offset, or a fixed value (nullopt: the level).
void setReadOffset(Method method, double offset);
void setReadValue(Method method, std::optional<double> value);
int reads(Method method);
int writes(Method method);

// Where the stand-in publishes the two frameworks, and their symbols.
extern const char* const kCoreDisplayPath;
extern const char* const kCoreDisplayGetSymbol;
extern const char* const kCoreDisplaySetSymbol;
extern const char* const kDisplayServicesPath;
extern const char* const kDisplayServicesGetSymbol;
extern const char* const kDisplayServicesSetSymbol;

} // namespace sysapi::testing::brightness
