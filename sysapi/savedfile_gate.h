#pragma once
// Internal hook of file replaces that the test driver uses to hold one between writing its
// temporary file and renaming it.

namespace sysapi::files::detail {

// Returns at once unless a test holds replaces; then waits for its release. Called without any
// lock of the area held.
void passRenameGate();

void holdRenames();
bool waitUntilRenameHeld(int timeoutMs);
void releaseRenames();

} // namespace sysapi::files::detail
