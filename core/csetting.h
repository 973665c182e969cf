#pragma once
// The process-wide settings store: every user option in memory, loaded once from settings.dat
// and rewritten whole by SaveSetting(). Setters change memory only; the caller saves.
//
// Threads: the GUI thread, the display transition thread and the start-up thread all reach the
// store. One internal mutex serialises every accessor, and values are handed out as copies.

#include "screendata.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <type_traits>

class KIniWrap;

// Hour in the upper 16 bits, minute in the lower 16 bits.
using PackedTimeOfDay = quint32;
constexpr PackedTimeOfDay PackTimeOfDay(quint32 hour, quint32 minute) { return (hour << 16) | (minute & 0xffff); }
constexpr quint32 PackedHour(PackedTimeOfDay t) { return t >> 16; }
constexpr quint32 PackedMinute(PackedTimeOfDay t) { return t & 0xffff; }

enum EnumRemindMode : qint32 { REMIND_FULL = 0, REMIND_SIMPLE = 1, REMIND_NONE = 2 };
enum EnumRemindPosition : qint32 { REMIND_POS_LEFT = 0, REMIND_POS_CENTER = 1, REMIND_POS_RIGHT = 2 };
enum EnumLockFadeSpeed : qint32 { FADE_SLOW = 1, FADE_MEDIUM = 2, FADE_FAST = 3, FADE_VERY_FAST = 4 };
// Kept as numbers only.
enum EnumThemeAppearance : qint32 {};
enum EnumMagicToolbarPosition : qint32 {};
enum EnumAppTheme : qint32 {};
enum EnumSystemTheme : qint32 {};

class CSetting {
public:
    static CSetting* GetInstance();

    CSetting(const CSetting&) = delete;
    CSetting& operator=(const CSetting&) = delete;

    void ReadSettings();
    void SaveSetting();
    QString GetConfigFilePath() const;
    QString GetProductPath() const;

    // ---- per-monitor records ----
    ScreenData GetScreenData(const QString& id);
    bool GetColorTemp(const QString& id, EnumDisplayMode mode, int& value);
    bool GetBrightness(const QString& id, EnumDisplayMode mode, int& value);
    bool GetNightColorTemp(const QString& id, EnumDisplayMode mode, int& value);
    bool GetNightBrightness(const QString& id, EnumDisplayMode mode, int& value);
    bool SetColorTemp(const QString& id, EnumDisplayMode mode, int value);
    bool SetBrightness(const QString& id, EnumDisplayMode mode, int value);
    bool SetNightColorTemp(const QString& id, EnumDisplayMode mode, int value);
    bool SetNightBrightness(const QString& id, EnumDisplayMode mode, int value);
    bool SyncColorTemp(const QString& id, EnumDisplayMode mode, int value);
    bool SyncBrightness(const QString& id, EnumDisplayMode mode, int value);
    bool SyncNightColorTemp(const QString& id, EnumDisplayMode mode, int value);
    bool SyncNightBrightness(const QString& id, EnumDisplayMode mode, int value);
    bool GetScreenWorkType(const QString& id, EnumDisplayMode& mode);
    bool SetScreenWorkType(const QString& id, EnumDisplayMode mode);
    bool SyncScreenWorkType(const QString& id, EnumDisplayMode mode);
    void Restore(const QString& id, EnumDisplayMode mode);
    void ReadScreenData(KIniWrap& ini);
    void SaveScreenData(KIniWrap& ini);
    void ReadScreenSection(KIniWrap& ini, ScreenData& data, const QString& section);

    // ---- install identifier ----
    bool GetNewUUID(QString& uuid);
    static QString GenerateUUID();

    // ---- section loaders ----
    void ReadHotKey(KIniWrap& ini);
    void SaveHotkey(KIniWrap& ini);
    void ReadFocusSetting(KIniWrap& ini);
    void SaveFocusSetting(KIniWrap& ini);
    static bool GetHotKeyNum(const QString& text, quint16& firstOut, quint16& secondOut);

