// The shared menu and the menu-bar item: the model with a native menu rebuilt from it (after
// every timer, display and focus event), and the countdown title written every second.

#include "benchapp.h"
#include "menu/contextmenumodel.h"
#include "menu/menubarstatus.h"

#include <QIcon>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

// The item is a singleton in the program; each benchmark measures one of its own.
class BenchStatus : public MenuBarStatus {
public:
    BenchStatus()
        : MenuBarStatus(nullptr)
    {
    }
};

} // namespace

static void MenuBuild(benchmark::State& state)
{
    benchApp();
    for (auto _ : state)
        benchmark::DoNotOptimize(ContextMenuModel::Build());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MenuBuild);

static void MenuBuildAndNativeRebuild(benchmark::State& state)
{
    benchApp();
    BenchStatus status;
    status.setMenuModelProvider([] { return ContextMenuModel::Build(); });
    status.setVisible(true);
    for (auto _ : state)
        status.syncMenu();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MenuBuildAndNativeRebuild);

static void StatusSetTitle(benchmark::State& state)
{
    benchApp();
    BenchStatus status;
    QPixmap pixmap(36, 36);
    pixmap.fill(Qt::black);
    status.setIcon(QIcon(pixmap), true);
    status.setVisible(true);
    const QString texts[] = {QStringLiteral("24:59"), QStringLiteral("24:58")};
    int n = 0;
    for (auto _ : state)
        status.setTitle(texts[n++ & 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StatusSetTitle);
