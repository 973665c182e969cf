#pragma once
// Shared set-up of the break-cycle tests: a fresh simulated system with a frozen clock, the
// cycle's settings at their defaults (the cycle itself off), a fresh inactivity monitor, and
// helpers that move time on for the countdown, the pointer and the break windows.

#include "breakwindowfixture.h"

#include "breaks/countdowntimer.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/prebreakreminder.h"
#include "breaks/timer.h"
#include "core/csetting.h"
#include "core/soundcatalog.h"
#include "core/soundplayer.h"
#include "platform/mouseinactivitymonitor.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/windows_driver.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace timerfixture {

inline void resetCycleSettings()
{
    CSetting* s = CSetting::GetInstance();
    s->EnableRestTimer(false);
    s->EnablePomodoro(false);
    s->SetEasyWorkDuration(45);
    s->SetEasyShortDuration(5);
    s->SetWorkDuration(25);
    s->SetShortDuration(5);
    s->SetLongDuration(15);
    s->SetLongDelay(4);
    s->SetDoNotDisturbInFullScreen(true);
    s->SetRemindMode(REMIND_FULL);
    s->EnableShowTrayCountdownText(false);
    s->EnableLockWorkStation(true);
    s->EnableShortLockWorkStation(false);
    s->SetPlayBreakStartSoundEnabled(false);
    s->SetPlayBreakEndSoundEnabled(false);
    s->SetBreakSoundPair(SoundCatalog::defaultSoundPairId());
    s->EnableFloatWnd(false);
    s->EnableFloatProgress(false);
    s->EnableDelayTimer(true);
    s->SetDelayTimes(3);
    s->EnableAutoPauseTimer(true);
    s->SetPauseInterval(3);
    s->EnableLeaveRestartTimer(true);
    s->SetLongPauseInterval(15);
    s->EnableAutoRestartTimer(false);
    s->EnableForceRest(false);
    s->SetTimerPaused(false);
    s->ResetTimerDelayedTimes();
}

// Everything a test of the cycle starts from; call before building the page.
inline void resetAll()
{
    breakfixture::resetWorld();
    breakfixture::resetBreakSettings();
    resetCycleSettings();
    LockScreenWindow::resetSignalSentFlag();
    // A fresh monitor counts idle time from now.
    MouseInactivityMonitor::ReleaseInstance();
    sysapi::testing::input::movePointer(QPoint(200, 200));
}

// Deletes the notices and break windows a test left behind.
inline void closeLeftovers()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<LockScreenWindow*>(w) || qobject_cast<PreBreakReminder*>(w))
            delete w;
    breakfixture::flushDeletes();
    sysapi::testing::clock::useRealTime();
}

// Moves the clock on and lets the countdown tick once, as its own timer would.
inline void tick(Timer& t, int seconds)
{
    sysapi::testing::clock::advance(qint64(seconds) * 1000);
    t.countdownTimer()->updateTimerState();
}

// Ticks second by second, so every whole second is reported as in a real run.
inline void tickEach(Timer& t, int seconds)
{
    for (int i = 0; i < seconds; ++i)
        tick(t, 1);
}

// Ends the current break as the break windows' one-second countdowns would.
inline void runBreakOut(Timer& t)
{
    const QPointer<LockScreenWindow> window = t.breakWindows().value(0);
    for (int i = 0; window && !t.breakWindows().isEmpty() && i < 100000; ++i)
        window->updateCountdown();
}

// The pointer has rested for that long when the monitor samples it.
inline void idle(int seconds)
{
    sysapi::testing::clock::advance(qint64(seconds) * 1000);
    MouseInactivityMonitor::GetInstance()->checkMouseActivity();
}

// The pointer moves and the monitor samples it.
inline void moveMouse()
{
    static int step = 0;
    sysapi::testing::input::movePointer(QPoint(300 + (++step % 100), 300));
    MouseInactivityMonitor::GetInstance()->checkMouseActivity();
}

// Another program brought to the front with one window at bounds, as the full-screen detector
// sees it.
inline sysapi::windows::Number showFrontProgram(sysapi::apps::Pid pid, const QString& name, const QRectF& bounds)
{
    sysapi::testing::apps::addApp(pid, name);
    sysapi::testing::apps::setFrontmost(pid);
    sysapi::windows::WindowInfo info;
    info.ownerPid = pid;
    info.ownerName = name;
    info.layer = 0;
    info.alpha = 1.0;
    info.bounds = bounds;
    return sysapi::testing::windows::addWindow(info);
}

inline QString timeText(Timer& t)
{
    return t.findChild<QLabel*>(QStringLiteral("timer_text"))->text();
}

inline QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

inline SoundPlayer* alertSoundOf(Timer& t)
{
    return t.findChild<SoundPlayer*>(QStringLiteral("alertSound"));
}

inline SoundPlayer* breakStartSoundOf(Timer& t)
{
    return t.findChild<SoundPlayer*>(QStringLiteral("breakStartSound"));
}

// Lets a fading notice finish its slide and close.
inline void finishNotice(PreBreakReminder* notice)
{
    if (!notice)
        return;
    breakfixture::finish(breakfixture::animation(notice, "slideOut"));
    breakfixture::flushDeletes();
}

} // namespace timerfixture
