#pragma once
// Test driver for file replaces: holding them between their temporary file and its rename, or at
// their end; holding a file kept aside before its move; a file system without no-replace renames.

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

// Every move of a file kept aside from now on waits once its name is reckoned, before the move,
// until released: a test puts something at that name meanwhile. Safe from any thread.
void holdAsides();
bool waitUntilAsideHeld(int timeoutMs);
void releaseAsides();

// While set, renames that must not replace act as on a file system that cannot do them.
void refuseNoReplaceRenames(bool refused);

} // namespace sysapi::testing::files
