// The Timer page stopped, with a work period running, and in pomodoro mode after two breaks.

#include "gallery.h"

#include "breaks/timer.h"
#include "core/csetting.h"
#include "sysapi/testing/clock_driver.h"

namespace {

// The main window's shared sheet reaches the page through its host.
struct Host : gallery::HostOf<Timer> {
    Host()
        : HostOf(QSize(593, 560))
    {
    }
};

void timerPages(gallery::Shooter& shooter)
{
    CSetting* settings = CSetting::GetInstance();
    sysapi::testing::clock::setMonotonic(1000000);

    settings->EnableRestTimer(false);
    settings->EnablePomodoro(false);
    {
        Host host;
        shooter.shoot(&host, QStringLiteral("timer_stopped"));
    }

    settings->EnableRestTimer(true);
    {
        Host host;
        sysapi::testing::clock::advance(17 * 60 * 1000);
        host.page->countdownTimer()->updateTimerState();
        shooter.shoot(&host, QStringLiteral("timer_running"));
    }

    settings->EnablePomodoro(true);
    {
        Host host;
        host.page->IncPomodoroCycle();
        host.page->IncPomodoroCycle();
        host.page->UpdatePomodoroCyclesText();
        sysapi::testing::clock::advance(9 * 60 * 1000 + 30 * 1000);
        host.page->countdownTimer()->updateTimerState();
        shooter.shoot(&host, QStringLiteral("timer_pomodoro"));
    }

    settings->EnableRestTimer(false);
    settings->EnablePomodoro(false);
    sysapi::testing::clock::useRealTime();
}

const gallery::PageRegistrar registrar(QStringLiteral("timer"), timerPages);

} // namespace
