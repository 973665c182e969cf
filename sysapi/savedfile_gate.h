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
};

// Returns at once unless a test holds replaces at stop; then waits for its release. Called
// without any lock of the area held.
void pass(Stop stop);

void hold(Stop stop);
bool waitUntilHeld(Stop stop, int timeoutMs);
void release(Stop stop);

} // namespace sysapi::files::detail
