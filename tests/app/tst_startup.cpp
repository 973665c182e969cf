// The application started as a process: one instance only, no debug output but failures told
// on stderr, and main's wiring as a user sees it (watched by a small library loaded into the
// program). Its web requests go to a local proxy that refuses them, so nothing leaves the machine.

#include "core/kiniwrap.h"
#include "core/singleapplication.h"
#include "programprocess.h"
#include "tests/common/localhttpserver.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("app.soflumina.Soflumina");

// Room for the program's small files, not for its settings: writes past it fail as on a full disk.
constexpr rlim_t kFullDiskBytes = 1024;

QString settingsFile()
{
    return programprocess::dataFolder() + "/settings.dat";
}

// Every web request of the program goes to this proxy, which refuses it.
QString g_proxy;

QProcessEnvironment programEnvironment()
{
    return programprocess::environment(g_proxy);
}

void loadProbe(QProcess& process)
{
    process.setProcessEnvironment(programprocess::environment(g_proxy, true));
}

QString storedUuid()
{
    KIniWrap ini;
    ini.LoadFile(settingsFile(), KIniWrap::Utf8);
    return ini.Read("common", "uuid", QString());
}

// The probe's lines so far, without their prefix.
QStringList probeLines(QProcess& process, QStringList& seen)
{
    while (process.canReadLine()) {
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        if (line.startsWith("probe: "))
            seen << line.mid(7);
    }
    return seen;
}

bool waitForLine(QProcess& process, QStringList& seen, const QString& line, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!probeLines(process, seen).contains(line)) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(50);
    }
    return true;
}

// Counts events of the given kinds on names in a folder that match a pattern.
class FolderEvents {
public:
    FolderEvents(const QString& folder, uint32_t events, const QString& names)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_names(names)
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), events);
    }
    ~FolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    bool isValid() const { return m_fd >= 0; }

    // The events since the last call.
    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return count;
            for (ssize_t pos = 0; pos < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + pos);
                if (event->len > 0 && m_names.match(QFile::decodeName(event->name)).hasMatch())
                    ++count;
                pos += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    }

private:
    int m_fd;
    QRegularExpression m_names;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private:
    QProcess first;
    LocalHttpServer proxy;

