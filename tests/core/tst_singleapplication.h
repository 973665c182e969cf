#pragma once
// What the single-instance tests share: copies of a small program around the guard
// (singleapp_helper), started as processes and read line by line, and the guard's waits, which
// the tests that wait them out shorten.

#include "core/instancelock.h"
#include "core/singleapplication.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace singleapptest {

inline const QString Key = QStringLiteral("org.soflumina.tests.single");
// What a start says once a live copy (pid) has held its request for a while without an answer.
inline QString busyNotice(qint64 pid)
{
    return QFileInfo(SFL_SINGLEAPP_HELPER).fileName() + " waits its turn: the running copy (pid " + QString::number(pid)
        + ") does not answer yet; this start goes on once it answers or ends";
}
// A copy's next line, or its end: a start alone takes seconds on a busy machine.
constexpr int LineMs = 30000;
// Long enough for a start that waits out a copy on its way out and then serves.
constexpr int DecisionMs = 60000;
// A start says a live copy is busy after this, in the tests that wait for it to say so: later
// than its first wait for an answer (a second), so the stall has outlasted that wait.
constexpr int ShortBusyNoticeMs = 1500;

struct Instance {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QStringList lines;
    // The program's own unless a test shortens them.
    SingleApplication::Waits waits;

    QStringList waitOptions() const
    {
        return {"--waits", QStringLiteral("%1,%2,%3").arg(waits.quitMs).arg(waits.busyNoticeMs).arg(waits.startLockMs)};
    }
    void start(const QString& key = Key, const QStringList& more = {})
    {
        process->start(QStringLiteral(SFL_SINGLEAPP_HELPER), waitOptions() + QStringList{key} + more);
    }
    // A copy that quits as the program does, on SIGTERM or on "quit", and lingers up to
    // lingerMs after its loop (or until "end").
    void startQuittingSlowly(int lingerMs)
    {
        process->start(QStringLiteral(SFL_SINGLEAPP_HELPER),
                       waitOptions() + QStringList{"--quit-slowly", QString::number(lingerMs), Key});
    }
    // Its warnings among its lines.
    void startSayingAll()
    {
        process->setProcessChannelMode(QProcess::MergedChannels);
        start();
    }
    void signal(int number) const { ::kill(pid_t(process->processId()), number); }
    // Waits for the next stdout line starting with prefix; returns it, or empty on timeout.
    QString waitFor(const QString& prefix, int ms = LineMs) { return waitForAny({prefix}, ms); }
    QString waitForAny(const QStringList& prefixes, int ms = LineMs)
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
inline std::pair<int, QString> runSecond(const QString& key = Key, QString* err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(SFL_SINGLEAPP_HELPER), {key});
    if (!p.waitForFinished(LineMs))
        return {-1, QString()};
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
}

// A further start finds the copy that serves: it activates it and leaves with 0, and the copy
// goes on.
inline void verifyAStartFinds(Instance& server)
{
    const auto [code, out] = runSecond();
    QCOMPARE(out, QStringLiteral("running"));
    QCOMPARE(code, 0);
    QCOMPARE(server.waitFor("activated"), QStringLiteral("activated"));
    QCOMPARE(server.process->state(), QProcess::Running);
}

// Ends a copy as the desktop does (a signal, or 0: its own quit, as "Exit") and waits for its
// clean end. The copy was started quitting slowly, for the latter.
inline void quitCleanly(Instance& copy, int signal = SIGTERM)
{
    if (signal == 0)
        copy.process->write("quit\n");
    else
        copy.signal(signal);
    QVERIFY2(copy.process->waitForFinished(LineMs), "the copy did not end");
    QCOMPARE(copy.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.process->exitCode(), 0);
}

// What is in a folder, recursively, relative to it; empty when it does not exist.
inline QStringList contents(const QString& folder)
{
    QStringList found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    found.sort();
    return found;
}

// The files a serving copy keeps beside its socket, and the socket.
inline QStringList runTimeFilesOf(const QString& socket)
{
    return {socket, socket + ".lock", socket + ".live", socket + ".listen"};
}

// Removes, when it goes, what a copy killed by a failing test left outside the test's folders:
// its run-time files, and their folder if the test found none there and it is empty.
struct LeftBehind {
    QString socket;
    bool folderWasThere = true;
    ~LeftBehind()
    {
        if (socket.isEmpty())
            return;
        for (const QString& file : runTimeFilesOf(socket))
            QFile::remove(file);
        if (!folderWasThere)
            QDir().rmdir(QFileInfo(socket).path());
    }
};

// True when some process holds the lock at path; the look leaves it free again.
inline bool heldElsewhere(const QString& path)
{
    InstanceLock lock(path);
    return !lock.acquire(0);
}

} // namespace singleapptest
