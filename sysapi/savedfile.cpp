#include "savedfile.h"
#include "clock.h"
#include "savedfile_gate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sysapi::files {

namespace {

constexpr int kMaxLinkDepth = 40;

// A file by what it is, whatever name it is reached by.
using FileId = std::pair<dev_t, ino_t>;

// Whether leftovers wait, the files whose leftovers wait, and the temporary files this process
// is writing now, which are no leftovers. One lock: a temporary file is created and noted in one
// step, and a sweep looks at a file and removes it in one, so neither sees the other half-way.
// A file is noted once per replace: one that ends may have freed its inode (its file removed, or
// renamed into place and replaced since) and a new file of another replace may have it already.
struct Saving {
    QMutex mutex;
    bool held = false;
    QList<std::pair<QString, Links>> heldFiles;
    std::multiset<FileId> writing;
};

Saving& saving()
{
    // Never destroyed: a save may still run while the process's statics go (a final save
    // flushed from a singleton's destructor).
    static Saving* state = new Saving;
    return *state;
}

// A temporary file of a replace, created beside the file it replaces and noted as being written
// until the object goes: by then it has been renamed or removed.
class WritingFile {
public:
    explicit WritingFile(const QByteArray& target)
        : m_name(target + kTemporaryInfix + QByteArray(kTemporaryRandomChars, 'X'))
    {
        Saving& s = saving();
        const QMutexLocker lock(&s.mutex);
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            return;
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            const int error = errno;
            ::close(m_fd);
            ::unlink(m_name.constData());
            m_fd = -1;
            errno = error;
            return;
        }
        m_id = FileId {st.st_dev, st.st_ino};
        s.writing.insert(*m_id);
    }
    ~WritingFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_id)
            return;
        detail::pass(detail::Stop::End);
        Saving& s = saving();
        const QMutexLocker lock(&s.mutex);
        s.writing.erase(s.writing.find(*m_id));
    }
    WritingFile(const WritingFile&) = delete;
    WritingFile& operator=(const WritingFile&) = delete;

    // -1 when the file could not be made (errno says why).
    int fd() const { return m_fd; }
    const QByteArray& name() const { return m_name; }
    bool close()
    {
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    // Set once the file is noted as being written.
    std::optional<FileId> m_id;
};

// done, or why the call that just failed did (its errno).
bool checked(bool done, QString& why)
{
    if (!done)
        why = qt_error_string(errno);
    return done;
}

bool writeAll(int fd, const QByteArray& bytes, QString& why)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (!checked(n >= 0, why))
            return false;
        if (n == 0) {
            why = QStringLiteral("the file takes no more bytes");
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A file system that cannot sync (EINVAL, or a folder that refuses) still keeps what it got.
bool synced(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// True when fd holds exactly size bytes: a short write that reported success is caught here.
bool holdsSize(int fd, qsizetype size, QString& why)
{
    struct stat st {};
    if (!checked(::fstat(fd, &st) == 0, why))
        return false;
    if (st.st_size == off_t(size))
        return true;
    // No numbers: the same cause reads the same at every try.
    why = QStringLiteral("the file system kept fewer bytes than were written");
    return false;
}

// Each failure names its step and the folder or file it was at: a folder that refuses a new
// file is not the file's fault. The temporary file's own name changes at every try, so it is
// never named: a failure that lasts reads the same each time.
bool replaceFile(const QString& file, const QByteArray& bytes, mode_t mode, QString& why)
{
    const QString folder = QFileInfo(file).absolutePath();
    const auto failedAt = [&why](const QString& step) {
        why = step + QStringLiteral(": ") + why;
        return false;
    };
    const QByteArray target = QFile::encodeName(file);
    WritingFile temporary(target);
    const int fd = temporary.fd();
    if (!checked(fd >= 0, why))
        return failedAt(QStringLiteral("creating a temporary file in %1").arg(folder));
    bool written = checked(::fchmod(fd, mode & 07777) == 0, why) && writeAll(fd, bytes, why)
        && checked(synced(fd), why) && holdsSize(fd, bytes.size(), why);
    const bool closed = temporary.close();
    written = written && checked(closed, why);
    const QByteArray& name = temporary.name();
    if (!written) {
        ::unlink(name.constData());
        return failedAt(QStringLiteral("writing a temporary file in %1").arg(folder));
    }
    detail::pass(detail::Stop::Rename);
    // rename() replaces the name itself: a link there is replaced, its target is not touched.
    if (!checked(::rename(name.constData(), target.constData()) == 0, why)) {
        ::unlink(name.constData());
        return failedAt(QStringLiteral("renaming a temporary file to %1").arg(file));
    }
    // The new file is in place either way; a folder that could not be synced only loses the
    // guarantee across a power cut, which the caller cannot mend.
    syncFolderOf(file);
    return true;
}

} // namespace

QString fileToReplace(const QString& path, Links links)
{
    if (links == Links::Replace)
        return path;
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == kMaxLinkDepth)
            return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

bool syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = synced(fd);
    ::close(fd);
    return ok;
}

