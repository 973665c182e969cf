#pragma once
// An exclusive lock between processes on a file: the single-instance guard holds it from its
// probe until its server listens, so two copies started at the same moment take turns. The
// system releases it when its holder exits, however it ends, so a killed holder never blocks
// the next start. A file is removed only by the process that holds its lock, and a lock is held
// only on the file that is at the path, so a start waiting on a removed file takes the lock anew.

#include <QDeadlineTimer>
#include <QString>

class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Waits at most timeoutMs for the lock; true when this object holds it.
    bool acquire(int timeoutMs);
    void release();
    // Takes the lock without waiting, removes its file and lets go; false when another process
    // holds it (the file then stays) or the file cannot be removed.
    bool remove();
    bool isHeld() const { return m_fd >= 0; }
    // Why the last acquire failed.
    QString errorString() const { return m_error; }
    // Whether it failed because another process held the lock all along.
    bool timedOut() const { return m_timedOut; }

    // The process that holds the lock at path, as another process sees it; 0 when none does
    // (or the holder cannot be told).
    static qint64 holderOf(const QString& path);

private:
    enum Outcome { Locked, Removed, Failed };
    // Locks the file open at fd, polling until the deadline.
    Outcome lockOpenFile(int fd, const QDeadlineTimer& deadline);
    // Whether fd is still the file at the path (not removed or replaced since it was opened).
    bool isFileAtPath(int fd) const;

    QString m_path;
    int m_fd = -1;
    QString m_error;
    bool m_timedOut = false;
};
