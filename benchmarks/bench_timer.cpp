// Wake-ups of the GUI thread with the Timer page working, paused and stopped. The event loop runs
// a few real seconds in each state while an application event filter counts the timer events by
// receiver: those of the break reminders (the page, its countdown, notice, break and floating
// windows) and, apart from them, the ticks of the platform monitors (inactivity every second,
// full screen every two) that reach the GUI thread from their timer threads.

#include "breaks/countdowntimer.h"
#include "breaks/floatwindow.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/prebreakreminder.h"
#include "breaks/timer.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "platform/fullscreendetector.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/threadtimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

enum class Source { Breaks, Platform, Other };

Source sourceOf(QObject* receiver)
{
    for (QObject* o = receiver; o; o = o->parent()) {
        if (qobject_cast<Timer*>(o) || qobject_cast<CountdownTimer*>(o) || qobject_cast<LockScreenWindow*>(o)
            || qobject_cast<PreBreakReminder*>(o) || qobject_cast<FloatWindow*>(o))
            return Source::Breaks;
        if (qobject_cast<ThreadTimer*>(o) || qobject_cast<SharedTick*>(o) || qobject_cast<MouseInactivityMonitor*>(o)
            || qobject_cast<FullScreenDetector*>(o))
            return Source::Platform;
    }
    return Source::Other;
}

// Counts timer events, and the queued ticks of the monitors' timer threads, by their source.
class WakeCounter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (receiver == ignored)
            return false;
        if (type == QEvent::Timer || (type == QEvent::MetaCall && qobject_cast<ThreadTimer*>(receiver))) {
            const Source source = sourceOf(receiver);
            ++counts[source];
            if (source == Source::Other)
                ++others[QString::fromLatin1(receiver->metaObject()->className())];
        }
        return false;
    }
    QObject* ignored = nullptr;   // the benchmark's own stop timer
    QMap<Source, int> counts;
    QMap<QString, int> others;
};

enum State { Working = 0, Paused = 1, Stopped = 2 };

void TimerPageWakeups(benchmark::State& state)
{
    const int seconds = 4;
    CSetting* settings = CSetting::GetInstance();
    settings->EnableRestTimer(true);
    settings->EnableFloatWnd(true);
    settings->SetEasyWorkDuration(45);
    MouseInactivityMonitor::GetInstance()->startMonitoring(1000, 30);
    FullScreenDetector::GetInstance(nullptr)->startDetection(2000);

    Timer page;
    page.resize(595, 652);
    page.show();
    switch (State(state.range(0))) {
    case Working:
        break;
    case Paused:
        EventBus::instance()->post(Events::TimerPaused, 30);
        break;
    case Stopped:
        page.StopTimer();
        break;
    }
    // Let the start settle (first paint, the floating window's fade) before counting.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 700)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    WakeCounter counter;
    QEventLoop loop;
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
    counter.ignored = &stop;
    qApp->installEventFilter(&counter);
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        stop.start(seconds * 1000);
        loop.exec();
    }
    qApp->removeEventFilter(&counter);
    const double elapsed = clock.elapsed() / 1000.0;
    state.counters["breaks_per_s"] = counter.counts.value(Source::Breaks) / elapsed;
    state.counters["platform_per_s"] = counter.counts.value(Source::Platform) / elapsed;
    state.counters["other_per_s"] = counter.counts.value(Source::Other) / elapsed;
    for (auto it = counter.others.cbegin(); it != counter.others.cend(); ++it)
        std::fprintf(stderr, "  other: %s %d\n", qPrintable(it.key()), it.value());

    MouseInactivityMonitor::GetInstance()->stopMonitoring();
    FullScreenDetector::GetInstance(nullptr)->stopDetection();
}
BENCHMARK(TimerPageWakeups)
    ->ArgName("state")
    ->Arg(Working)
    ->Arg(Paused)
    ->Arg(Stopped)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings live in a folder of their own, never the user's.
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