bool replace(const QString& path, Links links, const QByteArray& bytes, mode_t mode, QString* error)
{
    const QString file = fileToReplace(path, links);
    QString why;
    if (file.isEmpty())
        why = QStringLiteral("following the links at %1: %2").arg(path, qt_error_string(ELOOP));
    else if (replaceFile(file, bytes, mode, why))
        return true;
    if (error)
        *error = why;
    return false;
}

std::optional<QByteArray> readOwn(const QString& path, qint64 maxBytes)
{
    // Not blocking: a pipe at the name would wait for a writer before the check below sees it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since it was looked at.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString notARegularFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("it is a named pipe");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("it is a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("it is a device");
    return QStringLiteral("it is not a regular file");
}

bool makeFolderALinkLeadsInto(const QString& path, QStringList* made, QString* why)
{
    made->clear();
    if (!QFileInfo(path).isSymLink())
        return true;
    const QString file = fileToReplace(path, Links::Follow);
    if (file.isEmpty())
        return true;
    // The folders missing, the outermost last.
    QStringList missing;
    QString folder = QFileInfo(file).absolutePath();
    while (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink() && !missing.contains(folder)) {
        missing.append(folder);
        folder = QFileInfo(folder).absolutePath();
    }
    for (qsizetype i = missing.size() - 1; i >= 0; --i) {
        const QByteArray name = QFile::encodeName(missing[i]);
        if (::mkdir(name.constData(), S_IRWXU) != 0) {
            // Made meanwhile by someone else: left as it is.
            if (errno == EEXIST)
                continue;
            if (why)
                *why = QStringLiteral("making the folder %1: %2").arg(missing[i], qt_error_string(errno));
            return false;
        }
        // Whatever the umask: only its owner looks in.
        ::chmod(name.constData(), S_IRWXU);
        made->append(missing[i]);
    }
    return true;
}

QString foldersMadeText(const QStringList& made)
{
    if (made.size() == 1)
        return QStringLiteral("the folder %1 is made").arg(made.first());
    return QStringLiteral("the folders %1 and %2 are made").arg(made.first(made.size() - 1).join(QStringLiteral(", ")), made.last());
}

