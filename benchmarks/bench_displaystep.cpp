// One step of the schedule's transition as the GUI thread meets it, with the main window shown
// on the Display page: the page takes the values the transition thread applied and shows them in
// its "…K" and "…%" labels, with whatever layout and painting that brings. The transition
// thread's own pass (see bench_displayctrl.cpp) is not counted.

#include "benchapp.h"
#include "core/csetting.h"
#include "display/display.h"
#include "shell/mainwindow.h"
#include "tests/common/layoutrequests.h"
#include "tests/common/localendpoints.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// What the step posted, and what that posts in turn. Kept out of line, so a profiler can count
// it alone (callgrind --toggle-collect=*showStep*).
Q_NEVER_INLINE void showStep()
{
    deliverPostedEvents();
}

// The next step of a ramp between 6500 K / 100 % and 3400 K / 80 %, as the smoothing makes it:
// 50 K a step, the brightness in proportion.
struct Ramp {
    int kelvin = 6500;
    bool down = true;
    void next()
    {
        kelvin += down ? -50 : 50;
        if (kelvin == 3400 || kelvin == 6500)
            down = !down;
    }
    int percent() const { return 80 + (kelvin - 3400) * 20 / 3100; }
};

} // namespace

static void DisplayStepShown(benchmark::State& state)
{
    benchApp();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    CSetting* settings = CSetting::GetInstance();
    settings->SetEnableSunset(false);   // only the steps below move the screens
    settings->EnableSmooth(false);
    LocalEndpoints servers;
    MainWindow window;
    window.show();
    Display* page = window.findChild<Display*>();
    if (!page || !page->isVisible()) {
        state.SkipWithError("the main window does not show the Display page");
        return;
    }
    // Until the window has settled: shown, laid out, painted.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    DisplayCtrl& ctrl = page->displayController();
    QList<QString> ids;
    ctrl.GetAllScreenIds(ids);
    if (ids.isEmpty())
        ids.append(kAllScreens);
    Ramp ramp;
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        ramp.next();
        ctrl.RunOnTransitionSync([&] {
            for (const QString& id : std::as_const(ids))
                ctrl.SetTargetTransitionValue(id, ramp.kelvin, ramp.percent(), DM_Health);
            ctrl.SmoothChangeColorTemp();
        });
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        showStep();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(DisplayStepShown)->Unit(benchmark::kMicrosecond);
