#pragma once
// The Timer page and the work/break cycle behind it. It counts the work period down, announces
// the break 30 seconds ahead, covers every screen with a break window for the break's length,
// plays the break sounds, locks the session when the break ends and starts the next period.
// In pomodoro mode every long_delay-th break is a long one. Menu commands, the pre-break
// notice, the screen lock monitor and the full-screen detector reach it through the event bus;
// the inactivity monitor through its signals. The remaining time also goes to the menu-bar item
// and the floating mini window.

#include "breaks/countdowntimer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

class FloatWindow;
class LockScreenWindow;
class PreBreakReminder;
class QTimer;
class SoundPlayer;
class ValueStepper;

namespace Ui {
class Timer;
}

class Timer : public QWidget {
    Q_OBJECT
public:
    explicit Timer(QWidget* parent = nullptr);
    ~Timer() override;

    // ---- the cycle ----
    // A fresh work period of the current mode's length; nothing when that length is below 1.
    void StartTimer();
    // Ends a running or paused period; the pomodoro count starts again.
    void StopTimer();
    // The pre-break notice, replacing one that is still on screen (unless notices are off).
    void ShowReminderPop(bool preview);
    // Do-not-disturb: false while a full-screen application is in front and the option is on.
    bool IsAllowReminder() const;
    static QString FormatDisplayTime(int seconds);
    void UpdateMenuBarTitle(const QString& text);
    void IncPomodoroCycle();
    void ResetPomodoroCycle();
    void CloseAllLockScreen();
    void LockOS();
    void playBreakStartSound();
    void playAlertSound();
    void stopAlertSound();
    void stopBreakStartSound();
    void CreateFloatWindow();
    void UpdateFloatWindowStatus();

    // ---- pauses, snoozes and restarts ----
    void OnTimerDelay(int minutes);
    void OnContextMenuPause(const QVariant& minutes);
    void OnMouseInactive(int inactiveSeconds);
    void OnMouseActive(int);
    void OnSystemUnLocked();

    // ---- the page ----
    void InitModeFrame(bool pomodoro);
    void UpdateTimerPanel(CountdownTimer::TimerStatus status);
    void UpdateTimerInfoPanel(CountdownTimer::TimerStatus status);
    void retranslateTexts();
    void UpdatePomodoroCyclesText();

    // What the cycle holds, for the program's own checks and for tests.
    CountdownTimer* countdownTimer() const { return countdown.get(); }
    QList<LockScreenWindow*> breakWindows() const;
    PreBreakReminder* reminderWindow() const;
    FloatWindow* floatingWindow() const { return floatWindow.get(); }
    quint32 pomodoroCyclePosition() const { return pomodoroCycle; }
    quint32 pomodoroWorkCount() const { return pomodoroCount; }

signals:
    void notifyBreakminderClose();

public slots:
    void OnModeSwitch(bool checked);
    void OnTimerChanged(QString timeString, int remainingTotalSeconds);
    void OnTimerStateChanged(CountdownTimer::TimerStatus status);
    void OnTimerFinished();
    void OnNotifyCloseLockScreen();
    void OnConfigChange(QVariant);
    void on_start_btn_clicked();
    void on_stop_btn_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void InitEvents();
    void InitPanel();
    void BindEditEvent();
    void InitCtrls();
    // Fills the six duration steppers from the settings; locked while the cycle is active.
    void RefreshSteppers(bool cycleActive);
    bool hasBreakWindows() const;
    void playSound(SoundPlayer* player, const QString& soundId);
    // Continues a paused period; unlike a start, it keeps the snoozes taken.
    void resumeCountdown();
    void destroyFloatWindow();
    // The time left and the share of the run passed, on the page and in the mini window alike.
    void showTime(const QString& text, int percent);

    std::unique_ptr<Ui::Timer> ui;
    std::unique_ptr<CountdownTimer> countdown;
    // The break windows of the current break, in screen order; each deletes itself when closed.
    QList<QPointer<LockScreenWindow>> lockScreens;
    QPointer<PreBreakReminder> reminder;
    quint32 pomodoroCycle = 1;
    quint32 pomodoroCount = 1;
    SoundPlayer* alertSound = nullptr;
    SoundPlayer* breakStartSound = nullptr;
    QTimer* pauseResumeTimer = nullptr;
    std::unique_ptr<FloatWindow> floatWindow;
    bool pausedByInactivity = false;
    bool restartOnActive = false;
    bool fullScreenAppActive = false;
    bool resuming = false;
};
