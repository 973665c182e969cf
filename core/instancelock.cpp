#include "instancelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int PollMs = 2;

// The whole file, for a record lock.
struct flock wholeFile(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}
} // namespace

InstanceLock::InstanceLock(const QString& path)
    : m_path(path)
{
}

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire(int timeoutMs)
{
    if (m_fd >= 0)
        return true;
    m_timedOut = false;
    QDeadlineTimer deadline(timeoutMs);
    forever {
        // Never through a link: the folder is ours, a link in it is not.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        switch (lockOpenFile(fd, deadline)) {
        case Locked:
            m_fd = fd;
            m_error.clear();
            return true;
        case Removed:
            // Its holder removed the file as it let go: the lock lives on at a new file.
            ::close(fd);
            continue;
        case Failed:
            ::close(fd);
            return false;
        }
    }
}

InstanceLock::Outcome InstanceLock::lockOpenFile(int fd, const QDeadlineTimer& deadline)
{
    forever {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!isFileAtPath(fd))
                return Removed;
            // The flock excludes (it belongs to this open file, so another open and close of
            // the file in this process leaves it alone, where it would drop a record lock); a
            // record lock on top names the holder to other processes (F_GETLK), so a start
            // that gives up can say whom it waited for.
            struct flock label = wholeFile(F_WRLCK);
            ::fcntl(fd, F_SETLK, &label);
            return Locked;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return Failed;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("held by another process");
            m_timedOut = true;
            return Failed;
        }
        QThread::msleep(PollMs);
    }
}

bool InstanceLock::isFileAtPath(int fd) const
{
    struct stat opened {};
    struct stat atPath {};
    if (::fstat(fd, &opened) != 0 || ::lstat(QFile::encodeName(m_path).constData(), &atPath) != 0)
        return false;
    return opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}

qint64 InstanceLock::holderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    struct flock probe = wholeFile(F_WRLCK);
    const bool asked = ::fcntl(fd, F_GETLK, &probe) == 0;
    ::close(fd);
    return asked && probe.l_type != F_UNLCK && probe.l_pid > 0 ? qint64(probe.l_pid) : 0;
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    struct flock label = wholeFile(F_UNLCK);
    ::fcntl(m_fd, F_SETLK, &label);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool InstanceLock::remove()
{
    if (!acquire(0))
        return false;
    // While held: no other process holds this file, and one that waits on it finds it gone.
    const bool removed = ::unlink(QFile::encodeName(m_path).constData()) == 0;
    if (!removed)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    release();
    return removed;
}
