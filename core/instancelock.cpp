#include "instancelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    // Never through a link: the folder is ours, a link in it is not.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    forever {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The flock excludes (it belongs to this open file, so another open and close of
            // the file in this process leaves it alone, where it would drop a record lock); a
            // record lock on top names the holder to other processes (F_GETLK), so a start
            // that gives up can say whom it waited for.
            struct flock label = wholeFile(F_WRLCK);
            ::fcntl(fd, F_SETLK, &label);
            m_fd = fd;
            m_error.clear();
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("held by another process");
            m_timedOut = true;
            break;
        }
        QThread::msleep(PollMs);
    }
    ::close(fd);
    return false;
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
