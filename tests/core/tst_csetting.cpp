/*
 * Tests the settings store end to end: each key's default, change and reload; how hand-written
 * file text is read, bounded and written back; and what a save does when the file or its folder is
 * damaged, foreign, read-only, reached through a link or on a full disk. Tables built once
 * (keyCases, getters, unsignedKeys and the FileState rows) feed data-driven slots by row index.
 * Each row writes its file through the fixture helpers, loads a fresh LoadedSetting, saves, and
 * reads the result back with KIniWrap. Saves run on the writer thread, so every check of the disk
 * goes through a helper that first waits for all saves. Rows that expect a kept-aside copy fix the
 * clock and restore real time with a scope guard, and NoDacOverride and WriteLimit scopes make
 * permission and full-disk failures happen even under root.
 */
#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "nodacoverride.h"
#include "settingsfixture.h"
#include "sysapi/testing/clock_driver.h"
#include "writelimit.h"

#include <QCursor>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <optional>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Turns each getter's result into the text the file holds, so one expected string covers both the
// getter and the file: a bool gives 1 or 0, a number its decimal form, and text stays as it is.
QString txt(bool v) { return v ? "1" : "0"; }
QString txt(int v) { return QString::number(v); }
// The unsigned overload keeps values of 2^31 and above positive: 0xFF336699u prints as 4281558681,
// not as a negative int.
QString txt(unsigned int v) { return QString::number(v); }
QString txt(const QString& v) { return v; }

using Getter = std::function<QString(CSetting&)>;
using Setter = std::function<void(CSetting&)>;

// One key of the file with everything needed to check it both ways. The getter and setter are
// lambdas over any store, so the same row runs against a fresh store and against one reloaded from
// the saved file.
struct KeyCase {
    QString section;
    QString key;          // as the file stores it (lower case)
    QString defaultText;  // what the getter gives and the first save writes
    // Applied to a store that holds the default. It must produce a value whose text is changedText
    // and differs from defaultText, or the test could not tell a save from no save.
    Setter change;
    Getter get;
    // Text the getter gives, and the file holds, after change has run and a save followed.
    QString changedText;
};

// A boolean key. The change flips the default, so defaultText and changedText are 1 and 0 in some
// order. def sits inside !(def) so that an expression passed as def is negated as a whole.
#define FLAG(sec, key, getter, setter, def) \
    KeyCase { sec, key, txt(bool(def)), [](CSetting& s) { s.setter(!(def)); }, [](CSetting& s) { return txt(s.getter()); }, txt(!(def)) }
// A numeric key set to next. txt picks its overload from the literal's type, so 25u formats as
// unsigned and 100 as int; both give the same decimal text as the getter for these values.
#define NUM(sec, key, getter, setter, def, next) \
    KeyCase { sec, key, txt(def), [](CSetting& s) { s.setter(next); }, [](CSetting& s) { return txt(s.getter()); }, txt(next) }
// A text key whose default and new value are literals compared exactly as written, with no case
// folding: the reading hotkey "ctrl+shift+r" must come back in lower case.
#define TEXT(sec, key, getter, setter, def, next) \
    KeyCase { sec, key, def, [](CSetting& s) { s.setter(next); }, [](CSetting& s) { return txt(s.getter()); }, next }

// Built once on first use and shared by keys_data and keys. A row's index therefore stays valid
// between the data function and the test, and the rows come in the order of this list.
const QList<KeyCase>& keyCases()
{
    // Where a getter fills an out-parameter, the row seeds it with a value no save writes (99 for
    // ppver, 1 and 1 for the magic pairs), so a getter that skipped the write would fail. The
    // magic pairs print b|a, the order the file keeps, so getter text and file text compare alike:
    // SetMagicDarkHotKey(5, 7) gives 7|5.
    static const QList<KeyCase> cases = {
        // common
        FLAG("common", "antidisturb", IsAntiDisturb, EnableAntiDisturb, true),
        FLAG("common", "close2tray", IsClose2Tray, EnableClose2Tray, true),
        FLAG("common", "showtraycountdowntext", IsShowTrayCountdownText, EnableShowTrayCountdownText, false),
        FLAG("common", "autoupdate", IsEnableAutoUpdate, EnableAutoUpdate, true),
        FLAG("common", "autorun", IsEnableAutoRun, EnableAutoRun, true),
        KeyCase {"common", "ppver", "0", [](CSetting& s) { s.SetPopVersion(12); },
                 [](CSetting& s) { unsigned int v = 99; s.GetPopVersion(v); return txt(v); }, "12"},
        FLAG("common", "exclude_rules", IsExcludeRulesEnable, SetExcludeRulesEnable, true),
        FLAG("common", "fullscreen_colortemp", IsEnableFullScreenColorTemp, SetFullScreenColorTempEnable, true),
        KeyCase {"common", "option_red_dot1", "0", [](CSetting& s) { s.SetSettingRedDotClick(); },
                 [](CSetting& s) { return txt(s.IsSettingRedDotClick()); }, "1"},
        TEXT("common", "lang", GetLang, SetLang, "en_us", "zh_CN"),
        FLAG("common", "reviewed", IsReviewed, SetReviewed, false),
        NUM("common", "last_review", GetLastReviewTime, SetLastReviewTime, 0u, 1700000000u),
        KeyCase {"common", "theme", "3", [](CSetting& s) { s.SetTheme(EnumThemeAppearance(1)); },
                 [](CSetting& s) { return txt(int(s.GetTheme())); }, "1"},
        // screen
        TEXT("screen", "current_screenid", GetCurrentScreenId, SetCurrentScreenId, "screen", "screen_0a1b2c3d"),
        NUM("screen", "new_sunrise2", GetSunrise, SetSunrise, 393216u, 7u * 65536 + 30),
        NUM("screen", "new_sunset2", GetSunset, SetSunset, 1179648u, 19u * 65536 + 45),
        FLAG("screen", "enablesunset", IsEnableSunset, SetEnableSunset, true),
        FLAG("screen", "auto_location", IsEnableAutoLocation, EnableAutoLocation, true),
        FLAG("screen", "daylight_saving_time", IsEnableAutoDaylightSavingTime, EnableAutoDaylightSavingTime, false),
        FLAG("screen", "transition", IsEnableTransition, EnableTransition, true),
        NUM("screen", "transition_duration", GetTransitionDuration, SetTransitionDuration, 65536u, 131072u),
        FLAG("screen", "smooth", IsEnableSmooth, EnableSmooth, true),
        FLAG("screen", "wider_range", IsEnableWiderColorTempRange, EnableWiderColorTempRange, false),
        FLAG("screen", "high_level_color_api", IsEnableHighLevelColorAPI, EnableHighLevelColorAPI, false),
        FLAG("screen", "software_mouse", IsEnableSoftwareMouse, EnableSoftwareMouse, false),
        KeyCase {"screen", "float_x", "800", [](CSetting& s) { s.SetFloatDlgPos(QPoint(-20, 640)); },
                 [](CSetting& s) { QPoint p; s.GetFloatDlgPos(p); return txt(p.x()); }, "-20"},
        KeyCase {"screen", "float_y", "100", [](CSetting& s) { s.SetFloatDlgPos(QPoint(-20, 640)); },
                 [](CSetting& s) { QPoint p; s.GetFloatDlgPos(p); return txt(p.y()); }, "640"},
        FLAG("screen", "colortemppreviewtips", IsEnableColorTempPreviewTips, SetEnableColorTempPreviewTips, true),
        FLAG("screen", "used_sunrise_sunset", IsUsedSunriseSunset, SetUsedSunriseSunset, false),
        FLAG("screen", "advanced_api_guide", IsAdvancedAPIGuideShowed, SetAdvancedAPIGuideShowed, false),
        // rest
        NUM("rest", "work_duration", GetWorkDuration, SetWorkDuration, 25u, 50u),
        FLAG("rest", "enable_rest_timer", IsEnableRestTimer, EnableRestTimer, false),
        FLAG("rest", "enableshowcenter", IsEnableShowCenter, EnableShowCenter, false),
        FLAG("rest", "manualclosewindow", IsEnableShowRight, EnableShowRight, false),
        FLAG("rest", "floatwnd", IsEnableFloatWnd, EnableFloatWnd, false),
        NUM("rest", "long_duration", GetLongDuration, SetLongDuration, 15u, 20u),
        NUM("rest", "short_duration", GetShortDuration, SetShortDuration, 5u, 7u),
        NUM("rest", "long_delay", GetLongDelay, SetLongDelay, 4u, 3u),
        FLAG("rest", "enable_pomodoro", IsEnablePomodoro, EnablePomodoro, false),
        NUM("rest", "easy_work_duration", GetEasyWorkDuration, SetEasyWorkDuration, 45u, 60u),
        NUM("rest", "easy_short_duration", GetEasyShortDuration, SetEasyShortDuration, 5u, 10u),
        FLAG("rest", "showrestbeforenotify", IsEnableRestBeforeNotify, EnableRestNotifyBefore, false),
        FLAG("rest", "forcerest", IsEnableForceRest, EnableForceRest, false),
        FLAG("rest", "used_rest_timer", IsUsedRestTimer, SetUsedRestTimer, false),
        FLAG("rest", "24_format", IsEnable24Format, Enable24Format, true),
        FLAG("rest", "wallpaper", IsEnableRandLockWallpaper, EnableRandLockWallpaper, true),
        FLAG("rest", "green_window", IsEnableGreenWindow, EnableGreenWindow, false),
        FLAG("rest", "alert_sound", IsPlayBreakEndSoundEnabled, SetPlayBreakEndSoundEnabled, false),
        KeyCase {"rest", "wallpaper_path", "", [](CSetting& s) { s.SetLockWallpaperPath(QString::fromUtf8("/Users/\xC3\xA9/Pictures")); },
                 [](CSetting& s) { QString p; s.GetLockWallpaperPath(p); return p; }, QString::fromUtf8("/Users/\xC3\xA9/Pictures")},
        FLAG("rest", "custom_wallpaper", IsEnableCustomWallper, EnableCustomWallpaper, false),
        FLAG("rest", "auto_pause_timer", IsEnableAutoPauseTimer, EnableAutoPauseTimer, true),
        FLAG("rest", "leave_restart_timer", IsEnableLeaveRestartTimer, EnableLeaveRestartTimer, true),
        FLAG("rest", "pause_timer_minutes_unit", IsPauseTimerMinutesUnit, EnablePauseTimerMinutesUnit, true),
        FLAG("rest", "restart_timer_minutes_unit", IsRestartTimerMinutesUnit, EnableRestartTimerMinutesUnit, true),
        NUM("rest", "float_alpha", GetFloatAlpha, SetFloatAlpha, 100, 40),
        FLAG("rest", "enable_float_alpha", IsEnableFloatAlpha, EnableFloatAlpha, true),
        NUM("rest", "lock_alpha", GetLockAlpha, SetLockAlpha, 100, 70),
        FLAG("rest", "enable_lock_alpha", IsEnableLockAlpha, EnableLockAlpha, true),
        FLAG("rest", "play_break_music", IsPlayBreakStartSoundEnabled, SetPlayBreakStartSoundEnabled, false),
        TEXT("rest", "break_sound_pair", GetBreakSoundPair, SetBreakSoundPair, "classic", "soft"),
        FLAG("rest", "delay_timer", IsEnableDelayTimer, EnableDelayTimer, true),
        NUM("rest", "delay_times", GetDelayTimes, SetDelayTimes, 3, 5),
        FLAG("rest", "auto_restart_timer", IsEnableAutoRestartTimer, EnableAutoRestartTimer, false),
        FLAG("rest", "psw_protect", IsEnablePasswordProtect, EnablePasswordProtect, false),
        NUM("rest", "pause_interval", GetPauseInterval, SetPauseInterval, 3u, 8u),
        NUM("rest", "long_pause_interval", GetLongPauseInterval, SetLongPauseInterval, 15u, 30u),
        FLAG("rest", "lock_station", IsEnableLockWorkStation, EnableLockWorkStation, true),
        FLAG("rest", "short_lock_station", IsEnableShortLockWorkStation, EnableShortLockWorkStation, false),
        FLAG("rest", "float_progress", IsEnableFloatProgress, EnableFloatProgress, false),
        FLAG("rest", "short_seconds_unit", IsEnableShortSecondsUnit, EnableShortSecondsUnit, false),
        FLAG("rest", "easy_short_seconds_unit", IsEnableEasyShortSecondsUnit, EnableEasyShortSecondsUnit, false),
        KeyCase {"rest", "simple_reminder", "0", [](CSetting& s) { s.SetRemindMode(REMIND_NONE); },
                 [](CSetting& s) { return txt(int(s.GetRemindMode())); }, "2"},
        KeyCase {"rest", "remind_position", "1", [](CSetting& s) { s.SetRemindPosition(REMIND_POS_LEFT); },
                 [](CSetting& s) { return txt(int(s.GetRemindPosition())); }, "0"},
        FLAG("rest", "lock_fade", IsEnableLockFade, EnableLockFade, true),
        KeyCase {"rest", "lock_fade_speed", "3", [](CSetting& s) { s.SetLockFadeSpeed(FADE_SLOW); },
                 [](CSetting& s) { return txt(int(s.GetLockFadeSpeed())); }, "1"},
        NUM("rest", "lock_bg_style", GetLockBgStyle, SetLockBgStyle, 1, 17),
        // hotkey
        TEXT("hotkey", "inc_brightness_hk", GetBrightnessIncHotKey, SetBrightnessIncHotKey, "", "Ctrl+Alt+Up"),
        TEXT("hotkey", "dec_brightness_hk", GetBrightnessDecHotKey, SetBrightnessDecHotKey, "", "Ctrl+Alt+Down"),
        TEXT("hotkey", "inc_colortemp_hk", GetColorTempIncHotKey, SetColorTempIncHotKey, "", "Ctrl+Alt+Right"),
        TEXT("hotkey", "dec_colortemp_hk", GetColorTempDecHotKey, SetColorTempDecHotKey, "", "Ctrl+Alt+Left"),
        TEXT("hotkey", "disable_hk", GetDisableHotKey, SetDisableHotKey, "", "Meta+Shift+P"),
        TEXT("hotkey", "reading_hk", GetReadingHotKey, SetReadingHotKey, "", "ctrl+shift+r"),
        TEXT("hotkey", "editing_hk", GetEditingHotKey, SetEditingHotKey, "", "Ctrl+Shift+E"),
        // focus
        TEXT("focus", "focus_hk2", GetFocusHotKey, SetFocusHotKey, "", "Alt+F"),
        NUM("focus", "height", GetFocusHeight, SetFocusHeight, 300, 120),
        NUM("focus", "alpha", GetFocusAlpha, SetFocusAlpha, 50, 75),
        NUM("focus", "rgb", GetFocusRGB, SetFocusRGB, 0u, 0xFF336699u),
        TEXT("focus", "focus_blur_hk", GetFocusBlurHotKey, SetFocusBlurHotKey, "", "Alt+B"),
        FLAG("focus", "focus_blur_enable", IsFocusBlurEnable, EnableFocusBlur, false),
        FLAG("focus", "focus_blur_include_taskbar", IsFocusBlurIncludeTaskbar, EnableFocusBlurIncludeTaskbar, false),
        FLAG("focus", "focus_blur_animate", IsFocusBlurAnimateEnable, EnableFocusBlurAnimate, false),
        NUM("focus", "focus_blur_animate_duration", GetFocusBlurAnimateDurationMs, SetFocusBlurAnimateDurationMs, 300, 450),
        NUM("focus", "focus_blur_alpha", GetFocusBlurAlpha, SetFocusBlurAlpha, 60u, 35u),
        NUM("focus", "focus_blur_rgb", GetFocusBlurRGB, SetFocusBlurRGB, 0u, 0xFFFFFFFFu),
        FLAG("focus", "focus_blur_current_monitor", IsFocusBlurCurrentMonitor, EnableFocusBlurCurrentMonitor, true),
        // magic_window
        FLAG("magic_window", "magic_window", IsMagicWindowEnable, EnableMagicWindow, false),
        FLAG("magic_window", "magic_toolbar", IsMagicToolbarEnable, EnableMagicToolbar, false),
        KeyCase {"magic_window", "magic_toolbar_position", "3", [](CSetting& s) { s.SetMagicToolbarPositon(EnumMagicToolbarPosition(1)); },
                 [](CSetting& s) { return txt(int(s.GetMagicToolbarPosition())); }, "1"},
        NUM("magic_window", "magic_delay_time_per", GetMagicDelayTime, SetMagicDelayTime, 10u, 25u),
        NUM("magic_window", "magic_offset", GetMagicToolbarOffset, SetMagicToolbarOffset, 0, -12),
        NUM("magic_window", "magic_color", GetMagicToolbarRGB, SetMagicToolbarRGB, 16711808u, 0x00AA00u),
        KeyCase {"magic_window", "magic_dark_hk", "0|0", [](CSetting& s) { s.SetMagicDarkHotKey(5, 7); },
                 [](CSetting& s) { quint16 a = 1, b = 1; s.GetMagicDrakHotKey(a, b); return QString("%1|%2").arg(b).arg(a); }, "7|5"},
        KeyCase {"magic_window", "magic_gray_hk", "0|0", [](CSetting& s) { s.SetMagicGrayHotKey(65535, 2); },
                 [](CSetting& s) { quint16 a = 1, b = 1; s.GetMagicGrayHotKey(a, b); return QString("%1|%2").arg(b).arg(a); }, "2|65535"},
        // autodark
        KeyCase {"autodark", "app_theme", "4", [](CSetting& s) { s.SetAppTheme(EnumAppTheme(2)); },
                 [](CSetting& s) { return txt(int(s.GetAppTheme())); }, "2"},
        KeyCase {"autodark", "system_theme", "4", [](CSetting& s) { s.SetSystemTheme(EnumSystemTheme(0)); },
                 [](CSetting& s) { return txt(int(s.GetSystemTheme())); }, "0"},
        FLAG("autodark", "taskbar_transparent", IsTaskbarTransparent, EnableTaskbarTransparent, false),
    };
    return cases;
}

