#pragma once
// Run-time loading of optional system libraries and their symbols (private frameworks).
// A missing library or symbol only disables the feature that wanted it.

#include <QString>

namespace sysapi::frameworks {

using Handle = void*;

// Opens a library by path; nullptr when it cannot be loaded (see lastError()).
Handle open(const QString& path);
// The address of an exported function, nullptr when the library lacks it.
void* findSymbol(Handle handle, const char* symbol);
void close(Handle handle);
// Text of the last failure of open() or findSymbol() on this thread, empty after a success.
QString lastError();

// Areas of the stand-in publish the functions a library exports (see frameworks_exports.cpp).
void provide(const QString& path, const char* symbol, void* function);

} // namespace sysapi::frameworks
