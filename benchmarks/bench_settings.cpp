// How long a reader of the settings store waits while other threads save and change values.
// The transition thread reads the store every 16 ms, so a getter should never wait for the disk.
// How long the GUI thread stalls when a slider saves at every step, and how many saves per
// second reach the disk. What a start and a save cost with a file that lists thousands of
// monitors.

#include "core/csetting.h"
#include "tests/core/monitorfile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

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
            store.WaitForSaved();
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

// Counts the files renamed onto settings.dat in the folder: one per write that reached the disk.
// The temporary files' closes are watched too: the kernel merges a notice with an identical one
// still unread, and they keep the renames apart.
class DiskWrites {
public:
    explicit DiskWrites(const QString& folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~DiskWrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DiskWrites(const DiskWrites&) = delete;
    DiskWrites& operator=(const DiskWrites&) = delete;
    long take()
    {
        long writes = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && std::strcmp(event->name, "settings.dat") == 0)
                    ++writes;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return writes;
    }

private:
    int m_fd = -1;
};

// A slider dragged over 100 steps, each step storing a new value and saving, as the reading
// band's opacity slider does; the measured thread is the GUI thread. Arg waits: 1 makes every
// step wait until its save is on disk, as when saves ran on the caller's thread. Arg pace_ms:
// the time between steps (8 ms: a mouse reporting at 125 Hz; 0: as fast as possible). Reported:
// the worst and the median step (a frame is 16 ms), and how many writes reached the disk per
// sweep.
void BM_SliderSweepStall(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const bool waits = state.range(0) != 0;
    const auto pace = std::chrono::milliseconds(state.range(1));
    BenchSetting store;
    for (int i = 0; i < 16; ++i)
        store.GetScreenData(monitorId(i));
    store.SaveSetting();
    store.WaitForSaved();
    DiskWrites writes(QFileInfo(store.GetConfigFilePath()).absolutePath());
    writes.take();

    std::vector<std::int64_t> steps;
    std::int64_t worst = 0;
    std::int64_t worstRunning = 0;
    long preempted = 0;
    long sweeps = 0;
    long written = 0;
    int value = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            if (pace.count() > 0) {
                state.PauseTiming();
                std::this_thread::sleep_for(pace);
                state.ResumeTiming();
            }
            const Switches before = switches();
            const auto start = std::chrono::steady_clock::now();
            store.SetFocusAlpha(++value);
            store.SaveSetting();
            if (waits)
                store.WaitForSaved();
            const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
            steps.push_back(ns);
            worst = std::max(worst, ns);
            // A step during which the loaded machine took the processor away is counted apart.
            if (switches().involuntary != before.involuntary)
                ++preempted;
            else
                worstRunning = std::max(worstRunning, ns);
        }
        state.PauseTiming();
        store.WaitForSaved();
        written += writes.take();
        ++sweeps;
        state.ResumeTiming();
    }
    std::sort(steps.begin(), steps.end());
    state.counters["worst_step_ms"] = double(worst) / 1e6;
    state.counters["worst_not_preempted_ms"] = double(worstRunning) / 1e6;
    state.counters["preempted_steps"] = double(preempted);
    state.counters["median_step_us"] = double(steps[steps.size() / 2]) / 1e3;
    state.counters["p99_step_us"] = double(steps[std::min(steps.size() - 1, steps.size() * 99 / 100)]) / 1e3;
    state.counters["disk_writes_per_sweep"] = double(written) / double(sweeps);
    qunsetenv("XDG_DATA_HOME");
}

// Saves that each reach the disk (a change, a save, a wait for it), one after the other: the
// writer's throughput, every write synced and renamed into place.
void BM_SavesReachingDisk(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    BenchSetting store;
    for (int i = 0; i < 16; ++i)
        store.GetScreenData(monitorId(i));
    DiskWrites writes(QFileInfo(store.GetConfigFilePath()).absolutePath());
    int value = 0;
    long written = 0;
    for (auto _ : state) {
        store.SetFocusAlpha(++value);
        store.SaveSetting();
        store.WaitForSaved();
    }
    written = writes.take();
    state.SetItemsProcessed(state.iterations());
    state.counters["disk_writes"] = double(written);
    qunsetenv("XDG_DATA_HOME");
}

