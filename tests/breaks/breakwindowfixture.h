#pragma once
// Shared set-up of the break-window and pre-break notice tests: a fresh simulated system, a
// frozen clock and the break settings at their defaults; and helpers that end an animation at
// once instead of waiting for it.

#include "breaks/skipwaitbutton.h"
#include "core/csetting.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

namespace breakfixture {

inline void resetWorld()
{
    sysapi::World::instance().reset();
    // The program hooks panel creation once at start-up; a fresh world must not forget it.
    sysapi::windows::installPanelInitHook();
    sysapi::testing::clock::setMonotonic(1000000);
    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 5), QTime(9, 41)));
}

inline void resetBreakSettings()
{
    CSetting* s = CSetting::GetInstance();
    s->EnableForceRest(false);
    s->Enable24Format(true);
    s->EnableLockAlpha(true);
    s->SetLockAlpha(100);
    s->EnableLockFade(true);
    s->SetLockFadeSpeed(FADE_FAST);
    s->SetLockBgStyle(1);
    s->EnableCustomWallpaper(false);
    s->SetLockWallpaperPath(QString());
    s->EnableRestTimer(true);
    s->EnableDelayTimer(true);
    s->SetDelayTimes(3);
    s->ResetTimerDelayedTimes();
    s->SetRemindPosition(REMIND_POS_CENTER);
}

inline QPropertyAnimation* animation(QObject* owner, const char* name)
{
    return owner->findChild<QPropertyAnimation*>(QString::fromLatin1(name));
}

// The window's one-second countdown.
inline QTimer* countdownTimerOf(QWidget* w)
{
    return w->findChild<QTimer*>(QStringLiteral("countdownTimer"));
}

inline SkipWaitButton* skipOf(QWidget* w)
{
    return w->findChild<SkipWaitButton*>(QStringLiteral("skip_btn"));
}

// Completes a hold on a break window's skip button, timed by the settable clock.
inline void completeHold(QWidget* w)
{
    SkipWaitButton* skip = skipOf(w);
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, skip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(skip, &press);
    sysapi::testing::clock::advance(qint64(skip->waitSeconds()) * 1000);
    skip->updateWaitingState();
}

// Runs a running animation to its end, as if its time had passed.
inline void finish(QAbstractAnimation* a)
{
    if (a && a->state() == QAbstractAnimation::Running)
        a->setCurrentTime(a->totalDuration());
}

// Lets deferred deletions of closed windows happen.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace breakfixture