    // ---- section common ----
    bool IsAntiDisturb() const { return get(&CSetting::m_antiDisturb); }
    void EnableAntiDisturb(bool on) { set(&CSetting::m_antiDisturb, on); }
    bool IsClose2Tray() const { return get(&CSetting::m_close2Tray); }
    void EnableClose2Tray(bool on) { set(&CSetting::m_close2Tray, on); }
    bool IsShowTrayCountdownText() const { return get(&CSetting::m_showTrayCountdownText); }
    void EnableShowTrayCountdownText(bool on) { set(&CSetting::m_showTrayCountdownText, on); }
    bool IsEnableAutoUpdate() const { return get(&CSetting::m_autoUpdate); }
    void EnableAutoUpdate(bool on) { set(&CSetting::m_autoUpdate, on); }
    bool IsEnableAutoRun() const { return get(&CSetting::m_autoRun); }
    void EnableAutoRun(bool on) { set(&CSetting::m_autoRun, on); }
    bool GetPopVersion(unsigned int& version) const;
    void SetPopVersion(unsigned int version) { set(&CSetting::m_popVersion, version); }
    bool IsExcludeRulesEnable() const { return get(&CSetting::m_excludeRules); }
    void SetExcludeRulesEnable(bool on) { set(&CSetting::m_excludeRules, on); }
    bool IsEnableFullScreenColorTemp() const { return get(&CSetting::m_fullScreenColorTemp); }
    void SetFullScreenColorTempEnable(bool on) { set(&CSetting::m_fullScreenColorTemp, on); }
    bool IsSettingRedDotClick() const { return get(&CSetting::m_settingRedDotClick); }
    void SetSettingRedDotClick() { set(&CSetting::m_settingRedDotClick, true); }
    int GetLastLaunchTime() const { return get(&CSetting::m_lastLaunch); }
    void UpdateLastLaunchTime();
    bool IsNewLaunch() const { return false; }
    QString GetLang() const { return get(&CSetting::m_lang); }
    bool SetLang(const QString& lang) { return setText(&CSetting::m_lang, lang); }
    bool IsReviewed() const { return get(&CSetting::m_reviewed); }
    void SetReviewed(bool on) { set(&CSetting::m_reviewed, on); }
    unsigned int GetLastReviewTime() const { return get(&CSetting::m_lastReview); }
    void SetLastReviewTime(unsigned int t) { set(&CSetting::m_lastReview, t); }
    EnumThemeAppearance GetTheme() const { return EnumThemeAppearance(get(&CSetting::m_theme)); }
    void SetTheme(EnumThemeAppearance theme) { set(&CSetting::m_theme, qint32(theme)); }

    // ---- section screen ----
    // A copy: the text may be replaced by another thread right after.
    QString GetCurrentScreenId() const { return get(&CSetting::m_currentScreenId); }
    bool SetCurrentScreenId(const QString& id) { return setText(&CSetting::m_currentScreenId, id); }
    PackedTimeOfDay GetSunrise() const { return get(&CSetting::m_sunrise); }
    void SetSunrise(PackedTimeOfDay t) { set(&CSetting::m_sunrise, t); }
    PackedTimeOfDay GetSunset() const { return get(&CSetting::m_sunset); }
    void SetSunset(PackedTimeOfDay t) { set(&CSetting::m_sunset, t); }
    bool IsEnableSunset() const { return get(&CSetting::m_enableSunset); }
    void SetEnableSunset(bool on) { set(&CSetting::m_enableSunset, on); }
    bool IsEnableAutoLocation() const { return get(&CSetting::m_autoLocation); }
    void EnableAutoLocation(bool on) { set(&CSetting::m_autoLocation, on); }
    bool IsEnableAutoDaylightSavingTime() const { return get(&CSetting::m_daylightSaving); }
    void EnableAutoDaylightSavingTime(bool on) { set(&CSetting::m_daylightSaving, on); }
    bool IsEnableTransition() const { return get(&CSetting::m_transition); }
    void EnableTransition(bool on) { set(&CSetting::m_transition, on); }
    // A stored length of more than a day counts as the default hour.
    PackedTimeOfDay GetTransitionDuration() const;
    void SetTransitionDuration(PackedTimeOfDay t) { set(&CSetting::m_transitionDuration, t); }
    bool IsEnableSmooth() const { return get(&CSetting::m_smooth); }
    void EnableSmooth(bool on) { set(&CSetting::m_smooth, on); }
    bool IsEnableWiderColorTempRange() const { return get(&CSetting::m_widerColorTemp); }
    void EnableWiderColorTempRange(bool on) { set(&CSetting::m_widerColorTemp, on); }
    bool IsEnableHighLevelColorAPI() const { return get(&CSetting::m_highLevelColorApi); }
    void EnableHighLevelColorAPI(bool on) { set(&CSetting::m_highLevelColorApi, on); }
    bool IsEnableSoftwareMouse() const { return get(&CSetting::m_softwareMouse); }
    void EnableSoftwareMouse(bool on) { set(&CSetting::m_softwareMouse, on); }
    bool GetFloatDlgPos(QPoint& pos) const;
    bool SetFloatDlgPos(const QPoint& pos);
    bool IsEnableColorTempPreviewTips() const { return get(&CSetting::m_colorTempPreviewTips); }
    void SetEnableColorTempPreviewTips(bool on) { set(&CSetting::m_colorTempPreviewTips, on); }
    bool IsUsedSunriseSunset() const { return get(&CSetting::m_usedSunriseSunset); }
    void SetUsedSunriseSunset(bool on) { set(&CSetting::m_usedSunriseSunset, on); }
    bool IsAdvancedAPIGuideShowed() const { return get(&CSetting::m_advancedApiGuide); }
    void SetAdvancedAPIGuideShowed(bool on) { set(&CSetting::m_advancedApiGuide, on); }

