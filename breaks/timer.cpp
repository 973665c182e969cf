/*
 * Drives the work-and-break cycle and its settings page. A CountdownTimer counts each work period.
 * Its ticks update the page, the floating window and the menu bar title, and show the pre-break
 * notice 30 seconds before the end. When it finishes, a LockScreenWindow is opened on each screen;
 * when one reports closing, the session may be locked, a sound plays, all break windows close and
 * the next period starts. Event bus messages and the mouse inactivity monitor drive pausing,
 * resuming, snoozing and restarting. Settings are read from CSetting at each use, and stepper
 * edits are written back at once.
 */
#include "timer.h"

#include "ui_timer.h"

#include "breaks/floatwindow.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/prebreakreminder.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "core/soundplayer.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/osxhelper.h"
#include "menu/menubarstatus.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The notice comes this many seconds before the break.
constexpr int kReminderSeconds = 30;
// Seconds a break window's skip button must be held.
constexpr int kSkipHoldSeconds = 3;

// The strings are only marked for translation; the steppers receive them as context and key pairs,
// not as translated text.
const char* const kContext = "Timer";
const char* const kLockedTip = QT_TRANSLATE_NOOP("Timer", "Stop the break to change settings");
const char* const kSecondsUnit = QT_TRANSLATE_NOOP("Timer", "s");
const char* const kCyclesUnit = QT_TRANSLATE_NOOP("Timer", "cycles");

} // namespace

Timer::Timer(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Timer>())
{
    // The sheet before the form: its widgets are polished once.
    qhelper::ApplyStyle(this, QStringLiteral("timer.qss"));
    ui->setupUi(this);

    // The countdown has no Qt parent; the unique_ptr owns it and the destructor releases it.
    countdown = std::make_unique<CountdownTimer>(nullptr);

    alertSound = new SoundPlayer(this);
    alertSound->setObjectName(QStringLiteral("alertSound"));
    alertSound->setLoopCount(1);
    breakStartSound = new SoundPlayer(this);
    breakStartSound->setObjectName(QStringLiteral("breakStartSound"));
    breakStartSound->setLoopCount(1);

    // InitEvents runs first: InitPanel may call StartTimer, and the resulting state change must
    // already reach OnTimerStateChanged.
    InitEvents();
    InitCtrls();
}

Timer::~Timer()
{
    stopAlertSound();
    stopBreakStartSound();
    destroyFloatWindow();
    // The countdown is destroyed before ui, so no countdown signal can reach a slot that uses the
    // freed form.
    countdown.reset();
    ui.reset();
    // The notice and the break windows close by themselves; they are only forgotten here.
    reminder.clear();
    lockScreens.clear();
}

void Timer::InitEvents()
{
    connect(ui->mode_btn, &QAbstractButton::toggled, this, &Timer::OnModeSwitch);

    connect(countdown.get(), &CountdownTimer::timeChanged, this, &Timer::OnTimerChanged);
    connect(countdown.get(), &CountdownTimer::stateChanged, this, &Timer::OnTimerStateChanged);
    connect(countdown.get(), &CountdownTimer::finished, this, &Timer::OnTimerFinished);

    EventBus* bus = EventBus::instance();
    bus->subscribe(Events::TimerConfigChanged, this, [this](const QVariant&) { UpdateFloatWindowStatus(); });
    bus->subscribe(Events::TimerDelay, this, [this](const QVariant& minutes) { OnTimerDelay(minutes.toInt()); });
    bus->subscribe(Events::TimerPaused, this, [this](const QVariant& minutes) { OnContextMenuPause(minutes); });
    bus->subscribe(Events::TimerResume, this, [this](const QVariant&) { resumeCountdown(); });
    bus->subscribe(Events::TimerBreak, this, [this](const QVariant&) { countdown->finishNow(); });
    bus->subscribe(Events::TimerRestart, this, [this](const QVariant&) { StartTimer(); });
    bus->subscribe(Events::SystemLocked, this, [](const QVariant&) {});
    bus->subscribe(Events::SystemUnlocked, this, [this](const QVariant&) { OnSystemUnLocked(); });
    bus->subscribe(Events::FullscreenAppDetected, this, [this](const QVariant&) { fullScreenAppActive = true; });
    bus->subscribe(Events::FullscreenAppExited, this, [this](const QVariant&) { fullScreenAppActive = false; });
    bus->subscribe(Events::TimerReminderPreview, this, [this](const QVariant&) { ShowReminderPop(true); });

    MouseInactivityMonitor* inactivity = MouseInactivityMonitor::GetInstance();
    connect(inactivity, &MouseInactivityMonitor::userActive, this, &Timer::OnMouseActive);
    connect(inactivity, &MouseInactivityMonitor::userInactive, this, &Timer::OnMouseInactive);
}

