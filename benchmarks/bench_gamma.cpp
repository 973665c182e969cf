// One gamma apply (read the tables, build three ramps, write them) on displays of the common
// table sizes: the work the transition thread repeats every 16 ms per display while a change runs.

#include "display/macgammadisplaycontrol.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <benchmark/benchmark.h>

namespace drv = sysapi::testing::displays;

static void GammaApply(benchmark::State& state)
{
    sysapi::World::instance().reset();
    drv::clear();
    drv::DisplaySpec spec;
    spec.capacity = quint32(state.range(0));
    const auto display = drv::addDisplay(spec);
    const DisplayTarget target{QStringLiteral("screen_0badf00d"), QString::number(display)};
    MacGammaDisplayControl gamma;
    DisplayRequest request;
    request.brightness = 80.0;
    request.mode = DM_Office;
    const DisplayEffects effects = DisplayEffects(DisplayEffect::Brightness) | DisplayEffect::Temperature;
    double temperature = 6500.0;
    for (auto _ : state) {
        // A ramp in progress: a slightly different colour each pass.
        temperature = temperature > 1600.0 ? temperature - 50.0 : 6500.0;
        request.temperature = temperature;
        benchmark::DoNotOptimize(gamma.apply(target, request, effects));
    }
    state.SetItemsProcessed(state.iterations());
    // The call log grows with every write; keep it from skewing later runs.
    sysapi::World::instance().reset();
}
BENCHMARK(GammaApply)->Arg(256)->Arg(1024);