    // ---- section rest ----
    // Durations in minutes; a stored value that is negative or longer than a day gives the default.
    unsigned int GetWorkDuration() const;
    void SetWorkDuration(unsigned int v) { set(&CSetting::m_workDuration, v); }
    bool IsEnableRestTimer() const { return get(&CSetting::m_enableRestTimer); }
    void EnableRestTimer(bool on) { set(&CSetting::m_enableRestTimer, on); }
    bool IsEnableShowCenter() const { return get(&CSetting::m_showCenter); }
    void EnableShowCenter(bool on) { set(&CSetting::m_showCenter, on); }
    bool IsEnableShowRight() const { return get(&CSetting::m_showRight); }
    void EnableShowRight(bool on) { set(&CSetting::m_showRight, on); }
    bool IsEnableFloatWnd() const { return get(&CSetting::m_floatWnd); }
    void EnableFloatWnd(bool on) { set(&CSetting::m_floatWnd, on); }
    unsigned int GetLongDuration() const;
    void SetLongDuration(unsigned int v) { set(&CSetting::m_longDuration, v); }
    unsigned int GetShortDuration() const;
    void SetShortDuration(unsigned int v) { set(&CSetting::m_shortDuration, v); }
    // Work periods per long break; used as a divisor, so never below 1.
    unsigned int GetLongDelay() const;
    void SetLongDelay(unsigned int v) { set(&CSetting::m_longDelay, v); }
    bool IsEnablePomodoro() const { return get(&CSetting::m_pomodoro); }
    void EnablePomodoro(bool on) { set(&CSetting::m_pomodoro, on); }
    unsigned int GetEasyWorkDuration() const;
    void SetEasyWorkDuration(unsigned int v) { set(&CSetting::m_easyWorkDuration, v); }
    unsigned int GetEasyShortDuration() const;
    void SetEasyShortDuration(unsigned int v) { set(&CSetting::m_easyShortDuration, v); }
    bool IsEnableRestBeforeNotify() const { return get(&CSetting::m_restBeforeNotify); }
    void EnableRestNotifyBefore(bool on) { set(&CSetting::m_restBeforeNotify, on); }
    bool IsEnableForceRest() const { return get(&CSetting::m_forceRest); }
    void EnableForceRest(bool on) { set(&CSetting::m_forceRest, on); }
    bool IsUsedRestTimer() const { return get(&CSetting::m_usedRestTimer); }
    void SetUsedRestTimer(bool on) { set(&CSetting::m_usedRestTimer, on); }
    bool IsEnable24Format() const { return get(&CSetting::m_24Format); }
    void Enable24Format(bool on) { set(&CSetting::m_24Format, on); }
    bool IsEnableRandLockWallpaper() const { return get(&CSetting::m_randLockWallpaper); }
    void EnableRandLockWallpaper(bool on) { set(&CSetting::m_randLockWallpaper, on); }
    bool IsEnableGreenWindow() const { return get(&CSetting::m_greenWindow); }
    void EnableGreenWindow(bool on) { set(&CSetting::m_greenWindow, on); }
    bool IsPlayBreakEndSoundEnabled() const { return get(&CSetting::m_playBreakEndSound); }
    void SetPlayBreakEndSoundEnabled(bool on) { set(&CSetting::m_playBreakEndSound, on); }
    bool GetLockWallpaperPath(QString& path) const;
    bool SetLockWallpaperPath(const QString& path) { return setText(&CSetting::m_wallpaperPath, path); }
    bool IsEnableCustomWallper() const { return get(&CSetting::m_customWallpaper); }
    void EnableCustomWallpaper(bool on) { set(&CSetting::m_customWallpaper, on); }
    bool IsEnableAutoPauseTimer() const { return get(&CSetting::m_autoPauseTimer); }
    void EnableAutoPauseTimer(bool on) { set(&CSetting::m_autoPauseTimer, on); }
    bool IsEnableLeaveRestartTimer() const { return get(&CSetting::m_leaveRestartTimer); }
    void EnableLeaveRestartTimer(bool on) { set(&CSetting::m_leaveRestartTimer, on); }
    bool IsPauseTimerMinutesUnit() const { return get(&CSetting::m_pauseTimerMinutesUnit); }
    void EnablePauseTimerMinutesUnit(bool on) { set(&CSetting::m_pauseTimerMinutesUnit, on); }
    bool IsRestartTimerMinutesUnit() const { return get(&CSetting::m_restartTimerMinutesUnit); }
    void EnableRestartTimerMinutesUnit(bool on) { set(&CSetting::m_restartTimerMinutesUnit, on); }
    int GetFloatAlpha() const { return get(&CSetting::m_floatAlpha); }
    void SetFloatAlpha(int v) { set(&CSetting::m_floatAlpha, v); }
    bool IsEnableFloatAlpha() const { return get(&CSetting::m_enableFloatAlpha); }
    void EnableFloatAlpha(bool on) { set(&CSetting::m_enableFloatAlpha, on); }
    int GetLockAlpha();
    void SetLockAlpha(int v);
    bool IsEnableLockAlpha() const { return get(&CSetting::m_enableLockAlpha); }
    void EnableLockAlpha(bool on) { set(&CSetting::m_enableLockAlpha, on); }
    bool IsPlayBreakStartSoundEnabled() const { return get(&CSetting::m_playBreakStartSound); }
    void SetPlayBreakStartSoundEnabled(bool on) { set(&CSetting::m_playBreakStartSound, on); }
    QString GetBreakSoundPair() const;
    void SetBreakSoundPair(const QString& pairId);
    bool GetBreakStartSound(QString& soundId) const;
    bool GetBreakEndSound(QString& soundId) const;
    bool IsEnableDelayTimer() const { return get(&CSetting::m_delayTimer); }
    void EnableDelayTimer(bool on) { set(&CSetting::m_delayTimer, on); }
    int GetDelayTimes() const { return get(&CSetting::m_delayTimes); }
    void SetDelayTimes(int v) { set(&CSetting::m_delayTimes, v); }
    bool IsEnableAutoRestartTimer() const { return get(&CSetting::m_autoRestartTimer); }
    void EnableAutoRestartTimer(bool on) { set(&CSetting::m_autoRestartTimer, on); }
    bool IsEnablePasswordProtect() const { return get(&CSetting::m_passwordProtect); }
    void EnablePasswordProtect(bool on) { set(&CSetting::m_passwordProtect, on); }
    // Stores a salted one-way hash; an empty text changes nothing.
    void SetPassword(const QString& password);
    // Whether text is the stored password (false when none is stored).
    bool GetPassword(const QString& text) const;
    unsigned int GetPauseInterval() const;
    void SetPauseInterval(unsigned int v) { set(&CSetting::m_pauseInterval, v); }
    unsigned int GetLongPauseInterval() const;
    void SetLongPauseInterval(unsigned int v) { set(&CSetting::m_longPauseInterval, v); }
    bool IsEnableLockWorkStation() const { return get(&CSetting::m_lockStation); }
    void EnableLockWorkStation(bool on) { set(&CSetting::m_lockStation, on); }
    bool IsEnableShortLockWorkStation() const { return get(&CSetting::m_shortLockStation); }
    void EnableShortLockWorkStation(bool on) { set(&CSetting::m_shortLockStation, on); }
    bool IsEnableFloatProgress() const { return get(&CSetting::m_floatProgress); }
    void EnableFloatProgress(bool on) { set(&CSetting::m_floatProgress, on); }
    bool IsEnableShortSecondsUnit() const { return get(&CSetting::m_shortSecondsUnit); }
    void EnableShortSecondsUnit(bool on) { set(&CSetting::m_shortSecondsUnit, on); }
    bool IsEnableEasyShortSecondsUnit() const { return get(&CSetting::m_easyShortSecondsUnit); }
    void EnableEasyShortSecondsUnit(bool on) { set(&CSetting::m_easyShortSecondsUnit, on); }
    EnumRemindMode GetRemindMode();
    void SetRemindMode(EnumRemindMode mode);
    EnumRemindPosition GetRemindPosition();
    void SetRemindPosition(EnumRemindPosition position);
    bool IsEnableLockFade() const { return get(&CSetting::m_lockFade); }
    void EnableLockFade(bool on) { set(&CSetting::m_lockFade, on); }
    EnumLockFadeSpeed GetLockFadeSpeed() const { return EnumLockFadeSpeed(get(&CSetting::m_lockFadeSpeed)); }
    void SetLockFadeSpeed(EnumLockFadeSpeed speed) { set(&CSetting::m_lockFadeSpeed, qint32(speed)); }
    int GetLockBgStyle() const { return get(&CSetting::m_lockBgStyle); }
    void SetLockBgStyle(int v) { set(&CSetting::m_lockBgStyle, v); }

