#include "core/csetting.h"
#include "settingsfixture.h"

#include <QScopeGuard>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

// Holds every rename onto settings.dat while closed, so a save can be caught in the middle of
// its file work.
class RenameGate {
public:
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = false;
        }
        m_changed.notify_all();
    }
    int waiting() const { return m_waiting.load(); }

    void pass(const char* to)
    {
        const std::size_t n = std::strlen(to);
        const char suffix[] = "/settings.dat";
        if (n < sizeof suffix - 1 || std::strcmp(to + n - (sizeof suffix - 1), suffix) != 0)
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_changed.wait(lock, [this] { return !m_closed; });
        --m_waiting;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    std::atomic<int> m_waiting {0};
};

RenameGate gate;

} // namespace

// Every rename of the process goes through here first, the library's and Qt's alike.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    gate.pass(to);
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
        QVERIFY(store->SaveSetting());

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

        gate.close();
        saver = std::thread([&] { saved = store->SaveSetting(); });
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
        QVERIFY(store->SaveSetting());
        auto back = loadSettings();
        QCOMPARE(back->GetLang(), QString("tr_TR"));
        int temp = 0;
        back->GetColorTemp(QStringLiteral("screen"), DM_Health, temp);
        QCOMPARE(temp, 4100);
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
