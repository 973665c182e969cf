// The display controller's transition thread: the CPU a whole ramp costs, and how long a new
// target takes to reach the tables from an idle thread.

#include "core/csetting.h"
#include "display/displayctrl.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace drv = sysapi::testing::displays;

namespace {

QStringList useDisplays(int count)
{
    sysapi::World::instance().reset();
    drv::clear();
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        drv::DisplaySpec spec;
        spec.serial = 100 + quint32(i);
        const auto n = drv::addDisplay(spec);
        ids.append(MakeScreenId(MakeDeviceId(spec.vendor, spec.model, n, spec.serial)));
    }
    return ids;
}

// Nothing but the targets set here moves the screens.
void quietSettings(bool smooth)
{
    CSetting* s = CSetting::GetInstance();
    s->SetEnableSunset(false);
    s->EnableSmooth(smooth);
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

// One ramp 6500 -> 3400 K (and back, every other iteration) handed to the transition thread as
// one task that runs smoothing passes until every screen has arrived: 62 steps per display.
static void RampAsOneTask(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QStringList ids = useDisplays(count);
    quietSettings(true);
    DisplayCtrl ctrl;
    ctrl.EnableSmooth(true);
    bool down = true;
    int steps = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double kelvin = down ? 3400.0 : 6500.0;
        const double before = processCpuSeconds();
        ctrl.RunOnTransitionSync([&] {
            for (const QString& id : ids)
                ctrl.SetTargetTransitionValue(id, kelvin, 100.0, DM_Health);
            while (!ctrl.SmoothChangeColorTemp())
                ++steps;
        });
        cpu += processCpuSeconds() - before;
        down = !down;
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms_per_display"] =
        benchmark::Counter(cpu * 1000.0 / count, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RampAsOneTask)->Arg(1)->Arg(2)->Arg(4)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A new target with the thread idle, to the first write of the display's tables. A time near
// 16 ms or 2 s would mean the wake-up was lost and the thread came by itself.
static void RequestToTable(benchmark::State& state)
{
    const QStringList ids = useDisplays(1);
    const auto display = drv::numbers().first();
    quietSettings(false);
    DisplayCtrl ctrl;
    ctrl.SetTargetTransitionValue(ids.first(), 5000, 90, DM_Health);
    drv::WriteWatch(display).wait(5000);
    std::vector<double> micros;
    bool flip = false;
    for (auto _ : state) {
        // Time for the thread to finish its pass and fall back into its idle wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        drv::WriteWatch watch(display);
        const auto start = std::chrono::steady_clock::now();
        ctrl.SetTargetTransitionValue(ids.first(), flip ? 4000.0 : 4100.0, 80.0, DM_Health);
        const auto written = watch.wait(5000);
        if (!written) {
            state.SkipWithError("no table write within 5 s");
            break;
        }
        const std::chrono::duration<double> took = *written - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        flip = !flip;
    }
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(RequestToTable)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The settings store reads and may write its file: keep it away from the user's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
