#pragma once
// An exclusive lock between processes on a file: the single-instance guard holds it from its
// probe until its server listens, so two copies started at the same moment take turns. The
// system releases it when its holder exits, however it ends, so a killed holder never blocks
// the next start.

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
    bool isHeld() const { return m_fd >= 0; }
    // Why the last acquire failed.
    QString errorString() const { return m_error; }
    // Whether it failed because another process held the lock all along.
    bool timedOut() const { return m_timedOut; }

    // The process that holds the lock at path, as another process sees it; 0 when none does
    // (or the holder cannot be told).
    static qint64 holderOf(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
    QString m_error;
    bool m_timedOut = false;
};
