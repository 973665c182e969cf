#pragma once
// The system-wide grayscale switch of the accessibility display filters. The program reaches
// it through a run-time loaded private framework (see frameworks_exports.cpp); these calls
// are what that framework's functions do. Thread-safe. On an X server the outputs that offer a
// colour transform matrix turn grey too (x11displays.h).

namespace sysapi::grayscale {

bool isEnabled();
// The change takes effect before the call returns, unless the system ignores or refuses it
// (on an X server: an output refuses, or its own matrix cannot be kept); then the switch stays.
void setEnabled(bool on);

// The framework's exported functions: query (0 off, 1 on) and set (1 on, 0 off).
int exportedIsEnabled();
void exportedSetEnabled(int on);

} // namespace sysapi::grayscale