    // ---- section hotkey ----
    QString GetBrightnessIncHotKey() const { return get(&CSetting::m_brightnessIncHotKey); }
    bool SetBrightnessIncHotKey(const QString& k) { return setText(&CSetting::m_brightnessIncHotKey, k); }
    QString GetBrightnessDecHotKey() const { return get(&CSetting::m_brightnessDecHotKey); }
    bool SetBrightnessDecHotKey(const QString& k) { return setText(&CSetting::m_brightnessDecHotKey, k); }
    QString GetColorTempIncHotKey() const { return get(&CSetting::m_colorTempIncHotKey); }
    bool SetColorTempIncHotKey(const QString& k) { return setText(&CSetting::m_colorTempIncHotKey, k); }
    QString GetColorTempDecHotKey() const { return get(&CSetting::m_colorTempDecHotKey); }
    bool SetColorTempDecHotKey(const QString& k) { return setText(&CSetting::m_colorTempDecHotKey, k); }
    QString GetDisableHotKey() const { return get(&CSetting::m_disableHotKey); }
    bool SetDisableHotKey(const QString& k) { return setText(&CSetting::m_disableHotKey, k); }
    QString GetReadingHotKey() const { return get(&CSetting::m_readingHotKey); }
    bool SetReadingHotKey(const QString& k) { return setText(&CSetting::m_readingHotKey, k); }
    QString GetEditingHotKey() const { return get(&CSetting::m_editingHotKey); }
    bool SetEditingHotKey(const QString& k) { return setText(&CSetting::m_editingHotKey, k); }