namespace {

// A path as one word of a shell command the user may paste.
QString shellWord(const QString& path)
{
    const auto plain = [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 0x80) || QStringView(u"_./+:@%-").contains(c);
    };
    if (!path.isEmpty() && std::all_of(path.cbegin(), path.cend(), plain))
        return path;
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// The name of the user this process runs as, for a command they may type; their number when
// it has none.
QString userName()
{
    const uid_t uid = ::geteuid();
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Whether the user may not add to (a folder) or change (a file) what is at name, for its
// permissions alone: a file system mounted read-only is no matter of permissions.
bool refusedByPermissions(const QByteArray& name, int access)
{
    return ::faccessat(AT_FDCWD, name.constData(), access, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

} // namespace

QString keptReadOnly(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || !refusedByPermissions(name, W_OK))
        return {};
    const QString file = fileToReplace(path, Links::Follow);
    return QStringLiteral("make it writable (chmod u+w %1)").arg(shellWord(file.isEmpty() ? path : file));
}

QString folderRemedy(const QString& path)
{
    const QString file = fileToReplace(path, Links::Follow);
    QString folder = QFileInfo(file.isEmpty() ? path : file).absolutePath();
    while (!QFileInfo::exists(folder) && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !refusedByPermissions(name, W_OK | X_OK))
        return {};
    if (st.st_uid == ::geteuid())
        return QStringLiteral("make the folder %1 writable (chmod u+rwx %2)").arg(folder, shellWord(folder));
    return QStringLiteral("take the folder %1 back (sudo chown %2 %3)").arg(folder, shellWord(userName()), shellWord(folder));
}

bool holds(const QString& path, const QByteArray& bytes)
{
    return readOwn(path, bytes.size()) == bytes;
}

namespace {
// Unreadable files kept aside: one found damaged at every start must not fill the folder.
constexpr int kUnreadableCopiesKept = 5;
constexpr char kUnreadableInfix[] = ".unreadable-";
// Names tried before giving up: far more than starts can make in a second.
constexpr int kMaxAsideNames = 1000;
constexpr char kAsideStampForm[] = "yyyyMMdd'T'HHmmss'Z'";

constexpr char kLocalStampForm[] = "yyyyMMdd-HHmmss";

// A copy kept aside, by its name. The time in it is UTC ("20260102T030405Z"), so a change of
// time zone never makes a new copy look old; copies named before in local time
// ("20260102-030405") are older than any named in UTC. Copies of one second are told apart by
// the number added, which only grows. A name ahead of the clock was made while the clock ran
// ahead: it is older than any made since the clock was put right.
struct AsideCopy {
    QString name;
    bool utc = true;
    QString stamp;
    int n = 1;
    bool ahead = false;
    // Ordered by when it was made.
    auto made() const { return std::tuple(!ahead, utc, stamp, n); }
};

// Whether the time a copy's name holds is ahead of the clock's nowSecs.
bool namedAhead(const QString& stamp, bool utc, qint64 nowSecs)
{
    QDateTime when = QDateTime::fromString(stamp, QLatin1String(utc ? kAsideStampForm : kLocalStampForm));
    // To the parser the form's 'Z' is text: the time a UTC name holds is UTC's.
    if (utc)
        when = QDateTime(when.date(), when.time(), Qt::UTC);
    return when.isValid() && sysapi::clock::isAheadOfClock(when.toSecsSinceEpoch(), nowSecs);
}

// The copies kept aside beside path that filters lists.
QList<AsideCopy> asideCopies(const QString& path, QDir::Filters filters)
{
    const QFileInfo info(path);
    const QString base = info.fileName() + QLatin1String(kUnreadableInfix);
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(base)
                                  + QStringLiteral("(?:(\\d{8}T\\d{6}Z)|(\\d{8}-\\d{6}))(?:-(\\d{1,9}))?$"));
    const qint64 now = sysapi::clock::epochMs() / 1000;
    QList<AsideCopy> copies;
    for (const QString& name : info.absoluteDir().entryList({base + QLatin1Char('*')}, filters | QDir::Hidden)) {
        const QRegularExpressionMatch m = form.match(name);
        if (!m.hasMatch())
            continue;
        const bool utc = m.capturedLength(1) > 0;
        const QString stamp = m.captured(utc ? 1 : 2);
        copies.append({name, utc, stamp, m.captured(3).isEmpty() ? 1 : m.captured(3).toInt(), namedAhead(stamp, utc, now)});
    }
    return copies;
}

// The first number to try for a copy of the second stamp: past every one of that second there,
// so a copy made later never takes the name of an older one that was removed.
int nextAsideNumber(const QString& path, const QString& stamp)
{
    int next = 1;
    for (const AsideCopy& c : asideCopies(path, QDir::AllEntries | QDir::System))
        if (c.utc && c.stamp == stamp)
            next = std::max(next, c.n + 1);
    return next;
}

// Removes all but the newest copies kept aside beside path; the one just made (kept, when given)
// stays whatever its name says. Only regular files count and go: a link or a pipe kept aside
// holds nothing of its own. Returns how many went.
int pruneUnreadableCopies(const QString& path, const QString& kept = QString())
{
    const QString keptName = kept.isEmpty() ? QString() : QFileInfo(kept).fileName();
    QList<AsideCopy> copies = asideCopies(path, QDir::Files | QDir::NoSymLinks);
    copies.removeIf([&](const AsideCopy& c) { return c.name == keptName; });
    const qsizetype others = kept.isEmpty() ? kUnreadableCopiesKept : kUnreadableCopiesKept - 1;
    std::sort(copies.begin(), copies.end(), [](const AsideCopy& a, const AsideCopy& b) { return a.made() > b.made(); });
    QDir dir = QFileInfo(path).absoluteDir();
    int removed = 0;
    for (qsizetype i = others; i < copies.size(); ++i) {
        // Checked again right before: a name that became a link is left alone.
        const QFileInfo old(dir.filePath(copies[i].name));
        if (old.isFile() && !old.isSymLink() && dir.remove(copies[i].name))
            ++removed;
    }
    return removed;
}

// Moves from to a name nothing has; fails with EEXIST when something is there, whatever came
// there meanwhile. A link moves as a link.
bool moveToFreeName(const QByteArray& from, const QByteArray& to)
{
    const int moved = detail::noReplaceRefused()
        ? (errno = EINVAL, -1)
        : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (moved == 0 || (errno != EINVAL && errno != ENOSYS))
        return moved == 0;
    // A file system that cannot rename without replacing: a second name, which is never made
    // over another, then the first goes.
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) != 0)
        return false;
    if (::unlink(from.constData()) == 0)
        return true;
    const int error = errno;
    ::unlink(to.constData());
    errno = error;
    return false;
}

} // namespace

