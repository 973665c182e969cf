#pragma once
// Test driver for file replaces: holding them between their temporary file and its rename, or at
// their end.

namespace sysapi::testing::files {

// Every replace from now on waits once its temporary file is written, before the rename, until
// released. Safe from any thread.
void holdRenames();
// Waits until a replace waits there.
bool waitUntilRenameHeld(int timeoutMs);
// Lets every waiting replace go on, and later ones pass.
void releaseRenames();

// Every replace from now on waits at its end, its temporary file renamed into place or removed,
// while it still notes that file as being written; until released. Safe from any thread.
void holdEnds();
bool waitUntilEndHeld(int timeoutMs);
void releaseEnds();

} // namespace sysapi::testing::files