    // ---- section focus ----
    QString GetFocusHotKey() const { return get(&CSetting::m_focusHotKey); }
    bool SetFocusHotKey(const QString& k) { return setText(&CSetting::m_focusHotKey, k); }
    int GetFocusHeight() const { return get(&CSetting::m_focusHeight); }
    void SetFocusHeight(int v) { set(&CSetting::m_focusHeight, v); }
    int GetFocusAlpha() const { return get(&CSetting::m_focusAlpha); }
    void SetFocusAlpha(int v) { set(&CSetting::m_focusAlpha, v); }
    unsigned int GetFocusRGB() const { return get(&CSetting::m_focusRgb); }
    void SetFocusRGB(unsigned int v) { set(&CSetting::m_focusRgb, v); }
    QString GetFocusBlurHotKey() const { return get(&CSetting::m_focusBlurHotKey); }
    bool SetFocusBlurHotKey(const QString& k) { return setText(&CSetting::m_focusBlurHotKey, k); }
    bool IsFocusBlurEnable() const { return get(&CSetting::m_focusBlurEnable); }
    void EnableFocusBlur(bool on) { set(&CSetting::m_focusBlurEnable, on); }
    bool IsFocusBlurIncludeTaskbar() const { return get(&CSetting::m_focusBlurIncludeTaskbar); }
    void EnableFocusBlurIncludeTaskbar(bool on) { set(&CSetting::m_focusBlurIncludeTaskbar, on); }
    bool IsFocusBlurAnimateEnable() const { return get(&CSetting::m_focusBlurAnimate); }
    void EnableFocusBlurAnimate(bool on) { set(&CSetting::m_focusBlurAnimate, on); }
    // Milliseconds; a negative or absurd stored length gives the default.
    int GetFocusBlurAnimateDurationMs() const;
    void SetFocusBlurAnimateDurationMs(int v) { set(&CSetting::m_focusBlurAnimateDuration, v); }
    unsigned int GetFocusBlurAlpha() const { return get(&CSetting::m_focusBlurAlpha); }
    void SetFocusBlurAlpha(unsigned int v) { set(&CSetting::m_focusBlurAlpha, v); }
    unsigned int GetFocusBlurRGB() const { return get(&CSetting::m_focusBlurRgb); }
    void SetFocusBlurRGB(unsigned int v) { set(&CSetting::m_focusBlurRgb, v); }
    bool IsFocusBlurCurrentMonitor() const { return get(&CSetting::m_focusBlurCurrentMonitor); }
    void EnableFocusBlurCurrentMonitor(bool on) { set(&CSetting::m_focusBlurCurrentMonitor, on); }

