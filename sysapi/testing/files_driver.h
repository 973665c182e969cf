#pragma once
// Test driver for file replaces: holding them between their temporary file and its rename.

namespace sysapi::testing::files {

// Every replace from now on waits once its temporary file is written, before the rename, until
// released. Safe from any thread.
void holdRenames();
// Waits until a replace waits there.
bool waitUntilRenameHeld(int timeoutMs);
// Lets every waiting replace go on, and later ones pass.
void releaseRenames();

} // namespace sysapi::testing::files
