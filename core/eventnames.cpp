/*
 * Defines the text of every event name and display option name the header declares, and builds the
 * catalogue that pairs each event with its payload kind and its reserved flag. The strings are
 * namespace-scope constants, and the catalogue points at them by address, so it reads the very
 * objects that posting code uses. EventBus keys its subscriptions by exact string, so a post and a
 * subscription must agree on the text, not on the variable. Renaming a variable is harmless;
 * changing a text stops delivery to any subscriber registered under the old text.
 */
#include "core/eventnames.h"

namespace Events {

// This block, down to UpdateManualCheck, follows the header's order exactly, because catalogue()
// lists its entries in that same order and the header promises it.
const QString AppStarted = QStringLiteral("app_started");
const QString AppExiting = QStringLiteral("app_exiting");
const QString AppClose = QStringLiteral("app_close");
const QString LanguageChanged = QStringLiteral("language_changed");
const QString ThemeChanged = QStringLiteral("theme_changed");
const QString SystemLocked = QStringLiteral("system_locked");
const QString SystemUnlocked = QStringLiteral("system_unlocked");
const QString AppTray = QStringLiteral("app_tray");
const QString AppAutoUpdate = QStringLiteral("app_auto_update");
const QString AppAutoRun = QStringLiteral("app_auto_run");
const QString SettingTrayVisibilityChanged = QStringLiteral("setting_tray_visibility_changed");
const QString SettingTrayCountdownTextChanged = QStringLiteral("setting_tray_countdown_text_changed");
const QString UiOptions = QStringLiteral("ui_options");
const QString UiFeedback = QStringLiteral("ui_feedback");
const QString ConfigChanged = QStringLiteral("config_changed");
const QString TimerConfigChanged = QStringLiteral("timer_config_changed");
const QString FocusConfigChanged = QStringLiteral("focus_config_changed");
// Of the timer names, only TimerPaused and TimerDelay carry a value, an int of minutes, so they
// are the timer entries marked Payload::Int in the catalogue; the rest are posted with no payload.
const QString TimerStarted = QStringLiteral("timer_started");
const QString TimerPaused = QStringLiteral("timer_paused");
const QString TimerResume = QStringLiteral("timer_resume");
const QString TimerStopped = QStringLiteral("timer_stopped");
const QString TimerFinished = QStringLiteral("timer_finished");
const QString TimerDelay = QStringLiteral("timer_delay");
const QString TimerBreak = QStringLiteral("timer_break");
const QString TimerRestart = QStringLiteral("timer_restart");
const QString FloatLClick = QStringLiteral("float_lclick");
const QString FloatRClick = QStringLiteral("float_rclick");
const QString TimerReminderPreview = QStringLiteral("timer_reminder_preview");
// The display names that carry numbers send them as int. DisplayConfigChanged is the one String
// payload of the whole list, and its value is one of the DisplayConfigOption texts defined at the
// bottom of this file.
const QString DisplayModeChanged = QStringLiteral("display_mode_changed");
const QString DisplayColorTempChanged = QStringLiteral("display_colortemp_changed");
const QString DisplayBrightnessChanged = QStringLiteral("display_brightness_changed");
const QString DisplayConfigChanged = QStringLiteral("display_config_changed");
const QString DisplayStateChanged = QStringLiteral("display_state_changed");
// Its int payload is a HotKeyType value; for example, 0x1002 means IncreaseBrightness. EventBus's
// constructor registers that type by name before anything can post.
const QString DisplayHotkey = QStringLiteral("display_hotkey");
const QString UserInactive = QStringLiteral("user_inactive");
const QString UserActive = QStringLiteral("user_active");
const QString FullscreenAppDetected = QStringLiteral("fullscreen_app_detected");
const QString FullscreenAppExited = QStringLiteral("fullscreen_app_exited");
const QString SunriseTimeUpdated = QStringLiteral("sunrise_time_updated");
const QString SunsetTimeUpdated = QStringLiteral("sunset_time_updated");
const QString DayNightModeChanged = QStringLiteral("day_night_mode_changed");
const QString UpdateManualCheck = QStringLiteral("update_manual_check");

// The update framework notices: there are 24 of them, all with a QVariantMap payload, which is why
// every one of their catalogue entries says Payload::Map. Seven of them are marked reserved.
const QString UpdateCheckStarted = QStringLiteral("update_check_started");
const QString UpdateCheckFinished = QStringLiteral("update_check_finished");
const QString UpdateFound = QStringLiteral("update_found");
const QString UpdateNotFound = QStringLiteral("update_not_found");
const QString UpdateError = QStringLiteral("update_error");
const QString UpdateDownloadStarted = QStringLiteral("update_download_started");
const QString UpdateDownloadProgress = QStringLiteral("update_download_progress");
const QString UpdateDownloadFinished = QStringLiteral("update_download_finished");
const QString UpdateDownloadFailed = QStringLiteral("update_download_failed");
const QString UpdateDownloadCancelled = QStringLiteral("update_download_cancelled");
const QString UpdateWillExtract = QStringLiteral("update_will_extract");
const QString UpdateDidExtract = QStringLiteral("update_did_extract");
const QString UpdateReadyToInstall = QStringLiteral("update_ready_to_install");
const QString UpdateWillInstall = QStringLiteral("update_will_install");
const QString UpdateInstallOnQuit = QStringLiteral("update_install_on_quit");
const QString UpdateWillRelaunch = QStringLiteral("update_will_relaunch");
const QString UpdateCancelled = QStringLiteral("update_cancelled");
const QString UpdateAborted = QStringLiteral("update_aborted");
const QString UpdateCycleFinished = QStringLiteral("update_cycle_finished");
const QString UpdatePermissionRequest = QStringLiteral("update_permission_request");
const QString UpdatePermissionGranted = QStringLiteral("update_permission_granted");
const QString UpdatePermissionDenied = QStringLiteral("update_permission_denied");
const QString UpdateUserChoice = QStringLiteral("update_user_choice");
const QString UpdateScheduled = QStringLiteral("update_scheduled");

// The list is built once, on the first call, as a function-local static. C++ runs that
// initialisation only once, even when two threads call at the same moment. The list lives until
// exit, so callers may keep the returned reference.
const QList<Info>& catalogue()
{
    // There is one entry per name, 66 in all: 42 for the application, timer and display block and
    // 24 for updates. Each entry holds the address of its string, not a copy, so comparing name
    // pointers tells events apart without comparing text. A name added above must also be added
    // here in the same position, or catalogue() leaves it out without any error. For example, the
    // DisplayHotkey entry reads Int and not reserved, which matches its header note.
    static const QList<Info> all = {
        {&AppStarted, Payload::None, true},
        {&AppExiting, Payload::None, false},
        {&AppClose, Payload::None, false},
        {&LanguageChanged, Payload::None, true},
        {&ThemeChanged, Payload::None, true},
        {&SystemLocked, Payload::None, false},
        {&SystemUnlocked, Payload::None, false},
        {&AppTray, Payload::Bool, false},
        {&AppAutoUpdate, Payload::None, false},
        {&AppAutoRun, Payload::Bool, false},
        {&SettingTrayVisibilityChanged, Payload::Bool, false},
        {&SettingTrayCountdownTextChanged, Payload::Bool, false},
        {&UiOptions, Payload::None, false},
        {&UiFeedback, Payload::None, false},
        {&ConfigChanged, Payload::None, true},
        {&TimerConfigChanged, Payload::None, false},
        {&FocusConfigChanged, Payload::Bool, false},
        {&TimerStarted, Payload::None, true},
        {&TimerPaused, Payload::Int, false},
        {&TimerResume, Payload::None, false},
        {&TimerStopped, Payload::None, true},
        {&TimerFinished, Payload::None, true},
        {&TimerDelay, Payload::Int, false},
        {&TimerBreak, Payload::None, false},
        {&TimerRestart, Payload::None, false},
        {&FloatLClick, Payload::None, false},
        {&FloatRClick, Payload::None, true},
        {&TimerReminderPreview, Payload::None, false},
        {&DisplayModeChanged, Payload::Int, false},
        {&DisplayColorTempChanged, Payload::Int, false},
        {&DisplayBrightnessChanged, Payload::Int, false},
        {&DisplayConfigChanged, Payload::String, false},
        {&DisplayStateChanged, Payload::None, false},
        {&DisplayHotkey, Payload::Int, false},
        {&UserInactive, Payload::None, true},
        {&UserActive, Payload::None, true},
        {&FullscreenAppDetected, Payload::None, false},
        {&FullscreenAppExited, Payload::None, false},
        {&SunriseTimeUpdated, Payload::None, true},
        {&SunsetTimeUpdated, Payload::None, true},
        {&DayNightModeChanged, Payload::None, true},
        {&UpdateManualCheck, Payload::None, false},
        {&UpdateCheckStarted, Payload::Map, false},
        {&UpdateCheckFinished, Payload::Map, false},
        {&UpdateFound, Payload::Map, false},
        {&UpdateNotFound, Payload::Map, false},
        {&UpdateError, Payload::Map, true},
        {&UpdateDownloadStarted, Payload::Map, true},
        {&UpdateDownloadProgress, Payload::Map, true},
        {&UpdateDownloadFinished, Payload::Map, false},
        {&UpdateDownloadFailed, Payload::Map, false},
        {&UpdateDownloadCancelled, Payload::Map, false},
        {&UpdateWillExtract, Payload::Map, false},
        {&UpdateDidExtract, Payload::Map, false},
        {&UpdateReadyToInstall, Payload::Map, false},
        {&UpdateWillInstall, Payload::Map, false},
        {&UpdateInstallOnQuit, Payload::Map, false},
        {&UpdateWillRelaunch, Payload::Map, false},
        {&UpdateCancelled, Payload::Map, false},
        {&UpdateAborted, Payload::Map, false},
        {&UpdateCycleFinished, Payload::Map, false},
        {&UpdatePermissionRequest, Payload::Map, true},
        {&UpdatePermissionGranted, Payload::Map, true},
        {&UpdatePermissionDenied, Payload::Map, true},
        {&UpdateUserChoice, Payload::Map, false},
        {&UpdateScheduled, Payload::Map, true},
    };
    // This hands back a reference to the static list, so no copy is made on each call.
    return all;
}

} // namespace Events

namespace DisplayConfigOption {
// These are the texts carried as the String payload of DisplayConfigChanged. A receiver tells the
// options apart by comparing the payload with these five constants.
const QString AdvApi = QStringLiteral("adv_api");
const QString SoftwareCursor = QStringLiteral("software_cursor");
const QString WiderColorTemp = QStringLiteral("wider_colortemp");
const QString WiderBrightness = QStringLiteral("wider_brightness");
const QString BackgroundColor = QStringLiteral("background_color");
} // namespace DisplayConfigOption
