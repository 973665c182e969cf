// The lock between copies: a holder that removes its file as it lets go, while another waits
// on that file, hands the lock on at the path; never two holders at once.

#include "core/instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <future>

namespace {

// How many descriptors of this process have the file at path open.
int openedHere(const QString& path)
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (fd.symLinkTarget() == path)
            ++count;
    return count;
}

} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
private slots:
    void oneHolderAtATime()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("copy.lock");
        InstanceLock first(path);
        QVERIFY(first.acquire(0));
        InstanceLock second(path);
        QVERIFY(!second.acquire(0));
        QVERIFY(second.timedOut());
        first.release();
        QVERIFY(second.acquire(0));
        QVERIFY(QFileInfo::exists(path));
    }

    // A holder removes its file: a waiter that had opened the old file takes the lock at the
    // new one, so a third start finds it held.
    void aRemovedFileHandsTheLockOn()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("copy.lock");
        InstanceLock holder(path);
        QVERIFY(holder.acquire(0));
        InstanceLock waiter(path);
        std::future<bool> waited = std::async(std::launch::async, [&waiter] { return waiter.acquire(20000); });
        QTRY_VERIFY2_WITH_TIMEOUT(openedHere(path) == 2, "the waiter never opened the file", 10000);

        QVERIFY(holder.remove());
        QVERIFY(waited.get());
        QVERIFY2(QFileInfo::exists(path), "the waiter holds a file no one else can find");
        InstanceLock third(path);
        QVERIFY2(!third.acquire(0), "two holders at once");
        waiter.release();
        QVERIFY(third.acquire(0));
    }

    // Another holder's file is never removed.
    void aHeldFileStays()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("copy.lock");
        InstanceLock holder(path);
        QVERIFY(holder.acquire(0));
        InstanceLock other(path);
        QVERIFY(!other.remove());
        QVERIFY(QFileInfo::exists(path));
        holder.release();
        QVERIFY(other.remove());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
