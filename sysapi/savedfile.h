#pragma once
// Replacing one of our files as a whole or not at all. Every file the program writes goes
// through here, so a full disk, a kill half-way or a power cut never leaves it empty or partial.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace sysapi::files {

// A replace writes "<name>.saving-" plus six letters or digits beside the file, then renames it.
inline constexpr char kTemporaryInfix[] = ".saving-";
inline constexpr int kTemporaryRandomChars = 6;

// Writes bytes to a new sibling of path (created with mode, whatever the umask), checks every
// write, syncs it, renames it over path and syncs the folder. The name path itself is replaced:
// a symbolic link there is replaced by the new file, never followed, and what it pointed to is
// left alone. On any failure path is as it was, nothing is left behind and false is returned.
bool replace(const QString& path, const QByteArray& bytes, mode_t mode = 0600);

// Syncs the folder holding path, so a rename into it survives a power cut. A file system that
// cannot sync a folder counts as done.
bool syncFolderOf(const QString& path);

} // namespace sysapi::files