// Getters by name, for the file-driven table.
const QMap<QString, Getter>& getters()
{
    // Only getters are needed here, because fileValues writes the file by hand. Each entry turns
    // the loaded value into the text its rows expect, reshaped where that shows how the stored
    // text was split: hour:minute for the sunrise, (a,b) for the magic pair.
    static const QMap<QString, Getter> map = {
        {"ForceRest", [](CSetting& s) { return txt(s.IsEnableForceRest()); }},
        {"DelayTimes", [](CSetting& s) { return txt(s.GetDelayTimes()); }},
        {"AntiDisturb", [](CSetting& s) { return txt(s.IsAntiDisturb()); }},
        {"Sunrise", [](CSetting& s) { return QString("%1:%2").arg(PackedHour(s.GetSunrise())).arg(PackedMinute(s.GetSunrise())); }},
        {"Lang", [](CSetting& s) { return s.GetLang(); }},
        {"LockAlpha", [](CSetting& s) { return txt(s.GetLockAlpha()); }},
        {"RemindMode", [](CSetting& s) { return txt(int(s.GetRemindMode())); }},
        {"RemindPosition", [](CSetting& s) { return txt(int(s.GetRemindPosition())); }},
        {"PauseInterval", [](CSetting& s) { return txt(s.GetPauseInterval()); }},
        {"LongPauseInterval", [](CSetting& s) { return txt(s.GetLongPauseInterval()); }},
        {"BreakSounds", [](CSetting& s) {
             // The pair name alone would not show what the store chose. Appending the start and
             // end sound names lets a row check that an unknown pair falls back to the classic
             // sounds and that warm resolves to its own two.
             QString a, b;
             s.GetBreakStartSound(a);
             s.GetBreakEndSound(b);
             return s.GetBreakSoundPair() + ":" + a + ":" + b;
         }},
        {"LongDelay", [](CSetting& s) { return txt(s.GetLongDelay()); }},
        {"WorkDuration", [](CSetting& s) { return txt(s.GetWorkDuration()); }},
        {"EasyShortDuration", [](CSetting& s) { return txt(s.GetEasyShortDuration()); }},
        {"ShortDuration", [](CSetting& s) { return txt(s.GetShortDuration()); }},
        {"AnimateMs", [](CSetting& s) { return txt(s.GetFocusBlurAnimateDurationMs()); }},
        {"Transition", [](CSetting& s) { return txt(s.GetTransitionDuration()); }},
        {"FocusRGB", [](CSetting& s) { return txt(s.GetFocusRGB()); }},
        {"MagicColor", [](CSetting& s) { return txt(s.GetMagicToolbarRGB()); }},
        {"CurrentScreen", [](CSetting& s) { return s.GetCurrentScreenId(); }},
        {"MagicDark", [](CSetting& s) { quint16 a = 1, b = 1; s.GetMagicDrakHotKey(a, b); return QString("(%1,%2)").arg(a).arg(b); }},
    };
    return map;
}


// The one warning a call may log; any other warning about the settings fails the test.
void expectOneWarning(const QString& pattern)
{
    // Expects one match of pattern. QtTest fails the test if it never comes, and swallows exactly
    // one occurrence of it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
    // From here until the test function ends, any further warning that mentions settings fails the
    // test, a second copy of the expected one included.
    QTest::failOnWarning(QRegularExpression("[Ss]ettings"));
}

// The keys whose values are unsigned 32-bit numbers.
struct UnsignedKey {
    QString section;
    QString key;
    // What the getter gives and a save writes when the stored text is not an unsigned 32-bit
    // number, such as -1 or abc.
    unsigned int defaultValue;
    std::function<unsigned int(CSetting&)> get;
    std::function<void(CSetting&, unsigned int)> set;
    std::optional<unsigned int> bigReadsAs;   // what the getter gives for 2^31 and above, when it bounds
};

// Built once and shared by two data functions and their tests by row index. Keys whose getter
// applies no bound have an empty bigReadsAs, so a big value reads back as stored.
const QList<UnsignedKey>& unsignedKeys()
{
// getter and setter are member names pasted into lambdas. The ppver row is written out in full
// because its getter fills an out-parameter.
#define UKEY(sec, key, def, getter, setter, big) \
    UnsignedKey { sec, key, def, [](CSetting& s) { return s.getter(); }, [](CSetting& s, unsigned int v) { s.setter(v); }, big }
    // bigReadsAs traced: work_duration stored as 4294967295 reads 25, its default; long_delay
    // reads 1 instead of its default 4; transition_duration reads 65536. In every case the file
    // keeps the number stored.
    static const QList<UnsignedKey> keys = {
        UKEY("rest", "work_duration", 25u, GetWorkDuration, SetWorkDuration, 25u),
        UKEY("rest", "long_duration", 15u, GetLongDuration, SetLongDuration, 15u),
        UKEY("rest", "short_duration", 5u, GetShortDuration, SetShortDuration, 5u),
        UKEY("rest", "easy_work_duration", 45u, GetEasyWorkDuration, SetEasyWorkDuration, 45u),
        UKEY("rest", "easy_short_duration", 5u, GetEasyShortDuration, SetEasyShortDuration, 5u),
        UKEY("rest", "long_delay", 4u, GetLongDelay, SetLongDelay, 1u),
        UKEY("rest", "pause_interval", 3u, GetPauseInterval, SetPauseInterval, 3u),
        UKEY("rest", "long_pause_interval", 15u, GetLongPauseInterval, SetLongPauseInterval, 15u),
        UnsignedKey {"common", "ppver", 0u, [](CSetting& s) { unsigned int v = 7; s.GetPopVersion(v); return v; },
                     [](CSetting& s, unsigned int v) { s.SetPopVersion(v); }, std::nullopt},
        UKEY("common", "last_review", 0u, GetLastReviewTime, SetLastReviewTime, std::nullopt),
        UKEY("screen", "new_sunrise2", 393216u, GetSunrise, SetSunrise, std::nullopt),
        UKEY("screen", "new_sunset2", 1179648u, GetSunset, SetSunset, std::nullopt),
        UKEY("screen", "transition_duration", 65536u, GetTransitionDuration, SetTransitionDuration, 65536u),
        UKEY("magic_window", "magic_delay_time_per", 10u, GetMagicDelayTime, SetMagicDelayTime, std::nullopt),
        UKEY("magic_window", "magic_color", 0xFF0080u, GetMagicToolbarRGB, SetMagicToolbarRGB, std::nullopt),
        UKEY("focus", "focus_blur_alpha", 60u, GetFocusBlurAlpha, SetFocusBlurAlpha, std::nullopt),
    };
#undef UKEY
    return keys;
}

// Who owns what a run as root left among the user's files.
constexpr uid_t kOtherUser = 65534;

// What the user had, and where it went.
const QByteArray kUserFile("[common]\nlang=de_DE\n[rest]\nwork_duration=50\n[mine]\nnote=keep me\n");

// Selects one row of fileStates: what stands at the settings path, or where its link leads, before
// the store loads. The rows run from damaged content and wrong file types, through links into
// missing or read-only folders and files of another owner, to a full disk.
enum class FileState {
    TooLarge,
    WriteOnly,
    NothingReadable,
    OnlyAByteOrderMark,
    Folder,
    Fifo,
    SymlinkToFifo,
    SymlinkToDevice,
    SymlinkIntoMissingFolder,
    SymlinkIntoThreeMissingFolders,
    SymlinkToMissingFile,
    SymlinkIntoFolderNotMade,
    SymlinkToMissingFileInReadOnlyFolder,
    SymlinkToRegular,
    SymlinkToUnreadable,
    ReadOnlyFolder,
    SymlinkIntoReadOnlyFolder,
    ReadOnlyFile,
    OtherUsersFile,
    OtherUsersFolder,
    FullDisk,
    FullDiskUnreadable,
};

