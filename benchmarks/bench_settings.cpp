// How long a reader of the settings store waits while other threads save and change values.
// The transition thread reads the store every 16 ms, so a getter should never wait for the disk.

#include "core/csetting.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

class BenchSetting : public CSetting {
public:
    BenchSetting() = default;
};

struct Switches {
    long voluntary = 0;
    long involuntary = 0;
};

Switches switches()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

QString monitorId(int n)
{
    return QStringLiteral("screen_%1").arg(n, 8, 16, QLatin1Char('0'));
}

// Args: the number of monitor records in the file; whether a thread saves without pause; whether
// another thread changes two values every 100 us (far more often than a user does). The measured
// thread reads as the transition thread does. Rows without saves give the machine's own noise.
void BM_GetterWaitWhileSaving(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    BenchSetting store;
    const int monitors = int(state.range(0));
    const bool saving = state.range(1) != 0;
    const bool changing = state.range(2) != 0;
    for (int i = 0; i < monitors; ++i)
        store.GetScreenData(monitorId(i));
    store.SaveSetting();

    std::atomic<bool> stop {false};
    std::atomic<long> saves {0};
    std::thread saver([&] {
        while (saving && !stop.load()) {
            store.SaveSetting();
            ++saves;
        }
    });
    std::thread changer([&] {
        for (int i = 0; changing && !stop.load(); ++i) {
            store.SetColorTemp(QStringLiteral("screen"), DM_Health, 3000 + i % 3000);
            store.SetLang(i % 2 ? QStringLiteral("de_DE") : QStringLiteral("fr_FR"));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });

    // A read during which the scheduler took the processor away measures the machine, not the
    // store: it is counted apart. A read that slept on the lock (a voluntary switch) is a real
    // wait for the store and is reported on its own as well.
    std::vector<std::int64_t> waits;
    waits.reserve(std::size_t(state.max_iterations));
    std::int64_t worstPreempted = 0;
    std::int64_t worstBlocked = 0;
    long preempted = 0;
    long blocked = 0;
    int n = 0;
    for (auto _ : state) {
        const Switches before = switches();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store.GetScreenData(monitorId(n++ % monitors)));
        benchmark::DoNotOptimize(store.GetSunrise());
        benchmark::DoNotOptimize(store.GetCurrentScreenId());
        const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        const Switches after = switches();
        if (after.involuntary != before.involuntary) {
            ++preempted;
            worstPreempted = std::max(worstPreempted, ns);
            continue;
        }
        if (after.voluntary != before.voluntary) {
            ++blocked;
            worstBlocked = std::max(worstBlocked, ns);
        }
        waits.push_back(ns);
    }
    stop = true;
    saver.join();
    changer.join();

    std::sort(waits.begin(), waits.end());
    auto at = [&](double q) { return double(waits[std::min(waits.size() - 1, std::size_t(q * double(waits.size())))]) / 1000.0; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = double(waits.back()) / 1000.0;
    state.counters["saves"] = double(saves.load());
    state.counters["blocked"] = double(blocked);
    state.counters["blocked_max_us"] = double(worstBlocked) / 1000.0;
    state.counters["preempted"] = double(preempted);
    state.counters["preempted_max_us"] = double(worstPreempted) / 1000.0;
    qunsetenv("XDG_DATA_HOME");
}

} // namespace

BENCHMARK(BM_GetterWaitWhileSaving)
    ->ArgNames({"monitors", "saving", "changing"})
    ->Args({16, 1, 0})
    ->Args({256, 1, 0})
    ->Args({16, 1, 1})
    ->Args({256, 1, 1})
    ->Args({16, 0, 1})
    ->Args({16, 0, 0})
    ->Iterations(2000000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
