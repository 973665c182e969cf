// The break window's countdown label: one frame of a running roll at the break window's size and
// font, and the once-a-second text change. The roll repaints every animation frame for 220 ms.

#include "benchapp.h"
#include "breaks/animatedtimelabel.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void setUpLabel(AnimatedTimeLabel& label)
{
    QFont font;
    font.setPixelSize(53);
    font.setBold(true);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.resize(260, 110);
}

} // namespace

static void TimeLabelRollFrame(benchmark::State& state)
{
    benchApp();
    AnimatedTimeLabel label;
    setUpLabel(label);
    label.setTimeText(QStringLiteral("05:00"));
    label.setTimeText(QStringLiteral("04:59"));
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    double p = 0;
    for (auto _ : state) {
        p = p >= 1.0 ? 0.0 : p + 0.07;
        label.setProgress(p);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TimeLabelRollFrame);

static void TimeLabelNextSecond(benchmark::State& state)
{
    benchApp();
    AnimatedTimeLabel label;
    setUpLabel(label);
    int seconds = 3600;
    label.setTimeText(QStringLiteral("60:00"));
    for (auto _ : state) {
        seconds = seconds > 600 ? seconds - 1 : 3599;
        label.setTimeText(QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(label.textWidth());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TimeLabelNextSecond);
