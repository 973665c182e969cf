// Our files are replaced as a whole or not at all, privately, through a link only when the caller
// says so; a failure says why, and what a killed write left behind is found again. A file that
// could not be read is kept aside under a name nothing has, and the newest few such copies stay.

#include "sysapi/savedfile.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/files_driver.h"

#include "../core/nodacoverride.h"
#include "../core/writelimit.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

using sysapi::files::Links;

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

// "x.ini" in dir as a link to dotfiles/x.ini, where a user's dotfiles keep it; empty on failure.
QString linkedIni(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    const bool made = QDir().mkpath(dir.filePath(QStringLiteral("dotfiles")))
        && write(dir.filePath(QStringLiteral("dotfiles/x.ini")), "[a]\nk=1\n")
        && QFile::link(QStringLiteral("dotfiles/x.ini"), path);
    return made ? path : QString();
}

// Everything in dir but the names given.
QStringList othersIn(const QString& dir, const QStringList& expected)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The one temporary file of a replace of name in dir, but for those given.
QString temporaryIn(const QString& dir, const QString& name, const QStringList& others = {})
{
    QStringList names = QDir(dir).entryList({name + QStringLiteral(".saving-*")}, QDir::Files | QDir::Hidden);
    for (const QString& other : others)
        names.removeAll(other);
    return names.size() == 1 ? QDir(dir).filePath(names.first()) : QString();
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The copies a file kept aside has at most.
constexpr qsizetype kUnreadableCopiesKept = 5;

// The time zone of the process, as a start there would have it, until the object goes.
class TimeZone {
public:
    TimeZone() : m_was(qgetenv("TZ")), m_set(qEnvironmentVariableIsSet("TZ")) {}
    ~TimeZone()
    {
        if (m_set)
            qputenv("TZ", m_was);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    void set(const QByteArray& zone)
    {
        qputenv("TZ", zone);
        ::tzset();
    }

private:
    QByteArray m_was;
    bool m_set;
};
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
        const bool ok = sysapi::files::replace(path, Links::Replace, "new bytes", mode_t(mode));
        ::umask(oldMask);
        QVERIFY(ok);
        QCOMPARE(read(path), QByteArray("new bytes"));
        QCOMPARE(uint(modeOf(path)), mode);
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("state.json")}), QStringList());
    }

    // As on a full disk: the old file stays whole, nothing is left beside it, and the caller
    // learns what failed.
    void aFailedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        QVERIFY(write(path, "old bytes"));
        bool ok = true;
        QString why;
        {
            WriteLimit limit(16);
            QVERIFY(limit.active());
            ok = sysapi::files::replace(path, Links::Replace, QByteArray(4096, 'x'), 0600, &why);
        }
        QVERIFY(!ok);
        QVERIFY2(why.endsWith(qt_error_string(EFBIG)), qPrintable(why));
        QCOMPARE(read(path), QByteArray("old bytes"));
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("state.json")}), QStringList());
    }

    // Whatever step fails, the reason names that step and the folder or file it was at, then
    // the system's own reason: a folder that refuses a new file is told as the folder's, also
    // when it is the folder of a link's target. "{dir}" is the test's folder.
    void aFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("links");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("reason");
        QTest::newRow("missing folder")
            << "gone/" << int(Links::Replace) << "creating a temporary file in {dir}/gone" << ENOENT;
        QTest::newRow("read-only folder")
            << "read-only folder" << int(Links::Replace) << "creating a temporary file in {dir}" << EACCES;
        QTest::newRow("a link into a read-only folder, followed")
            << "link into read-only" << int(Links::Follow) << "creating a temporary file in {dir}/dotfiles" << EACCES;
        QTest::newRow("full disk") << "full disk" << int(Links::Replace) << "writing a temporary file in {dir}" << EFBIG;
        QTest::newRow("a folder at the name")
            << "folder" << int(Links::Replace) << "renaming a temporary file to {dir}/state.json" << EISDIR;
        QTest::newRow("links in a circle, followed")
            << "loop" << int(Links::Follow) << "following the links at {dir}/state.json" << ELOOP;
    }
    void aFailureSaysWhy()
    {
        QFETCH(QString, setup);
        QFETCH(int, links);
        QFETCH(QString, step);
        QFETCH(int, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("state.json"));
        QString readOnly;
        if (setup == "gone/") {
            path = dir.filePath(QStringLiteral("gone/state.json"));
        } else if (setup == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (setup == "loop") {
            QVERIFY(QFile::link(path, path));
        } else if (setup == "read-only folder") {
            // The file itself takes writes: only its folder refuses.
            QVERIFY(write(path, "old bytes"));
            readOnly = dir.path();
        } else if (setup == "link into read-only") {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dotfiles"))));
            QVERIFY(write(dir.filePath(QStringLiteral("dotfiles/state.json")), "old bytes"));
            QVERIFY(QFile::link(QStringLiteral("dotfiles/state.json"), path));
            readOnly = dir.filePath(QStringLiteral("dotfiles"));
        }
        if (!readOnly.isEmpty())
            QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
        auto writable = qScopeGuard([&] {
            if (!readOnly.isEmpty())
                QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QString why = QStringLiteral("untouched");
        bool ok = true;
        {
            NoDacOverride permissionsCount;
            std::optional<WriteLimit> limit;
            if (setup == "full disk")
                limit.emplace(2);
            ok = sysapi::files::replace(path, Links(links), "a few bytes", 0600, &why);
        }
        QVERIFY(!ok);
        QCOMPARE(why, step.replace(QStringLiteral("{dir}"), dir.path()) + QStringLiteral(": ") + qt_error_string(reason));
        QStringList expected;
        if (setup != "gone/")
            expected << QStringLiteral("state.json");
        if (setup == "link into read-only")
            expected << QStringLiteral("dotfiles");
        QCOMPARE(othersIn(dir.path(), expected), QStringList());
    }

    // A link at the name: replaced by our file, what it pointed to never written; or followed,
    // when the caller says so, and then the file at its end is replaced and the link stays.
    void aLinkIsReplacedOrFollowed_data()
    {
        QTest::addColumn<int>("links");
        QTest::newRow("replaced") << int(Links::Replace);
        QTest::newRow("followed") << int(Links::Follow);
    }
    void aLinkIsReplacedOrFollowed()
    {
        QFETCH(int, links);
        const bool follow = Links(links) == Links::Follow;
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dotfiles"))));
        const QString target = dir.filePath(QStringLiteral("dotfiles/state.json"));
        const QString path = dir.filePath(QStringLiteral("state.json"));
        QVERIFY(write(target, "theirs"));
        QVERIFY(QFile::link(QStringLiteral("dotfiles/state.json"), path));
        QCOMPARE(sysapi::files::fileToReplace(path, Links(links)), follow ? QFileInfo(target).absoluteFilePath() : path);
        QVERIFY(sysapi::files::replace(path, Links(links), "ours"));
        QCOMPARE(QFileInfo(path).isSymLink(), follow);
        QCOMPARE(read(path), QByteArray("ours"));
        QCOMPARE(read(target), QByteArray(follow ? "ours" : "theirs"));
        QCOMPARE(othersIn(dir.filePath(QStringLiteral("dotfiles")), {QStringLiteral("state.json")}), QStringList());
    }

    // The read step every reader of a file of ours shares: only a regular file at the name itself,
    // within the size asked, never through a link and never waiting on a pipe.
    void readsOnlyAFileOfOurs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("a file") << "file" << true;
        QTest::newRow("a link to that file") << "link" << false;
        QTest::newRow("a pipe") << "pipe" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a longer file") << "longer" << false;
    }
    void readsOnlyAFileOfOurs()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QByteArray bytes("[a]\nk=1\n");
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        const QString target = dir.filePath(QStringLiteral("target.ini"));
        QVERIFY(write(target, bytes));
        if (kind == "file")
            QVERIFY(write(path, bytes));
        else if (kind == "link")
            QVERIFY(QFile::link(target, path));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(write(path, bytes + "more"));
        // On another thread: a read that waits for a pipe's writer is let go by the test.
        auto done = std::async(std::launch::async, [&] {
            return std::pair{sysapi::files::readOwn(path, bytes.size()), sysapi::files::holds(path, bytes)};
        });
        if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            QFile writer(path);
            QVERIFY(writer.open(QIODevice::WriteOnly));
            done.wait();
            QFAIL("the read waited for a writer");
        }
        const auto [own, holds] = done.get();
        QCOMPARE(own, read ? std::optional<QByteArray>(bytes) : std::nullopt);
        QCOMPARE(holds, read);
    }

    // What a killed replace left behind is found beside the file the replace writes (at the
    // end of the links, when they are followed): only regular files of the temporary form go.
    void leftoversOfAKilledReplace_data()
    {
        QTest::addColumn<int>("links");
        QTest::newRow("beside the name") << int(Links::Replace);
        QTest::newRow("beside the linked file") << int(Links::Follow);
    }
    void leftoversOfAKilledReplace()
    {
        QFETCH(int, links);
        QTemporaryDir dir;
        const QString path = linkedIni(dir);
        QVERIFY(!path.isEmpty());
        const QString where = Links(links) == Links::Follow ? dir.filePath(QStringLiteral("dotfiles")) : dir.path();
        const QString other = Links(links) == Links::Follow ? dir.path() : dir.filePath(QStringLiteral("dotfiles"));
        const QStringList stale {"x.ini.saving-Ab12Cd", "x.ini.saving-000000"};
        const QStringList kept {"x.ini.backup", "x.ini.saving-Ab12C", "x.ini.saving-Ab12Cde", "x.ini.saving-Ab-2Cd",
                                "y.ini.saving-Ab12Cd"};
        for (const QString& name : stale + kept)
            QVERIFY(write(where + "/" + name, "x"));
        QVERIFY(write(other + "/x.ini.saving-Ab12Cd", "not beside the file written"));
        QVERIFY(QDir().mkpath(where + "/x.ini.saving-Folder"));
        QVERIFY(QFile::link(where + "/x.ini.backup", where + "/x.ini.saving-Link00"));

        QCOMPARE(sysapi::files::removeLeftovers(path, Links(links)), int(stale.size()));
        QStringList left = QDir(where).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QStringList expected = kept + QStringList {"x.ini", "x.ini.saving-Folder", "x.ini.saving-Link00"};
        if (Links(links) == Links::Replace)
            expected << "dotfiles";
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(read(other + "/x.ini.saving-Ab12Cd"), QByteArray("not beside the file written"));
    }

    // A keep-aside killed between its move and its tidy-up leaves more copies than are kept:
    // they go with the leftovers, beside the name itself (where a link is kept aside), the
    // newest staying; a name more than a day ahead of the clock is the oldest, one some hours
    // ahead (made before the clock was put back) among the newest.
    void extraCopiesGoWithTheLeftovers_data()
    {
        QTest::addColumn<int>("links");
        QTest::newRow("a file") << int(Links::Replace);
        QTest::newRow("a link followed") << int(Links::Follow);
    }
    void extraCopiesGoWithTheLeftovers()
    {
        QFETCH(int, links);
        QTemporaryDir dir;
        const QString path = linkedIni(dir);
        QVERIFY(!path.isEmpty());
        const QString form = QStringLiteral("x.ini.unreadable-%1");
        const QStringList newest {"20260102T060000Z", "20260102T030405Z", "20260102T030404Z-3", "20260102T030404Z-2",
                                  "20260102T030404Z"};
        const QStringList older {"20260104T060000Z", "20260101T000000Z", "20251231T000000Z", "20250101-000000"};
        for (const QString& stamp : newest + older) {
            QVERIFY(write(dir.filePath(form.arg(stamp)), "kept"));
            // Not beside the name: a copy of the linked file's own, never ours to remove.
            QVERIFY(write(dir.filePath(QStringLiteral("dotfiles/") + form.arg(stamp)), "theirs"));
        }
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });

        QCOMPARE(sysapi::files::removeLeftovers(path, Links(links)), int(older.size()));
        QStringList expected {QStringLiteral("x.ini"), QStringLiteral("dotfiles")};
        for (const QString& stamp : newest)
            expected << form.arg(stamp);
        QCOMPARE(othersIn(dir.path(), expected), QStringList());
        QCOMPARE(QDir(dir.filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files).size(), 1 + newest.size() + older.size());
    }

    void aNameAheadOfTheClockCountsAsTheOldest_data()
    {
        QTest::addColumn<qint64>("aheadSecs");
        QTest::addColumn<bool>("oldest");
        QTest::newRow("two days ahead") << qint64(2 * 24 * 60 * 60) << true;
        QTest::newRow("a day and ten seconds ahead") << qint64(24 * 60 * 60 + 10) << true;
        // A clock put back some hours: what it named before is still when it was made.
        QTest::newRow("a day ahead") << qint64(24 * 60 * 60) << false;
        QTest::newRow("three hours ahead") << qint64(3 * 60 * 60) << false;
    }
    // Five copies named while the clock ran ahead, then the clock is put back and three more are
    // kept aside, a second apart. Named more than a day ahead, the five count as the oldest and
    // the three made since stay; named less, each copy counts as made when its name says.
    void aNameAheadOfTheClockCountsAsTheOldest()
    {
        QFETCH(qint64, aheadSecs);
        QFETCH(bool, oldest);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        const qint64 corrected = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC).toMSecsSinceEpoch();
        QStringList madeAhead;
        QStringList madeSince;
        for (int i = 0; i < 8; ++i) {
            const bool clockAhead = i < 5;
            sysapi::testing::clock::setLocalNow(
                QDateTime::fromMSecsSinceEpoch(corrected + (clockAhead ? aheadSecs * 1000 : 0) + i * 1000));
            QVERIFY(write(path, "copy " + QByteArray::number(i)));
            QString why;
            const QString aside = sysapi::files::keepUnreadableAside(path, &why);
            QVERIFY2(!aside.isEmpty(), qPrintable(why));
            (clockAhead ? madeAhead : madeSince) << QFileInfo(aside).fileName();
        }
        // Each keep-aside keeps the copy it made and the four newest before it.
        const QStringList kept = oldest ? madeSince + madeAhead.mid(3) : madeAhead.mid(1) + madeSince.mid(2);
        QCOMPARE(othersIn(dir.path(), kept), QStringList());
        for (const QString& name : kept)
            QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    }

    // While leftovers are held back (another copy may still be writing) a removal only notes the
    // file; the release removes what each noted file left, once, and later removals act at once.
    void heldBackLeftoversGoOnRelease()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dotfiles"))));
        const QString settings = dir.filePath(QStringLiteral("x.ini"));
        const QString linked = dir.filePath(QStringLiteral("y.ini"));
        QVERIFY(QFile::link(QStringLiteral("dotfiles/y.ini"), linked));
        const QStringList writing{dir.filePath(QStringLiteral("x.ini.saving-Ab12Cd")),
                                  dir.filePath(QStringLiteral("dotfiles/y.ini.saving-Ab12Cd"))};
        for (const QString& path : writing)
            QVERIFY(write(path, "half"));

        sysapi::files::holdLeftovers();
        QCOMPARE(sysapi::files::removeLeftovers(settings, Links::Replace), 0);
        QCOMPARE(sysapi::files::removeLeftovers(settings, Links::Replace), 0);
        QCOMPARE(sysapi::files::removeLeftovers(linked, Links::Follow), 0);
        for (const QString& path : writing)
            QVERIFY2(QFile::exists(path), qPrintable(path));

        QCOMPARE(sysapi::files::releaseLeftovers(), int(writing.size()));
        for (const QString& path : writing)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QCOMPARE(sysapi::files::releaseLeftovers(), 0);

        QVERIFY(write(writing.first(), "half"));
        QCOMPARE(sysapi::files::removeLeftovers(settings, Links::Replace), 1);
    }

    // A save of this process that is under way when leftovers are removed is not one: it keeps
    // its temporary file and ends with the new bytes in place, while what others left goes. Its
    // file is half-way when the leftovers are released, or made while removals run.
    void aSaveUnderWayIsNoLeftover_data()
    {
        QTest::addColumn<bool>("heldAcrossRelease");
        QTest::newRow("held across the release") << true;
        QTest::newRow("made while removals run") << false;
    }
    void aSaveUnderWayIsNoLeftover()
    {
        QFETCH(bool, heldAcrossRelease);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        const QString stale = dir.filePath(QStringLiteral("x.ini.saving-Ab12Cd"));
        QVERIFY(write(path, "old bytes"));
        QVERIFY(write(stale, "half"));
        if (heldAcrossRelease) {
            sysapi::files::holdLeftovers();
            QCOMPARE(sysapi::files::removeLeftovers(path, Links::Replace), 0);
            sysapi::testing::files::holdRenames();
        }
        // Every save either way: one held, or many while the removals run.
        const int saves = heldAcrossRelease ? 1 : 100;
        std::atomic<bool> saving {true};
        auto saved = std::async(std::launch::async, [&] {
            int done = 0;
            for (int i = 0; i < saves; ++i)
                done += sysapi::files::replace(path, Links::Replace, "new bytes " + QByteArray::number(i)) ? 1 : 0;
            saving = false;
            return done;
        });
        // Before the wait for the saves, however the test ends.
        auto released = qScopeGuard([] { sysapi::testing::files::releaseRenames(); });
        int removed = 0;
        if (heldAcrossRelease) {
            QVERIFY(sysapi::testing::files::waitUntilRenameHeld(20000));
            QCOMPARE(othersIn(dir.path(), {QStringLiteral("x.ini"), QStringLiteral("x.ini.saving-Ab12Cd")}).size(), 1);
            removed = sysapi::files::releaseLeftovers();
            sysapi::testing::files::releaseRenames();
        } else {
            while (saving)
                removed += sysapi::files::removeLeftovers(path, Links::Replace);
        }
        QCOMPARE(saved.get(), saves);
        QCOMPARE(removed, 1);
        QCOMPARE(read(path), "new bytes " + QByteArray::number(saves - 1));
        QCOMPARE(othersIn(dir.path(), {QStringLiteral("x.ini")}), QStringList());
    }

    // A save that has ended forgets its temporary file while a save under way may already have
    // its own new file on the inode that file freed: removed after a failure, or renamed into place
    // and then replaced by a later save. The sweep at takeover still leaves the file under way
    // alone, and that save ends with its bytes in place.
    void aSaveUnderWayKeepsTheInodeOfOneThatEnded_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("the ended save failed") << true;
        QTest::newRow("the ended save's file was replaced") << false;
    }
    void aSaveUnderWayKeepsTheInodeOfOneThatEnded()
    {
        QFETCH(bool, fails);
        // A new file takes a just-freed inode on most file systems, though not every time while
        // others create files too: a few tries until it does.
        for (int tries = 0; tries < 50; ++tries) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("x.ini"));
            const QString ending = dir.filePath(QStringLiteral("y.ini"));
            QVERIFY(write(path, "old bytes"));
            QVERIFY(write(dir.filePath(QStringLiteral("x.ini.saving-Ab12Cd")), "half"));
            // A folder at the name: that save fails at its rename.
            if (fails)
                QVERIFY(QDir().mkpath(ending));
            sysapi::files::holdLeftovers();
            QCOMPARE(sysapi::files::removeLeftovers(path, Links::Replace), 0);

            std::future<bool> ended;
            std::future<bool> underWay;
            // Before the waits for the saves, however the test ends.
            auto released = qScopeGuard([] {
                sysapi::testing::files::releaseRenames();
                sysapi::testing::files::releaseEnds();
                sysapi::files::releaseLeftovers();
            });
            sysapi::testing::files::holdRenames();
            ended = std::async(std::launch::async,
                               [&] { return sysapi::files::replace(ending, Links::Replace, "other bytes"); });
            QVERIFY(sysapi::testing::files::waitUntilRenameHeld(20000));
            const ino_t freed = inodeOf(temporaryIn(dir.path(), QStringLiteral("y.ini")));
            QVERIFY(freed != 0);
            sysapi::testing::files::holdEnds();
            sysapi::testing::files::releaseRenames();
            QVERIFY(sysapi::testing::files::waitUntilEndHeld(20000));
            // As when a later save renames its own file over it.
            if (!fails)
                QVERIFY(QFile::remove(ending));

            sysapi::testing::files::holdRenames();
            underWay = std::async(std::launch::async,
                                  [&] { return sysapi::files::replace(path, Links::Replace, "new bytes"); });
            QVERIFY(sysapi::testing::files::waitUntilRenameHeld(20000));
            const ino_t taken =
                inodeOf(temporaryIn(dir.path(), QStringLiteral("x.ini"), {QStringLiteral("x.ini.saving-Ab12Cd")}));
            QVERIFY(taken != 0);
            sysapi::testing::files::releaseEnds();
            QCOMPARE(ended.get(), !fails);

            QCOMPARE(sysapi::files::releaseLeftovers(), 1);
            sysapi::testing::files::releaseRenames();
            QVERIFY(underWay.get());
            QCOMPARE(read(path), QByteArray("new bytes"));
            QStringList expected {QStringLiteral("x.ini")};
            if (fails)
                expected << QStringLiteral("y.ini");
            QCOMPARE(othersIn(dir.path(), expected), QStringList());
            if (taken == freed)
                return;
        }
        QSKIP("this file system never gave a new file the inode just freed");
    }
    // Two starts keep a file aside in the same second: whatever comes to the name one reckons
    // free before it moves its file there is never replaced, and the file takes the next name.
    // A link at the name moves as a link. Also where the file system cannot rename without
    // replacing.
    void aCopyKeptAsideIsNeverReplaced_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("noReplaceRefused");
        QTest::newRow("a file") << false << false;
        QTest::newRow("a link") << true << false;
        QTest::newRow("a file, no no-replace renames") << false << true;
        QTest::newRow("a link, no no-replace renames") << true << true;
    }
    void aCopyKeptAsideIsNeverReplaced()
    {
        QFETCH(bool, link);
        QFETCH(bool, noReplaceRefused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        const QString target = dir.filePath(QStringLiteral("dotfiles.ini"));
        QVERIFY(write(link ? target : path, "unreadable"));
        if (link)
            QVERIFY(QFile::link(target, path));
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        sysapi::testing::files::refuseNoReplaceRenames(noReplaceRefused);
        sysapi::testing::files::holdAsides();
        auto restored = qScopeGuard([] {
            sysapi::testing::files::releaseAsides();
            sysapi::testing::files::refuseNoReplaceRenames(false);
            sysapi::testing::clock::useRealTime();
        });
        auto kept = std::async(std::launch::async, [&] {
            QString why;
            return std::pair{sysapi::files::keepUnreadableAside(path, &why), why};
        });
        QVERIFY(sysapi::testing::files::waitUntilAsideHeld(20000));
        const QString taken = path + QStringLiteral(".unreadable-20260102T030405Z");
        QVERIFY(write(taken, "the other start's copy"));
        sysapi::testing::files::releaseAsides();
        const auto [aside, why] = kept.get();
        QCOMPARE(why, QString());
        QCOMPARE(aside, taken + QStringLiteral("-2"));
        QCOMPARE(read(taken), QByteArray("the other start's copy"));
        QCOMPARE(read(aside), QByteArray("unreadable"));
        QCOMPARE(QFileInfo(aside).isSymLink(), link);
        QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
        QStringList expected{QFileInfo(taken).fileName(), QFileInfo(aside).fileName()};
        if (link)
            expected << QFileInfo(target).fileName();
        QCOMPARE(othersIn(dir.path(), expected), QStringList());
    }

    // Starts that each keep a file aside, some seconds apart, while the time zone changes under
    // them (a laptop flown across the date line): the copies the last five made stay, whatever
    // their local time said. Copies named in local time before are older than all of those.
    void theNewestCopiesStayWhateverTheTimeZone_data()
    {
        QTest::addColumn<QList<QByteArray>>("zones");   // one start in each, 4 s after the one before
        QTest::addColumn<QStringList>("older");          // there before
        QTest::addColumn<QStringList>("kept");

        const QList<QByteArray> eastThenWest{"UTC-10", "UTC-10", "UTC-10", "UTC-10", "UTC-10", "UTC+10", "UTC+10"};
        const QStringList lastFive{"20260102T030413Z", "20260102T030417Z", "20260102T030421Z", "20260102T030425Z",
                                   "20260102T030429Z"};
        QTest::newRow("east, then west") << eastThenWest << QStringList() << lastFive;
        QTest::newRow("west, then east")
            << QList<QByteArray>{"UTC+10", "UTC+10", "UTC+10", "UTC+10", "UTC+10", "UTC-10", "UTC-10"}
            << QStringList() << lastFive;
        QTest::newRow("copies named in local time before")
            << QList<QByteArray>{"UTC-10", "UTC-10"} << QStringList{"20991231-235959", "20250101-000000-10"}
            << QStringList{"20991231-235959", "20250101-000000-10", "20260102T030405Z", "20260102T030409Z"};
        QTest::newRow("copies named in local time go first")
            << QList<QByteArray>{"UTC-10", "UTC+10", "UTC-10", "UTC+10", "UTC-10"}
            << QStringList{"20991231-235959", "20250101-000000-10", "20250101-000000-9"}
            << QStringList{"20260102T030405Z", "20260102T030409Z", "20260102T030413Z", "20260102T030417Z",
                           "20260102T030421Z"};
        QTest::newRow("one second, many starts") << QList<QByteArray>(7, "UTC") << QStringList() << QStringList();
    }
    void theNewestCopiesStayWhateverTheTimeZone()
    {
        QFETCH(QList<QByteArray>, zones);
        QFETCH(QStringList, older);
        QFETCH(QStringList, kept);
        const bool sameSecond = kept.isEmpty();
        if (sameSecond)
            kept = QStringList{"20260102T030405Z-3", "20260102T030405Z-4", "20260102T030405Z-5", "20260102T030405Z-6",
                               "20260102T030405Z-7"};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        const QString form = QStringLiteral("x.ini.unreadable-%1");
        for (const QString& stamp : std::as_const(older))
            QVERIFY(write(dir.filePath(form.arg(stamp)), "older"));
        // Not of the form: never removed.
        QVERIFY(write(dir.filePath(form.arg(QStringLiteral("notes"))), "the user's"));
        QVERIFY(QFile::link(dir.filePath(form.arg(QStringLiteral("20000101T000000Z"))),
                            dir.filePath(form.arg(QStringLiteral("19990101T000000Z")))));
        TimeZone zone;
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        const qint64 first = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC).toMSecsSinceEpoch();
        QStringList made;   // what each start kept aside, by its name
        for (qsizetype start = 0; start < zones.size(); ++start) {
            zone.set(zones[start]);
            sysapi::testing::clock::setLocalNow(QDateTime::fromMSecsSinceEpoch(first + (sameSecond ? 0 : 4000 * start)));
            QVERIFY(write(path, "start " + QByteArray::number(start)));
            QString why;
            const QString aside = sysapi::files::keepUnreadableAside(path, &why);
            QVERIFY2(!aside.isEmpty(), qPrintable(why));
            made.append(QFileInfo(aside).fileName());
        }
        // The starts whose copies stay, then the names.
        QList<QByteArray> stayed;
        QList<QByteArray> last;
        for (qsizetype start = 0; start < made.size(); ++start) {
            stayed.append(read(dir.filePath(made[start])));
            last.append(start >= made.size() - kUnreadableCopiesKept ? "start " + QByteArray::number(start) : QByteArray());
        }
        QCOMPARE(stayed, last);
        QStringList expected;
        for (const QString& stamp : std::as_const(kept))
            expected << form.arg(stamp);
        expected << form.arg(QStringLiteral("notes")) << form.arg(QStringLiteral("19990101T000000Z"));
        QStringList all = othersIn(dir.path(), {});
        all.sort();
        expected.sort();
        QCOMPARE(all, expected);
    }
};

QTEST_GUILESS_MAIN(TestSavedFile)
#include "tst_savedfile.moc"
