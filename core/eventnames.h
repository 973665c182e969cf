#pragma once
// The fixed names of the events posted on the event bus, with the payload each one carries.

#include <QList>
#include <QString>

namespace Events {

// Application, menus, timer, focus and display events.
extern const QString AppStarted;   // "app_started": reserved, never posted
extern const QString AppExiting;   // "app_exiting": no payload
extern const QString AppClose;   // "app_close": no payload
extern const QString LanguageChanged;   // "language_changed": reserved, never posted
extern const QString ThemeChanged;   // "theme_changed": reserved, never posted
extern const QString SystemLocked;   // "system_locked": no payload
extern const QString SystemUnlocked;   // "system_unlocked": no payload
extern const QString AppTray;   // "app_tray": bool: menu-bar icon shown
extern const QString AppAutoUpdate;   // "app_auto_update": no payload
extern const QString AppAutoRun;   // "app_auto_run": bool: start at login
extern const QString SettingTrayVisibilityChanged;   // "setting_tray_visibility_changed": bool: menu-bar icon shown
extern const QString SettingTrayCountdownTextChanged;   // "setting_tray_countdown_text_changed": bool: countdown shown in the menu bar
extern const QString UiOptions;   // "ui_options": no payload
extern const QString UiFeedback;   // "ui_feedback": no payload
extern const QString ConfigChanged;   // "config_changed": reserved, never posted
extern const QString TimerConfigChanged;   // "timer_config_changed": no payload
extern const QString FocusConfigChanged;   // "focus_config_changed": bool: spotlight on
extern const QString TimerStarted;   // "timer_started": reserved, never posted
extern const QString TimerPaused;   // "timer_paused": int: minutes
extern const QString TimerResume;   // "timer_resume": no payload
extern const QString TimerStopped;   // "timer_stopped": reserved, never posted
extern const QString TimerFinished;   // "timer_finished": reserved, never posted
extern const QString TimerDelay;   // "timer_delay": int: minutes
extern const QString TimerBreak;   // "timer_break": no payload
extern const QString TimerRestart;   // "timer_restart": no payload
extern const QString FloatLClick;   // "float_lclick": no payload
extern const QString FloatRClick;   // "float_rclick": reserved, never posted
extern const QString TimerReminderPreview;   // "timer_reminder_preview": no payload
extern const QString DisplayModeChanged;   // "display_mode_changed": int: mode index 0..7 (Pause, Health, Game, Movie, Office, Editing, Reading, Custom)
extern const QString DisplayColorTempChanged;   // "display_colortemp_changed": int: kelvin
extern const QString DisplayBrightnessChanged;   // "display_brightness_changed": int: percent
extern const QString DisplayConfigChanged;   // "display_config_changed": QString: one of DisplayConfigOption, or empty from the monitor list
extern const QString DisplayStateChanged;   // "display_state_changed": no payload
extern const QString DisplayHotkey;   // "display_hotkey": int: a HotKeyType value
extern const QString UserInactive;   // "user_inactive": reserved, never posted
extern const QString UserActive;   // "user_active": reserved, never posted
extern const QString FullscreenAppDetected;   // "fullscreen_app_detected": no payload
extern const QString FullscreenAppExited;   // "fullscreen_app_exited": no payload
extern const QString SunriseTimeUpdated;   // "sunrise_time_updated": reserved, never posted
extern const QString SunsetTimeUpdated;   // "sunset_time_updated": reserved, never posted
extern const QString DayNightModeChanged;   // "day_night_mode_changed": reserved, never posted
extern const QString UpdateManualCheck;   // "update_manual_check": no payload

// Notices of the update framework, each with a QVariantMap payload; nothing subscribes to them.
extern const QString UpdateCheckStarted;   // "update_check_started"
extern const QString UpdateCheckFinished;   // "update_check_finished"
extern const QString UpdateFound;   // "update_found"
extern const QString UpdateNotFound;   // "update_not_found"
extern const QString UpdateError;   // "update_error" (reserved, never posted)
extern const QString UpdateDownloadStarted;   // "update_download_started" (reserved, never posted)
extern const QString UpdateDownloadProgress;   // "update_download_progress" (reserved, never posted)
extern const QString UpdateDownloadFinished;   // "update_download_finished"
extern const QString UpdateDownloadFailed;   // "update_download_failed"
extern const QString UpdateDownloadCancelled;   // "update_download_cancelled"
extern const QString UpdateWillExtract;   // "update_will_extract"
extern const QString UpdateDidExtract;   // "update_did_extract"
extern const QString UpdateReadyToInstall;   // "update_ready_to_install"
extern const QString UpdateWillInstall;   // "update_will_install"
extern const QString UpdateInstallOnQuit;   // "update_install_on_quit"
extern const QString UpdateWillRelaunch;   // "update_will_relaunch"
extern const QString UpdateCancelled;   // "update_cancelled"
extern const QString UpdateAborted;   // "update_aborted"
extern const QString UpdateCycleFinished;   // "update_cycle_finished"
extern const QString UpdatePermissionRequest;   // "update_permission_request" (reserved, never posted)
extern const QString UpdatePermissionGranted;   // "update_permission_granted" (reserved, never posted)
extern const QString UpdatePermissionDenied;   // "update_permission_denied" (reserved, never posted)
extern const QString UpdateUserChoice;   // "update_user_choice"
extern const QString UpdateScheduled;   // "update_scheduled" (reserved, never posted)

enum class Payload { None, Int, Bool, String, Map };

struct Info {
    const QString* name;
    Payload payload;
    bool reserved;   // never posted
};

// Every event name, in the order above.
const QList<Info>& catalogue();

} // namespace Events

// The option names carried by "display_config_changed".
namespace DisplayConfigOption {
extern const QString AdvApi;            // "adv_api"
extern const QString SoftwareCursor;    // "software_cursor"
extern const QString WiderColorTemp;    // "wider_colortemp"
extern const QString WiderBrightness;   // "wider_brightness"
extern const QString BackgroundColor;   // "background_color"
} // namespace DisplayConfigOption