    // ---- section magic_window ----
    bool IsMagicWindowEnable() const { return get(&CSetting::m_magicWindow); }
    void EnableMagicWindow(bool on) { set(&CSetting::m_magicWindow, on); }
    bool IsMagicToolbarEnable() const { return get(&CSetting::m_magicToolbar); }
    void EnableMagicToolbar(bool on) { set(&CSetting::m_magicToolbar, on); }
    EnumMagicToolbarPosition GetMagicToolbarPosition() const { return EnumMagicToolbarPosition(get(&CSetting::m_magicToolbarPosition)); }
    void SetMagicToolbarPositon(EnumMagicToolbarPosition p) { set(&CSetting::m_magicToolbarPosition, qint32(p)); }
    unsigned int GetMagicDelayTime() const { return get(&CSetting::m_magicDelayTime); }
    void SetMagicDelayTime(unsigned int v) { set(&CSetting::m_magicDelayTime, v); }
    int GetMagicToolbarOffset() const { return get(&CSetting::m_magicOffset); }
    void SetMagicToolbarOffset(int v) { set(&CSetting::m_magicOffset, v); }
    unsigned int GetMagicToolbarRGB() const { return get(&CSetting::m_magicColor); }
    void SetMagicToolbarRGB(unsigned int v) { set(&CSetting::m_magicColor, v); }
    bool GetMagicDrakHotKey(quint16& first, quint16& second) const;
    void SetMagicDarkHotKey(quint16 first, quint16 second);
    bool GetMagicGrayHotKey(quint16& first, quint16& second) const;
    void SetMagicGrayHotKey(quint16 first, quint16 second);

    // ---- section autodark ----
    EnumAppTheme GetAppTheme() const { return EnumAppTheme(get(&CSetting::m_appTheme)); }
    void SetAppTheme(EnumAppTheme t) { set(&CSetting::m_appTheme, qint32(t)); }
    EnumSystemTheme GetSystemTheme() const { return EnumSystemTheme(get(&CSetting::m_systemTheme)); }
    void SetSystemTheme(EnumSystemTheme t) { set(&CSetting::m_systemTheme, qint32(t)); }
    bool IsTaskbarTransparent() const { return get(&CSetting::m_taskbarTransparent); }
    void EnableTaskbarTransparent(bool on) { set(&CSetting::m_taskbarTransparent, on); }

