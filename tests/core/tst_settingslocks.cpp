#include "core/csetting.h"
#include "settingsfixture.h"
#include "tests/common/gate.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

// Holds every rename onto settings.dat while closed, so a save can be caught in the middle of
// its file work.
Gate gate;

bool isSettingsFile(const char* to)
{
    const std::size_t n = std::strlen(to);
    const char suffix[] = "/settings.dat";
    return n >= sizeof suffix - 1 && std::strcmp(to + n - (sizeof suffix - 1), suffix) == 0;
}

} // namespace

// Every rename of the process goes through here first, the library's and Qt's alike.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (isSettingsFile(to))
        gate.pass();
    return real(from, to);
}

class TestSettingsLocks : public QObject {
    Q_OBJECT
private slots:
    void init() { removeSettingsFile(); }

    // A save caught in its file work must not hold up readers or writers of values.
    void accessorsDoNotWaitForTheDisk()
    {
        auto store = loadSettings();
        QVERIFY(saveAndWait(*store));

        std::atomic<bool> saved {false};
        std::atomic<bool> accessed {false};
        std::thread saver;
        std::thread accessor;
        auto cleanup = qScopeGuard([&] {
            gate.open();
            if (saver.joinable())
                saver.join();
            if (accessor.joinable())
                accessor.join();
        });

        // A change, so the save has something to write and reaches the rename.
        store->SetLang(QStringLiteral("nl_NL"));
        gate.close();
        saver = std::thread([&] { saved = store->SaveSetting() && store->WaitForSaved(); });
        QTRY_COMPARE(gate.waiting(), 1);

        accessor = std::thread([&] {
            store->GetSunrise();
            store->GetScreenData(QStringLiteral("screen_0000abcd"));
            int temp = 0;
            store->GetColorTemp(QStringLiteral("screen"), DM_Health, temp);
            store->SetLang(QStringLiteral("tr_TR"));
            store->SetColorTemp(QStringLiteral("screen"), DM_Health, 4100);
            store->GetCurrentScreenId();
            accessed = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(accessed.load(), 10000);
        QVERIFY(!saved.load());

        gate.open();
        QTRY_VERIFY(saved.load());

        // What changed during that save reaches the file with the next one.
        QVERIFY(saveAndWait(*store));
        auto back = loadSettings();
        QCOMPARE(back->GetLang(), QString("tr_TR"));
        int temp = 0;
        back->GetColorTemp(QStringLiteral("screen"), DM_Health, temp);
        QCOMPARE(temp, 4100);
    }

    // A save hands its values over and returns while their file work is still held up: the
    // thread that saves (the GUI thread, a slider moving) never waits for the disk.
    void saveDoesNotWaitForTheDisk()
    {
        auto store = loadSettings();
        std::atomic<bool> returned {false};
        std::thread saver;
        auto cleanup = qScopeGuard([&] {
            gate.open();
            if (saver.joinable())
                saver.join();
        });

        gate.close();
        store->SetLang(QStringLiteral("ko_KR"));
        saver = std::thread([&] { returned = store->SaveSetting(); });
        QTRY_VERIFY_WITH_TIMEOUT(returned.load(), 10000);
        QTRY_COMPARE(gate.waiting(), 1);   // the write itself is still on its way
        gate.open();
        QVERIFY(store->WaitForSaved());
        QCOMPARE(loadSettings()->GetLang(), QString("ko_KR"));
    }

    // Saves asked for while a write is held up are merged: a sweep of a hundred steps costs one
    // more write, not a hundred, and the file ends with the last step.
    void savesDuringAWriteAreMerged()
    {
        auto store = loadSettings();
        std::atomic<bool> swept {false};
        std::thread sweeper;
        auto cleanup = qScopeGuard([&] {
            gate.open();
            if (sweeper.joinable())
                sweeper.join();
        });

        gate.close();
        gate.takePassed();
        sweeper = std::thread([&] {
            store->SetFocusAlpha(1);
            store->SaveSetting();
            while (gate.waiting() == 0 && gate.passed() == 0)
                std::this_thread::yield();
            for (int step = 2; step <= 100; ++step) {
                store->SetFocusAlpha(step);
                store->SaveSetting();
            }
            swept = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(swept.load(), 10000);
        gate.open();
        QVERIFY(store->WaitForSaved());
        QCOMPARE(gate.takePassed(), 2);
        QCOMPARE(fileValue("focus", "alpha"), QString("100"));
    }

    // A normal exit writes the values of a save still waiting behind a write in progress.
    void exitWritesPendingSave()
    {
        const char* childVariable = "SFL_SETTINGS_EXIT_CHILD";
        if (qEnvironmentVariableIsSet(childVariable)) {
            auto* store = new LoadedSetting;   // never destroyed, as the program's own store
            store->SetLang(QStringLiteral("fi_FI"));
            gate.close();
            store->SaveSetting();
            QTRY_COMPARE(gate.waiting(), 1);
            store->SetLang(QStringLiteral("el_GR"));
            store->SaveSetting();
            // The held write goes on only once the exit has begun.
            std::atexit([] { gate.open(); });
            std::exit(0);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("exitWritesPendingSave")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(loadSettings()->GetLang(), QString("el_GR"));
    }

    // Saves from two threads run one after the other, each writing what memory held when it began.
    void savesRunOneAtATime()
    {
        auto store = loadSettings();
        std::thread first;
        std::thread second;
        std::atomic<bool> secondDone {false};
        auto cleanup = qScopeGuard([&] {
            gate.open();
            if (first.joinable())
                first.join();
            if (second.joinable())
                second.join();
        });

        store->SetLang(QStringLiteral("ja_JP"));
        gate.close();
        first = std::thread([&] { store->SaveSetting(); });
        QTRY_COMPARE(gate.waiting(), 1);
        store->SetLang(QStringLiteral("zh_CN"));
        second = std::thread([&] {
            store->SaveSetting();
            secondDone = true;
        });
        gate.open();
        QTRY_VERIFY(secondDone.load());
        first.join();
        second.join();
        QCOMPARE(loadSettings()->GetLang(), QString("zh_CN"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocks)
#include "tst_settingslocks.moc"