namespace {

// Removes a leftover: a regular file that no replace of this process is writing, looked at and
// removed in one step.
bool removeLeftover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    Saving& s = saving();
    const QMutexLocker lock(&s.mutex);
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && !s.writing.contains({st.st_dev, st.st_ino})
        && ::unlink(name.constData()) == 0;
}

int removeLeftoversNow(const QString& path, Links links)
{
    const QString file = fileToReplace(path, links);
    if (file.isEmpty())
        return pruneUnreadableCopies(path);
    const QFileInfo info(file);
    const QString prefix = info.fileName() + QLatin1String(kTemporaryInfix);
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(prefix)
                                  + QStringLiteral("[A-Za-z0-9]{%1}$").arg(kTemporaryRandomChars));
    QDir dir = info.absoluteDir();
    int removed = 0;
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (form.match(name).hasMatch() && removeLeftover(dir.filePath(name)))
            ++removed;
    }
    // Copies kept aside beside the name itself, past the newest few: a keep-aside killed
    // between its move and its tidy-up leaves them.
    return removed + pruneUnreadableCopies(path);
}

} // namespace

int removeLeftovers(const QString& path, Links links)
{
    {
        Saving& s = saving();
        const QMutexLocker lock(&s.mutex);
        if (s.held) {
            if (!s.heldFiles.contains(std::pair(path, links)))
                s.heldFiles.append({path, links});
            return 0;
        }
    }
    return removeLeftoversNow(path, links);
}

void holdLeftovers()
{
    Saving& s = saving();
    const QMutexLocker lock(&s.mutex);
    s.held = true;
}

int releaseLeftovers()
{
    QList<std::pair<QString, Links>> files;
    {
        Saving& s = saving();
        const QMutexLocker lock(&s.mutex);
        s.held = false;
        files.swap(s.heldFiles);
    }
    int removed = 0;
    for (const auto& [path, links] : std::as_const(files))
        removed += removeLeftoversNow(path, links);
    return removed;
}

QString keepUnreadableAside(const QString& path, QString* why)
{
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(sysapi::clock::epochMs(), Qt::UTC).toString(QLatin1String(kAsideStampForm));
    const QString first = path + QLatin1String(kUnreadableInfix) + stamp;
    const QByteArray from = QFile::encodeName(path);
    const int start = nextAsideNumber(path, stamp);
    for (int n = start; n < start + kMaxAsideNames; ++n) {
        const QString aside = n == 1 ? first : QStringLiteral("%1-%2").arg(first).arg(n);
        detail::pass(detail::Stop::Aside);
        if (moveToFreeName(from, QFile::encodeName(aside))) {
            syncFolderOf(path);
            pruneUnreadableCopies(path, aside);
            return aside;
        }
        if (errno != EEXIST)
            break;
    }
    if (why)
        *why = qt_error_string(errno);
    return {};
}

} // namespace sysapi::files
