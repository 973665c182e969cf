// The settings writer on its own: newest work wins, waits end, a thread that cannot start or a
// save during exit still writes.

#include "core/settingswriter.h"
#include "tests/common/gate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> refuseThreads {false};

int taskCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

const char* const kExitChild = "SFL_WRITER_EXIT_CHILD";

} // namespace

// Every thread of the process starts here; a test can make it fail as when the system has no
// room for another thread.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (refuseThreads.load())
        return EAGAIN;
    return real(thread, attr, start, arg);
}

class TestSettingsWriter : public QObject {
    Q_OBJECT
private slots:
    // Work replaced before it started never runs; the newest always does, and wait gives its result.
    void newestWorkWins_data()
    {
        QTest::addColumn<bool>("lastResult");
        QTest::newRow("succeeds") << true;
        QTest::newRow("fails") << false;
    }
    void newestWorkWins()
    {
        QFETCH(bool, lastResult);
        SettingsWriter writer;
        Gate gate;
        auto cleanup = qScopeGuard([&] { gate.open(); });
        std::mutex ranMutex;
        std::vector<int> ran;
        auto work = [&](int n, bool result) {
            return [&, n, result] {
                if (n == 1)
                    gate.pass();
                std::lock_guard<std::mutex> lock(ranMutex);
                ran.push_back(n);
                return result;
            };
        };
        const int owner = 0;
        gate.close();
        writer.post(&owner, work(1, true));
        QTRY_COMPARE(gate.waiting(), 1);
        for (int n = 2; n <= 4; ++n)
            writer.post(&owner, work(n, n == 4 ? lastResult : true));
        gate.open();
        QCOMPARE(writer.wait(&owner), lastResult);
        QCOMPARE(ran, (std::vector<int> {1, 4}));
    }

    void waitWithoutWorkIsTrue()
    {
        SettingsWriter writer;
        const int owner = 0;
        QVERIFY(writer.wait(&owner));
        writer.forget(&owner);
        writer.flush();
        QVERIFY(writer.wait(&owner));
    }

    // A wait and a forget of the same owner at the same time both end.
    void waitAndForgetTogetherEnd()
    {
        for (int round = 0; round < 200; ++round) {
            SettingsWriter writer;
            Gate gate;
            const int owner = 0;
            gate.close();
            writer.post(&owner, [&] {
                gate.pass();
                return true;
            });
            QVERIFY(QTest::qWaitFor([&] { return gate.waiting() == 1; }, 60000));
            std::atomic<int> ended {0};
            std::thread waiter([&] {
                writer.wait(&owner);
                ++ended;
            });
            std::thread forgetter([&] {
                writer.forget(&owner);
                ++ended;
            });
            gate.open();
            if (!QTest::qWaitFor([&] { return ended.load() == 2; }, 60000))
                qFatal("a wait and a forget of one owner did not end (round %d)", round);
            waiter.join();
            forgetter.join();
        }
    }

    // Without a thread the work runs on the thread that posts it, and the next post tries again.
    void workRunsOnThePosterWhenNoThreadStarts()
    {
        SettingsWriter writer;
        const int owner = 0;
        std::thread::id ranOn;
        refuseThreads = true;
        auto allow = qScopeGuard([] { refuseThreads = false; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no thread could be started"));
        writer.post(&owner, [&] {
            ranOn = std::this_thread::get_id();
            return false;
        });
        refuseThreads = false;
        QCOMPARE(ranOn, std::this_thread::get_id());
        QCOMPARE(writer.wait(&owner), false);

        writer.post(&owner, [&] {
            ranOn = std::this_thread::get_id();
            return true;
        });
        QVERIFY(writer.wait(&owner));
        QVERIFY(ranOn != std::this_thread::get_id());
    }

    // While no thread can start, that is told once, not at every post; a thread that starts in
    // between ends it, so the next time is told again.
    void noThreadIsToldOncePerSpell()
    {
        SettingsWriter writer;
        const int owner = 0;
        const QRegularExpression told("no thread could be started");
        QTest::failOnWarning(told);
        const auto refusedThrice = [&] {
            refuseThreads = true;
            auto allow = qScopeGuard([] { refuseThreads = false; });
            QTest::ignoreMessage(QtWarningMsg, told);
            for (int post = 0; post < 3; ++post) {
                writer.post(&owner, [] { return true; });
                QVERIFY(writer.wait(&owner));
            }
        };
        refusedThrice();
        writer.post(&owner, [] { return true; });
        writer.flush();
        refusedThrice();
    }

    // A flush leaves no thread behind: the next work gets a new one, started by its poster.
    void flushEndsTheThread()
    {
        SettingsWriter writer;
        const int owner = 0;
        const int before = taskCount();
        std::thread::id first;
        std::thread::id second;
        writer.post(&owner, [&] {
            first = std::this_thread::get_id();
            return true;
        });
        writer.flush();
        QCOMPARE(taskCount(), before);
        writer.post(&owner, [&] {
            second = std::this_thread::get_id();
            return true;
        });
        writer.flush();
        QCOMPARE(taskCount(), before);
        QVERIFY(first != std::thread::id());
        QVERIFY(first != std::this_thread::get_id());
        QVERIFY(second != std::this_thread::get_id());
    }

    // Stopping runs what is queued; after it, work runs on the poster before post returns.
    void stopRunsQueuedWorkThenPostersRunTheirOwn()
    {
        SettingsWriter writer;
        Gate gate;
        auto cleanup = qScopeGuard([&] { gate.open(); });
        const int a = 0;
        const int b = 0;
        std::atomic<int> ranA {0};
        std::atomic<int> ranB {0};
        gate.close();
        writer.post(&a, [&] {
            gate.pass();
            ++ranA;
            return true;
        });
        QTRY_COMPARE(gate.waiting(), 1);
        writer.post(&b, [&] {
            ++ranB;
            return true;
        });
        std::atomic<bool> stopped {false};
        std::thread stopper([&] {
            writer.stop();
            stopped = true;
        });
        gate.open();
        stopper.join();
        QVERIFY(stopped.load());
        QCOMPARE(ranA.load(), 1);
        QCOMPARE(ranB.load(), 1);

        std::thread::id ranOn;
        writer.post(&a, [&] {
            ranOn = std::this_thread::get_id();
            return false;
        });
        QCOMPARE(ranOn, std::this_thread::get_id());
        QCOMPARE(writer.wait(&a), false);
    }

    // The process's writer outlives exit: a thread that saves after it was stopped at exit still
    // writes, on its own thread.
    void saveDuringExitIsWritten()
    {
        if (qEnvironmentVariableIsSet(kExitChild)) {
            // Registered first, so it runs after the writer's own exit handler.
            std::atexit([] {
                std::thread late([] {
                    static int owner = 0;
                    SettingsWriter::instance().post(&owner, [] {
                        QFile file(qEnvironmentVariable(kExitChild));
                        return file.open(QIODevice::WriteOnly) && file.write("late") == 4;
                    });
                    SettingsWriter::instance().wait(&owner);
                });
                late.join();
            });
            static int early = 0;
            SettingsWriter::instance().post(&early, [] { return true; });
            SettingsWriter::instance().wait(&early);
            std::exit(0);
        }
        const QString marker = QDir::temp().filePath(QStringLiteral("sfl-writer-exit-%1").arg(QCoreApplication::applicationPid()));
        QFile::remove(marker);
        auto cleanup = qScopeGuard([&] { QFile::remove(marker); });
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kExitChild), marker);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("saveDuringExitIsWritten")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("late"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsWriter)
#include "tst_settingswriter.moc"