    // ---- values that live only while the program runs ----
    bool IsTimerPaused() const { return get(&CSetting::m_timerPaused); }
    void SetTimerPaused(bool on) { set(&CSetting::m_timerPaused, on); }
    unsigned int GetTimerDelayedTimes() const { return get(&CSetting::m_timerDelayedTimes); }
    void AddTimerDelayedTimes();
    void ResetTimerDelayedTimes() { set(&CSetting::m_timerDelayedTimes, 0u); }
    bool IsEnableWiderBrightnessRange() const { return get(&CSetting::m_widerBrightness); }
    void EnableWiderBrightnessRange(bool on) { set(&CSetting::m_widerBrightness, on); }
    bool GetVersion(QString& version) const;
    void SetVersion(const QString& version) { set(&CSetting::m_version, version); }
    void SetMainTabWnd(quint64 wnd) { set(&CSetting::m_mainTabWnd, wnd); }
    quint64 GetMainTabWnd() const { return get(&CSetting::m_mainTabWnd); }
    void DiableColorTempSet(bool on) { set(&CSetting::m_disableColorTempSet, on); }
    bool IsDisableColorTempSet() const { return get(&CSetting::m_disableColorTempSet); }
    void SetInColorTempDisable(bool on) { set(&CSetting::m_inColorTempDisable, on); }
    bool IsInColorTempDisable() const { return get(&CSetting::m_inColorTempDisable); }
    void SetInFullScreen(bool on) { set(&CSetting::m_inFullScreen, on); }
    bool IsInFullScreen() const { return get(&CSetting::m_inFullScreen); }
    void SetInHitRule(bool on) { set(&CSetting::m_inHitRule, on); }
    bool IsInHitRule() const { return get(&CSetting::m_inHitRule); }
    void SetPoping(bool on) { set(&CSetting::m_poping, on); }
    bool IsPoping() const { return get(&CSetting::m_poping); }
    bool RecordLastMousePoint();
    QPoint GetLastMousePoint() const { return get(&CSetting::m_lastMousePoint); }

protected:
    // Loads the file. Only GetInstance() makes the store; tests derive to load a second copy.
    CSetting();
    ~CSetting() = default;

private:
    struct KeyDef;
    static const QList<KeyDef>& KeyTable();
    void readKeys(KIniWrap& ini, const char* section);
    void writeKeys(KIniWrap& ini, const char* section);
    void upgradeLegacyPassword();

