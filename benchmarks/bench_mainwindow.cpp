// Building the main window as the program does at start: the form with the sidebar and all
// pages, the subscriptions, the menu-bar item, the monitors, the start-up thread (with the
// schedule off, so no location lookup), the login item, the update setting and the report.
// Every web address points at local servers.

#include "benchapp.h"
#include "core/csetting.h"
#include "shell/mainwindow.h"
#include "tests/common/localendpoints.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

static void MainWindowBuild(benchmark::State& state)
{
    benchApp();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    CSetting::GetInstance()->SetEnableSunset(false);
    LocalEndpoints servers;
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MainWindowBuild)->Unit(benchmark::kMillisecond);
