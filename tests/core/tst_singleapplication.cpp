// The single-instance guard between real processes: a second start activates the first, what
// is left by a crashed copy or an unusable folder, and where the socket lives.

#include "tst_singleapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

using namespace singleapptest;

class TestSingleApplication : public QObject {
    Q_OBJECT
private slots:
    void secondStartActivatesFirst()
    {
        Instance first;
        first.start();
        const QString serving = first.waitFor("serving ");
        QVERIFY2(!serving.isEmpty(), qPrintable(first.lines.join('|')));

        // The socket sits in the per-user runtime folder, open to its owner only.
        const QString path = serving.mid(8);
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
        QCOMPARE(QFileInfo(path).fileName(), Key + ".sock");
        const auto perms = QFileInfo(path).permissions();
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));

        const auto [code, out] = runSecond();
        QCOMPARE(code, 0);
        QCOMPARE(out, QStringLiteral("running"));
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));

        QCOMPARE(runSecond().first, 0);
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));
        QTest::qWait(100);
        QCOMPARE(first.count("activated"), 2);
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    void staleSocketIsCleanedUp()
    {
        QString path;
        {
            Instance crashed;
            crashed.start();
            path = crashed.waitFor("serving ").mid(8);
            QVERIFY(!path.isEmpty());
            crashed.process->kill();   // no clean-up: the socket file stays
            crashed.process->waitForFinished();
        }
        QVERIFY(QFileInfo::exists(path));

        Instance next;
        next.start();
        QCOMPARE(next.waitFor("serving "), "serving " + path);
        QCOMPARE(runSecond().first, 0);
        QCOMPARE(next.waitFor("activated"), QStringLiteral("activated"));
    }

    // Only the word "activate" brings the running instance to the front.
    void unexpectedMessagesDoNotActivate()
    {
        Instance first;
        first.start();
        const QString path = first.waitFor("serving ").mid(8);
        QVERIFY(!path.isEmpty());

        struct Case {
            QByteArray bytes;
            bool clientCloses;   // else the server must hang up by itself
        };
        const QList<Case> cases = {
            {"hello", false},
            {"ACTIVATE", false},
            {"activ", true},   // cut short
            {"", false},       // silent: the server gives up after its time limit
        };
        for (const Case& c : cases) {
            QLocalSocket client;
            client.connectToServer(path);
            QVERIFY(client.waitForConnected(2000));
            if (!c.bytes.isEmpty()) {
                client.write(c.bytes);
                QVERIFY(client.waitForBytesWritten(2000));
            }
            if (c.clientCloses) {
                client.disconnectFromServer();
            } else {
                QVERIFY2(client.state() == QLocalSocket::UnconnectedState || client.waitForDisconnected(3000),
                         c.bytes.constData());
            }
        }
        QTest::qWait(50);
        QCOMPARE(first.count("activated"), 0);

        // A well-formed request still works afterwards, and only it counts.
        QCOMPARE(runSecond().first, 0);
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));
        QTest::qWait(100);
        QCOMPARE(first.count("activated"), 1);
    }

    // A copy killed between its probe and its listen leaves the lock file behind, but not the
    // lock: the next start serves at once.
    void aKilledLockHolderDoesNotBlockTheNextStart()
    {
        Instance holder;
        holder.process->start(QStringLiteral(SFL_SINGLEAPP_HELPER),
                              {"--hold-lock", SingleApplication::lockPathFor(Key)});
        QCOMPARE(holder.waitFor("locked"), QStringLiteral("locked"));
        holder.process->kill();
        holder.process->waitForFinished();
        QVERIFY(QFileInfo::exists(SingleApplication::lockPathFor(Key)));

        Instance next;
        next.start();
        QVERIFY(!next.waitFor("serving ").isEmpty());
        QCOMPARE(runSecond().first, 0);
        QCOMPARE(next.waitFor("activated"), QStringLiteral("activated"));
    }

    // Without a usable runtime folder the socket goes into a folder of our own in the cache
    // folder, never into the shared temporary folder, where another user may hold the name.
    void withoutARuntimeFolderTheSocketStaysPrivate()
    {
        QTemporaryDir tmp(QStringLiteral("/tmp/sfl-XXXXXX"));   // short: socket paths are limited
        QVERIFY(tmp.isValid());
        const QString tempFolder = tmp.filePath("tmp");
        const QString cacheFolder = tmp.filePath("cache");
        QVERIFY(QDir().mkpath(tempFolder));
        // The runtime folder the system would fall back to is taken by a plain file.
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QFile blocker(tempFolder + "/runtime-" + user);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Someone listens where the shared temporary folder would put our socket.
        QLocalServer squatter;
        squatter.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(squatter.listen(tempFolder + "/" + Key + "-" + QString::number(::getuid()) + ".sock"));
        // Our folder exists already, too open.
        QVERIFY(QDir().mkpath(cacheFolder + "/" + Key));
        QVERIFY(QFile::setPermissions(cacheFolder + "/" + Key, QFile::Permissions(0x7777)));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", tempFolder);
        env.insert("XDG_CACHE_HOME", cacheFolder);
        Instance first;
        first.process->setProcessEnvironment(env);
        first.start();
        const QString serving = first.waitForAny({"serving ", "running", "failed"});
        QCOMPARE(serving, "serving " + cacheFolder + "/" + Key + "/" + Key + ".sock");
        const auto perms = QFileInfo(cacheFolder + "/" + Key).permissions();
        QCOMPARE(perms & QFile::Permissions(0x0077), QFile::Permissions());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(SFL_SINGLEAPP_HELPER), {Key});
        QVERIFY(second.waitForFinished(LineMs));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));
        QVERIFY(!squatter.hasPendingConnections());
    }

    // No socket can be made at all (a folder sits where the socket goes and cannot be removed):
    // the start fails loudly with a non-zero code rather than running unguarded or quitting
    // silently.
    void guardFailureExitsNonZero()
    {
        const QString key = QStringLiteral("org.soflumina.tests.blocked");
        const QString path = SingleApplication::socketPathFor(key);
        QVERIFY(QDir().mkpath(path + "/inside"));
        const auto cleanUp = qScopeGuard([path] { QDir(path).removeRecursively(); });
        QString err;
        const auto [code, out] = runSecond(key, &err);
        QCOMPARE(out, QStringLiteral("failed"));
        QCOMPARE(code, 1);
        QVERIFY2(err.contains("LocalServer unavailable after stale cleanup"), qPrintable(err));
    }

    // A runtime or cache folder so deep that the socket path would not fit a socket address:
    // the socket gets a short name in a folder of our own, and the guard works as ever. A path
    // that just fits stays where it is. A clean quit takes the socket and lock files away again,
    // with the folders the copy made for them.
    void longFolderGetsAShortSocketName_data()
    {
        QTest::addColumn<bool>("runtime");
        QTest::addColumn<int>("socketBytes");   // of the path in the folder; 0: far too long
        QTest::addColumn<bool>("shortened");
        QTest::newRow("runtime folder") << true << 0 << true;
        QTest::newRow("cache folder") << false << 0 << true;
        // A local server listens on a path one byte shorter than a socket address holds.
        QTest::newRow("runtime path one byte over") << true << SingleApplication::MaxSocketPathBytes + 1 << true;
        QTest::newRow("runtime path at the limit") << true << SingleApplication::MaxSocketPathBytes << false;
    }
    void longFolderGetsAShortSocketName()
    {
        QFETCH(bool, runtime);
        QFETCH(int, socketBytes);
        QFETCH(bool, shortened);
        QTemporaryDir tmp(QStringLiteral("/tmp/sfl-XXXXXX"));
        QVERIFY(tmp.isValid());
        const QString socketName = "/" + Key + ".sock";
        const int depth = socketBytes == 0 ? 90 : socketBytes - int(tmp.path().size() + 1 + socketName.size());
        const QString deep = tmp.filePath(QString(depth, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (runtime) {
            env.insert("XDG_RUNTIME_DIR", deep);
        } else {
            // The runtime folder the system would fall back to is taken by a plain file.
            const QString tempFolder = tmp.filePath("tmp");
            QVERIFY(QDir().mkpath(tempFolder));
            const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
            QFile blocker(tempFolder + "/runtime-" + user);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            env.remove("XDG_RUNTIME_DIR");
            env.insert("TMPDIR", tempFolder);
            env.insert("XDG_CACHE_HOME", deep);
        }
        const QString shortFolder = QStringLiteral("/tmp/sfl-%1").arg(::geteuid());
        LeftBehind leftBehind{{}, QFileInfo::exists(shortFolder)};
        Instance first;
        first.process->setProcessEnvironment(env);
        first.startQuittingSlowly(0);
        const QString serving = first.waitForAny({"serving ", "running", "failed"});
        QVERIFY2(serving.startsWith("serving "), qPrintable(serving + first.process->readAllStandardError()));
        const QString path = serving.mid(8);
        leftBehind.socket = path;
        QVERIFY2(QFile::encodeName(path).size() <= SingleApplication::MaxSocketPathBytes, qPrintable(path));
        if (!shortened) {
            QCOMPARE(path, deep + socketName);
            QCOMPARE(path.size(), socketBytes);
        }
        QCOMPARE(!path.startsWith(deep), shortened);
        QVERIFY(QFileInfo(path).absolutePath() != QDir::tempPath());
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).ownerId(), ::geteuid());
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & QFile::Permissions(0x0077),
                 QFile::Permissions());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(SFL_SINGLEAPP_HELPER), {Key});
        QVERIFY(second.waitForFinished(LineMs));
        QCOMPARE(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(), QStringLiteral("running"));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));

        quitCleanly(first);
        for (const QString& file : runTimeFilesOf(path))
            QVERIFY2(!QFileInfo::exists(file) && !QFileInfo(file).isSymLink(), qPrintable(file + " is left"));
        // The cache route's own folder goes too; the deep folder was there before.
        QCOMPARE(contents(deep), QStringList());
        // The short folder, made by this copy, goes unless another copy's files keep it.
        if (shortened && !leftBehind.folderWasThere)
            QVERIFY2(!QFileInfo::exists(shortFolder) || !QDir(shortFolder).isEmpty(), qPrintable(shortFolder + " is left"));
    }

    // A copy that quits cleanly (on SIGTERM, SIGINT or SIGHUP, or by its own quit as from
    // "Exit") leaves the runtime folder as it found it, also after a second start found it.
    void aCleanQuitLeavesTheRuntimeFolderAsItWas_data()
    {
        QTest::addColumn<int>("signal");   // 0: its own quit
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("quit") << 0;
    }
    void aCleanQuitLeavesTheRuntimeFolderAsItWas()
    {
        QFETCH(int, signal);
        QTemporaryDir runtime(QStringLiteral("/tmp/sfl-XXXXXX"));   // short: socket paths are limited
        QVERIFY(runtime.isValid());
        const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const auto restore = qScopeGuard([ownRuntime] { qputenv("XDG_RUNTIME_DIR", ownRuntime); });
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(runtime.filePath("app")));   // what other programs keep there
        const QStringList before = contents(runtime.path());

        Instance first;
        first.startQuittingSlowly(0);
        const QString path = first.waitFor("serving ").mid(8);
        QCOMPARE(QFileInfo(path).path(), runtime.path());
        verifyAStartFinds(first);
        quitCleanly(first, signal);
        QCOMPARE(contents(runtime.path()), before);
    }

    // The runtime folder is too deep for a socket and the short folder under /tmp was made
    // first by another user: the socket takes the private cache route instead of refusing to
    // start. Played as a user of its own (a user id no one else uses), so the shared short
    // folder of the user running the tests is never touched.
    void aShortFolderOfAnotherUserFallsBackToTheCacheRoute()
    {
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is missing");
        const uint uid = 60000 + uint(QCoreApplication::applicationPid() % 5000);
        const QString taken = QStringLiteral("/tmp/sfl-%1").arg(uid);
        QDir(taken).removeRecursively();
        QVERIFY(QDir().mkpath(taken));   // root's, open to all
        const auto removeTaken = qScopeGuard([taken] { QDir(taken).removeRecursively(); });

        QTemporaryDir tmp(QStringLiteral("/tmp/sfl-XXXXXX"));
        QVERIFY(tmp.isValid());
        const QString deep = tmp.filePath(QString(90, QLatin1Char('d')));
        const QString cache = tmp.filePath("cache");
        const QString home = tmp.filePath("home");
        for (const QString& folder : {tmp.path(), deep, cache, home}) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), uid, uid), 0);
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", deep);
        env.insert("XDG_CACHE_HOME", cache);
        env.insert("HOME", home);
        const QStringList asUser{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                                 QStringLiteral("--clear-groups"), QStringLiteral(SFL_SINGLEAPP_HELPER), Key};

        Instance first;
        first.process->setProcessEnvironment(env);
        first.process->start(QStringLiteral("setpriv"), asUser);
        const QString serving = first.waitForAny({"serving ", "running", "failed"});
        QCOMPARE(serving, "serving " + cache + "/" + Key + "/" + Key + ".sock");
        QCOMPARE(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral("setpriv"), asUser);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(), QStringLiteral("running"));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));
    }
};

QTEST_GUILESS_MAIN(TestSingleApplication)
#include "tst_singleapplication.moc"
