#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "settingsfixture.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

QString monitorId(int n)
{
    return QStringLiteral("screen_%1").arg(n, 8, 16, QLatin1Char('0'));
}

} // namespace

// The display transition thread reads ids and records while the GUI thread changes and saves
// them; a start-up thread writes the schedule and saves too. Run it under a sanitizer to see races.
class TestSettingsThreads : public QObject {
    Q_OBJECT
private slots:
    void concurrentReadersAndWriters()
    {
        removeSettingsFile();
        auto store = loadSettings();
        constexpr int kMonitors = 16;
        QSet<QString> allowedIds {QStringLiteral("screen")};
        for (int i = 0; i < kMonitors; ++i)
            allowedIds.insert(monitorId(i));

        std::atomic<bool> stop {false};
        std::atomic<int> badReads {0};
        std::atomic<long> reads {0};

        // Reader: as the transition thread does at every pass, including first look-ups of new ids.
        std::thread reader([&] {
            int n = 0;
            while (!stop.load()) {
                const QString current = store->GetCurrentScreenId();
                if (!allowedIds.contains(current))
                    ++badReads;
                const ScreenData record = store->GetScreenData(monitorId(n++ % kMonitors));
                int temp = 0;
                store->GetColorTemp(current, DM_Health, temp);
                if (temp < 1000 || temp > 6500 || record[ScreenData::kModeField] < 0)
                    ++badReads;
                const PackedTimeOfDay sunrise = store->GetSunrise();
                if (PackedHour(sunrise) > 23)
                    ++badReads;
                store->IsEnableSmooth();
                ++reads;
            }
        });

        // Second writer: the start-up thread storing sunrise and sunset and saving.
        std::thread startup([&] {
            int h = 0;
            while (!stop.load()) {
                store->SetSunrise(PackTimeOfDay(h % 24, 15));
                store->SetSunset(PackTimeOfDay((h + 12) % 24, 45));
                store->SaveSetting();
                ++h;
            }
        });

        QElapsedTimer timer;
        timer.start();
        int i = 0;
        while (timer.elapsed() < 1000) {
            store->SetColorTemp(QStringLiteral("screen"), DM_Health, 1000 + (i * 37) % 5500);
            store->SetScreenWorkType(monitorId(i % kMonitors), DM_Game);
            store->SetCurrentScreenId(i % 3 == 0 ? QStringLiteral("screen") : monitorId(i % kMonitors));
            store->SetLang(i % 2 ? QStringLiteral("de_DE") : QStringLiteral("zh_TW"));
            if (i % 4 == 0)
                store->SaveSetting();
            ++i;
        }
        stop = true;
        reader.join();
        startup.join();

        QCOMPARE(badReads.load(), 0);
        QVERIFY(reads.load() > 0);
        QVERIFY(i > 0);

        // The file is whole and agrees with memory.
        QVERIFY(saveAndWait(*store));
        KIniWrap ini;
        QVERIFY(ini.LoadFile(settingsFile(), KIniWrap::Utf8));
        auto back = loadSettings();
        QCOMPARE(back->GetCurrentScreenId(), store->GetCurrentScreenId());
        QCOMPARE(back->GetSunrise(), store->GetSunrise());
        for (int m = 0; m < kMonitors; ++m)
            QCOMPARE(back->GetScreenData(monitorId(m)), store->GetScreenData(monitorId(m)));
    }
};

QTEST_GUILESS_MAIN(TestSettingsThreads)
#include "tst_settingsthreads.moc"
