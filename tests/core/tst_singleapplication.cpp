#include "core/singleapplication.h"
#include "core/instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Key = QStringLiteral("org.soflumina.tests.single");
// What a start says once a live copy has held its request for a while without an answer.
const QString BusyNotice = QStringLiteral("SingleApplication: the running instance is busy");
// Long enough for a start that waits out a copy on its way out and then serves.
constexpr int DecisionMs = 60000;

struct Instance {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QStringList lines;

    void start(const QString& key = Key, const QStringList& more = {})
    {
        process->start(QStringLiteral(SFL_SINGLEAPP_HELPER), QStringList{key} + more);
    }
    // A copy that quits as the program does, on SIGTERM or on "quit", and lingers up to
    // lingerMs after its loop (or until "end").
    void startQuittingSlowly(int lingerMs)
    {
        process->start(QStringLiteral(SFL_SINGLEAPP_HELPER), {"--quit-slowly", QString::number(lingerMs), Key});
    }
    // Its warnings among its lines.
    void startSayingAll()
    {
        process->setProcessChannelMode(QProcess::MergedChannels);
        start();
    }
    void signal(int number) const { ::kill(pid_t(process->processId()), number); }
    // Waits for the next stdout line starting with prefix; returns it, or empty on timeout.
    QString waitFor(const QString& prefix, int ms = 5000) { return waitForAny({prefix}, ms); }
    QString waitForAny(const QStringList& prefixes, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        forever {
            while (process->canReadLine()) {
                const QString line = QString::fromLocal8Bit(process->readLine()).trimmed();
                lines << line;
                for (const QString& prefix : prefixes)
                    if (line.startsWith(prefix))
                        return line;
            }
            if (deadline.hasExpired() || process->state() == QProcess::NotRunning)
                return {};
            process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }
    int count(const QString& line)
    {
        while (process->canReadLine())
            lines << QString::fromLocal8Bit(process->readLine()).trimmed();
        return int(lines.count(line));
    }
    ~Instance()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
};

// Starts an instance that must find the first one: returns its exit code and first line.
std::pair<int, QString> runSecond(const QString& key = Key, QString* err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(SFL_SINGLEAPP_HELPER), {key});
    if (!p.waitForFinished(10000))
        return {-1, QString()};
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
}

// A further start finds the copy that serves: it activates it and leaves with 0, and the copy
// goes on.
void verifyAStartFinds(Instance& server)
{
    const auto [code, out] = runSecond();
    QCOMPARE(out, QStringLiteral("running"));
    QCOMPARE(code, 0);
    QCOMPARE(server.waitFor("activated"), QStringLiteral("activated"));
    QCOMPARE(server.process->state(), QProcess::Running);
}