void Timer::InitCtrls()
{
    CreateFloatWindow();
    InitPanel();
    BindEditEvent();
}

// ---- The cycle ----------------------------------------------------------------------------------

void Timer::StartTimer()
{
    // A running countdown is stopped first, so start() begins a fresh run with the new duration.
    if (countdown->status() == CountdownTimer::Running)
        countdown->stop();
    CSetting* settings = CSetting::GetInstance();
    const unsigned int minutes = settings->IsEnablePomodoro() ? settings->GetWorkDuration() : settings->GetEasyWorkDuration();
    // A duration below 1 minute starts nothing; a countdown that was running has still been
    // stopped.
    if (minutes < 1)
        return;
    // Example: 25 minutes gives 1500 seconds.
    countdown->setDuration(int(minutes) * 60);
    countdown->start();
}

void Timer::StopTimer()
{
    const CountdownTimer::TimerStatus status = countdown->status();
    // A stopped countdown is left alone: no sound is stopped and the cycle is not reset.
    if (status != CountdownTimer::Running && status != CountdownTimer::Paused)
        return;
    countdown->stop();
    stopAlertSound();
    stopBreakStartSound();
    ResetPomodoroCycle();
}

void Timer::OnTimerChanged(QString timeString, int remainingTotalSeconds)
{
    const int s = remainingTotalSeconds;
    const QString& text = timeString;   // the countdown's own text of s
    // The notice appears only on the tick whose remaining time is exactly 30 s, and not when a
    // full-screen app blocks reminders.
    if (s == kReminderSeconds && IsAllowReminder())
        ShowReminderPop(false);
    UpdateMenuBarTitle(text);

    // The share of the current run that has passed; a resume or a snooze starts a new run.
    const qint64 d = countdown->durationMs() / 1000;
    // Integer percent of the run that has passed: for a 1500 s run with 375 s left, 100 -
    // 37500/1500 = 75. A zero duration gives 0.
    const int percent = d > 0 ? int(100 - (qint64(s) * 100) / d) : 0;
    showTime(text, percent);
}

void Timer::showTime(const QString& text, int percent)
{
    ui->timer_text->setText(text);
    ui->timer_progressBar->setValue(percent);
    if (floatWindow)
        floatWindow->update(text, percent);
}

void Timer::OnTimerStateChanged(CountdownTimer::TimerStatus status)
{
    CSetting* settings = CSetting::GetInstance();
    // The paused flag is kept in settings, where OnMouseInactive reads it.
    settings->SetTimerPaused(status == CountdownTimer::Paused);
    // Snoozes count per work period: a pause and its resume keep the count.
    if (status != CountdownTimer::Paused && !resuming)
        settings->ResetTimerDelayedTimes();
    // Any state change cancels a pending timed resume from a context-menu pause.
    if (pauseResumeTimer && pauseResumeTimer->isActive())
        pauseResumeTimer->stop();
    UpdateTimerPanel(status);
    UpdateTimerInfoPanel(status);
    // Every state change closes the pre-break notice.
    emit notifyBreakminderClose();
}

void Timer::OnTimerFinished()
{
    // Leftover break windows are closed before a new break opens more.
    CloseAllLockScreen();
    // When reminders are blocked by a full-screen app, the break is skipped and the next work
    // period starts at once.
    if (!IsAllowReminder()) {
        StartTimer();
        return;
    }
    CSetting* settings = CSetting::GetInstance();

    int breakSeconds = 0;
    // With a long delay of 4, cycles 1 to 3 get the short break and cycle 4 gets the long one;
    // IncPomodoroCycle then wraps 4 back to 1.
    if (!settings->IsEnablePomodoro())
        breakSeconds = int(settings->GetEasyShortDuration()) * 60;
    else if (pomodoroCycle < settings->GetLongDelay())
        breakSeconds = int(settings->GetShortDuration());   // short breaks are counted in seconds
    else
        breakSeconds = int(settings->GetLongDuration()) * 60;

    if (settings->IsEnablePomodoro()) {
        IncPomodoroCycle();
        UpdatePomodoroCyclesText();
    }
    playBreakStartSound();

    LockScreenWindow::resetSignalSentFlag();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        // There is one parentless window per screen. lockScreens holds them as QPointers, so a
        // window that is deleted reads as null.
        auto* window = new LockScreenWindow(screen, breakSeconds, kSkipHoldSeconds, nullptr);
        connect(window, &LockScreenWindow::notifyCloseLockScreen, this, &Timer::OnNotifyCloseLockScreen);
        window->show();
        lockScreens.append(window);
    }
}

