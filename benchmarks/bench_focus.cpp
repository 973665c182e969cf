// The focus tools' work per tick at 1920 x 1080: the reading band's 30 ms follow step (with and
// without a new pointer row), one spotlight overlay paint, and an immediate spotlight transition
// on three screens (the 30 ms re-anchoring that follows it is not counted).

#include "focus/focusblurmanager.h"
#include "focus/focusblurwindow.h"
#include "focus/focuswindow.h"
#include "core/csetting.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/world.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <benchmark/benchmark.h>

namespace {

QImage screenImage()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void BandStepNewRow(benchmark::State& state)
{
    FocusWindow window;
    window.setGeometry(0, 0, 1920, 1080);
    window.setFocusInfo(Qt::black, 50, 300);
    QImage image = screenImage();
    int row = 200;
    for (auto _ : state) {
        row = row < 880 ? row + 1 : 200;
        sysapi::testing::input::movePointer(QPoint(960, row));
        window.onTimer();
        window.render(&image);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BandStepNewRow)->Unit(benchmark::kMicrosecond);

void BandStepSameRow(benchmark::State& state)
{
    FocusWindow window;
    window.setGeometry(0, 0, 1920, 1080);
    window.setFocusInfo(Qt::black, 50, 300);
    sysapi::testing::input::movePointer(QPoint(960, 500));
    window.onTimer();
    for (auto _ : state)
        window.onTimer();
}
BENCHMARK(BandStepSameRow)->Unit(benchmark::kMicrosecond);

void OverlayPaint(benchmark::State& state)
{
    FocusBlurWindow window(QGuiApplication::primaryScreen());
    window.setColor(QColor(0, 0, 0));
    QImage image = screenImage();
    for (auto _ : state)
        window.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(OverlayPaint)->Unit(benchmark::kMicrosecond);

void ImmediateTransition(benchmark::State& state)
{
    sysapi::World::instance().reset();
    sysapi::windows::WindowInfo info;
    info.ownerPid = 100;
    info.layer = 0;
    info.bounds = QRectF(100, 100, 800, 600);
    sysapi::testing::apps::addApp(100, QStringLiteral("Editor"));
    const auto editor = sysapi::testing::windows::addWindow(info);
    info.ownerPid = 200;
    sysapi::testing::apps::addApp(200, QStringLiteral("Browser"));
    const auto browser = sysapi::testing::windows::addWindow(info);
    sysapi::testing::apps::setFrontmost(100);
    CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);   // every screen in use
    FocusBlurManager* engine = FocusBlurManager::instance();
    engine->setAnimationEnabled(false);
    engine->setEnabled(true);
    state.counters["screens"] = double(engine->setA().size());
    Platform::WindowHandle a(editor), b(browser);
    for (auto _ : state) {
        engine->frontWindowChanged(a, b);
        std::swap(a, b);
    }
    // Void the pending re-anchorings and let their timers run out.
    engine->setEnabled(false);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
// A fixed count: each transition leaves six 30 ms timers pending, which the event loop would
// otherwise pile up without end.
BENCHMARK(ImmediateTransition)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SFL_BENCH_SCREENS);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
