#pragma once
// Internal hooks of file replaces that the test driver uses to hold one at a given step.

namespace sysapi::files::detail {

// Where a replace can be held.
enum class Stop {
    // Its temporary file written, before the rename.
    Rename,
    // Its temporary file renamed into place or removed after a failure, before the replace stops
    // noting it as being written: by then its inode may be free for the next new file.
    End,
    // A file kept aside: its next name reckoned, before the move to it.
    Aside,
};

// Returns at once unless a test holds replaces at stop; then waits for its release. Called
// without any lock of the area held.
void pass(Stop stop);

void hold(Stop stop);
bool waitUntilHeld(Stop stop, int timeoutMs);
void release(Stop stop);

// While set, a rename that must not replace what is at its new name fails as on a file system
// that cannot do one (EINVAL).
bool noReplaceRefused();
void refuseNoReplace(bool refused);

} // namespace sysapi::files::detail