void Timer::OnNotifyCloseLockScreen()
{
    // At break end the session may be locked, the start sound gives way to the end sound, all
    // windows close and a new work period begins.
    LockOS();
    stopBreakStartSound();
    playAlertSound();
    CloseAllLockScreen();
    StartTimer();
}

void Timer::OnConfigChange(QVariant)
{
    UpdateFloatWindowStatus();
}

void Timer::ShowReminderPop(bool preview)
{
    // An open notice fades out first; reminder only ever points to the newest one.
    if (reminder)
        reminder->fadeOutAndClose();
    const EnumRemindMode mode = CSetting::GetInstance()->GetRemindMode();
    if (mode == REMIND_NONE)
        return;
    // The second argument is true only in REMIND_SIMPLE mode; preview passes through unchanged.
    auto* notice = new PreBreakReminder(nullptr, mode == REMIND_SIMPLE, preview);
    reminder = notice;
    // The notice closes on the next countdown state change or snooze.
    connect(this, &Timer::notifyBreakminderClose, notice, &PreBreakReminder::fadeOutAndClose);
    notice->show();
}

bool Timer::IsAllowReminder() const
{
    // False only when a full-screen app is active and do-not-disturb in full screen is enabled.
    return !(fullScreenAppActive && CSetting::GetInstance()->IsDoNotDisturbInFullScreen());
}

QString Timer::FormatDisplayTime(int seconds)
{
    // Negative seconds are shown as 0.
    return CountdownTimer::formatSeconds(quint32(std::max(seconds, 0)));
}

void Timer::UpdateMenuBarTitle(const QString& text)
{
    MenuBarStatus* status = MenuBarStatus::instance();
    if (!status->isVisible() || !CSetting::GetInstance()->IsShowTrayCountdownText())
        return;
    const MenuBarStatus::DisplayMode mode = status->displayMode();
    if (mode != MenuBarStatus::IconAndText && mode != MenuBarStatus::TextOnly)
        return;
    status->setTitle(text);
}

void Timer::IncPomodoroCycle()
{
    // Counts 1 up to the long delay and wraps: with a delay of 4, 4 % 4 + 1 = 1. pomodoroCount
    // keeps rising.
    pomodoroCycle = pomodoroCycle % CSetting::GetInstance()->GetLongDelay() + 1;
    pomodoroCount += 1;
}

void Timer::ResetPomodoroCycle()
{
    pomodoroCycle = 1;
    pomodoroCount = 1;
}

void Timer::CloseAllLockScreen()
{
    // Take the list first: a window closing now cannot reach a list being walked.
    const QList<QPointer<LockScreenWindow>> windows = std::exchange(lockScreens, {});
    // Windows that have already been deleted are null and are skipped.
    for (const QPointer<LockScreenWindow>& window : windows)
        if (window)
            window->close();
}

bool Timer::hasBreakWindows() const
{
    // Only windows that still exist count.
    return std::any_of(lockScreens.cbegin(), lockScreens.cend(), [](const QPointer<LockScreenWindow>& w) { return !w.isNull(); });
}

QList<LockScreenWindow*> Timer::breakWindows() const
{
    QList<LockScreenWindow*> windows;
    for (const QPointer<LockScreenWindow>& window : lockScreens)
        if (window)
            windows.append(window.data());
    return windows;
}

PreBreakReminder* Timer::reminderWindow() const
{
    return reminder.data();
}

void Timer::LockOS()
{
    CSetting* settings = CSetting::GetInstance();
    if (!settings->IsEnableLockWorkStation())
        return;
    // The cycle position was advanced when the break began: back at 1 after a long break.
    if (settings->IsEnablePomodoro() && !settings->IsEnableShortLockWorkStation() && pomodoroCycle != 1)
        return;
    // A failure to lock is only logged; the break still ends.
    if (!OSXHelper::lockScreen())
        qWarning("Failed to lock macOS session at break end.");
}

