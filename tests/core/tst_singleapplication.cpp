#include "core/singleapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

const QString Key = QStringLiteral("org.soflumina.tests.single");

struct Instance {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QStringList lines;

    void start(const QString& key = Key)
    {
        process->start(QStringLiteral(SFL_SINGLEAPP_HELPER), {key});
    }
    // Waits for the next stdout line starting with prefix; returns it, or empty on timeout.
    QString waitFor(const QString& prefix, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        forever {
            while (process->canReadLine()) {
                const QString line = QString::fromLocal8Bit(process->readLine()).trimmed();
                lines << line;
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

    // No socket can be made at all (the name is longer than a socket path may be): the start
    // fails loudly with a non-zero code rather than running unguarded or quitting silently.
    void guardFailureExitsNonZero()
    {
        QString err;
        const auto [code, out] = runSecond(QString(200, QLatin1Char('k')), &err);
        QCOMPARE(out, QStringLiteral("failed"));
        QCOMPARE(code, 1);
        QVERIFY2(err.contains("LocalServer unavailable after stale cleanup"), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestSingleApplication)
#include "tst_singleapplication.moc"