// A settings file listing others monitors met before, each with its whole record, when it was
// last seen and its model, as full as the reader takes (less 1 KiB) when that many fill it; and
// three monitors at hand, whose ids sort after theirs. Returns those three.
QList<ConnectedScreen> writeListingFile(const QString& path, int others)
{
    QList<monitorfile::Monitor> monitors;
    for (int i = 0; i < others; ++i)
        monitors << monitorfile::Monitor {monitorId(i), monitorfile::recordLines(40, {QStringLiteral("last_seen=%1").arg(1700000000 + i),
                                                                                    QStringLiteral("model=%1").arg(i, 8, 16, QLatin1Char('0'))})};
    QList<ConnectedScreen> atHand;
    for (int k = 0; k < 3; ++k) {
        atHand.append({QStringLiteral("screen_fe00000%1").arg(k), QStringLiteral("fe00000%1").arg(k)});
        monitors << monitorfile::Monitor {atHand.last().id, monitorfile::recordLines(30 + 20 * k)};
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(monitorfile::settingsTextWithin({}, monitors, KIniWrap::kMaxFileSize - 1024));
    return atHand;
}

// A start's work in the store with a file listing that many other monitors: the load, the
// monitors at hand told, and their records looked up. Arg monitors: how many others the file
// lists (3,000 fill it: about 2,800 have whole records).
void BM_StartWithListedMonitors(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString path = BenchSetting().GetConfigFilePath();
    const QList<ConnectedScreen> atHand = writeListingFile(path, int(state.range(0)));
    for (auto _ : state) {
        BenchSetting store;
        store.NoteConnectedScreens(atHand);
        for (const ConnectedScreen& screen : atHand)
            benchmark::DoNotOptimize(store.GetScreenData(screen.id));
    }
    state.counters["file_KiB"] = double(QFileInfo(path).size()) / 1024.0;
    // What a store holds on to once started: the heap in use with it, less without it.
    const std::size_t before = mallinfo2().uordblks;
    {
        BenchSetting store;
        store.NoteConnectedScreens(atHand);
        state.counters["kept_KiB"] = (double(mallinfo2().uordblks) - double(before)) / 1024.0;
    }
    qunsetenv("XDG_DATA_HOME");
}

// A save of a file that lists 3,000 other monitors (the writer's work: the file read, the values
// written in, written out and synced). Arg new_monitor: 1 tells a monitor not seen before ahead
// of each save, so each save must first drop the records of the monitors not seen for longest.
void BM_SaveOfAFullFile(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const bool newMonitor = state.range(0) != 0;
    BenchSetting probe;
    QList<ConnectedScreen> atHand = writeListingFile(probe.GetConfigFilePath(), 3000);
    BenchSetting store;
    store.NoteConnectedScreens(atHand);
    store.SaveSetting();
    store.WaitForSaved();
    int value = 0;
    for (auto _ : state) {
        if (newMonitor) {
            atHand.append({QStringLiteral("screen_ff%1").arg(value, 6, 16, QLatin1Char('0')), QString()});
            store.NoteConnectedScreens(atHand);
            atHand.removeLast();
        }
        store.SetFocusAlpha(++value);
        store.SaveSetting();
        store.WaitForSaved();
    }
    state.counters["file_KiB"] = double(QFileInfo(probe.GetConfigFilePath()).size()) / 1024.0;
    qunsetenv("XDG_DATA_HOME");
}

} // namespace

BENCHMARK(BM_StartWithListedMonitors)->ArgName("monitors")->Arg(0)->Arg(300)->Arg(3000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOfAFullFile)->ArgName("new_monitor")->Arg(0)->Arg(1)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SliderSweepStall)
    ->ArgNames({"waits", "pace_ms"})
    ->Args({0, 0})
    ->Args({0, 8})
    ->Args({1, 0})
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavesReachingDisk)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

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