// ---- Sounds -------------------------------------------------------------------------------------

void Timer::playBreakStartSound()
{
    CSetting* settings = CSetting::GetInstance();
    QString id;
    // GetBreakStartSound fills id and reports whether a sound is chosen.
    if (settings->IsPlayBreakStartSoundEnabled() && settings->GetBreakStartSound(id))
        playSound(breakStartSound, id);
}

void Timer::playAlertSound()
{
    CSetting* settings = CSetting::GetInstance();
    QString id;
    if (settings->IsPlayBreakEndSoundEnabled() && settings->GetBreakEndSound(id))
        playSound(alertSound, id);
}

// One sound at a time: whichever plays is stopped first.
void Timer::playSound(SoundPlayer* player, const QString& soundId)
{
    // An empty id plays nothing and leaves any current sound playing.
    if (soundId.isEmpty())
        return;
    // Both players are stopped first, so the two sounds never overlap.
    stopAlertSound();
    stopBreakStartSound();
    player->setSource(SoundPlayer::urlForSound(soundId));
    player->play();
}

void Timer::stopAlertSound()
{
    if (alertSound->isPlaying())
        alertSound->stop();
}

void Timer::stopBreakStartSound()
{
    if (breakStartSound->isPlaying())
        breakStartSound->stop();
}

// ---- Floating window ----------------------------------------------------------------------------

void Timer::CreateFloatWindow()
{
    CSetting* settings = CSetting::GetInstance();
    // Nothing happens if a window already exists or the setting is off.
    if (floatWindow || !settings->IsEnableFloatWnd())
        return;
    const FloatWindow::FloatMode mode = settings->IsEnableFloatProgress() ? FloatWindow::ProgressMode : FloatWindow::ClockMode;
    floatWindow = std::make_unique<FloatWindow>(nullptr, mode);
    // A new window shows the time the page shows, not its form's until the next second.
    floatWindow->update(ui->timer_text->text(), ui->timer_progressBar->value());
    floatWindow->show();
}

void Timer::destroyFloatWindow()
{
    if (!floatWindow)
        return;
    floatWindow->close();
    floatWindow.reset();
}

void Timer::UpdateFloatWindowStatus()
{
    CSetting* settings = CSetting::GetInstance();
    if (!settings->IsEnableFloatWnd()) {
        destroyFloatWindow();
        return;
    }
    if (!floatWindow) {
        CreateFloatWindow();
        return;
    }
    // The mode is fixed when the window is made, so a mode change recreates the window.
    const FloatWindow::FloatMode wanted = settings->IsEnableFloatProgress() ? FloatWindow::ProgressMode : FloatWindow::ClockMode;
    if (floatWindow->floatMode() == wanted) {
        floatWindow->show();
        floatWindow->UpdateFloatAlpha();
        return;
    }
    destroyFloatWindow();
    CreateFloatWindow();
}

// ---- Pauses, snoozes and restarts ---------------------------------------------------------------

void Timer::OnTimerDelay(int minutes)
{
    CSetting* settings = CSetting::GetInstance();
    // A snooze is refused once the used count reaches the allowed count: with 2 allowed, the third
    // is ignored.
    if (qint64(settings->GetDelayTimes()) <= qint64(settings->GetTimerDelayedTimes()))
        return;
    settings->AddTimerDelayedTimes();
    // Example: a 5-minute snooze adds 300 s to the current countdown.
    countdown->addSeconds(minutes * 60);
    emit notifyBreakminderClose();
}

void Timer::resumeCountdown()
{
    // resuming is true only inside resume(), so a state change emitted during that call keeps the
    // snooze count.
    resuming = true;
    countdown->resume();
    resuming = false;
}

