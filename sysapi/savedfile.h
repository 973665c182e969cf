#pragma once
// Replacing one of our files as a whole or not at all. Every file the program writes goes
// through here, so a full disk, a kill half-way or a power cut never leaves it empty or partial.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

namespace sysapi::files {

// A replace writes "<name>.saving-" plus six letters or digits beside the file, then renames it.
inline constexpr char kTemporaryInfix[] = ".saving-";
inline constexpr int kTemporaryRandomChars = 6;

// What a replace does with a symbolic link at the file's name. Each caller says which it uses.
enum class Links {
    // The link goes and our file takes its name; what it pointed to is left alone.
    Replace,
    // The file at the end of the links is replaced and the links stay (a file the user keeps
    // with their dotfiles).
    Follow,
};

// The file a replace of path writes: path itself, or the end of its links; empty when they go
// round in circles.
QString fileToReplace(const QString& path, Links links);

// Writes bytes to a new sibling of the file (created with mode, whatever the umask), checks
// every write, syncs it, renames it over the file and syncs the folder. On any failure the file
// is as it was, nothing is left behind, false is returned and error (when given) says why: the
// step and the folder or file it was at, then the system's reason ("creating a temporary file in
// /some/folder: Permission denied").
bool replace(const QString& path, Links links, const QByteArray& bytes, mode_t mode = 0600, QString* error = nullptr);

// The bytes of a regular file at the name itself, read without following a link there or
// waiting on a pipe; nullopt when there is no such file, it cannot be read, or it holds more than
// maxBytes. Every reader of a file of ours that must not be led elsewhere reads through here.
std::optional<QByteArray> readOwn(const QString& path, qint64 maxBytes);

// Why what is at path (at the end of its links) is no file to read, in a user's words, saying
// what it is: "it is a folder", "it is a named pipe", "it is a socket", "it is a device";
// empty for a regular file or for nothing there (a link that leads nowhere included). Every
// reader of a file of ours that tells why it did not read it, and every writer that keeps such a
// thing aside before writing a file in its place, asks here.
QString notARegularFile(const QString& path);

// Before a write through the link at path (Links::Follow) that leads into a folder that does not
// exist (a link a dotfile manager left before making its folder, or one to a folder since
// removed), makes that folder and those missing above it, each readable by its owner only, so
// the file is written where the link leads. made lists every folder made, the outermost first,
// none when none was missing (or path is no link); false, and why (the folder and the system's
// reason), when one could not be made.
bool makeFolderALinkLeadsInto(const QString& path, QStringList* made, QString* why = nullptr);

// How a warning names the folders made: "the folder /a is made", "the folders /a, /a/b and
// /a/b/c are made".
QString foldersMadeText(const QStringList& made);

// Why a write must leave the file at path (at the end of its links) as it is, in a user's words
// with what to do ("it is read-only: to have it written, make it writable (chmod u+w <file>)"):
// it is the user's own and refuses them writes, as they made it read-only on purpose. Empty
// otherwise, also for a file of another user's that refuses them writes (one a run as root left
// among their files): a replace puts one of their own in its place. Every writer of a file that
// the user may keep as they like asks here.
QString keptReadOnly(const QString& path);

// What the user can do when the folder a new file at path (at the end of its links) goes into,
// or the nearest one there on its way, refuses them new files: "make the folder F writable (chmod
// u+w F)", or for one of another user's "take the folder F back (sudo chown <user> F)"; empty
// when it takes new files, or when nothing of theirs would help (a file system mounted read-only).
QString folderRemedy(const QString& path);

// Whether a regular file at the name itself (a link there is not followed) holds exactly bytes:
// replacing it with them would change nothing.
bool holds(const QString& path, const QByteArray& bytes);

// Deletes what replaces of path killed half-way left beside the file they write: regular files
// of the temporary name form only, never one that a replace of this process is writing at that
// moment; and what keeping path aside (below) killed half-way left: the copies kept aside past
// the newest few. Returns how many. While leftovers are held back (below) it deletes nothing
// and notes the file instead.
int removeLeftovers(const QString& path, Links links);

// While another copy of the program may still be writing our files (a start that has not yet
// become the one copy that runs), leftovers are held back: that copy would lose its saves.
// releaseLeftovers deletes the leftovers of every file noted meanwhile (returns how many), and
// later removals act at once again. Any thread.
void holdLeftovers();
int releaseLeftovers();

// Moves a file of ours that could not be read out of the way, so the user's content is kept:
// within its folder to "<name>.unreadable-<UTC date and time>" (with "-2", "-3"... added while a
// name is taken). Nothing at the new name is ever replaced, whatever comes there meanwhile; a
// link at path moves as a link, and the file it leads to stays as it is. Only the newest few such
// copies of path stay, by when they were made (a name ahead of the clock, see
// clock::isAheadOfClock, was made while the clock ran ahead, and counts as the oldest), and only
// regular files of that name form are removed. The new name; empty, and why (the system's
// reason), when it could not be moved.
QString keepUnreadableAside(const QString& path, QString* why = nullptr);

// Syncs the folder holding path, so a rename into it survives a power cut. A file system that
// cannot sync a folder counts as done.
bool syncFolderOf(const QString& path);

} // namespace sysapi::files
