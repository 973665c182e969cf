// One gamma apply (read the tables, build three ramps, write them) on displays of the common
// table sizes: the work the transition thread repeats every 16 ms per display while a change
// runs. GammaFloor computes the same three ramps into ready buffers: what any apply must do at
// least, so the two give the apply's overhead from one run. GammaApplyMemory runs a million
// applies and reports how much the resident memory grew meanwhile.

#include "display/macgammadisplaycontrol.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unistd.h>
#include <vector>

// Every heap allocation of the process, Qt's included, is counted here.
namespace {
std::atomic<long> g_allocations{0};
}

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);

void* malloc(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

namespace {

namespace drv = sysapi::testing::displays;

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// A display of the given table size, with the backend and a request ready to apply.
struct ApplyFixture {
    DisplayTarget target;
    MacGammaDisplayControl gamma;
    DisplayRequest request;
    DisplayEffects effects = DisplayEffects(DisplayEffect::Brightness) | DisplayEffect::Temperature;
    double temperature = 6500.0;

    explicit ApplyFixture(quint32 capacity)
    {
        sysapi::World::instance().reset();
        drv::clear();
        drv::DisplaySpec spec;
        spec.capacity = capacity;
        target = {QStringLiteral("screen_0badf00d"), QString::number(drv::addDisplay(spec))};
        request.brightness = 80.0;
        request.mode = DM_Office;
    }
    ~ApplyFixture() { sysapi::World::instance().reset(); }

    // A ramp in progress: a slightly different colour each pass.
    bool step()
    {
        temperature = temperature > 1600.0 ? temperature - 50.0 : 6500.0;
        request.temperature = temperature;
        return gamma.apply(target, request, effects);
    }
};

void GammaApply(benchmark::State& state)
{
    ApplyFixture fixture(quint32(state.range(0)));
    fixture.step();   // the first apply keeps the display's tables and sizes the buffers
    const long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.step());
    state.counters["allocs_per_apply"] = double(g_allocations.load() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GammaApply)->Arg(256)->Arg(1024);

// The same channel values and three ramps as one apply, straight into buffers that exist.
void GammaFloor(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto count = static_cast<size_t>(n);
    std::vector<float> red(count), green(count), blue(count);
    double temperature = 6500.0;
    for (auto _ : state) {
        temperature = temperature > 1600.0 ? temperature - 50.0 : 6500.0;
        const ChannelValues c = ColorTemperatureToChannels(temperature);
        const float s = 0.8f;
        const float fr = float(c.red) / 255.0f * s, fg = float(c.green) / 255.0f * s, fb = float(c.blue) / 255.0f * s;
        for (int i = 0; i < n; ++i) {
            const float x = float(i) / float(n - 1);
            red[size_t(i)] = std::min(1.0f, fr * x);
            green[size_t(i)] = std::min(1.0f, fg * x);
            blue[size_t(i)] = std::min(1.0f, fb * x);
        }
        for (std::vector<float>* ramp : {&red, &green, &blue})
            ramp->back() = std::clamp(ramp->back(), 1.0f / 4096.0f, 1.0f);
        benchmark::DoNotOptimize(red.data());
        benchmark::DoNotOptimize(green.data());
        benchmark::DoNotOptimize(blue.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GammaFloor)->Arg(256)->Arg(1024);

// A million applies on one display after the call log has filled: resident memory stays flat.
void GammaApplyMemory(benchmark::State& state)
{
    ApplyFixture fixture(256);
    for (qsizetype i = 0; i < sysapi::World::CallLogCapacity + 1000; ++i)
        fixture.step();
    const long before = residentKb();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.step());
    state.counters["rss_start_kb"] = double(before);
    state.counters["rss_growth_kb"] = double(residentKb() - before);
}
BENCHMARK(GammaApplyMemory)->Iterations(1000000)->Unit(benchmark::kMillisecond);

} // namespace