void Timer::OnContextMenuPause(const QVariant& minutes)
{
    // Example: 5 minutes gives 300000 ms.
    const qint64 ms = qint64(minutes.toInt()) * 60000;
    // The pause comes before the resume timer is armed, because its state change stops
    // pauseResumeTimer.
    if (countdown->status() == CountdownTimer::Running)
        countdown->pause();
    // The timer is created once, on first use, and reused for later pauses.
    if (!pauseResumeTimer) {
        pauseResumeTimer = new QTimer(this);
        pauseResumeTimer->setObjectName(QStringLiteral("pauseResumeTimer"));
        connect(pauseResumeTimer, &QTimer::timeout, this, &Timer::resumeCountdown);
    }
    if (pauseResumeTimer->isActive())
        pauseResumeTimer->stop();
    pauseResumeTimer->setSingleShot(true);
    // A timer interval is an int of milliseconds: about 24 days at most.
    pauseResumeTimer->setInterval(int(std::clamp<qint64>(ms, 0, INT_MAX)));
    pauseResumeTimer->start();
}

void Timer::OnMouseInactive(int inactiveSeconds)
{
    CSetting* settings = CSetting::GetInstance();
    // With a 5-minute pause interval, pausing starts at 300 inactive seconds. A countdown that is
    // already paused is not marked as paused by inactivity.
    if (settings->IsEnableAutoPauseTimer() && qint64(settings->GetPauseInterval()) * 60 <= inactiveSeconds
        && !settings->IsTimerPaused()) {
        // Also during a break: the flag then waits for the next work period.
        pausedByInactivity = true;
        if (countdown->status() == CountdownTimer::Running)
            countdown->pause();
    }
    // A restart is armed only while paused, once the longer interval has passed.
    if (settings->IsEnableLeaveRestartTimer() && qint64(settings->GetLongPauseInterval()) * 60 <= inactiveSeconds
        && settings->IsTimerPaused())
        restartOnActive = true;
    stopAlertSound();
}

void Timer::OnMouseActive(int)
{
    // Only a paused countdown is acted on; a pending restart takes precedence over resuming.
    if (countdown->status() == CountdownTimer::Paused) {
        if (restartOnActive) {
            StartTimer();
            restartOnActive = false;
            pausedByInactivity = false;
        } else if (pausedByInactivity) {
            resumeCountdown();
            pausedByInactivity = false;
        }
    }
    stopAlertSound();
}

void Timer::OnSystemUnLocked()
{
    CSetting* settings = CSetting::GetInstance();
    // Both the timer and automatic restart must be enabled.
    if (!settings->IsEnableRestTimer() || !settings->IsEnableAutoRestartTimer())
        return;
    if (settings->IsEnableForceRest() && hasBreakWindows())
        return;   // a strict break goes on
    CloseAllLockScreen();
    StartTimer();
}

// ---- The page -----------------------------------------------------------------------------------

void Timer::on_start_btn_clicked()
{
    CSetting* settings = CSetting::GetInstance();
    settings->EnableRestTimer(!settings->IsEnableRestTimer());
    settings->SaveSetting();
    // The broadcast also reaches this page's own subscription, which refreshes the floating
    // window.
    EventBus::instance()->post(Events::TimerConfigChanged, QVariant());
    StartTimer();
}

void Timer::on_stop_btn_clicked()
{
    CSetting* settings = CSetting::GetInstance();
    settings->EnableRestTimer(false);
    settings->SaveSetting();
    EventBus::instance()->post(Events::TimerConfigChanged, QVariant());
    StopTimer();
}

void Timer::OnModeSwitch(bool checked)
{
    CSetting* settings = CSetting::GetInstance();
    settings->EnablePomodoro(checked);
    settings->SaveSetting();
    // InitModeFrame blocks mode_btn's signals, so setting it here does not re-enter OnModeSwitch.
    InitModeFrame(checked);
    // A running countdown restarts with the new mode's work duration; a paused one is left as it
    // is.
    if (countdown->status() == CountdownTimer::Running)
        StartTimer();
    ResetPomodoroCycle();
}

void Timer::InitModeFrame(bool pomodoro)
{
    // Updates are held off so the frame swap paints once.
    setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(ui->mode_btn);
        ui->mode_btn->setChecked(pomodoro);
    }
    ui->normal_frame->setVisible(!pomodoro);
    ui->pomodoro_frame->setVisible(pomodoro);
    ui->ico_pomodoro->setVisible(pomodoro);
    ui->text_cycles->setVisible(pomodoro);
    setUpdatesEnabled(true);
}

void Timer::UpdateTimerPanel(CountdownTimer::TimerStatus status)
{
    switch (status) {
    case CountdownTimer::Running:
        ui->start_btn->hide();
        ui->stop_btn->show();
        break;
    case CountdownTimer::Stopped:
        // A stopped timer shows 00:00 and an empty progress bar.
        showTime(QStringLiteral("00:00"), 0);
        ui->stop_btn->hide();
        ui->start_btn->show();
        break;
    case CountdownTimer::Paused:
        break;
    }
}