// Names of copies kept aside. Hidden and System are in the filter so that a fifo, a device node or
// a link kept aside is listed as well as a regular file. Unlike leftovers(), it does not wait for
// pending saves.
QStringList asideFiles()
{
    return QDir(settingsFolder()).entryList({"settings.dat.unreadable-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// Every name that begins with settings.dat., listed after pending saves finish so that a temporary
// left by a save shows up. The settings file itself has no dot suffix and is not listed.
QStringList leftovers()
{
    CSetting::WaitForAllSaves();
    return QDir(settingsFolder()).entryList({"settings.dat.*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// Permission bits of path, following a link. The setuid, setgid and sticky bits are kept, so an
// unexpected one fails the comparison. Returns -1 when stat fails, which no expected mode equals.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A write replaces the file (a new inode) and gives it a new time.
struct FileStamp {
    // Zero when stat failed; saveWithoutChangeWritesNothing checks that it is nonzero to know the
    // file was there.
    ino_t inode = 0;
    // Modification time in nanoseconds from st_mtim, so two writes within the same second still
    // differ when the filesystem keeps sub-second times.
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Waits for pending saves first, so the stamp reflects every write asked for so far. Both fields
// stay zero when the file is missing.
FileStamp stampOf(const QString& path)
{
    CSetting::WaitForAllSaves();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

// Lets FileState serve as a QTest column type, since addColumn and QFETCH carry values in
// QVariant.
Q_DECLARE_METATYPE(FileState)

class TestCSetting : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and before each row of a data-driven one.
    // Removing the file, after earlier saves have finished, gives every row a fresh start. Folders
    // and other files stay unless a test removes them.
    void init() { removeSettingsFile(); }

    void fileLivesInStableFolder()
    {
        // The folder is removed first so that its creation can be observed: the load alone makes
        // it, while the file itself is not written.
        QDir(settingsFolder()).removeRecursively();
        auto store = loadSettings();
        QVERIFY(QFileInfo(settingsFolder()).isDir());
        QCOMPARE(store->GetConfigFilePath(), settingsFile());
        QCOMPARE(store->GetProductPath(), settingsFolder());
        QCOMPARE(loadSettings()->GetConfigFilePath(), settingsFile());
        QVERIFY(!QFileInfo::exists(settingsFile()));   // loading alone writes nothing
        // GetInstance returns the same object each time. The stores loaded above are separate
        // objects that each read the file on their own.
        QCOMPARE(CSetting::GetInstance(), CSetting::GetInstance());
    }

    void firstSaveWritesEveryKey()
    {
        auto store = loadSettings();
        // SaveSetting only asks for the save; readSettingsFile waits for the writer before it
        // reads.
        store->SaveSetting();
        const QByteArray bytes = readSettingsFile();
        // The file opens with the UTF-8 byte-order mark followed at once by the first section
        // header. It uses bare \n line ends and ends with one.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF["));
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.endsWith('\n'));
        KIniWrap ini;
        QVERIFY(ini.LoadFile(settingsFile(), KIniWrap::Utf8));
        // Every key in keyCases appears in the first save, including those still at their default;
        // the row name in the message says which one is missing.
        for (const KeyCase& c : keyCases())
            QVERIFY2(ini.ReadAll().value(c.section).contains(c.key), qPrintable(c.section + "/" + c.key));
        // With no monitors noted, the monitor-list section holds a single entry for the default
        // screen id, screen.
        QCOMPARE(ini.ReadAll().value("screens").keys(), QStringList {"screen"});
        QCOMPARE(ini.ReadAll().value("screen").value("mode"), QString("9"));
        // rest, screen, common, autodark, magic_window, hotkey, focus, plus the monitor list
        QCOMPARE(ini.ReadAll().keys(), (QStringList {"autodark", "common", "focus", "hotkey", "magic_window", "rest", "screen", "screens"}));
    }

    void keys_data()
    {
        // Each row carries only an index into keyCases, so KeyCase never has to be a QTest column
        // type.
        QTest::addColumn<int>("row");
        for (int i = 0; i < keyCases().size(); ++i)
            QTest::newRow(qPrintable(keyCases()[i].section + "/" + keyCases()[i].key)) << i;
    }

    void keys()
    {
        QFETCH(int, row);
        const KeyCase& c = keyCases()[row];
        // Because init removed the file, the store loads from nothing and the getter shows the
        // built-in default.
        auto fresh = loadSettings();
        QCOMPARE(c.get(*fresh), c.defaultText);
        // The first save writes the default, and fileValue, which waits for the save, reads it
        // back through KIniWrap.
        fresh->SaveSetting();
        QCOMPARE(fileValue(c.section, c.key), c.defaultText);

        // Changed in memory, then saved again. The reloaded store checks that a load parses
        // exactly what the save wrote.
        c.change(*fresh);
        QCOMPARE(c.get(*fresh), c.changedText);
        fresh->SaveSetting();
        QCOMPARE(fileValue(c.section, c.key), c.changedText);
        auto reloaded = loadSettings();
        QCOMPARE(c.get(*reloaded), c.changedText);
    }

    void fileValues_data()
    {
        // Each row gives the raw file content, the getter to call, what it should return, and the
        // section/key whose written-back text is checked after the next save.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("key");            // section/key checked after the next save
        QTest::addColumn<QString>("writtenBack");

        // Any nonzero number reads as true, and the save normalises it to 1.
        QTest::newRow("flag 2 is true, saved as 1") << QByteArray("[rest]\nForceRest=2\n") << "ForceRest" << "1" << "rest/forcerest" << "1";
        // Non-numeric text reads as the default, and the save writes the default over it.
        QTest::newRow("non-number gives default") << QByteArray("[rest]\ndelay_times=abc\n") << "DelayTimes" << "3" << "rest/delay_times" << "3";
        // Section and key names match without regard to case. The save writes them in lower case,
        // which is the form the check here asks fileValue for.
        QTest::newRow("names in capitals") << QByteArray("[COMMON]\nAntiDisturb=0\n") << "AntiDisturb" << "0" << "common/antidisturb" << "0";
        // The sunrise is packed as hour * 65536 + minute: 7 * 65536 + 30 = 458782, which reads as
        // 7:30 and is written back unchanged.
        QTest::newRow("packed sunrise") << QByteArray("[screen]\nnew_sunrise2=458782\n") << "Sunrise" << "7:30" << "screen/new_sunrise2" << "458782";
        // 1440 unpacks to hour 0, minute 1440. The getter applies no minute bound here, and the
        // text is kept as written.
        QTest::newRow("hand-written sunrise kept") << QByteArray("[screen]\nnew_sunrise2=1440\n") << "Sunrise" << "0:1440" << "screen/new_sunrise2" << "1440";
        // An empty lang stays empty; it is not replaced by the en_us default.
        QTest::newRow("empty text is not the default") << QByteArray("[common]\nlang=\n") << "Lang" << "" << "common/lang" << "";
        // Lock alpha is bounded to 0..100: both 150 and -5 read 100. Unlike most numbers, the save
        // writes the bounded value rather than the stored text.
        QTest::newRow("lock alpha above range") << QByteArray("[rest]\nlock_alpha=150\n") << "LockAlpha" << "100" << "rest/lock_alpha" << "100";
        QTest::newRow("lock alpha negative") << QByteArray("[rest]\nlock_alpha=-5\n") << "LockAlpha" << "100" << "rest/lock_alpha" << "100";
        // An unknown style reads as 0 and the save writes 0; an unknown position reads 1 and the
        // save writes 1.
        QTest::newRow("unknown reminder style") << QByteArray("[rest]\nsimple_reminder=7\n") << "RemindMode" << "0" << "rest/simple_reminder" << "0";
        QTest::newRow("unknown reminder position") << QByteArray("[rest]\nremind_position=3\n") << "RemindPosition" << "1" << "rest/remind_position" << "1";
        // Zero is a valid number, so the file keeps it, but the getter gives 3. A negative value
        // is not an unsigned number, so it both reads and is written back as 3.
        QTest::newRow("pause interval 0 reads 3, kept 0") << QByteArray("[rest]\npause_interval=0\n") << "PauseInterval" << "3" << "rest/pause_interval" << "0";
        QTest::newRow("long pause interval 0 reads 15") << QByteArray("[rest]\nlong_pause_interval=0\n") << "LongPauseInterval" << "15" << "rest/long_pause_interval" << "0";
        QTest::newRow("negative pause interval") << QByteArray("[rest]\npause_interval=-2\n") << "PauseInterval" << "3" << "rest/pause_interval" << "3";
        // Pair names match case-sensitively. Warm is unknown, so it reads as classic with its two
        // sounds and the save writes classic.
        QTest::newRow("sound pair in capitals") << QByteArray("[rest]\nbreak_sound_pair=Warm\n") << "BreakSounds" << "classic:break_start:break_end" << "rest/break_sound_pair" << "classic";
        QTest::newRow("sound pair warm") << QByteArray("[rest]\nbreak_sound_pair=warm\n") << "BreakSounds" << "warm:low_warm:gentle_notice" << "rest/break_sound_pair" << "warm";
        // long_delay 0 reads as 1 and is kept as 0 in the file, while -3 is no unsigned number and
        // becomes the default 4.
        QTest::newRow("long delay 0 counts as 1") << QByteArray("[rest]\nlong_delay=0\n") << "LongDelay" << "1" << "rest/long_delay" << "0";
        QTest::newRow("long delay negative is no number") << QByteArray("[rest]\nlong_delay=-3\n") << "LongDelay" << "4" << "rest/long_delay" << "4";
        QTest::newRow("negative work duration") << QByteArray("[rest]\nwork_duration=-5\n") << "WorkDuration" << "25" << "rest/work_duration" << "25";
        // 2000000 is a valid unsigned number: the getter's bound gives 25, but the file keeps what
        // the user wrote. 1440 in the next row lies within the bound.
        QTest::newRow("absurd work duration") << QByteArray("[rest]\nwork_duration=2000000\n") << "WorkDuration" << "25" << "rest/work_duration" << "2000000";
        QTest::newRow("a day of work is allowed") << QByteArray("[rest]\nwork_duration=1440\n") << "WorkDuration" << "1440" << "rest/work_duration" << "1440";
        // The easy break behaves the same way: 99999 reads as 5 and stays in the file.
        QTest::newRow("absurd break") << QByteArray("[rest]\neasy_short_duration=99999\n") << "EasyShortDuration" << "5" << "rest/easy_short_duration" << "99999";
        // The file keeps -1 for this key even though the getter gives its default 300.
        QTest::newRow("negative animation") << QByteArray("[focus]\nfocus_blur_animate_duration=-1\n") << "AnimateMs" << "300" << "focus/focus_blur_animate_duration" << "-1";
        // Transition length packs hours the same way. 2 * 65536 = 131072 is two hours and reads as
        // stored. 1638400 = 25 * 65536 is more than a day, so it reads as the one-hour default
        // 65536.
        QTest::newRow("two-hour transition") << QByteArray("[screen]\ntransition_duration=131072\n") << "Transition" << "131072" << "screen/transition_duration" << "131072";
        QTest::newRow("absurd transition") << QByteArray("[screen]\ntransition_duration=1638400\n") << "Transition" << "65536" << "screen/transition_duration" << "1638400";
        // The schedule dialog offers 0 to 5 hours: a longer length within a day reads as its longest.
        QTest::newRow("transition beyond the dialog") << QByteArray("[screen]\ntransition_duration=524288\n") << "Transition" << "327680" << "screen/transition_duration" << "524288";
        // 24 * 65536 = 1572864 is a whole day, which is within a day, so it reads as 5 hours,
        // 327680.
        QTest::newRow("transition of a whole day") << QByteArray("[screen]\ntransition_duration=1572864\n") << "Transition" << "327680" << "screen/transition_duration" << "1572864";
        // 5 * 65536 + 1 = 327681, one minute over five hours, also reads as 327680. 4 * 65536 + 59
        // = 262203 is under five hours and reads as stored.
        QTest::newRow("transition of 5 h 1 min") << QByteArray("[screen]\ntransition_duration=327681\n") << "Transition" << "327680" << "screen/transition_duration" << "327681";
        QTest::newRow("transition of 4 h 59 min") << QByteArray("[screen]\ntransition_duration=262203\n") << "Transition" << "262203" << "screen/transition_duration" << "262203";
        // Hour 0 with minute 90 gives a length of 0, while the text stays in the file.
        QTest::newRow("transition minute 90 is no length") << QByteArray("[screen]\ntransition_duration=90\n") << "Transition" << "0" << "screen/transition_duration" << "90";
        // 2^32 - 1 is read as unsigned for each colour key, not cut to -1.
        QTest::newRow("colour read unsigned") << QByteArray("[focus]\nrgb=4294967295\n") << "FocusRGB" << "4294967295" << "focus/rgb" << "4294967295";
        QTest::newRow("every colour read unsigned") << QByteArray("[magic_window]\nmagic_color=4294967295\n") << "MagicColor" << "4294967295" << "magic_window/magic_color" << "4294967295";
        // Short breaks are accepted up to 86400. 86401 reads as the default 5, but the file keeps
        // it.
        QTest::newRow("short break in seconds") << QByteArray("[rest]\nshort_duration=3000\n") << "ShortDuration" << "3000" << "rest/short_duration" << "3000";
        QTest::newRow("short break of a day") << QByteArray("[rest]\nshort_duration=86400\n") << "ShortDuration" << "86400" << "rest/short_duration" << "86400";
        QTest::newRow("short break over a day") << QByteArray("[rest]\nshort_duration=86401\n") << "ShortDuration" << "5" << "rest/short_duration" << "86401";
        // A lower-case id such as screen_0123abcd is kept. Upper-case hex, a short id or another
        // section's name reads as the default screen, and the save writes screen over it.
        QTest::newRow("valid current screen") << QByteArray("[screen]\ncurrent_screenid=screen_0123abcd\n") << "CurrentScreen" << "screen_0123abcd" << "screen/current_screenid" << "screen_0123abcd";
        QTest::newRow("upper-case hex screen id") << QByteArray("[screen]\ncurrent_screenid=screen_0123ABCD\n") << "CurrentScreen" << "screen" << "screen/current_screenid" << "screen";
        QTest::newRow("foreign section as screen id") << QByteArray("[screen]\ncurrent_screenid=rest\n") << "CurrentScreen" << "screen" << "screen/current_screenid" << "screen";
        QTest::newRow("short screen id") << QByteArray("[screen]\ncurrent_screenid=screen_12\n") << "CurrentScreen" << "screen" << "screen/current_screenid" << "screen";
        // The file holds the pair as second|first: 3|9 gives a = 9 and b = 3, printed (a,b) as
        // (9,3), and is written back as it came.
        QTest::newRow("magic pair") << QByteArray("[magic_window]\nmagic_dark_hk=3|9\n") << "MagicDark" << "(9,3)" << "magic_window/magic_dark_hk" << "3|9";
        // A single number fills the first stored field, b = 3, and leaves a at 0; the save writes
        // both fields as 3|0.
        QTest::newRow("magic pair one part") << QByteArray("[magic_window]\nmagic_dark_hk=3\n") << "MagicDark" << "(0,3)" << "magic_window/magic_dark_hk" << "3|0";
        // Three fields do not make a pair: both parts read 0, and 0|0 replaces the text.
        QTest::newRow("magic pair three parts") << QByteArray("[magic_window]\nmagic_dark_hk=1|2|3\n") << "MagicDark" << "(0,0)" << "magic_window/magic_dark_hk" << "0|0";
        // A non-numeric field alone reads 0 while the other keeps its value: x|4 gives b = 0 and a
        // = 4, written back as 0|4.
        QTest::newRow("magic pair not a number") << QByteArray("[magic_window]\nmagic_dark_hk=x|4\n") << "MagicDark" << "(4,0)" << "magic_window/magic_dark_hk" << "0|4";
        // Each field keeps its low 16 bits: 70000 - 65536 = 4464.
        QTest::newRow("magic pair low 16 bits") << QByteArray("[magic_window]\nmagic_dark_hk=70000|1\n") << "MagicDark" << "(1,4464)" << "magic_window/magic_dark_hk" << "4464|1";
    }

    void fileValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, getter);
        QFETCH(QString, expected);
        QFETCH(QString, key);
        QFETCH(QString, writtenBack);
        // writeSettingsFile makes the folder when needed and waits for earlier saves, so no
        // pending save can overwrite the hand-written content.
        QVERIFY(writeSettingsFile(file));
        auto store = loadSettings();
        // For a misspelt name, operator[] on the const map would return an empty std::function,
        // and calling it would throw. This check fails the row with a clear message first.
        QVERIFY(getters().contains(getter));
        QCOMPARE(getters()[getter](*store), expected);
        // Not waited for here; fileValue waits before it reads.
        store->SaveSetting();
        const QStringList parts = key.split('/');
        QCOMPARE(fileValue(parts[0], parts[1]), writtenBack);
    }

    void setterNormalisations()
    {
        auto s = loadSettings();
        // Pairs of value set and value read back. In-range values are kept, while -1 and 150 both
        // become 100, the same bounds the file's lock_alpha gets.
        const QList<QPair<int, int>> alpha {{100, 100}, {99, 99}, {0, 0}, {-1, 100}, {150, 100}};
        for (const auto& [in, out] : alpha) {
            s->SetLockAlpha(in);
            QCOMPARE(s->GetLockAlpha(), out);
        }
        s->SetRemindMode(REMIND_SIMPLE);
        QCOMPARE(s->GetRemindMode(), REMIND_SIMPLE);
        // An unknown mode number set directly reads as REMIND_FULL, and an unknown position reads
        // as REMIND_POS_CENTER.
        s->SetRemindMode(EnumRemindMode(5));
        QCOMPARE(s->GetRemindMode(), REMIND_FULL);
        s->SetRemindPosition(REMIND_POS_RIGHT);
        QCOMPARE(s->GetRemindPosition(), REMIND_POS_RIGHT);
        s->SetRemindPosition(EnumRemindPosition(-1));
        QCOMPARE(s->GetRemindPosition(), REMIND_POS_CENTER);
        // Pair names are checked as given: focus is accepted, while Focus is not and gives
        // classic.
        s->SetBreakSoundPair("focus");
        QCOMPARE(s->GetBreakSoundPair(), QString("focus"));
        s->SetBreakSoundPair("Focus");
        QCOMPARE(s->GetBreakSoundPair(), QString("classic"));
        // Zero for the pause interval reads 3, and zero for the long delay reads 1, the same as
        // when they come from the file.
        s->SetPauseInterval(0);
        QCOMPARE(s->GetPauseInterval(), 3u);
        s->SetLongDelay(0);
        QCOMPARE(s->GetLongDelay(), 1u);
        // unsigned(-10) wraps to 4294967286, far over the bound, so the getter gives the default
        // 25.
        s->SetWorkDuration(unsigned(-10));
        QCOMPARE(s->GetWorkDuration(), 25u);

        // The sentinel shows that with no path set, the getter returns false and leaves its
        // out-parameter alone.
        QString path("untouched");
        QVERIFY(!s->GetLockWallpaperPath(path));
        QCOMPARE(path, QString("untouched"));
    }

    void unknownEntriesSurviveSaves()
    {
        // A foreign section and key, a line that is not key=value, and a known key after it. The
        // names come back in lower case through fileValue.
        QVERIFY(writeSettingsFile("[Extra]\nFoo=Bar Baz\n[rest]\nunknown_key=7\nwork_duration=30\n# stray line\nForceRest=1\n"));
        auto store = loadSettings();
        QCOMPARE(store->GetWorkDuration(), 30u);
        QVERIFY(store->IsEnableForceRest());   // a bad line does not end the file
        store->SaveSetting();
        // Saved twice, so entries the store does not know must survive more than one rewrite.
        store->SaveSetting();
        // A value with spaces is kept whole, and the section and key names are written in lower
        // case.
        QCOMPARE(fileValue("extra", "foo"), QString("Bar Baz"));
        QCOMPARE(fileValue("rest", "unknown_key"), QString("7"));
        QCOMPARE(fileValue("rest", "forcerest"), QString("1"));
        // Lines that are not key=value are dropped by the save.
        QVERIFY(!readSettingsFile().contains("stray"));
    }

    void repeatedSaveWritesSameFile()
    {
        auto store = loadSettings();
        store->SetLang("fr_FR");
        store->SaveSetting();
        const QByteArray first = readSettingsFile();
        // A second save of unchanged values gives byte-identical content.
        store->SaveSetting();
        QCOMPARE(readSettingsFile(), first);
    }

    void failedSaveKeepsOldFile()
    {
        auto store = loadSettings();
        store->SetLang("de_DE");
        store->SaveSetting();
        const QByteArray old = readSettingsFile();
        store->SetLang("ja_JP");
        {
            // While limit lives, saves fail. active() confirms the limit took effect before the
            // test relies on the failure.
            WriteLimit limit(64);
            QVERIFY(limit.active());
            expectOneWarning("could not be saved");
            QVERIFY(!saveAndWait(*store));
        }
        // The failed save leaves the earlier file as it was, with no temporary beside it.
        QCOMPARE(readSettingsFile(), old);
        QCOMPARE(QDir(settingsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {"settings.dat"});
        QCOMPARE(store->GetLang(), QString("ja_JP"));   // memory keeps the value for the next save
        // With the limit gone, the next save writes the value memory kept.
        store->SaveSetting();
        QCOMPARE(loadSettings()->GetLang(), QString("ja_JP"));
    }

    // A failure that lasts is told once, with its reason, however often the save is tried;
    // another cause is told in its turn, and so is the first once a save has worked in between.
    void aFailureIsToldOncePerCause()
    {
        auto store = loadSettings();
        QVERIFY(saveAndWait(*store));
        // The expected text ends with the system's message for EFBIG, the error a write meets
        // while a WriteLimit lives.
        const QString full = "could not be saved to .*settings\\.dat: writing a temporary file in .*: "
            + QRegularExpression::escape(qt_error_string(EFBIG));
        // An oversized file is refused with its own cause.
        const QString tooLarge = "could not be saved to .*settings\\.dat: .*larger than";
        // Any settings warning not matched by an ignoreMessage now fails the test, so a repeat of
        // a cause already told is caught.
        QTest::failOnWarning(QRegularExpression("[Ss]ettings"));
        // One ignoreMessage covers a single occurrence and two failing saves follow, so a second
        // warning for the same cause would not be swallowed and would fail the test.
        const auto failTwice = [&](const QString& told) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(told));
            for (int attempt = 0; attempt < 2; ++attempt)
                QVERIFY(!saveAndWait(*store));
        };
        store->SetLang("ja_JP");
        {
            WriteLimit limit(64);
            QVERIFY(limit.active());
            failTwice(full);
            // The size differs at each try; the cause does not.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(tooLarge));
            // A path of kMaxFileSize characters, and then one more, each makes the file too large,
            // by different amounts; one warning must cover both.
            for (const int extra : {0, 1}) {
                QVERIFY(store->SetLockWallpaperPath(QString(KIniWrap::kMaxFileSize + extra, QLatin1Char('p'))));
                QVERIFY(!saveAndWait(*store));
            }
            // Clearing the path brings back the full-disk cause, which is told again because
            // another cause came in between.
            QVERIFY(store->SetLockWallpaperPath(QString()));
            failTwice(full);
        }
        // After a save that works, the same cause counts as new, so failTwice expects one more
        // warning.
        QVERIFY(saveAndWait(*store));
        store->SetLang("fr_FR");
        {
            WriteLimit limit(64);
            failTwice(full);
        }
        QVERIFY(saveAndWait(*store));
        QCOMPARE(fileValue("common", "lang"), QString("fr_FR"));
    }

    void lineBreaksAreRefused()
    {
        auto store = loadSettings();
        // Each of these setters refuses text that holds a line feed, a carriage return or a NUL:
        // it returns false and keeps the old value, so no value can add a section or key of its
        // own to the file.
        QVERIFY(!store->SetLang("de_DE\n[rest]\nforcerest=1"));
        QVERIFY(!store->SetLockWallpaperPath("/tmp/a\rforcerest=1"));
        QVERIFY(!store->SetEditingHotKey("Ctrl+E\n"));
        QVERIFY(!store->SetCurrentScreenId("screen\n[rest]"));
        QVERIFY(!store->SetLang(QString("de_DE") + QChar(0) + "x"));
        QVERIFY(!store->SetFocusHotKey(QString("Alt+F") + QChar(0)));
        QCOMPARE(store->GetLang(), QString("en_us"));
        // Spaces and an equals sign inside a value are accepted and read back unchanged.
        QVERIFY(store->SetLockWallpaperPath("/tmp/a b=c"));
        store->SaveSetting();
        auto back = loadSettings();
        QCOMPARE(back->GetLang(), QString("en_us"));
        // The refused text never reached the file: forcerest stays at its default, false.
        QVERIFY(!back->IsEnableForceRest());
        QCOMPARE(back->GetCurrentScreenId(), QString("screen"));
        QString path;
        QVERIFY(back->GetLockWallpaperPath(path));
        QCOMPARE(path, QString("/tmp/a b=c"));
    }

    void runtimeValuesDoNotPersist()
    {
        auto store = loadSettings();
        // Runtime state set in memory only; the save writes none of it.
        store->EnableWiderBrightnessRange(true);
        store->SetTimerPaused(true);
        store->AddTimerDelayedTimes();
        store->AddTimerDelayedTimes();
        QCOMPARE(store->GetTimerDelayedTimes(), 2u);
        store->SetVersion("9.9");
        store->SaveSetting();
        auto back = loadSettings();
        QVERIFY(!back->IsEnableWiderBrightnessRange());
        QVERIFY(!back->IsTimerPaused());
        QCOMPARE(back->GetTimerDelayedTimes(), 0u);
        QString version;
        QVERIFY(back->GetVersion(version));
        // Whatever was set, a loaded store reports version 1.0, and the file holds no 9.9.
        QCOMPARE(version, QString("1.0"));
        QVERIFY(!readSettingsFile().contains("9.9"));
        // Resetting the delay count brings it back to zero in the store that did the counting.
        store->ResetTimerDelayedTimes();
        QCOMPARE(store->GetTimerDelayedTimes(), 0u);
    }

    void runtimeFlags()
    {
        // Each runtime flag with its setter and getter, and a name for the failure message.
        struct Flag {
            const char* name;
            std::function<void(CSetting&, bool)> set;
            std::function<bool(CSetting&)> get;
        };
        const QList<Flag> flags {
            {"colour temperature setting disabled", [](CSetting& s, bool on) { s.DiableColorTempSet(on); }, [](CSetting& s) { return s.IsDisableColorTempSet(); }},
            {"in colour-temperature disable", [](CSetting& s, bool on) { s.SetInColorTempDisable(on); }, [](CSetting& s) { return s.IsInColorTempDisable(); }},
            {"in full screen", [](CSetting& s, bool on) { s.SetInFullScreen(on); }, [](CSetting& s) { return s.IsInFullScreen(); }},
            {"in hit rule", [](CSetting& s, bool on) { s.SetInHitRule(on); }, [](CSetting& s) { return s.IsInHitRule(); }},
            {"popping", [](CSetting& s, bool on) { s.SetPoping(on); }, [](CSetting& s) { return s.IsPoping(); }},
        };
        auto store = loadSettings();
        // Every flag starts false in a fresh store and turns true when set.
        for (const Flag& f : flags) {
            QVERIFY2(!f.get(*store), f.name);
            f.set(*store, true);
            QVERIFY2(f.get(*store), f.name);
        }
        // A 64-bit handle value round-trips in memory.
        store->SetMainTabWnd(0x1234567890ull);
        QCOMPARE(store->GetMainTabWnd(), 0x1234567890ull);
        // Saved and then reloaded: neither the flags nor the handle come back from the file.
        store->SaveSetting();
        auto back = loadSettings();
        for (const Flag& f : flags)
            QVERIFY2(!f.get(*back), f.name);
        QCOMPARE(back->GetMainTabWnd(), 0ull);
    }

    void recordsPointerPosition()
    {
        auto store = loadSettings();
        // Before any record, the point is a null QPoint.
        QCOMPARE(store->GetLastMousePoint(), QPoint());
        // QCursor::setPos needs a GUI application object, which QTEST_MAIN creates.
        QCursor::setPos(QPoint(321, 123));
        QVERIFY(store->RecordLastMousePoint());
        // The record stores what QCursor::pos() reports; the next comparison checks that the move
        // itself took.
        QCOMPARE(store->GetLastMousePoint(), QCursor::pos());
        QCOMPARE(store->GetLastMousePoint(), QPoint(321, 123));
    }

    void changeWithoutSaveIsLost()
    {
        auto store = loadSettings();
        // A first save makes the file exist with forcerest at its default; the change after it is
        // never saved.
        store->SaveSetting();
        store->EnableForceRest(true);
        QVERIFY(store->IsEnableForceRest());
        // A fresh load reads the file, which never saw the change.
        QVERIFY(!loadSettings()->IsEnableForceRest());
    }

    void lastLaunchTimeIsCutTo32Bits_data()
    {
        QTest::addColumn<qint64>("secs");
        QTest::addColumn<int>("stored");
        // 1767225600 fits in a signed 32-bit int and is stored as it is.
        QTest::newRow("2026") << qint64(1767225600) << 1767225600;
        // 2208988800 is above 2^31 - 1, so cut to 32 bits it wraps to 2208988800 - 4294967296 =
        // -2085978496.
        QTest::newRow("after 2038") << qint64(2208988800) << int(qint32(quint32(2208988800u)));
    }

    void lastLaunchTimeIsCutTo32Bits()
    {
        QFETCH(qint64, secs);
        QFETCH(int, stored);
        auto store = loadSettings();
        // A fresh store has no launch time and does not count as a new launch.
        QCOMPARE(store->GetLastLaunchTime(), 0);
        QVERIFY(!store->IsNewLaunch());
        // The local clock is faked only around the update. Real time is back before any QCOMPARE
        // could return early and leave the clock faked.
        sysapi::testing::clock::setLocalNow(QDateTime::fromSecsSinceEpoch(secs));
        store->UpdateLastLaunchTime();
        sysapi::testing::clock::useRealTime();
        QCOMPARE(store->GetLastLaunchTime(), stored);
        store->SaveSetting();
        // The cut value is what the file holds and what a reload gives.
        QCOMPARE(loadSettings()->GetLastLaunchTime(), stored);
    }

    void passwordIsStoredHashed()
    {
        auto store = loadSettings();
        // With no password set, every check fails, the empty string included.
        QVERIFY(!store->GetPassword(""));
        QVERIFY(!store->GetPassword("anything"));
        // Setting an empty password stores an empty psw value.
        store->SetPassword("");
        store->SaveSetting();
        QCOMPARE(fileValue("rest", "psw"), QString());

        store->SetPassword(QString::fromUtf8("s3cr\xC3\xABt"));
        store->SaveSetting();
        const QString stored = fileValue("rest", "psw");
        // The stored value starts with the pbkdf2-sha256 tag, and neither the plain text nor its
        // base64 form appears in it.
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("s3cr"));
        QVERIFY(!stored.contains(QString::fromLatin1(QString::fromUtf8("s3cr\xC3\xABt").toUtf8().toBase64())));
        // SetPassword alone does not save: after pending saves finish, the file still holds the
        // earlier hash.
        store->SetPassword("");
        QCOMPARE(fileValue("rest", "psw"), stored);

        auto back = loadSettings();
        QVERIFY(back->GetPassword(QString::fromUtf8("s3cr\xC3\xABt")));
        // Only the exact password checks; a close spelling, a trailing space or the empty string
        // all fail.
        QVERIFY(!back->GetPassword("s3cret"));
        QVERIFY(!back->GetPassword(QString::fromUtf8("s3cr\xC3\xABt ")));
        QVERIFY(!back->GetPassword(""));

        back->SetPassword(QString::fromUtf8("s3cr\xC3\xABt"));
        back->SaveSetting();
        QVERIFY(fileValue("rest", "psw") != stored);   // fresh salt each time
    }

    void legacyPasswordIsReplacedOnLoad_data()
    {
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QString>("password");
        // A legacy value that is base64 of UTF-8 text. On load it is replaced by a hash of the
        // decoded text.
        QTest::newRow("base64 text") << QString::fromLatin1(QString::fromUtf8("p\xC3\xA4ss word").toUtf8().toBase64()) << QString::fromUtf8("p\xC3\xA4ss word");
        // A legacy value that is not base64 yields no password: the stored value changes but is no
        // hash, and no password checks against it.
        QTest::newRow("not base64") << QString("!!not base64!!") << QString();
    }

    void legacyPasswordIsReplacedOnLoad()
    {
        QFETCH(QString, legacy);
        QFETCH(QString, password);
        // psw_protect=1 lets the test check that protection stays on, whatever became of the
        // password.
        QVERIFY(writeSettingsFile("[rest]\npsw=" + legacy.toUtf8() + "\npsw_protect=1\n"));
        auto store = loadSettings();
        // Saved once the monitors at hand are known, which the display controller tells at once.
        store->NoteConnectedScreens({});
        // fileValue waits for the save that NoteConnectedScreens asked for.
        const QString now = fileValue("rest", "psw");
        QVERIFY(now != legacy);
        QCOMPARE(now.startsWith("pbkdf2-sha256$"), !password.isEmpty());
        // The decoded password checks when there is one. In the non-base64 row the password is
        // empty, and checking it fails.
        QCOMPARE(store->GetPassword(password), !password.isEmpty());
        // The old stored text itself is never accepted as the password.
        QVERIFY(!store->GetPassword(legacy));
        QVERIFY(store->IsEnablePasswordProtect());
    }

    void unsignedKeysReadUnsigned_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        // Four rows per key: -1 and abc are not unsigned numbers, while 2^31 and 2^32 - 1 are.
        for (int i = 0; i < unsignedKeys().size(); ++i) {
            const QString name = unsignedKeys()[i].key;
            QTest::addRow("%s -1", qPrintable(name)) << i << "-1" << false;
            QTest::addRow("%s 2^31", qPrintable(name)) << i << "2147483648" << true;
            QTest::addRow("%s 2^32-1", qPrintable(name)) << i << "4294967295" << true;
            QTest::addRow("%s abc", qPrintable(name)) << i << "abc" << false;
        }
    }

    // A stored value is kept when it is an unsigned 32-bit number and gives the default otherwise;
    // the getters' own bounds apply on top, without changing what is kept.
    void unsignedKeysReadUnsigned()
    {
        QFETCH(int, row);
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        const UnsignedKey& k = unsignedKeys()[row];
        // A file that holds only this key, so every other value is at its default.
        QVERIFY(writeSettingsFile("[" + k.section.toUtf8() + "]\n" + k.key.toUtf8() + "=" + stored.toUtf8() + "\n"));
        auto store = loadSettings();
        // kept is what the file must hold after the saves: the stored number when it is valid,
        // else the default.
        const unsigned int kept = valid ? stored.toUInt() : k.defaultValue;
        // Every valid row stores 2^31 or more, so a bounded getter gives bigReadsAs and an
        // unbounded one gives the number itself; invalid rows give the default.
        QCOMPARE(k.get(*store), valid ? k.bigReadsAs.value_or(kept) : k.defaultValue);
        QVERIFY(saveAndWait(*store));
        QCOMPARE(fileValue(k.section, k.key), QString::number(kept));
        // A second store loaded from the saved file saves again and still keeps the number, so the
        // getter's bound never reaches the file.
        QVERIFY(saveAndWait(*loadSettings()));
        QCOMPARE(fileValue(k.section, k.key), QString::number(kept));
    }

    void unsignedKeysSurviveSaveAndLoad_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<uint>("value");
        for (int i = 0; i < unsignedKeys().size(); ++i) {
            const QString name = unsignedKeys()[i].key;
            // 2^31 is the smallest value a signed int cannot hold, and 2^32 - 1 the largest
            // unsigned one.
            QTest::addRow("%s 2^31", qPrintable(name)) << i << 2147483648u;
            QTest::addRow("%s 2^32-1", qPrintable(name)) << i << 4294967295u;
        }
    }

    void unsignedKeysSurviveSaveAndLoad()
    {
        QFETCH(int, row);
        QFETCH(uint, value);
        const UnsignedKey& k = unsignedKeys()[row];
        auto store = loadSettings();
        // The setter takes the big value as it is; the getter's bound applies only when reading.
        k.set(*store, value);
        QVERIFY(saveAndWait(*store));
        // The file holds the decimal text of the full unsigned value, never a negative number.
        QCOMPARE(fileValue(k.section, k.key), QString::number(value));
        auto back = loadSettings();
        // A reload reads the number as unsigned, and a getter that bounds its value applies that
        // bound.
        QCOMPARE(k.get(*back), k.bigReadsAs.value_or(value));
        QVERIFY(saveAndWait(*back));
        QCOMPARE(fileValue(k.section, k.key), QString::number(value));
    }

    void fileStates_data()
    {
        // Columns: the state to build; whether the load sees the user's de_DE and 50; what the
        // first save returns; a pattern for the one settings warning expected, empty for none; and
        // whether a copy named settings.dat.unreadable- plus a stamp is expected.
        QTest::addColumn<FileState>("state");
        QTest::addColumn<bool>("loadsUserValues");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("keptAside");

        // Why it could not be read, then what became of it.
        const QString unreadable = "^Settings file .*/settings\\.dat could not be read: %1; it is kept as "
                                   ".*/settings\\.dat\\.unreadable-20260102T030405Z and a new one is written$";
        const QString notSaved = "could not be saved";
        // The file is larger than KIniWrap::kMaxFileSize. It is not read but kept aside, and a new
        // file with default values is written.
        QTest::newRow("too large") << FileState::TooLarge << false << true << unreadable.arg("it is larger than 2 MiB") << true;
        // Reading a file the user may not read fails with EACCES, and the file is kept aside.
        QTest::newRow("write-only") << FileState::WriteOnly << false << true
                                    << unreadable.arg(QRegularExpression::escape(qt_error_string(EACCES))) << true;
        // Binary bytes with NULs are not text.
        QTest::newRow("nothing readable") << FileState::NothingReadable << false << true << unreadable.arg("it is not text") << true;
        // An empty file, as one that holds nothing at all: nothing to keep, nothing to tell.
        QTest::newRow("only a byte-order mark") << FileState::OnlyAByteOrderMark << false << true << QString() << false;
        // A folder stands where the file goes: it is kept aside as a whole.
        QTest::newRow("a folder") << FileState::Folder << false << true << unreadable.arg("it is a folder") << true;
        // Anything but a regular file is never read and kept aside (a link to one as the link), and
        // a new file takes the name: every change is saved.
        QTest::newRow("a fifo") << FileState::Fifo << false << true << unreadable.arg("it is a named pipe") << true;
        // A link is judged by what it leads to: a fifo reached through a link is refused as a
        // named pipe, but the link is what goes aside.
        QTest::newRow("symlink to a fifo") << FileState::SymlinkToFifo << false << true << unreadable.arg("it is a named pipe")
                                           << true;
        QTest::newRow("symlink to a device") << FileState::SymlinkToDevice << false << true << unreadable.arg("it is a device")
                                             << true;
        // A link to a readable regular file serves as the file: the user's values load and the
        // save writes through the link, with no warning.
        QTest::newRow("symlink to a regular file") << FileState::SymlinkToRegular << true << true << QString() << false;
        // A link whose file is not there yet is written through; its missing folders are made,
        // for the owner only, and that is told.
        QTest::newRow("symlink into a missing folder")
            << FileState::SymlinkIntoMissingFolder << false << true
            << "^Settings file .*/settings\\.dat is a link to .*/dotfiles/soflumina/soflumina\\.ini, whose folder was "
               "missing: the folders .*/dotfiles and .*/dotfiles/soflumina are made, readable by you only, and the "
               "settings are written there$"
            << false;
        QTest::newRow("symlink into three missing folders")
            << FileState::SymlinkIntoThreeMissingFolders << false << true
            << "^Settings file .*/settings\\.dat is a link to .*/dotfiles/a/b/soflumina\\.ini, whose folder was missing: "
               "the folders (.*/dotfiles), \\1/a and \\1/a/b are made, readable by you only, and the settings are written "
               "there$"
            << false;
        // A link to a missing file in an existing folder is written through without any warning.
        QTest::newRow("symlink to a missing file") << FileState::SymlinkToMissingFile << false << true << QString() << false;
        // No file there, none claimed, and no later save promised while the folder refuses: what
        // the user can do is said instead.
        const QString makeWritable = "; to have the settings saved, make the folder (.*/%1) writable \\(chmod u\\+rwx \\1\\)$";
        // Under a read-only dotfiles folder, the missing soflumina folder cannot be made. The save
        // fails with EACCES, and the warning says to make dotfiles writable.
        QTest::newRow("symlink into a folder that cannot be made")
            << FileState::SymlinkIntoFolderNotMade << false << false
            << "^Settings could not be saved to .*/settings\\.dat: it is a link to .*/dotfiles/soflumina/soflumina\\.ini, "
               "whose folder is missing: making the folder .*/dotfiles/soflumina: "
                   + QRegularExpression::escape(qt_error_string(EACCES)) + "; there is no settings file"
                   + makeWritable.arg("dotfiles")
            << false;
        // Text with no section and no key=value line counts as unreadable; the link to it is what
        // is kept aside.
        QTest::newRow("symlink to an unreadable file")
            << FileState::SymlinkToUnreadable << false << true << unreadable.arg("it holds no line of settings") << true;
        // The file takes writes, its folder refuses a new one: the warning names the folder.
        const QString folderRefuses = notSaved + " to .*/settings\\.dat: creating a temporary file in %1: "
            + QRegularExpression::escape(qt_error_string(EACCES)) + "; ";
        // The file is readable, so the user's values load, but no temporary can be made beside it:
        // the save fails and the file stays untouched.
        QTest::newRow("read-only folder")
            << FileState::ReadOnlyFolder << true << false
            << folderRefuses.arg(QRegularExpression::escape(settingsFolder())) + "the file there is unchanged"
                   + makeWritable.arg("soflumina")
            << false;
        // The same through a link; the folder named is the link target's folder, dotfiles.
        QTest::newRow("symlink into a read-only folder")
            << FileState::SymlinkIntoReadOnlyFolder << true << false
            << folderRefuses.arg(".*/dotfiles") + "the file there is unchanged" + makeWritable.arg("dotfiles") << false;
        // A missing file behind a link in a read-only folder: nothing loads, nothing is written,
        // and the warning does not claim a file is unchanged.
        QTest::newRow("symlink to a missing file in a read-only folder")
            << FileState::SymlinkToMissingFileInReadOnlyFolder << false << false
            << folderRefuses.arg(".*/dotfiles") + "there is no settings file" + makeWritable.arg("dotfiles") << false;
        // Made read-only by its owner, the user: kept as it is, and said so with what to do.
        QTest::newRow("read-only file")
            << FileState::ReadOnlyFile << true << false
            << "^Settings could not be saved to (.*/settings\\.dat): it is read-only; the file there is unchanged; to "
               "have the settings saved, make it writable \\(chmod u\\+w \\1\\)$"
            << false;
        // Left by a run as root, readable but not writable: replaced by a file of the user's own,
        // as the numbers of monitors are, so every change is kept.
        QTest::newRow("a file of another user's") << FileState::OtherUsersFile << true << true << QString() << false;
        QTest::newRow("a folder of another user's")
            << FileState::OtherUsersFolder << true << false
            << folderRefuses.arg(QRegularExpression::escape(settingsFolder())) + "the file there is unchanged; to have the "
                   "settings saved, take the folder (.*/soflumina) back \\(sudo chown \\S+ \\1\\)$"
            << false;
        // A readable file on a full disk: the values load, the temporary cannot be written, and
        // the old file stays.
        QTest::newRow("full disk") << FileState::FullDisk << true << false
                                   << notSaved + " to .*/settings\\.dat: writing a temporary file in .*; the file there is "
                                                 "unchanged$"
                                   << false;
        // Kept aside, then no room for the new file: no claim of a new file or of one unchanged.
        QTest::newRow("full disk, a file that cannot be read")
            << FileState::FullDiskUnreadable << false << false
            << "^Settings file .*/settings\\.dat could not be read: it is not text; it is kept as "
               ".*/settings\\.dat\\.unreadable-20260102T030405Z, but a new one could not be written: writing a "
               "temporary file in .*: "
                   + QRegularExpression::escape(qt_error_string(EFBIG))
                   + "; there is no settings file until a later save, which the next change makes$"
            << true;
    }

    // What loads, what the first save does and what is on disk afterwards: the user's content is
    // always there to recover, and the store says when it could not save.
    void fileStates()
    {
        QFETCH(FileState, state);
        QFETCH(bool, loadsUserValues);
        QFETCH(bool, saved);
        QFETCH(QString, warning);
        QFETCH(bool, keptAside);

        // Each row starts from an empty folder, so links and copies from earlier rows do not
        // count.
        QDir(settingsFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(settingsFolder()));
        const QString dat = settingsFile();
        // The folder that links lead to, a sibling of the settings folder. Relative targets such
        // as ../dotfiles/... reach it from the link's own folder.
        const QString elsewhere = QDir::cleanPath(settingsFolder() + "/../dotfiles");
        // The bytes that must survive somewhere; cases that write other content replace them.
        QByteArray original = kUserFile;
        // Runs however the row ends. Permissions are given back first, because removeRecursively
        // cannot empty a folder it may not write or enter.
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(dat, QFile::ReadOwner | QFile::WriteOwner);
            QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(settingsFolder()).removeRecursively();
            QDir(elsewhere).removeRecursively();
        });

        switch (state) {
        case FileState::TooLarge:
            // Appends a blob of kMaxFileSize bytes, which pushes the file over the limit.
            original += "[big]\nblob=" + QByteArray(KIniWrap::kMaxFileSize, 'x') + "\n";
            QVERIFY(writeSettingsFile(original));
            break;
        case FileState::WriteOnly:
            QVERIFY(writeSettingsFile(original));
            // Write permission only, so reading fails with EACCES once NoDacOverride has dropped
            // root's bypass.
            QVERIFY(QFile::setPermissions(dat, QFile::WriteOwner));
            break;
        case FileState::NothingReadable:
        case FileState::FullDiskUnreadable:
            // Shared with the unreadable full-disk row: bytes with NULs that are not text.
            original = QByteArray("\x00\x01\x02 this is no settings file \xff", 32);
            QVERIFY(writeSettingsFile(original));
            break;
        case FileState::OnlyAByteOrderMark:
            original = QByteArray("\xEF\xBB\xBF");
            QVERIFY(writeSettingsFile(original));
            break;
        case FileState::Folder:
            // A folder stands at the file's path and holds a file with the user's content, so
            // keeping it aside can be checked as keeping the whole folder.
            QVERIFY(QDir().mkpath(dat));
            QVERIFY(writeFileAt(dat + "/inside", original));
            break;
        case FileState::Fifo:
            // A named pipe at the path. A plain open for reading would wait for a writer, and this
            // row expects the pipe to be kept aside unread.
            QVERIFY(::mkfifo(QFile::encodeName(dat).constData(), 0600) == 0);
            break;
        case FileState::SymlinkToFifo:
            QVERIFY(::mkfifo(QFile::encodeName(settingsFolder() + "/fifo").constData(), 0600) == 0);
            // An absolute link to a fifo in the same folder.
            QVERIFY(QFile::link(settingsFolder() + "/fifo", dat));
            break;
        case FileState::SymlinkIntoMissingFolder:
            // Neither dotfiles nor dotfiles/soflumina exists, so a save through the link needs
            // both folders made.
            QVERIFY(QFile::link("../dotfiles/soflumina/soflumina.ini", dat));
            break;
        case FileState::SymlinkIntoThreeMissingFolders:
            QVERIFY(QFile::link("../dotfiles/a/b/soflumina.ini", dat));
            break;
        case FileState::SymlinkToMissingFile:
            // dotfiles exists but holds no file, so the link points at a missing file in an
            // existing folder.
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link("../dotfiles/soflumina.ini", dat));
            break;
        case FileState::SymlinkToMissingFileInReadOnlyFolder:
            QVERIFY(QDir().mkpath(elsewhere));
            // dotfiles can be read and entered but not written, so the file cannot be created
            // there.
            QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::ExeOwner));
            QVERIFY(QFile::link("../dotfiles/soflumina.ini", dat));
            break;
        case FileState::SymlinkIntoFolderNotMade:
            QVERIFY(QDir().mkpath(elsewhere));
            // With dotfiles read-only, its missing soflumina subfolder cannot be made.
            QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::ExeOwner));
            QVERIFY(QFile::link("../dotfiles/soflumina/soflumina.ini", dat));
            break;
        case FileState::SymlinkToDevice:
            // Our own node with the numbers of the null device: if anything replaced it, only it is lost.
            if (::mknod(QFile::encodeName(settingsFolder() + "/device").constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("creating a device node needs root");
            QVERIFY(QFile::link(settingsFolder() + "/device", dat));
            break;
        case FileState::SymlinkToRegular:
            QVERIFY(QDir().mkpath(elsewhere));
            // The user's file lives behind the link; the save must write through the link and keep
            // it.
            QVERIFY(writeFileAt(elsewhere + "/soflumina.ini", original));
            QVERIFY(QFile::link("../dotfiles/soflumina.ini", dat));
            break;
        case FileState::SymlinkToUnreadable:
            // Content without any settings line, reached through a link.
            original = QByteArray("no section here");
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(writeFileAt(elsewhere + "/soflumina.ini", original));
            QVERIFY(QFile::link("../dotfiles/soflumina.ini", dat));
            break;
        case FileState::ReadOnlyFolder:
            QVERIFY(writeSettingsFile(original));
            // The folder loses write permission after the file is written: the file stays
            // readable, but no temporary can be made beside it.
            QVERIFY(QFile::setPermissions(settingsFolder(), QFile::ReadOwner | QFile::ExeOwner));
            break;
        case FileState::SymlinkIntoReadOnlyFolder:
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(writeFileAt(elsewhere + "/soflumina.ini", original));
            QVERIFY(QFile::link("../dotfiles/soflumina.ini", dat));
            // Permissions are dropped only after the target is written, for the same reason.
            QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case FileState::ReadOnlyFile:
            QVERIFY(writeSettingsFile(original));
            // Owner read only.
            QVERIFY(QFile::setPermissions(dat, QFile::ReadOwner));
            break;
        case FileState::OtherUsersFile:
        case FileState::OtherUsersFolder: {
            if (::geteuid() != 0)
                QSKIP("only root makes a file or folder of another user's here: this row needs the tests run as root");
            QVERIFY(writeSettingsFile(original));
            // Readable by all and written by its owner alone, the file or the folder it is in.
            const QString others = state == FileState::OtherUsersFile ? dat : settingsFolder();
            // 0644 for the file, 0755 for the folder: others may read, and only the owner may
            // write.
            QCOMPARE(::chmod(QFile::encodeName(others).constData(), state == FileState::OtherUsersFile ? 0644 : 0755), 0);
            // Hands the file or folder to kOtherUser, so the test user, without its bypass, may
            // read but not write.
            QCOMPARE(::chown(QFile::encodeName(others).constData(), kOtherUser, kOtherUser), 0);
            break;
        }
        case FileState::FullDisk:
            // An ordinary good file; the full disk comes from the WriteLimit set around the save.
            QVERIFY(writeSettingsFile(original));
            break;
        }

        // A fixed UTC clock makes the stamp in a kept-aside name predictable, as the expected
        // warnings need.
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        {
            // Dropped before the load, which reads too; under root the permission rows would
            // otherwise read and write freely.
            NoDacOverride permissionsCount;
            auto store = loadSettings();
            QCOMPARE(store->GetLang(), loadsUserValues ? QString("de_DE") : QString("en_us"));
            QCOMPARE(store->GetWorkDuration(), loadsUserValues ? 50u : 25u);
            // A change the file does not hold, so the save has something to write and cannot be
            // skipped as unchanged.
            store->SetEasyWorkDuration(33);
            // Recording starts after the load, so the checks count only what the saves say.
            const SettingsWarnings warnings;
            const bool fullDisk = state == FileState::FullDisk || state == FileState::FullDiskUnreadable;
            // Only the full-disk rows get a limit, and it is reset as soon as the first save
            // returns.
            std::optional<WriteLimit> limit;
            if (fullDisk)
                limit.emplace(64);
            const bool result = saveAndWait(*store);
            limit.reset();
            // Exactly the expected warning, or none when the row expects none.
            SFL_VERIFY_SETTINGS_WARNINGS(warnings, warning);
            QCOMPARE(result, saved);
            // Later saves find a readable file, or fail for the same cause: nothing more is moved
            // aside, or told. (After a full disk the next one meets what the first left.)
            if (!fullDisk) {
                // A second save gives the same result and adds no warning: nothing more is moved
                // aside or told.
                QCOMPARE(saveAndWait(*store), saved);
                SFL_VERIFY_SETTINGS_WARNINGS(warnings, warning);
            }
        }
        // Write and enter permission are given back after NoDacOverride has ended, so the checks
        // below can read.
        QFile::setPermissions(settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The user's content is still there to recover.
        switch (state) {
        case FileState::Folder: {
            // A folder kept aside keeps its content.
            const QString aside = settingsFolder() + "/settings.dat.unreadable-20260102T030405Z";
            QVERIFY(QFileInfo(aside).isDir());
            QCOMPARE(readFileAt(aside + "/inside"), original);
            QVERIFY(QFileInfo(dat).isFile());
            break;
        }
        case FileState::Fifo:
        case FileState::SymlinkToFifo:
        case FileState::SymlinkToDevice: {
            // What was there is kept aside as it was (a link as the link, still leading to what it
            // did), and our own private file takes the name.
            const QString aside = settingsFolder() + "/settings.dat.unreadable-20260102T030405Z";
            // Exactly one copy, carrying the fixed stamp.
            QCOMPARE(asideFiles(), QStringList {QFileInfo(aside).fileName()});
            // A plain fifo is kept as itself, and the links are kept as links.
            QCOMPARE(QFileInfo(aside).isSymLink(), state != FileState::Fifo);
            struct stat st {};
            // stat follows the kept link, so the type it sees is what the link led to.
            QCOMPARE(::stat(QFile::encodeName(aside).constData(), &st), 0);
            QVERIFY(state == FileState::SymlinkToDevice ? S_ISCHR(st.st_mode) : S_ISFIFO(st.st_mode));
            QVERIFY(!QFileInfo(dat).isSymLink());
            QCOMPARE(::stat(QFile::encodeName(dat).constData(), &st), 0);
            QVERIFY(S_ISREG(st.st_mode));
            // The new file and its folder are owner-only.
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QCOMPARE(::stat(QFile::encodeName(settingsFolder()).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
            break;
        }
        case FileState::SymlinkIntoMissingFolder:
        case FileState::SymlinkIntoThreeMissingFolders:
        case FileState::SymlinkToMissingFile: {
            // The link stays and leads to the file written, private, in private folders made.
            QVERIFY(QFileInfo(dat).isSymLink());
            // symLinkTarget gives the absolute target, which the save created.
            const QString target = QFileInfo(dat).symLinkTarget();
            QVERIFY(QFileInfo(target).isFile());
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            // The folders the warning names as made. For a missing file in an existing folder none
            // were made, and only the file is checked.
            const QStringList made = state == FileState::SymlinkIntoMissingFolder
                ? QStringList {elsewhere, elsewhere + "/soflumina"}
                : state == FileState::SymlinkIntoThreeMissingFolders ? QStringList {elsewhere, elsewhere + "/a", elsewhere + "/a/b"}
                                                                     : QStringList();
            for (const QString& folder : made) {
                QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
                QCOMPARE(st.st_mode & 0777, mode_t(0700));
            }
            break;
        }
        case FileState::OnlyAByteOrderMark:
            QVERIFY(QFileInfo(dat).isFile());
            break;
        case FileState::OtherUsersFile: {
            // The user's own file, theirs alone, with what the other one held.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(dat).constData(), &st), 0);
            // The file now belongs to the test user, has owner-only permissions and carries the
            // user's own section over.
            QCOMPARE(st.st_uid, ::geteuid());
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QCOMPARE(fileValue("mine", "note"), QString("keep me"));
            break;
        }
        case FileState::SymlinkIntoFolderNotMade:
        case FileState::SymlinkToMissingFileInReadOnlyFolder:
            QVERIFY(QFileInfo(dat).isSymLink());
            // Nothing was made in dotfiles: no folder, no file, no temporary.
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
            break;
        case FileState::SymlinkToRegular:
            QVERIFY(QFileInfo(dat).isSymLink());
            // The save wrote through the link and kept the user's section.
            QCOMPARE(fileValue("mine", "note"), QString("keep me"));
            break;
        case FileState::SymlinkIntoReadOnlyFolder:
            QVERIFY(QFileInfo(dat).isSymLink());
            // The target's content is unchanged, and no temporary was left beside it.
            QCOMPARE(readFileAt(elsewhere + "/soflumina.ini"), original);
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList {"soflumina.ini"});
            break;
        case FileState::SymlinkToUnreadable:
            // The link is what moves aside, within our folder; the file it leads to stays where
            // it is, and our own file takes the name.
            QCOMPARE(asideFiles(), QStringList {"settings.dat.unreadable-20260102T030405Z"});
            QVERIFY(QFileInfo(settingsFolder() + "/" + asideFiles().value(0)).isSymLink());
            QCOMPARE(readFileAt(elsewhere + "/soflumina.ini"), original);
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList {"soflumina.ini"});
            QVERIFY(!QFileInfo(dat).isSymLink());
            QVERIFY(QFileInfo(dat).isFile());
            break;
        default:
            // The single copy holds the original bytes; its permissions are restored first so that
            // the write-only row can be read.
            if (keptAside) {
                QCOMPARE(asideFiles(), QStringList {"settings.dat.unreadable-20260102T030405Z"});
                QFile::setPermissions(settingsFolder() + "/" + asideFiles().value(0), QFile::ReadOwner | QFile::WriteOwner);
                QCOMPARE(readFileAt(settingsFolder() + "/" + asideFiles().value(0)), original);
            } else {
                // The file at the name is unchanged; owner read-write is restored first so that
                // the rows that removed read permission can be read.
                QFile::setPermissions(dat, QFile::ReadOwner | QFile::WriteOwner);
                QCOMPARE(readSettingsFile(), original);
            }
        }
        if (!keptAside)
            QVERIFY(asideFiles().isEmpty());
        // Kept aside and then no room: there is no file at the name until a later save.
        if (state == FileState::FullDiskUnreadable)
            QVERIFY(!QFileInfo::exists(dat));

        // What was saved reads back; a failed save left nothing half-written behind.
        if (saved) {
            // Both the change and the values loaded before it are in the saved file.
            auto back = loadSettings();
            QCOMPARE(back->GetEasyWorkDuration(), 33u);
            QCOMPARE(back->GetLang(), loadsUserValues ? QString("de_DE") : QString("en_us"));
        }
        // Whatever settings.dat.* names remain, none of them is a temporary left by a save.
        const QStringList rest = leftovers();
        for (const QString& name : rest)
            QVERIFY2(name.startsWith("settings.dat.unreadable-"), qPrintable(name));
    }

    void moveAsideNeverReplacesAnEarlierCopy()
    {
        // Unreadable content, to be kept aside at the first save.
        QVERIFY(writeSettingsFile(QByteArray("no section here")));
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        // A copy already bears the stamp the clock gives, so the new copy takes the suffix -2
        // instead of replacing it.
        QVERIFY(writeFileAt(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z", "earlier"));
        auto store = loadSettings();
        expectOneWarning("kept as .*settings.dat.unreadable-20260102T030405Z-2");
        QVERIFY(saveAndWait(*store));
        QCOMPARE(readFileAt(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z"), QByteArray("earlier"));
        QCOMPARE(readFileAt(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z-2"), QByteArray("no section here"));
        // Removed here because init removes only the settings file.
        QFile::remove(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z");
        QFile::remove(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z-2");
    }

    // A file damaged while the program runs, then a full disk: what the first save says is what
    // happened; while the disk stays full each later change tries again and that is told once;
    // once there is room the next change writes every setting, those the file held included, and
    // the keys it does not know.
    void aFileKeptAsideOnAFullDiskIsWrittenAtTheNextChange()
    {
        QVERIFY(writeSettingsFile(kUserFile));
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        // Loaded while the file is good, so memory holds the user's values.
        auto store = loadSettings();
        const QByteArray damaged("\x00\x01 damaged", 10);
        // The file is damaged after the load; the store finds the damage at the save.
        QVERIFY(writeSettingsFile(damaged));
        {
            WriteLimit full(64);
            QVERIFY(full.active());
            store->SetEasyWorkDuration(33);
            expectOneWarning("^Settings file .*/settings\\.dat could not be read: it is not text; it is kept as "
                             ".*/settings\\.dat\\.unreadable-20260102T030405Z, but a new one could not be written: .*"
                             + QRegularExpression::escape(qt_error_string(EFBIG)) + "; there is no settings file until "
                             "a later save, which the next change makes$");
            // The save fails, and no settings file exists after the move aside.
            QVERIFY(!saveAndWait(*store));
            QVERIFY(!QFileInfo::exists(settingsFile()));

            // Still no room: told once as what is on disk, however many changes try.
            store->SetEasyShortDuration(7);
            expectOneWarning("^Settings could not be saved to .*/settings\\.dat: writing a temporary file in .*; there "
                             "is no settings file until a later save, which the next change makes$");
            QVERIFY(!saveAndWait(*store));
            store->SetEasyShortDuration(8);
            QVERIFY(!saveAndWait(*store));
            QVERIFY(!QFileInfo::exists(settingsFile()));
        }
        QTest::failOnWarning(QRegularExpression("[Ss]ettings"));
        // With room again, the next change writes a full file.
        store->SetEasyShortDuration(9);
        QVERIFY(saveAndWait(*store));
        // The damaged copy stays exactly as it was.
        QCOMPARE(asideFiles(), QStringList {"settings.dat.unreadable-20260102T030405Z"});
        QCOMPARE(readFileAt(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z"), damaged);
        auto back = loadSettings();
        // Both the values changed during the full disk and the values loaded from the good file
        // come back.
        QCOMPARE(back->GetEasyWorkDuration(), 33u);
        QCOMPARE(back->GetEasyShortDuration(), 9u);
        QCOMPARE(back->GetLang(), QString("de_DE"));
        QCOMPARE(back->GetWorkDuration(), 50u);
        // And the section of the user's own that the file held.
        QCOMPARE(fileValue("mine", "note"), QString("keep me"));
        // Removed here, since init leaves copies in place.
        QFile::remove(settingsFolder() + "/settings.dat.unreadable-20260102T030405Z");
    }

    // Copies a keep-aside killed before its tidy-up left go at the next start, the newest five
    // staying; one named more than a day ahead of the clock counts as the oldest, one named some
    // hours ahead (before the clock was put back) as made when its name says.
    void extraCopiesGoAtAStart()
    {
        const QString folder = settingsFolder();
        QDir(folder).removeRecursively();
        auto cleanup = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        QVERIFY(QDir().mkpath(folder));
        // The newest five by name, all within a day of the clock or earlier, among them one some
        // hours ahead of it and a -2 twin of the same stamp.
        const QStringList stay {"settings.dat.unreadable-20260102T060000Z", "settings.dat.unreadable-20260102T030405Z",
                                "settings.dat.unreadable-20260101T000000Z-2", "settings.dat.unreadable-20260101T000000Z",
                                "settings.dat.unreadable-20251231T235959Z"};
        // One name more than a day ahead, which counts as the oldest, then older stamps and a name
        // in an older form.
        const QStringList go {"settings.dat.unreadable-20260104T060000Z", "settings.dat.unreadable-20251230T000000Z",
                              "settings.dat.unreadable-20251201T000000Z", "settings.dat.unreadable-20250101-000000"};
        // Each copy holds its own name, so a copy left in another's place would show.
        for (const QString& name : stay + go)
            QVERIFY(writeFileAt(folder + "/" + name, name.toUtf8()));
        QVERIFY(writeSettingsFile("[common]\nlang=nl_NL\n"));
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        // Removing extra copies at load says nothing.
        QTest::failOnWarning(QRegularExpression("[Ss]ettings"));
        // The load alone prunes the copies; this test runs no save.
        auto store = loadSettings();
        QCOMPARE(store->GetLang(), QString("nl_NL"));
        QStringList left = asideFiles();
        left.sort();
        QStringList expected = stay;
        expected.sort();
        QCOMPARE(left, expected);
    }

    // Copies kept aside 10, 60, 120, 180 and 240 minutes ago and two days ago; then the clock is
    // set back five hours, and a start finds the file damaged. The copy it keeps and the four
    // newest before it stay, as the copies' names are within a day of the clock: the one of 240
    // minutes ago and the one of two days ago go.
    void aClockSetBackKeepsTheNewestCopies()
    {
        const QString folder = settingsFolder();
        QDir(folder).removeRecursively();
        auto cleanup = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        QVERIFY(QDir().mkpath(folder));
        const QDateTime now(QDate(2026, 1, 2), QTime(12, 0), Qt::UTC);
        // Names in the same form the store gives its copies.
        const auto copyMade = [&now](qint64 minutesAgo) {
            return "settings.dat.unreadable-" + now.addSecs(-60 * minutesAgo).toString("yyyyMMdd'T'HHmmss'Z'");
        };
        const QStringList newest {copyMade(10), copyMade(60), copyMade(120), copyMade(180)};
        // The copy of 240 minutes ago is the fifth newest of the earlier ones, so it goes once the
        // new copy is kept.
        const QStringList older {copyMade(240), copyMade(2 * 24 * 60)};
        for (const QString& name : newest + older)
            QVERIFY(writeFileAt(folder + "/" + name, name.toUtf8()));
        const QByteArray damaged("\x00\x01 damaged", 10);
        QVERIFY(writeSettingsFile(damaged));

        // Five hours back from noon puts the clock at 07:00, so the new copy is named T070000Z,
        // older by name than every copy from the last four hours.
        sysapi::testing::clock::setLocalNow(now.addSecs(-5 * 60 * 60));
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        const QString made = "settings.dat.unreadable-20260102T070000Z";
        expectOneWarning("could not be read: it is not text; it is kept as .*/" + QRegularExpression::escape(made)
                         + " and a new one is written$");
        // The store finds the damaged file and keeps it aside at the save.
        auto store = loadSettings();
        QVERIFY(saveAndWait(*store));

        QStringList left = asideFiles();
        left.sort();
        QStringList expected = newest + QStringList {made};
        expected.sort();
        QCOMPARE(left, expected);
        // The new copy holds the damaged bytes.
        QCOMPARE(readFileAt(folder + "/" + made), damaged);
    }

    // Copies moved aside are bounded: the one just made and the four newest before it stay; what
    // is not a regular file of our own name form is never touched.
    void onlyTheNewestUnreadableCopiesStay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("kept");
        // Four copies in the older name form with -N suffixes; in both rows they are the four
        // newest before the new copy.
        const QStringList earlier {"settings.dat.unreadable-20250101-000000-10", "settings.dat.unreadable-20250101-000000-9",
                                   "settings.dat.unreadable-20250101-000000-2", "settings.dat.unreadable-20250101-000000"};
        // A clock ahead of every earlier name.
        QTest::newRow("clock ahead") << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))
                                     << QStringList {"settings.dat.unreadable-20260102T030405Z"} + earlier;
        // A clock set back must not make the copy just made the one that goes.
        QTest::newRow("clock behind") << QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))
                                      << QStringList {"settings.dat.unreadable-20200102T030405Z"} + earlier;
    }
    void onlyTheNewestUnreadableCopiesStay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, kept);
        QDir(settingsFolder()).removeRecursively();
        const QString folder = settingsFolder();
        // Outside the settings folder, as the target of a link that must stay untouched.
        const QString elsewhere = folder + "/../elsewhere";
        auto cleanup = qScopeGuard([&] {
            QDir(folder).removeRecursively();
            QDir(elsewhere).removeRecursively();
        });
        QVERIFY(QDir().mkpath(elsewhere));
        // Three older copies, all of which go.
        const QStringList older {"settings.dat.unreadable-20240101-000000", "settings.dat.unreadable-20241231-235959",
                                 "settings.dat.unreadable-20240101-000000-3"};
        // kept.first() is the copy this save makes, so only the rest of kept is written
        // beforehand.
        for (const QString& name : older + kept.mid(1))
            QVERIFY(writeFileAt(folder + "/" + name, name.toUtf8()));
        // Not ours to remove: other names, a link of our form, a folder of our form.
        QVERIFY(writeFileAt(folder + "/settings.dat.unreadable-notes", "mine"));
        QVERIFY(writeFileAt(elsewhere + "/target", "linked"));
        // A link named like a copy is neither counted nor removed, and its target stays.
        QVERIFY(QFile::link(elsewhere + "/target", folder + "/settings.dat.unreadable-20000101-000000"));
        // A folder named like a copy: asideFiles lists files only, and the folder must still exist
        // afterwards.
        QVERIFY(QDir().mkpath(folder + "/settings.dat.unreadable-20990101-000000"));
        QVERIFY(writeSettingsFile(QByteArray("no section here")));

        sysapi::testing::clock::setLocalNow(now);
        auto realTime = qScopeGuard([] { sysapi::testing::clock::useRealTime(); });
        auto store = loadSettings();
        expectOneWarning("kept as .*" + QRegularExpression::escape(kept.first()));
        QVERIFY(saveAndWait(*store));

        // The two entries that are not copies of ours are dropped before comparing.
        QStringList regular = asideFiles();
        regular.removeAll("settings.dat.unreadable-notes");
        regular.removeAll("settings.dat.unreadable-20000101-000000");
        regular.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(regular, expected);
        // The new copy holds the unreadable file's content.
        QCOMPARE(readFileAt(folder + "/" + kept.first()), QByteArray("no section here"));
        QCOMPARE(readFileAt(folder + "/settings.dat.unreadable-notes"), QByteArray("mine"));
        QVERIFY(QFileInfo(folder + "/settings.dat.unreadable-20000101-000000").isSymLink());
        QCOMPARE(readFileAt(elsewhere + "/target"), QByteArray("linked"));
        QVERIFY(QFileInfo(folder + "/settings.dat.unreadable-20990101-000000").isDir());
    }

    void oversizedSaveKeepsOldFile()
    {
        auto store = loadSettings();
        store->SetLang("it_IT");
        QVERIFY(saveAndWait(*store));
        const QByteArray old = readSettingsFile();
        // A path of kMaxFileSize characters alone makes the file too large.
        QVERIFY(store->SetLockWallpaperPath(QString(KIniWrap::kMaxFileSize, QLatin1Char('p'))));
        expectOneWarning("could not be saved");
        QVERIFY(!saveAndWait(*store));
        // The refused save leaves the previous file byte for byte.
        QCOMPARE(readSettingsFile(), old);
        QCOMPARE(loadSettings()->GetLang(), QString("it_IT"));
    }

    void staleTemporariesAreRemovedOnLoad()
    {
        QVERIFY(writeSettingsFile("[common]\nlang=nl_NL\n"));
        const QString folder = settingsFolder();
        // A temporary in the save's own name form with half-written content; the load removes it.
        QVERIFY(writeFileAt(folder + "/settings.dat.saving-Ab12Cd", "[common]\nlang=half"));
        // Other names beside the file stay untouched, even one that shares the saving- prefix.
        QVERIFY(writeFileAt(folder + "/settings.dat.backup", "mine"));
        QVERIFY(writeFileAt(folder + "/settings.dat.saving-notmine", "mine too"));
        // The load alone removes the stale temporary and still reads the real file.
        auto store = loadSettings();
        QCOMPARE(store->GetLang(), QString("nl_NL"));
        QVERIFY(!QFileInfo::exists(folder + "/settings.dat.saving-Ab12Cd"));
        QCOMPARE(readFileAt(folder + "/settings.dat.backup"), QByteArray("mine"));
        QCOMPARE(readFileAt(folder + "/settings.dat.saving-notmine"), QByteArray("mine too"));
        QFile::remove(folder + "/settings.dat.backup");
        QFile::remove(folder + "/settings.dat.saving-notmine");
    }

    // The settings live in their own folder or nowhere: when it cannot be made nothing is saved,
    // the values stay in memory, and another program's file one folder up is left alone.
    void folderThatCannotBeMadeMeansNoSave()
    {
        // The folder in which the settings folder would be made.
        const QString parent = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // A file of that name one level up belongs to another program and must be neither read nor
        // written.
        const QString foreign = parent + "/settings.dat";
        QDir(settingsFolder()).removeRecursively();
        // Removes the blocking file, then the folder if one was made, then any settings.dat* name
        // one level up.
        auto cleanup = qScopeGuard([&] {
            QFile::remove(settingsFolder());
            QDir(settingsFolder()).removeRecursively();
            for (const QString& name : QDir(parent).entryList({"settings.dat*"}, QDir::Files | QDir::Hidden))
                QFile::remove(parent + "/" + name);
        });
        // A regular file at the folder's path, so the folder cannot be made.
        QVERIFY(writeFileAt(settingsFolder(), "not a folder"));
        const QByteArray theirs("\x00\x01 another program's data", 25);
        QVERIFY(writeFileAt(foreign, theirs));

        auto store = loadSettings();
        // The path still names a file inside the settings folder, not one in the parent.
        QCOMPARE(store->GetConfigFilePath(), settingsFile());
        QCOMPARE(store->GetLang(), QString("en_us"));
        store->SetLang("pt_BR");
        // Exactly one warning, and it is about the folder.
        expectOneWarning("could not be saved: the folder");
        QVERIFY(!saveAndWait(*store));
        QCOMPARE(readFileAt(foreign), theirs);
        // No temporary or copy appeared one level up.
        QCOMPARE(QDir(parent).entryList({"settings.dat*"}, QDir::Files | QDir::Hidden), QStringList {"settings.dat"});
        QCOMPARE(readFileAt(settingsFolder()), QByteArray("not a folder"));
        QCOMPARE(store->GetLang(), QString("pt_BR"));

        // Once the folder can be made, the next save writes what memory kept.
        QVERIFY(QFile::remove(settingsFolder()));
        QVERIFY(saveAndWait(*store));
        QCOMPARE(fileValue("common", "lang"), QString("pt_BR"));
        QCOMPARE(readFileAt(foreign), theirs);
    }

    // The settings (a break password's hash among them) are their user's alone, whatever the
    // umask: the folder is made owner-only, and so is every file a save leaves, also over a
    // folder and a file that an earlier version left readable by others.
    void settingsArePrivate_data()
    {
        QTest::addColumn<bool>("earlierFiles");
        QTest::newRow("first start") << false;
        QTest::newRow("folder and file readable by others") << true;
    }

    void settingsArePrivate()
    {
        QFETCH(bool, earlierFiles);
        // Under umask 022 new folders would be 0755 and files 0644; the guard puts the old mask
        // back.
        const mode_t oldMask = ::umask(022);
        auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
        QDir(settingsFolder()).removeRecursively();
        if (earlierFiles) {
            QVERIFY(QDir().mkpath(settingsFolder()));
            // The folder and file are readable by others before the store starts.
            QVERIFY(::chmod(QFile::encodeName(settingsFolder()).constData(), 0755) == 0);
            QVERIFY(writeSettingsFile("[common]\nlang=de_DE\n"));
            QVERIFY(::chmod(QFile::encodeName(settingsFile()).constData(), 0644) == 0);
        }
        auto store = loadSettings();
        // The load alone makes the folder owner-only, or narrows an existing one to that.
        QCOMPARE(modeOf(settingsFolder()), 0700);
        store->EnablePasswordProtect(true);
        // Puts a password hash into the file.
        store->SetPassword("open sesame");
        QVERIFY(saveAndWait(*store));
        // The saved file is owner-only, the folder stays owner-only, and no temporary is left.
        QCOMPARE(modeOf(settingsFile()), 0600);
        QCOMPARE(modeOf(settingsFolder()), 0700);
        QVERIFY(leftovers().isEmpty());
    }

    // A save that would write the bytes the file holds writes nothing and still succeeds; one
    // that changes a value is written at once.
    void saveWithoutChangeWritesNothing()
    {
        auto store = loadSettings();
        store->SetLang("sv_SE");
        QVERIFY(saveAndWait(*store));
        // Inode and modification time of the file just written.
        const FileStamp written = stampOf(settingsFile());
        QVERIFY(written.inode != 0);
        // With unchanged values, neither this store nor a freshly loaded one rewrites the file,
        // and both saves still report success.
        QVERIFY(saveAndWait(*store));
        QVERIFY(saveAndWait(*loadSettings()));   // as at the next start
        QCOMPARE(stampOf(settingsFile()), written);

        store->SetLang("sv_FI");
        QVERIFY(saveAndWait(*store));
        // A changed value replaces the file, so its stamp differs.
        QVERIFY(stampOf(settingsFile()) != written);
        QCOMPARE(fileValue("common", "lang"), QString("sv_FI"));
    }

    // The file work runs on the writer's thread; a save hands over a copy of the values, so what
    // changes after the hand-over is not in that save, and the newest values always land last.
    void lastSaveWins()
    {
        auto store = loadSettings();
        // 101 saves of the values 0 to 100, asked for one after another without waiting between
        // them.
        for (int step = 0; step <= 100; ++step) {
            store->SetFocusAlpha(step);
            // Each request must be accepted.
            QVERIFY(store->SaveSetting());
        }
        // Changed after the last request, so no save carries 7.
        store->SetFocusAlpha(7);   // changed without a save of its own
        // Waits for every save asked for so far; the file then holds 100, the value of the last
        // request.
        QVERIFY(store->WaitForSaved());
        QCOMPARE(fileValue("focus", "alpha"), QString("100"));
        // None of the saves left a temporary behind.
        QVERIFY(leftovers().isEmpty());
    }
};

// Creates the application object the QCursor calls need and runs each private slot, with init
// before each one and before each data row.
QTEST_MAIN(TestCSetting)
#include "tst_csetting.moc"
