// Our files are replaced as a whole or not at all, privately, and never through a link.

#include "sysapi/savedfile.h"

#include "../core/writelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Everything in dir but the names given.
QStringList othersIn(const QString& dir, const QStringList& expected)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

class TestSavedFile : public QObject {
    Q_OBJECT

private slots:
    void replacesWithTheModeAskedWhateverTheUmask_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<uint>("mode");
        QTest::newRow("new file, private") << false << 0600u;
        QTest::newRow("old file, private") << true << 0600u;
        QTest::newRow("new file, owner read-write-run") << false << 0700u;
    }
    void replacesWithTheModeAskedWhateverTheUmask()
    {
        QFETCH(bool, existing);
        QFETCH(uint, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        if (existing) {
            QVERIFY(write(path, "old bytes"));
            QFile::setPermissions(path, QFile::Permissions(0x6644));
        }
        const mode_t oldMask = ::umask(0077);
        const bool ok = sysapi::files::replace(path, "new bytes", mode_t(mode));
        ::umask(oldMask);
        QVERIFY(ok);
        QCOMPARE(read(path), QByteArray("new bytes"));
        QCOMPARE(uint(modeOf(path)), mode);
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("state.json")}), QStringList());
    }

    // As on a full disk: the old file stays whole and nothing is left beside it.
    void aFailedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        QVERIFY(write(path, "old bytes"));
        bool ok = true;
        {
            WriteLimit limit(16);
            QVERIFY(limit.active());
            ok = sysapi::files::replace(path, QByteArray(4096, 'x'));
        }
        QVERIFY(!ok);
        QCOMPARE(read(path), QByteArray("old bytes"));
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("state.json")}), QStringList());
    }

    void aMissingFolderFails()
    {
        QTemporaryDir dir;
        QVERIFY(!sysapi::files::replace(dir.filePath(QStringLiteral("gone/state.json")), "bytes"));
        QCOMPARE(othersIn(dir.path(), {}), QStringList());
    }

    // A link at the name is replaced by our file; what it pointed to is never written.
    void aLinkIsReplacedNotFollowed()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("someone-elses"));
        const QString path = dir.filePath(QStringLiteral("state.json"));
        QVERIFY(write(target, "theirs"));
        QVERIFY(QFile::link(target, path));
        QVERIFY(sysapi::files::replace(path, "ours"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(read(path), QByteArray("ours"));
        QCOMPARE(read(target), QByteArray("theirs"));
    }
};

QTEST_GUILESS_MAIN(TestSavedFile)
#include "tst_savedfile.moc"
