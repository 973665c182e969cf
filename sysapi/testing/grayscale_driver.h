#pragma once
// Test driver for the system grayscale switch.

namespace sysapi::testing::grayscale {

// The user switches the filter (no set call is counted).
void setEnabled(bool on);
bool enabled();
// The system ignores the program's sets.
void setIgnoreSets(bool ignore);
int setCalls();
int queryCalls();

// Where the stand-in publishes the framework, and its two symbols.
extern const char* const kFrameworkPath;
extern const char* const kSetSymbol;
extern const char* const kQuerySymbol;

} // namespace sysapi::testing::grayscale
