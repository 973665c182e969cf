#include "savedfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sysapi::files {

namespace {

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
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
bool holdsSize(int fd, qsizetype size)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_size == off_t(size);
}

} // namespace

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

bool replace(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QByteArray name = QFile::encodeName(path) + kTemporaryInfix + QByteArray(kTemporaryRandomChars, 'X');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode & 07777) == 0 && writeAll(fd, bytes) && synced(fd) && holdsSize(fd, bytes.size());
    ok = (::close(fd) == 0) && ok;
    // rename() replaces the name itself: a link at path is replaced, its target is not touched.
    ok = ok && ::rename(name.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(name.constData());
        return false;
    }
    // The new file is in place either way; a folder that could not be synced only loses the
    // guarantee across a power cut, which the caller cannot mend.
    syncFolderOf(path);
    return true;
}

} // namespace sysapi::files