    template <typename T>
    T get(T CSetting::*member) const
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        return this->*member;
    }
    template <typename T>
    void set(T CSetting::*member, const std::type_identity_t<T>& value)
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        this->*member = value;
    }
    // Text with a line break is refused: it could not be stored as one value.
    bool setText(QString CSetting::*member, const QString& value);

    ScreenData& screenRecord(const QString& id);
    bool getValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int& value);
    bool setValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value);
    bool syncValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value);
    unsigned int boundedMinutes(unsigned int CSetting::*member, unsigned int fallback) const;

    mutable std::recursive_mutex m_mutex;
    QString m_settingsPath;

    // per-monitor records
    QMap<QString, ScreenData> m_screens;
    QString m_currentScreenId = QStringLiteral("screen");

    // common
    bool m_antiDisturb = true;
    bool m_close2Tray = true;
    bool m_showTrayCountdownText = false;
    bool m_autoUpdate = true;
    bool m_autoRun = true;
    unsigned int m_popVersion = 0;
    QString m_uuid;
    bool m_excludeRules = true;
    bool m_fullScreenColorTemp = true;
    bool m_settingRedDotClick = false;
    qint32 m_lastLaunch = 0;
    QString m_lang = QStringLiteral("en_us");
    bool m_reviewed = false;
    unsigned int m_lastReview = 0;
    qint32 m_theme = 3;

    // screen
    PackedTimeOfDay m_sunrise = PackTimeOfDay(6, 0);
    PackedTimeOfDay m_sunset = PackTimeOfDay(18, 0);
    bool m_enableSunset = true;
    bool m_autoLocation = true;
    bool m_daylightSaving = false;
    bool m_transition = true;
    PackedTimeOfDay m_transitionDuration = PackTimeOfDay(1, 0);
    bool m_smooth = true;
    bool m_widerColorTemp = false;
    bool m_highLevelColorApi = false;
    bool m_softwareMouse = false;
    qint32 m_floatX = 800;
    qint32 m_floatY = 100;
    bool m_colorTempPreviewTips = true;
    bool m_usedSunriseSunset = false;
    bool m_advancedApiGuide = false;

    // rest
    unsigned int m_workDuration = 25;
    bool m_enableRestTimer = false;
    bool m_showCenter = false;
    bool m_showRight = false;
    bool m_floatWnd = false;
    unsigned int m_longDuration = 15;
    unsigned int m_shortDuration = 5;
    unsigned int m_longDelay = 4;
    bool m_pomodoro = false;
    unsigned int m_easyWorkDuration = 45;
    unsigned int m_easyShortDuration = 5;
    bool m_restBeforeNotify = false;
    bool m_forceRest = false;
    bool m_usedRestTimer = false;
    bool m_24Format = true;
    bool m_randLockWallpaper = true;
    bool m_greenWindow = false;
    bool m_playBreakEndSound = false;
    QString m_wallpaperPath;
    bool m_customWallpaper = false;
    bool m_autoPauseTimer = true;
    bool m_leaveRestartTimer = true;
    bool m_pauseTimerMinutesUnit = true;
    bool m_restartTimerMinutesUnit = true;
    qint32 m_floatAlpha = 100;
    bool m_enableFloatAlpha = true;
    qint32 m_lockAlpha = 100;
    bool m_enableLockAlpha = true;
    bool m_playBreakStartSound = false;
    QString m_breakSoundPair = QStringLiteral("classic");
    bool m_delayTimer = true;
    qint32 m_delayTimes = 3;
    bool m_autoRestartTimer = false;
    bool m_passwordProtect = false;
    QString m_password;
    unsigned int m_pauseInterval = 3;
    unsigned int m_longPauseInterval = 15;
    bool m_lockStation = true;
    bool m_shortLockStation = false;
    bool m_floatProgress = false;
    bool m_shortSecondsUnit = false;
    bool m_easyShortSecondsUnit = false;
    qint32 m_remindMode = REMIND_FULL;
    qint32 m_remindPosition = REMIND_POS_CENTER;
    bool m_lockFade = true;
    qint32 m_lockFadeSpeed = FADE_FAST;
    qint32 m_lockBgStyle = 1;

    // hotkey
    QString m_brightnessIncHotKey;
    QString m_brightnessDecHotKey;
    QString m_colorTempIncHotKey;
    QString m_colorTempDecHotKey;
    QString m_disableHotKey;
    QString m_readingHotKey;
    QString m_editingHotKey;

    // focus
    QString m_focusHotKey;
    qint32 m_focusHeight = 300;
    qint32 m_focusAlpha = 50;
    unsigned int m_focusRgb = 0;
    QString m_focusBlurHotKey;
    bool m_focusBlurEnable = false;
    bool m_focusBlurIncludeTaskbar = false;
    bool m_focusBlurAnimate = false;
    qint32 m_focusBlurAnimateDuration = 300;
    unsigned int m_focusBlurAlpha = 60;
    unsigned int m_focusBlurRgb = 0;
    bool m_focusBlurCurrentMonitor = true;

    // magic_window
    bool m_magicWindow = false;
    bool m_magicToolbar = false;
    qint32 m_magicToolbarPosition = 3;
    unsigned int m_magicDelayTime = 10;
    qint32 m_magicOffset = 0;
    unsigned int m_magicColor = 0xFF0080;
    quint16 m_magicDarkFirst = 0;
    quint16 m_magicDarkSecond = 0;
    quint16 m_magicGrayFirst = 0;
    quint16 m_magicGraySecond = 0;

    // autodark
    qint32 m_appTheme = 4;
    qint32 m_systemTheme = 4;
    bool m_taskbarTransparent = false;

    // runtime only
    bool m_timerPaused = false;
    unsigned int m_timerDelayedTimes = 0;
    bool m_widerBrightness = false;
    QString m_version = QStringLiteral("1.0");
    quint64 m_mainTabWnd = 0;
    bool m_disableColorTempSet = false;
    bool m_inColorTempDisable = false;
    bool m_inFullScreen = false;
    bool m_inHitRule = false;
    bool m_poping = false;
    QPoint m_lastMousePoint;
};
