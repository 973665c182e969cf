#pragma once
// Test driver for run-time loaded libraries: remove a library or one of its symbols.

#include <QString>

namespace sysapi::testing::frameworks {

void setLibraryPresent(const QString& path, bool present);
void setSymbolPresent(const QString& path, const QString& symbol, bool present);
// Handles opened and not yet closed.
int openHandles(const QString& path);

} // namespace sysapi::testing::frameworks