// True when some process holds the lock at path; the look leaves it free again.
bool heldElsewhere(const QString& path)
{
    InstanceLock lock(path);
    return !lock.acquire(0);
}

} // namespace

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

    // Copies released at the same instant take turns: exactly one serves, every other one
    // activates it and leaves with 0. Each round starts over a killed server's socket file.
    void simultaneousStartsLeaveOneServing()
    {
        constexpr int Rounds = 20;
        constexpr int Copies = 6;
        const QByteArray barrier = QDir::temp().absoluteFilePath("barrier").toLocal8Bit();
        for (int round = 0; round < Rounds; ++round) {
            ::unlink(barrier.constData());
            QCOMPARE(::mkfifo(barrier.constData(), 0600), 0);
            // Holding the FIFO open for writing lets the copies open it; closing it releases them.
            const int gate = ::open(barrier.constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(gate >= 0);
            std::vector<std::unique_ptr<Instance>> copies;
            for (int i = 0; i < Copies; ++i) {
                copies.push_back(std::make_unique<Instance>());
                copies.back()->start(Key, {QString::fromLocal8Bit(barrier)});
            }
            for (auto& copy : copies)
                QCOMPARE(copy->waitFor("ready", 20000), QStringLiteral("ready"));
            ::close(gate);

            Instance* server = nullptr;
            for (auto& copy : copies) {
                const QString decision = copy->waitForAny({"serving", "running", "failed"}, 20000);
                if (decision.startsWith("serving")) {
                    QVERIFY2(!server, qPrintable(QString("round %1: two servers").arg(round)));
                    server = copy.get();
                } else {
                    QVERIFY2(decision == "running",
                             qPrintable(QString("round %1: %2 (exit %3, %4)")
                                            .arg(round)
                                            .arg(copy->lines.join('|'))
                                            .arg(copy->process->exitCode())
                                            .arg(QString::fromLocal8Bit(copy->process->readAllStandardError()))));
                    QVERIFY(copy->process->waitForFinished(10000));
                    QCOMPARE(copy->process->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(copy->process->exitCode(), 0);
                }
            }
            QVERIFY2(server, qPrintable(QString("round %1: nobody serves").arg(round)));
            QTRY_COMPARE_WITH_TIMEOUT(server->count("activated"), Copies - 1, 10000);
            QCOMPARE(server->process->state(), QProcess::Running);
        }
        ::unlink(barrier.constData());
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
        QVERIFY(!next.waitFor("serving ", 5000).isEmpty());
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
        QVERIFY(second.waitForFinished(10000));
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

    // A listener that has the request but does not answer yet: one that then hangs up, one that
    // stays silent with no copy behind it, and a live copy (it holds the listen and live locks)
    // that is busy. A start serves in place of the first two, and waits for the busy one for as
    // long as it takes: for its late answer, or for its end.
    void startMeetsACopyThatDoesNotAnswer_data()
    {
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("busy");
        QTest::newRow("quits while starting") << true << false;
        QTest::newRow("silent and gone") << false << false;
        QTest::newRow("alive but busy, answers late") << false << true;
        QTest::newRow("busy, then quits slowly") << true << true;
    }
    void startMeetsACopyThatDoesNotAnswer()
    {
        QFETCH(bool, quits);
        QFETCH(bool, busy);
        const QString path = SingleApplication::socketPathFor(Key);
        QLocalServer::removeServer(path);
        auto starting = std::make_unique<QLocalServer>();
        QVERIFY(starting->listen(path));
        InstanceLock listening(SingleApplication::listenLockPathFor(Key));
        InstanceLock live(SingleApplication::liveLockPathFor(Key));
        if (busy) {
            QVERIFY(listening.acquire(5000));
            QVERIFY(live.acquire(5000));
        }

        Instance next;
        next.startSayingAll();
        QVERIFY(starting->waitForNewConnection(10000));
        QLocalSocket* taken = starting->nextPendingConnection();
        QByteArray request;
        while (request.size() < SingleApplication::ActivateMessage.size() && taken->waitForReadyRead(10000))
            request += taken->readAll();
        QCOMPARE(request, SingleApplication::ActivateMessage);
        if (quits) {
            starting.reset();   // closes the connection and removes the socket
            listening.release();
        }
        if (quits && busy) {
            // Its teardown and final save take longer than any fixed wait of a start used to.
            QTest::qWait(3000);
            live.release();
        }
        if (busy && !quits) {
            // Silent past the start's notice, then it answers.
            QVERIFY2(!next.waitFor(BusyNotice, 30000).isEmpty(), qPrintable(next.lines.join('|')));
            taken->write(SingleApplication::AcknowledgeMessage);
            QVERIFY(taken->waitForBytesWritten(5000));
        }

        const QString decision = next.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        if (busy && !quits) {
            QCOMPARE(decision, QStringLiteral("running"));
            QVERIFY(next.process->waitForFinished(10000));
            QCOMPARE(next.process->exitCode(), 0);
            return;
        }
        QCOMPARE(decision, "serving " + path);
        QCOMPARE(runSecond().first, 0);
        QCOMPARE(next.waitFor("activated"), QStringLiteral("activated"));
        starting.reset();
    }

    // A runtime or cache folder so deep that the socket path would not fit a socket address:
    // the socket gets a short name in a folder of our own, and the guard works as ever.
    void longFolderGetsAShortSocketName_data()
    {
        QTest::addColumn<bool>("runtime");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("cache folder") << false;
    }
    void longFolderGetsAShortSocketName()
    {
        QFETCH(bool, runtime);
        QTemporaryDir tmp(QStringLiteral("/tmp/sfl-XXXXXX"));
        QVERIFY(tmp.isValid());
        const QString deep = tmp.filePath(QString(90, QLatin1Char('d')));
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
        Instance first;
        first.process->setProcessEnvironment(env);
        first.start();
        const QString serving = first.waitForAny({"serving ", "running", "failed"});
        QVERIFY2(serving.startsWith("serving "), qPrintable(serving + first.process->readAllStandardError()));
        const QString path = serving.mid(8);
        QVERIFY2(QFile::encodeName(path).size() <= SingleApplication::MaxSocketPathBytes, qPrintable(path));
        QVERIFY(!path.startsWith(deep));
        QVERIFY(QFileInfo(path).absolutePath() != QDir::tempPath());
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).ownerId(), ::geteuid());
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & QFile::Permissions(0x0077),
                 QFile::Permissions());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(SFL_SINGLEAPP_HELPER), {Key});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(), QStringLiteral("running"));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.waitFor("activated"), QStringLiteral("activated"));
    }

    // The running copy is quitting slowly (window teardown and the final save) when another
    // start comes: once before the request (its loop has ended) and once with the request
    // already sent (its loop is busy, then it quits). Either way the start serves once the old
    // copy has gone, and exactly one copy runs afterwards.
    void aStartWhileTheRunningCopyQuitsSlowlyServes_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("quitting") << QByteArray("quit");
        QTest::newRow("busy, then quitting") << QByteArray("busy-quit");
    }
    void aStartWhileTheRunningCopyQuitsSlowlyServes()
    {
        QFETCH(QByteArray, command);
        Instance old;
        old.startQuittingSlowly(3000);
        const QString path = old.waitFor("serving ").mid(8);
        QVERIFY2(!path.isEmpty(), qPrintable(old.lines.join('|')));
        old.process->write(command + '\n');
        // Told before the start comes, so it never answers that start.
        const QString quitting = command == "quit" ? QStringLiteral("quitting") : QStringLiteral("busy");
        QCOMPARE(old.waitFor(quitting), quitting);

        Instance next;
        next.start();
        const QString decision = next.waitForAny({"serving ", "running", "failed"}, 30000);
        QCOMPARE(decision, "serving " + path);
        QVERIFY(old.process->waitForFinished(30000));
        QCOMPARE(old.process->exitCode(), 0);
        QCOMPARE(old.count("activated"), 0);

        verifyAStartFinds(next);
    }

    // The running copy stalls (stopped) with a start's request in its queue. However long the
    // stall, the request is not lost: the start gets the answer when the copy goes on serving,
    // and serves itself when the copy ends without reading it, quitting on the SIGTERM it got
    // before the stall or killed.
    void aRequestLeftWithAStalledCopyIsNotLost_data()
    {
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<int>("resume");
        QTest::addColumn<bool>("startServes");
        QTest::newRow("goes on serving") << false << int(SIGCONT) << false;
        QTest::newRow("quits on SIGTERM") << true << int(SIGCONT) << true;
        QTest::newRow("killed") << false << int(SIGKILL) << true;
    }
    void aRequestLeftWithAStalledCopyIsNotLost()
    {
        QFETCH(bool, terminated);
        QFETCH(int, resume);
        QFETCH(bool, startServes);
        Instance old;
        old.startQuittingSlowly(500);
        const QString path = old.waitFor("serving ").mid(8);
        QVERIFY2(!path.isEmpty(), qPrintable(old.lines.join('|')));
        old.signal(SIGSTOP);
        if (terminated)
            old.signal(SIGTERM);

        Instance next;
        next.startSayingAll();
        // The stall outlasts any fixed wait of a start.
        QVERIFY2(!next.waitFor(BusyNotice, 30000).isEmpty(), qPrintable(next.lines.join('|')));
        old.signal(resume);

        const QString decision = next.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        if (!startServes) {
            QCOMPARE(decision, QStringLiteral("running"));
            QVERIFY(next.process->waitForFinished(10000));
            QCOMPARE(next.process->exitCode(), 0);
            QCOMPARE(old.waitFor("activated"), QStringLiteral("activated"));
            QCOMPARE(old.process->state(), QProcess::Running);
            return;
        }
        QCOMPARE(decision, "serving " + path);
        QVERIFY(old.process->waitForFinished(30000));
        QCOMPARE(old.process->exitStatus(), resume == SIGKILL ? QProcess::CrashExit : QProcess::NormalExit);
        QCOMPARE(old.count("activated"), 0);
        verifyAStartFinds(next);
    }

    // The copy before quits so slowly that a start serves without waiting for its end; a third
    // start then finds the new copy stalled. The stalled copy keeps its socket and answers once
    // it goes on, takes the live lock once the old copy has gone, and stays the only one serving.
    void aCopyServingBeforeTheOldOneEndedStaysTheOnlyOne()
    {
        Instance old;
        old.startQuittingSlowly(2 * DecisionMs);
        QVERIFY2(!old.waitFor("serving ").isEmpty(), qPrintable(old.lines.join('|')));
        old.process->write("quit\n");
        QCOMPARE(old.waitFor("quitting"), QStringLiteral("quitting"));

        Instance next;
        next.startSayingAll();
        const QString serving = next.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        QVERIFY2(serving.startsWith("serving "), qPrintable(next.lines.join('|')));
        QVERIFY2(next.lines.join('|').contains("starting anyway"), qPrintable(next.lines.join('|')));
        old.process->write("end\n");
        QVERIFY(old.process->waitForFinished(30000));
        QCOMPARE(old.process->exitCode(), 0);

        next.signal(SIGSTOP);
        Instance third;
        third.startSayingAll();
        const QString waiting = third.waitForAny({BusyNotice, "serving ", "running", "failed"}, 30000);
        QVERIFY2(waiting.startsWith(BusyNotice), qPrintable(third.lines.join('|')));
        next.signal(SIGCONT);
        QCOMPARE(third.waitForAny({"serving ", "running", "failed"}, DecisionMs), QStringLiteral("running"));
        QVERIFY(third.process->waitForFinished(10000));
        QCOMPARE(third.process->exitCode(), 0);
        QCOMPARE(next.waitFor("activated"), QStringLiteral("activated"));

        QTRY_VERIFY_WITH_TIMEOUT(heldElsewhere(SingleApplication::liveLockPathFor(Key)), 30000);
        verifyAStartFinds(next);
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