void Timer::UpdateTimerInfoPanel(CountdownTimer::TimerStatus status)
{
    if (status == CountdownTimer::Running)
        RefreshSteppers(true);
    else if (status == CountdownTimer::Stopped)
        RefreshSteppers(false);
}

void Timer::retranslateTexts()
{
    // A paused countdown keeps its steppers as they are; otherwise they are refreshed with the
    // texts in the new language.
    if (countdown->status() != CountdownTimer::Paused)
        RefreshSteppers(countdown->status() == CountdownTimer::Running);
}

void Timer::RefreshSteppers(bool cycleActive)
{
    CSetting* settings = CSetting::GetInstance();
    struct Row {
        ValueStepper* edit;
        int minimum;
        int maximum;
        unsigned int value;
    };
    const Row rows[] = {
        {ui->interval_edit, 1, 120, settings->GetEasyWorkDuration()},
        {ui->rest_edit, 1, 30, settings->GetEasyShortDuration()},
        {ui->pomodoro_interval_edit, 1, 120, settings->GetWorkDuration()},
        {ui->long_interval_edit, 1, 30, settings->GetLongDuration()},
        {ui->short_interval_edit, 1, 300, settings->GetShortDuration()},
        {ui->cycles_edit, 1, 10, settings->GetLongDelay()},
    };
    for (const Row& row : rows) {
        // The steppers are locked while a cycle runs, with a tooltip that says why.
        row.edit->setEditableEnabled(!cycleActive);
        row.edit->setRange(row.minimum, row.maximum);
        if (row.edit == ui->cycles_edit)
            row.edit->setUnitTextKey(kContext, kCyclesUnit);
        // The accessors keep stored values within a day; the stepper clamps the rest.
        row.edit->setValue(int(std::min<unsigned int>(row.value, INT_MAX)));
        row.edit->setDisabledTooltipKey(kContext, kLockedTip);
    }
    // The short break stepper counts seconds, matching how OnTimerFinished reads GetShortDuration.
    ui->short_interval_edit->setUnitTextKey(kContext, kSecondsUnit);
}

void Timer::UpdatePomodoroCyclesText()
{
    if (!CSetting::GetInstance()->IsEnablePomodoro())
        return;
    // Example: count 5 at cycle 1 shows "#5(1)".
    ui->text_cycles->setText(QStringLiteral("#%1(%2)").arg(pomodoroCount).arg(pomodoroCycle));
}

void Timer::InitPanel()
{
    CSetting* settings = CSetting::GetInstance();
    InitModeFrame(settings->IsEnablePomodoro());
    UpdateTimerPanel(CountdownTimer::Stopped);
    RefreshSteppers(false);
    UpdatePomodoroCyclesText();
    // The countdown starts at launch only if the timer is enabled.
    if (settings->IsEnableRestTimer())
        StartTimer();
}

void Timer::BindEditEvent()
{
    CSetting* settings = CSetting::GetInstance();
    // Stored at once, saved with the next save of any part, used from the next period or break.
    connect(ui->interval_edit, &ValueStepper::valueChanged, this, [settings](int v) { settings->SetEasyWorkDuration(unsigned(v)); });
    connect(ui->rest_edit, &ValueStepper::valueChanged, this, [settings](int v) { settings->SetEasyShortDuration(unsigned(v)); });
    connect(ui->pomodoro_interval_edit, &ValueStepper::valueChanged, this, [settings](int v) { settings->SetWorkDuration(unsigned(v)); });
    connect(ui->long_interval_edit, &ValueStepper::valueChanged, this, [settings](int v) { settings->SetLongDuration(unsigned(v)); });
    connect(ui->short_interval_edit, &ValueStepper::valueChanged, this, [settings](int v) { settings->SetShortDuration(unsigned(v)); });
    connect(ui->cycles_edit, &ValueStepper::valueChanged, this, [settings](int v) { settings->SetLongDelay(unsigned(v)); });
}

void Timer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Skipped when ui or countdown is null, as they are before countdown is created and after the
    // destructor resets them.
    if (event->type() == QEvent::LanguageChange && ui && countdown) {
        ui->retranslateUi(this);
        retranslateTexts();
    }
}
