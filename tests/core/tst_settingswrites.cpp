// The settings file across starts of the whole program, built in this process by the same
// start-up steps as main: a first start writes the file only with saves that change it, and a
// later start that changes no value does not write it at all.

#include "app/startup.h"
#include "core/csetting.h"
#include "core/singleapplication.h"
#include "platform/osxhelper.h"
#include "settingsfixture.h"
#include "sysapi/testing/clock_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/e2e/programrun.h"

#include <QTest>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

#include <sys/stat.h>

namespace {

// What reached settings.dat: every file renamed onto it, and how many of them held the very
// bytes it already had.
struct WriteLog {
    std::mutex mutex;
    int writes = 0;
    int unchanged = 0;
};
WriteLog writeLog;

QByteArray contentOf(const char* path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isSettingsFile(const char* path)
{
    const char suffix[] = "/soflumina/settings.dat";
    const std::size_t n = std::strlen(path);
    return n >= sizeof suffix - 1 && std::strcmp(path + n - (sizeof suffix - 1), suffix) == 0;
}

struct Stamp {
    ino_t inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

// Every rename of the process goes through here first.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (isSettingsFile(to)) {
        struct stat st {};
        const bool same = ::stat(to, &st) == 0 && contentOf(from) == contentOf(to);
        std::lock_guard<std::mutex> lock(writeLog.mutex);
        ++writeLog.writes;
        if (same)
            ++writeLog.unchanged;
    }
    return real(from, to);
}

class TestSettingsWrites : public QObject {
    Q_OBJECT
public:
    explicit TestSettingsWrites(SingleApplication& app)
        : m_app(app)
    {
    }

private:
    SingleApplication& m_app;
    std::unique_ptr<LocalEndpoints> m_servers;

    static std::pair<int, int> takeWrites()
    {
        CSetting::WaitForAllSaves();
        std::lock_guard<std::mutex> lock(writeLog.mutex);
        const std::pair<int, int> taken {writeLog.writes, writeLog.unchanged};
        writeLog.writes = 0;
        writeLog.unchanged = 0;
        return taken;
    }

private slots:
    void initTestCase()
    {
        m_servers = std::make_unique<LocalEndpoints>();
        QVERIFY(!QFile::exists(settingsFile()));
        takeWrites();
    }

    void cleanupTestCase() { m_servers.reset(); }

    // The first start makes the file; every write it makes brings something new.
    void firstStartWritesOnlyChanges()
    {
        e2e::ProgramRun run(m_app);
        QVERIFY(run.start().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(e2e::menuBarEntries().contains(QStringLiteral("Exit")), 20000);
        QCOMPARE(run.exitFromMenu(), 0);
        const auto [writes, unchanged] = takeWrites();
        QVERIFY(QFile::exists(settingsFile()));
        QVERIFY(writes >= 1);
        QCOMPARE(unchanged, 0);
    }

    // A start that changes no value leaves the file as it was: the same file, not rewritten.
    void laterStartWritesNothing()
    {
        const Stamp before = stampOf(settingsFile());
        const QByteArray bytes = readSettingsFile();
        QVERIFY(before.inode != 0);
        e2e::ProgramRun run(m_app);
        QVERIFY(run.start().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(e2e::menuBarEntries().contains(QStringLiteral("Exit")), 20000);
        QCOMPARE(run.exitFromMenu(), 0);
        const auto [writes, unchanged] = takeWrites();
        QCOMPARE(writes, 0);
        QCOMPARE(unchanged, 0);
        QVERIFY(stampOf(settingsFile()) == before);
        QCOMPARE(readSettingsFile(), bytes);
    }
};

int main(int argc, char** argv)
{
    // The clock stands still at noon of a summer day, so both starts compute the same schedule.
    sysapi::testing::clock::setMonotonic(1000000);
    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 8, 5), QTime(12, 0)));

    // main's steps, in main's order; the diagnostics keep Qt's own handler, so a warning shows.
    startup::prepareProcess();
    SingleApplication app(argc, argv, OSXHelper::bundleIdentifier());
    if (app.isRunning())
        return app.refusalExitCode();
    startup::configureApplication(false);

    TestSettingsWrites test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingswrites.moc"