private slots:
    void initTestCase()
    {
        proxy.setMode(LocalHttpServer::Mode::Close);
        g_proxy = proxy.origin();
    }

    void cleanup()
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
        first.setProcessEnvironment(programEnvironment());
        first.setChildProcessModifier({});
        // A killed instance leaves its socket file behind; the next row waits for a fresh one.
        QFile::remove(SingleApplication::socketPathFor(kKey));
        QFile::remove(settingsFile());
    }

    // What main puts together: version and metatypes before any window, the window shown on a
    // normal start and not at login, and a second start bringing it up and leaving with 0.
    void mainsWiring_data()
    {
        QTest::addColumn<QStringList>("firstArgs");
        QTest::addColumn<bool>("shownAtStart");
        QTest::newRow("normal start") << QStringList{} << true;
        QTest::newRow("start at login") << QStringList{"/autorun"} << false;
    }
    void mainsWiring()
    {
        QFETCH(QStringList, firstArgs);
        QFETCH(bool, shownAtStart);
        loadProbe(first);
        first.start(SFL_APP_EXECUTABLE, firstArgs);
        QStringList seen;
        QVERIFY2(waitForLine(first, seen, "running"), qPrintable(seen.join('|')));
        QVERIFY(seen.contains("version " SFL_APP_VERSION));
        QVERIFY(seen.contains("metatype QSharedPointer<QPixmap> known"));
        QVERIFY(seen.contains("metatype std::function<void()> known"));
        QCOMPARE(seen.contains("shown MainWindow"), shownAtStart);
        QVERIFY2(seen.contains(shownAtStart ? "visible MainWindow" : "visible"), qPrintable(seen.join('|')));
        // Hidden in the menu-bar item, the program must outlive any window that closes.
        QVERIFY(seen.contains("quit on last window closed no"));

        QProcess second;
        loadProbe(second);
        second.start(SFL_APP_EXECUTABLE, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!second.readAllStandardOutput().contains("probe: running"));   // it never got that far
        if (!shownAtStart)
            QVERIFY2(waitForLine(first, seen, "shown MainWindow"), qPrintable(seen.join('|')));
        QCOMPARE(first.state(), QProcess::Running);
    }

    void secondStartLeavesAtOnceWithZero_data()
    {
        QTest::addColumn<QStringList>("firstArgs");
        QTest::newRow("normal start") << QStringList{};
        QTest::newRow("start at login") << QStringList{"/autorun"};
    }

    void secondStartLeavesAtOnceWithZero()
    {
        QFETCH(QStringList, firstArgs);
        QVERIFY(!QFile::exists(settingsFile()));
        first.setProcessEnvironment(programEnvironment());
        first.start(SFL_APP_EXECUTABLE, firstArgs);
        QVERIFY(first.waitForStarted());
        const QString socket = SingleApplication::socketPathFor(kKey);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        QTest::qWait(200);   // the first instance reaches its event loop
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.start(SFL_APP_EXECUTABLE, {"/autorun"});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // The activity report made the install identifier and saved it.
        QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression("^[0-9a-f]{32}$").match(storedUuid()).hasMatch(), 10000);

        // The start-up diagnostics are written after the discarding handler is installed.
        first.kill();
        first.waitForFinished(5000);
        const QByteArray log = first.readAllStandardError() + first.readAllStandardOutput();
        QVERIFY2(!log.contains("Startup auto-start detection"), log.constData());
        // Saved while the first instance started: the focus pages store their settings back as
        // they load, and the report stores the identifier.
        QVERIFY(QFile::exists(settingsFile()));
    }

    // A first start writes the file only for what it changes: the new file, the record of the
    // screen, the install identifier (no location: the proxy refuses it). A start with the file
    // the program wrote itself, up to a normal quit, writes nothing at all.
    void normalStartWritesNothing()
    {
        const QString folder = QFileInfo(settingsFile()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        // Closed after writing, or renamed into place.
        FolderEvents writes(folder, IN_CLOSE_WRITE | IN_MOVED_TO, QStringLiteral("^settings\\.dat$"));
        QVERIFY(writes.isValid());

        loadProbe(first);
        first.start(SFL_APP_EXECUTABLE, {});
        QStringList seen;
        QVERIFY2(waitForLine(first, seen, "running"), qPrintable(seen.join('|')));
        QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression("^[0-9a-f]{32}$").match(storedUuid()).hasMatch(), 10000);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        const int firstStart = writes.take();
        QVERIFY2(firstStart >= 1 && firstStart <= 3, qPrintable(QString::number(firstStart)));
        const QByteArray written = fileBytes(settingsFile());
        QVERIFY(written.startsWith("\xEF\xBB\xBF"));

        QFile::remove(SingleApplication::socketPathFor(kKey));
        QProcess normal;
        loadProbe(normal);
        normal.start(SFL_APP_EXECUTABLE, {});
        seen.clear();
        QVERIFY2(waitForLine(normal, seen, "running"), qPrintable(seen.join('|')));
        QVERIFY(seen.contains("visible MainWindow"));
        // A normal quit writes whatever saves are still pending.
        normal.terminate();
        QVERIFY(normal.waitForFinished(10000));
        QCOMPARE(normal.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writes.take(), 0);
        QCOMPARE(fileBytes(settingsFile()), written);
    }

    // Without a network the activity report fails, and stderr says so; warnings reach the
    // journal, so the line keeps the report's identifier and the machine's figures to itself.
    void aFailedReportKeepsTheIdentifierOffStderr()
    {
        first.setProcessEnvironment(programEnvironment());
        first.start(SFL_APP_EXECUTABLE, {});
        QVERIFY(first.waitForStarted());
        QByteArray log;
        const auto told = [&] {
            log += first.readAllStandardError();
            return log.contains("ReportActive failed");
        };
        QVERIFY2(QTest::qWaitFor(told, 20000), log.constData());
        QTRY_VERIFY_WITH_TIMEOUT(!storedUuid().isEmpty(), 10000);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        log += first.readAllStandardError();
        for (const QByteArray& secret : {QByteArray("uuid="), QByteArray("&os="), storedUuid().toUtf8()})
            QVERIFY2(!log.contains(secret), log.constData());
        QVERIFY2(log.contains("/soflumina/v1/main/report.php"), log.constData());
    }

    // On a full disk every save fails: stderr says so once, with the reason, however many saves
    // are tried, while debug output stays off.
    void aFailedSaveIsToldOnceOnStderr()
    {
        const QString folder = QFileInfo(settingsFile()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        FolderEvents attempts(folder, IN_CREATE, QStringLiteral("^settings\\.dat\\.saving-"));
        QVERIFY(attempts.isValid());
        loadProbe(first);
        first.setChildProcessModifier([] {
            // A write past the limit then fails with EFBIG instead of ending the program.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit {kFullDiskBytes, kFullDiskBytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        first.start(SFL_APP_EXECUTABLE, {});
        QStringList seen;
        QVERIFY2(waitForLine(first, seen, "running"), qPrintable(seen.join('|')));
        QByteArray log;
        const auto told = [&] {
            log += first.readAllStandardError();
            return log.contains("Settings could not be saved");
        };
        QVERIFY2(QTest::qWaitFor(told, 60000), log.constData());
        // The quit saves once more, and fails again.
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
        log += first.readAllStandardError();
        QVERIFY(!QFile::exists(settingsFile()));
        const int tries = attempts.take();
        QVERIFY2(tries >= 2, qPrintable(QString::number(tries)));

        QList<QByteArray> lines;
        for (const QByteArray& line : log.split('\n'))
            if (line.contains("Settings could not be saved"))
                lines << line;
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(qPrintable(settingsFile())) && lines.first().contains(qPrintable(qt_error_string(EFBIG))),
                 lines.first().constData());
        QVERIFY2(!log.contains("Startup auto-start detection"), log.constData());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
