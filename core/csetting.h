#pragma once
// The process-wide settings store: every user option in memory, loaded once from settings.dat
// and rewritten whole by SaveSetting(). Setters change memory only; the caller saves.
//
// Threads: the GUI thread, the display transition thread and the start-up thread all reach the
// store. Accessors take a values lock for a moment and hand out copies; a save copies the values
// and hands the copy to the settings writer thread, so neither a reader nor the saving thread
// waits for the disk.

#include "kiniwrap.h"
#include "screendata.h"
#include "sysapi/failurenotice.h"

#include <QHash>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

// Hour in the upper 16 bits, minute in the lower 16 bits.
using PackedTimeOfDay = quint32;
constexpr PackedTimeOfDay PackTimeOfDay(quint32 hour, quint32 minute) { return (hour << 16) | (minute & 0xffff); }
constexpr quint32 PackedHour(PackedTimeOfDay t) { return t >> 16; }
constexpr quint32 PackedMinute(PackedTimeOfDay t) { return t & 0xffff; }

// A monitor connected now, as the display controller tells the store.
struct ConnectedScreen {
    QString id;      // its screen id
    QString model;   // the same text for every monitor of one model; empty when not known
};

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
    // Saves at once without making the caller wait for the disk: a copy of the values goes to
    // the settings writer thread, which writes it atomically and durably (temporary file, sync,
    // rename) as soon as the write before it is done. Saves asked for while a write runs are
    // merged: the newest values always reach the file. A save that would not change the file's
    // bytes writes nothing. False only when no save can be made (no settings path).
    // A write that fails leaves the file on disk as it was, keeps the values in memory for the
    // next save and warns, with the reason, once while the same failure lasts. A file that
    // could not be read (anything but a regular file in its place too: a folder, a pipe, a
    // device, which is never read from), or that was cut short, is first kept beside it
    // ("settings.dat.unreadable-<date>"; a link there is what moves), never overwritten; the
    // warning says why it could not be read or how it was cut, what was recovered and what the
    // new file holds, what it is kept as, and whether the new file could be written. A file
    // found cut short, emptied or removed since the load or the last save read it, or a link
    // there that leads to no file since, is told too. The keys no save writes (a later
    // version's, a hand's) follow the rule of those it writes: what the load or the last save
    // read of them is written back wherever the file lost them. A link into a folder that does
    // not exist is written through: every folder made, owner-only, is told. A file the user made
    // read-only stays as it is; one of another user's that refuses writes is replaced by one of
    // the user's own. A failure says what the user can do about it, where they can. Normal exit
    // writes what is pending.
    bool SaveSetting();
    // Waits until the saves this store asked for so far are on disk (or failed); true when the
    // file holds the values of the last of them. For code that needs a save's result.
    bool WaitForSaved();
    // Waits until every save asked for so far by any store has reached the disk or failed.
    static void WaitForAllSaves();
    // How many saves were asked of this store so far (merged and unchanged saves write less).
    quint64 SaveRequestCount() const { return m_saveRequests.load(); }
    QString GetConfigFilePath() const;
    QString GetProductPath() const;

    // ---- per-monitor records ----
    // Every record the file holds is read at the start, however many: those its list names and
    // those with a section of their own that a list cut short misses. A save writes every record
    // the store holds, also when the file has gone or was damaged since, and lists each; a
    // section that already holds what the store read of it stays as it is. Each record notes
    // its monitor's model and when it was last seen (to within a day; a time ahead of the clock,
    // see sysapi::clock::isAheadOfClock, counts as not known). When a save would make a file
    // larger than the reader takes, what was seen longest ago goes first: sections of no
    // monitor (another program's, or a hand's), then the records of models with one monitor,
    // then those of twins (two monitors of one model), each by when last seen. The monitors
    // connected now keep theirs.
    ScreenData GetScreenData(const QString& id);
    // The monitors connected now: their records are taken in, and they, and those connected
    // until now, are noted as seen. The first call makes a save the load left waiting for it.
    void NoteConnectedScreens(const QList<ConnectedScreen>& screens);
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
    bool IsAntiDisturb() const { return get(&Stored::antiDisturb); }
    void EnableAntiDisturb(bool on) { set(&Stored::antiDisturb, on); }
    // The break reminders' do-not-disturb while a full-screen program is in front, for every
    // reader. Two keys hold it, as in files of earlier versions, whose switch wrote only
    // fullscreen_colortemp and whose antidisturb was set off by hand: either one off keeps it
    // off. The setter writes both.
    bool IsDoNotDisturbInFullScreen() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_stored.antiDisturb && m_stored.fullScreenColorTemp;
    }
    void SetDoNotDisturbInFullScreen(bool on)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stored.antiDisturb = on;
        m_stored.fullScreenColorTemp = on;
    }
    bool IsClose2Tray() const { return get(&Stored::close2Tray); }
    void EnableClose2Tray(bool on) { set(&Stored::close2Tray, on); }
    bool IsShowTrayCountdownText() const { return get(&Stored::showTrayCountdownText); }
    void EnableShowTrayCountdownText(bool on) { set(&Stored::showTrayCountdownText, on); }
    bool IsEnableAutoUpdate() const { return get(&Stored::autoUpdate); }
    void EnableAutoUpdate(bool on) { set(&Stored::autoUpdate, on); }
    bool IsEnableAutoRun() const { return get(&Stored::autoRun); }
    void EnableAutoRun(bool on) { set(&Stored::autoRun, on); }
    bool GetPopVersion(unsigned int& version) const;
    void SetPopVersion(unsigned int version) { set(&Stored::popVersion, version); }
    bool IsExcludeRulesEnable() const { return get(&Stored::excludeRules); }
    void SetExcludeRulesEnable(bool on) { set(&Stored::excludeRules, on); }
    bool IsEnableFullScreenColorTemp() const { return get(&Stored::fullScreenColorTemp); }
    void SetFullScreenColorTempEnable(bool on) { set(&Stored::fullScreenColorTemp, on); }
    bool IsSettingRedDotClick() const { return get(&Stored::settingRedDotClick); }
    void SetSettingRedDotClick() { set(&Stored::settingRedDotClick, true); }
    int GetLastLaunchTime() const { return get(&Stored::lastLaunch); }
    void UpdateLastLaunchTime();
    bool IsNewLaunch() const { return false; }
    QString GetLang() const { return get(&Stored::lang); }
    bool SetLang(const QString& lang) { return setText(&Stored::lang, lang); }
    bool IsReviewed() const { return get(&Stored::reviewed); }
    void SetReviewed(bool on) { set(&Stored::reviewed, on); }
    unsigned int GetLastReviewTime() const { return get(&Stored::lastReview); }
    void SetLastReviewTime(unsigned int t) { set(&Stored::lastReview, t); }
    EnumThemeAppearance GetTheme() const { return EnumThemeAppearance(get(&Stored::theme)); }
    void SetTheme(EnumThemeAppearance theme) { set(&Stored::theme, qint32(theme)); }

    // ---- section screen ----
    // A copy: the text may be replaced by another thread right after.
    QString GetCurrentScreenId() const { return get(&Stored::currentScreenId); }
    bool SetCurrentScreenId(const QString& id) { return setText(&Stored::currentScreenId, id); }
    PackedTimeOfDay GetSunrise() const { return get(&Stored::sunrise); }
    void SetSunrise(PackedTimeOfDay t) { set(&Stored::sunrise, t); }
    PackedTimeOfDay GetSunset() const { return get(&Stored::sunset); }
    void SetSunset(PackedTimeOfDay t) { set(&Stored::sunset, t); }
    bool IsEnableSunset() const { return get(&Stored::enableSunset); }
    void SetEnableSunset(bool on) { set(&Stored::enableSunset, on); }
    bool IsEnableAutoLocation() const { return get(&Stored::autoLocation); }
    void EnableAutoLocation(bool on) { set(&Stored::autoLocation, on); }
    bool IsEnableAutoDaylightSavingTime() const { return get(&Stored::daylightSaving); }
    void EnableAutoDaylightSavingTime(bool on) { set(&Stored::daylightSaving, on); }
    bool IsEnableTransition() const { return get(&Stored::transition); }
    void EnableTransition(bool on) { set(&Stored::transition, on); }
    // The length every reader runs with: more than a day counts as the default hour, a minute
    // beyond 59 as no transition, and anything else beyond the dialog's 5 hours as 5 hours.
    PackedTimeOfDay GetTransitionDuration() const;
    void SetTransitionDuration(PackedTimeOfDay t) { set(&Stored::transitionDuration, t); }
    bool IsEnableSmooth() const { return get(&Stored::smooth); }
    void EnableSmooth(bool on) { set(&Stored::smooth, on); }
    bool IsEnableWiderColorTempRange() const { return get(&Stored::widerColorTemp); }
    void EnableWiderColorTempRange(bool on) { set(&Stored::widerColorTemp, on); }
    bool IsEnableHighLevelColorAPI() const { return get(&Stored::highLevelColorApi); }
    void EnableHighLevelColorAPI(bool on) { set(&Stored::highLevelColorApi, on); }
    bool IsEnableSoftwareMouse() const { return get(&Stored::softwareMouse); }
    void EnableSoftwareMouse(bool on) { set(&Stored::softwareMouse, on); }
    bool GetFloatDlgPos(QPoint& pos) const;
    bool SetFloatDlgPos(const QPoint& pos);
    bool IsEnableColorTempPreviewTips() const { return get(&Stored::colorTempPreviewTips); }
    void SetEnableColorTempPreviewTips(bool on) { set(&Stored::colorTempPreviewTips, on); }
    bool IsUsedSunriseSunset() const { return get(&Stored::usedSunriseSunset); }
    void SetUsedSunriseSunset(bool on) { set(&Stored::usedSunriseSunset, on); }
    bool IsAdvancedAPIGuideShowed() const { return get(&Stored::advancedApiGuide); }
    void SetAdvancedAPIGuideShowed(bool on) { set(&Stored::advancedApiGuide, on); }

    // ---- section rest ----
    // Durations in minutes (the short break in seconds); a value longer than a day gives the default.
    unsigned int GetWorkDuration() const;
    void SetWorkDuration(unsigned int v) { set(&Stored::workDuration, v); }
    bool IsEnableRestTimer() const { return get(&Stored::enableRestTimer); }
    void EnableRestTimer(bool on) { set(&Stored::enableRestTimer, on); }
    bool IsEnableShowCenter() const { return get(&Stored::showCenter); }
    void EnableShowCenter(bool on) { set(&Stored::showCenter, on); }
    bool IsEnableShowRight() const { return get(&Stored::showRight); }
    void EnableShowRight(bool on) { set(&Stored::showRight, on); }
    bool IsEnableFloatWnd() const { return get(&Stored::floatWnd); }
    void EnableFloatWnd(bool on) { set(&Stored::floatWnd, on); }
    unsigned int GetLongDuration() const;
    void SetLongDuration(unsigned int v) { set(&Stored::longDuration, v); }
    unsigned int GetShortDuration() const;
    void SetShortDuration(unsigned int v) { set(&Stored::shortDuration, v); }
    // Work periods per long break; used as a divisor, so never below 1.
    unsigned int GetLongDelay() const;
    void SetLongDelay(unsigned int v) { set(&Stored::longDelay, v); }
    bool IsEnablePomodoro() const { return get(&Stored::pomodoro); }
    void EnablePomodoro(bool on) { set(&Stored::pomodoro, on); }
    unsigned int GetEasyWorkDuration() const;
    void SetEasyWorkDuration(unsigned int v) { set(&Stored::easyWorkDuration, v); }
    unsigned int GetEasyShortDuration() const;
    void SetEasyShortDuration(unsigned int v) { set(&Stored::easyShortDuration, v); }
    bool IsEnableRestBeforeNotify() const { return get(&Stored::restBeforeNotify); }
    void EnableRestNotifyBefore(bool on) { set(&Stored::restBeforeNotify, on); }
    bool IsEnableForceRest() const { return get(&Stored::forceRest); }
    void EnableForceRest(bool on) { set(&Stored::forceRest, on); }
    bool IsUsedRestTimer() const { return get(&Stored::usedRestTimer); }
    void SetUsedRestTimer(bool on) { set(&Stored::usedRestTimer, on); }
    bool IsEnable24Format() const { return get(&Stored::format24); }
    void Enable24Format(bool on) { set(&Stored::format24, on); }
    bool IsEnableRandLockWallpaper() const { return get(&Stored::randLockWallpaper); }
    void EnableRandLockWallpaper(bool on) { set(&Stored::randLockWallpaper, on); }
    bool IsEnableGreenWindow() const { return get(&Stored::greenWindow); }
    void EnableGreenWindow(bool on) { set(&Stored::greenWindow, on); }
    bool IsPlayBreakEndSoundEnabled() const { return get(&Stored::playBreakEndSound); }
    void SetPlayBreakEndSoundEnabled(bool on) { set(&Stored::playBreakEndSound, on); }
    bool GetLockWallpaperPath(QString& path) const;
    bool SetLockWallpaperPath(const QString& path) { return setText(&Stored::wallpaperPath, path); }
    bool IsEnableCustomWallper() const { return get(&Stored::customWallpaper); }
    void EnableCustomWallpaper(bool on) { set(&Stored::customWallpaper, on); }
    bool IsEnableAutoPauseTimer() const { return get(&Stored::autoPauseTimer); }
    void EnableAutoPauseTimer(bool on) { set(&Stored::autoPauseTimer, on); }
    bool IsEnableLeaveRestartTimer() const { return get(&Stored::leaveRestartTimer); }
    void EnableLeaveRestartTimer(bool on) { set(&Stored::leaveRestartTimer, on); }
    bool IsPauseTimerMinutesUnit() const { return get(&Stored::pauseTimerMinutesUnit); }
    void EnablePauseTimerMinutesUnit(bool on) { set(&Stored::pauseTimerMinutesUnit, on); }
    bool IsRestartTimerMinutesUnit() const { return get(&Stored::restartTimerMinutesUnit); }
    void EnableRestartTimerMinutesUnit(bool on) { set(&Stored::restartTimerMinutesUnit, on); }
    int GetFloatAlpha() const { return get(&Stored::floatAlpha); }
    void SetFloatAlpha(int v) { set(&Stored::floatAlpha, v); }
    bool IsEnableFloatAlpha() const { return get(&Stored::enableFloatAlpha); }
    void EnableFloatAlpha(bool on) { set(&Stored::enableFloatAlpha, on); }
    int GetLockAlpha();
    void SetLockAlpha(int v);
    bool IsEnableLockAlpha() const { return get(&Stored::enableLockAlpha); }
    void EnableLockAlpha(bool on) { set(&Stored::enableLockAlpha, on); }
    bool IsPlayBreakStartSoundEnabled() const { return get(&Stored::playBreakStartSound); }
    void SetPlayBreakStartSoundEnabled(bool on) { set(&Stored::playBreakStartSound, on); }
    QString GetBreakSoundPair() const;
    void SetBreakSoundPair(const QString& pairId);
    bool GetBreakStartSound(QString& soundId) const;
    bool GetBreakEndSound(QString& soundId) const;
    bool IsEnableDelayTimer() const { return get(&Stored::delayTimer); }
    void EnableDelayTimer(bool on) { set(&Stored::delayTimer, on); }
    int GetDelayTimes() const { return get(&Stored::delayTimes); }
    void SetDelayTimes(int v) { set(&Stored::delayTimes, v); }
    bool IsEnableAutoRestartTimer() const { return get(&Stored::autoRestartTimer); }
    void EnableAutoRestartTimer(bool on) { set(&Stored::autoRestartTimer, on); }
    bool IsEnablePasswordProtect() const { return get(&Stored::passwordProtect); }
    void EnablePasswordProtect(bool on) { set(&Stored::passwordProtect, on); }
    // Stores a salted one-way hash; an empty text changes nothing.
    void SetPassword(const QString& password);
    // Whether text is the stored password (false when none is stored).
    bool GetPassword(const QString& text) const;
    unsigned int GetPauseInterval() const;
    void SetPauseInterval(unsigned int v) { set(&Stored::pauseInterval, v); }
    unsigned int GetLongPauseInterval() const;
    void SetLongPauseInterval(unsigned int v) { set(&Stored::longPauseInterval, v); }
    bool IsEnableLockWorkStation() const { return get(&Stored::lockStation); }
    void EnableLockWorkStation(bool on) { set(&Stored::lockStation, on); }
    bool IsEnableShortLockWorkStation() const { return get(&Stored::shortLockStation); }
    void EnableShortLockWorkStation(bool on) { set(&Stored::shortLockStation, on); }
    bool IsEnableFloatProgress() const { return get(&Stored::floatProgress); }
    void EnableFloatProgress(bool on) { set(&Stored::floatProgress, on); }
    bool IsEnableShortSecondsUnit() const { return get(&Stored::shortSecondsUnit); }
    void EnableShortSecondsUnit(bool on) { set(&Stored::shortSecondsUnit, on); }
    bool IsEnableEasyShortSecondsUnit() const { return get(&Stored::easyShortSecondsUnit); }
    void EnableEasyShortSecondsUnit(bool on) { set(&Stored::easyShortSecondsUnit, on); }
    EnumRemindMode GetRemindMode();
    void SetRemindMode(EnumRemindMode mode);
    EnumRemindPosition GetRemindPosition();
    void SetRemindPosition(EnumRemindPosition position);
    bool IsEnableLockFade() const { return get(&Stored::lockFade); }
    void EnableLockFade(bool on) { set(&Stored::lockFade, on); }
    EnumLockFadeSpeed GetLockFadeSpeed() const { return EnumLockFadeSpeed(get(&Stored::lockFadeSpeed)); }
    void SetLockFadeSpeed(EnumLockFadeSpeed speed) { set(&Stored::lockFadeSpeed, qint32(speed)); }
    int GetLockBgStyle() const { return get(&Stored::lockBgStyle); }
    void SetLockBgStyle(int v) { set(&Stored::lockBgStyle, v); }

    // ---- section hotkey ----
    QString GetBrightnessIncHotKey() const { return get(&Stored::brightnessIncHotKey); }
    bool SetBrightnessIncHotKey(const QString& k) { return setText(&Stored::brightnessIncHotKey, k); }
    QString GetBrightnessDecHotKey() const { return get(&Stored::brightnessDecHotKey); }
    bool SetBrightnessDecHotKey(const QString& k) { return setText(&Stored::brightnessDecHotKey, k); }
    QString GetColorTempIncHotKey() const { return get(&Stored::colorTempIncHotKey); }
    bool SetColorTempIncHotKey(const QString& k) { return setText(&Stored::colorTempIncHotKey, k); }
    QString GetColorTempDecHotKey() const { return get(&Stored::colorTempDecHotKey); }
    bool SetColorTempDecHotKey(const QString& k) { return setText(&Stored::colorTempDecHotKey, k); }
    QString GetDisableHotKey() const { return get(&Stored::disableHotKey); }
    bool SetDisableHotKey(const QString& k) { return setText(&Stored::disableHotKey, k); }
    QString GetReadingHotKey() const { return get(&Stored::readingHotKey); }
    bool SetReadingHotKey(const QString& k) { return setText(&Stored::readingHotKey, k); }
    QString GetEditingHotKey() const { return get(&Stored::editingHotKey); }
    bool SetEditingHotKey(const QString& k) { return setText(&Stored::editingHotKey, k); }

    // ---- section focus ----
    QString GetFocusHotKey() const { return get(&Stored::focusHotKey); }
    bool SetFocusHotKey(const QString& k) { return setText(&Stored::focusHotKey, k); }
    int GetFocusHeight() const { return get(&Stored::focusHeight); }
    void SetFocusHeight(int v) { set(&Stored::focusHeight, v); }
    int GetFocusAlpha() const { return get(&Stored::focusAlpha); }
    void SetFocusAlpha(int v) { set(&Stored::focusAlpha, v); }
    unsigned int GetFocusRGB() const { return get(&Stored::focusRgb); }
    void SetFocusRGB(unsigned int v) { set(&Stored::focusRgb, v); }
    QString GetFocusBlurHotKey() const { return get(&Stored::focusBlurHotKey); }
    bool SetFocusBlurHotKey(const QString& k) { return setText(&Stored::focusBlurHotKey, k); }
    bool IsFocusBlurEnable() const { return get(&Stored::focusBlurEnable); }
    void EnableFocusBlur(bool on) { set(&Stored::focusBlurEnable, on); }
    bool IsFocusBlurIncludeTaskbar() const { return get(&Stored::focusBlurIncludeTaskbar); }
    void EnableFocusBlurIncludeTaskbar(bool on) { set(&Stored::focusBlurIncludeTaskbar, on); }
    bool IsFocusBlurAnimateEnable() const { return get(&Stored::focusBlurAnimate); }
    void EnableFocusBlurAnimate(bool on) { set(&Stored::focusBlurAnimate, on); }
    // Milliseconds; a negative or absurd stored length gives the default.
    int GetFocusBlurAnimateDurationMs() const;
    void SetFocusBlurAnimateDurationMs(int v) { set(&Stored::focusBlurAnimateDuration, v); }
    unsigned int GetFocusBlurAlpha() const { return get(&Stored::focusBlurAlpha); }
    void SetFocusBlurAlpha(unsigned int v) { set(&Stored::focusBlurAlpha, v); }
    unsigned int GetFocusBlurRGB() const { return get(&Stored::focusBlurRgb); }
    void SetFocusBlurRGB(unsigned int v) { set(&Stored::focusBlurRgb, v); }
    bool IsFocusBlurCurrentMonitor() const { return get(&Stored::focusBlurCurrentMonitor); }
    void EnableFocusBlurCurrentMonitor(bool on) { set(&Stored::focusBlurCurrentMonitor, on); }

    // ---- section magic_window ----
    bool IsMagicWindowEnable() const { return get(&Stored::magicWindow); }
    void EnableMagicWindow(bool on) { set(&Stored::magicWindow, on); }
    bool IsMagicToolbarEnable() const { return get(&Stored::magicToolbar); }
    void EnableMagicToolbar(bool on) { set(&Stored::magicToolbar, on); }
    EnumMagicToolbarPosition GetMagicToolbarPosition() const { return EnumMagicToolbarPosition(get(&Stored::magicToolbarPosition)); }
    void SetMagicToolbarPositon(EnumMagicToolbarPosition p) { set(&Stored::magicToolbarPosition, qint32(p)); }
    unsigned int GetMagicDelayTime() const { return get(&Stored::magicDelayTime); }
    void SetMagicDelayTime(unsigned int v) { set(&Stored::magicDelayTime, v); }
    int GetMagicToolbarOffset() const { return get(&Stored::magicOffset); }
    void SetMagicToolbarOffset(int v) { set(&Stored::magicOffset, v); }
    unsigned int GetMagicToolbarRGB() const { return get(&Stored::magicColor); }
    void SetMagicToolbarRGB(unsigned int v) { set(&Stored::magicColor, v); }
    bool GetMagicDrakHotKey(quint16& first, quint16& second) const;
    void SetMagicDarkHotKey(quint16 first, quint16 second);
    bool GetMagicGrayHotKey(quint16& first, quint16& second) const;
    void SetMagicGrayHotKey(quint16 first, quint16 second);

    // ---- section autodark ----
    EnumAppTheme GetAppTheme() const { return EnumAppTheme(get(&Stored::appTheme)); }
    void SetAppTheme(EnumAppTheme t) { set(&Stored::appTheme, qint32(t)); }
    EnumSystemTheme GetSystemTheme() const { return EnumSystemTheme(get(&Stored::systemTheme)); }
    void SetSystemTheme(EnumSystemTheme t) { set(&Stored::systemTheme, qint32(t)); }
    bool IsTaskbarTransparent() const { return get(&Stored::taskbarTransparent); }
    void EnableTaskbarTransparent(bool on) { set(&Stored::taskbarTransparent, on); }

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
    // Waits for this store's saves still on their way.
    ~CSetting();

private:
    // What a monitor's record notes beside its values.
    struct ScreenSeen {
        qint64 lastSeen = 0;   // seconds since the epoch; 0: not known
        QString model;
        bool operator==(const ScreenSeen&) const = default;
    };

    // A record read from the file whose monitor was not looked up yet.
    struct WaitingScreen {
        ScreenData data;
        ScreenSeen seen;
    };
    using WaitingScreens = QHash<QString, WaitingScreen>;

    // Everything the file holds. A save copies it whole under the lock and works on the copy,
    // so the file work never holds up a reader.
    struct Stored {
        // per-monitor records: those looked up so far, what they note, the records read whose
        // monitors were not looked up yet, and the monitors connected now
        QMap<QString, ScreenData> screens;
        QMap<QString, ScreenSeen> seen;
        WaitingScreens waiting;
        QStringList connected;
        QString currentScreenId = QStringLiteral("screen");

        // common
        bool antiDisturb = true;
        bool close2Tray = true;
        bool showTrayCountdownText = false;
        bool autoUpdate = true;
        bool autoRun = true;
        unsigned int popVersion = 0;
        QString uuid;
        bool excludeRules = true;
        bool fullScreenColorTemp = true;
        bool settingRedDotClick = false;
        qint32 lastLaunch = 0;
        QString lang = QStringLiteral("en_us");
        bool reviewed = false;
        unsigned int lastReview = 0;
        qint32 theme = 3;

        // screen
        PackedTimeOfDay sunrise = PackTimeOfDay(6, 0);
        PackedTimeOfDay sunset = PackTimeOfDay(18, 0);
        bool enableSunset = true;
        bool autoLocation = true;
        bool daylightSaving = false;
        bool transition = true;
        PackedTimeOfDay transitionDuration = PackTimeOfDay(1, 0);
        bool smooth = true;
        bool widerColorTemp = false;
        bool highLevelColorApi = false;
        bool softwareMouse = false;
        qint32 floatX = 800;
        qint32 floatY = 100;
        bool colorTempPreviewTips = true;
        bool usedSunriseSunset = false;
        bool advancedApiGuide = false;

        // rest
        unsigned int workDuration = 25;
        bool enableRestTimer = false;
        bool showCenter = false;
        bool showRight = false;
        bool floatWnd = false;
        unsigned int longDuration = 15;
        unsigned int shortDuration = 5;
        unsigned int longDelay = 4;
        bool pomodoro = false;
        unsigned int easyWorkDuration = 45;
        unsigned int easyShortDuration = 5;
        bool restBeforeNotify = false;
        bool forceRest = false;
        bool usedRestTimer = false;
        bool format24 = true;
        bool randLockWallpaper = true;
        bool greenWindow = false;
        bool playBreakEndSound = false;
        QString wallpaperPath;
        bool customWallpaper = false;
        bool autoPauseTimer = true;
        bool leaveRestartTimer = true;
        bool pauseTimerMinutesUnit = true;
        bool restartTimerMinutesUnit = true;
        qint32 floatAlpha = 100;
        bool enableFloatAlpha = true;
        qint32 lockAlpha = 100;
        bool enableLockAlpha = true;
        bool playBreakStartSound = false;
        QString breakSoundPair = QStringLiteral("classic");
        bool delayTimer = true;
        qint32 delayTimes = 3;
        bool autoRestartTimer = false;
        bool passwordProtect = false;
        QString password;
        unsigned int pauseInterval = 3;
        unsigned int longPauseInterval = 15;
        bool lockStation = true;
        bool shortLockStation = false;
        bool floatProgress = false;
        bool shortSecondsUnit = false;
        bool easyShortSecondsUnit = false;
        qint32 remindMode = REMIND_FULL;
        qint32 remindPosition = REMIND_POS_CENTER;
        bool lockFade = true;
        qint32 lockFadeSpeed = FADE_FAST;
        qint32 lockBgStyle = 1;

        // hotkey
        QString brightnessIncHotKey;
        QString brightnessDecHotKey;
        QString colorTempIncHotKey;
        QString colorTempDecHotKey;
        QString disableHotKey;
        QString readingHotKey;
        QString editingHotKey;

        // focus
        QString focusHotKey;
        qint32 focusHeight = 300;
        qint32 focusAlpha = 50;
        unsigned int focusRgb = 0;
        QString focusBlurHotKey;
        bool focusBlurEnable = false;
        bool focusBlurIncludeTaskbar = false;
        bool focusBlurAnimate = false;
        qint32 focusBlurAnimateDuration = 300;
        unsigned int focusBlurAlpha = 60;
        unsigned int focusBlurRgb = 0;
        bool focusBlurCurrentMonitor = true;

        // magic_window
        bool magicWindow = false;
        bool magicToolbar = false;
        qint32 magicToolbarPosition = 3;
        unsigned int magicDelayTime = 10;
        qint32 magicOffset = 0;
        unsigned int magicColor = 0xFF0080;
        quint16 magicDarkFirst = 0;
        quint16 magicDarkSecond = 0;
        quint16 magicGrayFirst = 0;
        quint16 magicGraySecond = 0;

        // autodark
        qint32 appTheme = 4;
        qint32 systemTheme = 4;
        bool taskbarTransparent = false;
    };

    struct KeyDef;
    static std::span<const KeyDef> KeyTable();
    static void readKeys(const KIniWrap& ini, const char* section, Stored& values);
    static void writeKeys(KIniWrap& ini, const char* section, const Stored& values);
    static void readAll(KIniWrap& ini, Stored& values);
    static void writeAll(KIniWrap& ini, const Stored& values);
    static void readScreens(const KIniWrap& ini, Stored& values);
    static void writeScreens(KIniWrap& ini, const Stored& values);
    static void writeScreenRecord(KIniWrap& ini, const QString& id, const ScreenData& data, const ScreenSeen* seen);
    static ScreenData screenRecordFrom(const KIniWrap::Section& section);
    // What a section notes beside the values, as the clock reads nowSecs: every reader takes it
    // from here.
    static ScreenSeen screenSeenFrom(const KIniWrap::Section& section, qint64 nowSecs);
    // Whether a section of that name is one of the store's own, never a monitor's.
    static bool isOwnSection(const QString& name);
    // Whether a section of that name misses a key that every save writes there; never for a
    // section no save writes, nor for the list of monitors (see cutShort). whole: the section
    // is one a save writes and holds every such key.
    static bool lacksWrittenKeys(const QString& name, const KIniWrap::Section& section, bool* whole = nullptr);
    // The keys every save writes in each of the store's own sections, by section.
    static const QHash<QString, QStringList>& ownKeys();
    // The keys of ini that no save writes, by section; the list of monitors is written anew.
    static KIniWrap::Sections unknownKeys(const KIniWrap& ini);
    // Writes each key of sections that ini lacks.
    static void addMissing(KIniWrap& ini, const KIniWrap::Sections& sections);
    // How a file read into ini was cut short at its end, and how many monitors' records it still
    // holds; nullopt when it was not. A file the program writes ends with the list of monitors,
    // which names every record it holds, and each of its lines with a line break: one whose
    // list misses a record lost the list's end; one the program wrote (its sections in order,
    // one of them whole) whose last line has no line break, or whose last section misses keys,
    // lost its end. The unfinished last line of a file cut short is taken out of ini: a number
    // cut short there is not what was stored.
    struct CutEnd {
        QString how;
        qsizetype records = 0;
    };
    static std::optional<CutEnd> cutShort(KIniWrap& ini);
    // What the file held when this store last read or wrote it.
    struct FileRead {
        // Its bytes; nullopt when there was none to read, or none of ours since one was kept
        // aside and no new one could be written.
        std::optional<QByteArray> bytes;
        // The keys no save writes (a later version's, a hand's) that it held, by section.
        KIniWrap::Sections unknown;
    };
    // How the file at path, found as read (nullopt: nothing was read), lost what the store last
    // read or wrote there (last) since: its end (it holds the start of it), all of it (it holds
    // no text), the file (nothing is at the name), or what a link at the name leads to.
    enum class Lost { Nothing, End, All, File, LinkEnd };
    static Lost lostSince(const QString& path, const std::optional<QByteArray>& found, const std::optional<QByteArray>& last);
    // What a save found wrong with the file, as its warning says it: "Settings file <path>
    // <state>[: <trouble>]; [<recovered>; ][it is kept as <aside> and ]a new one is written[ with
    // <what the program holds>][; <advice>]".
    struct Damage {
        QString state;
        QString trouble;
        QString recovered;
        // It holds what the user may want back: it is kept aside before the save.
        bool keptAside = false;
        // The warning says what the new file holds: the file lost what the program holds.
        bool toldWhatIsHeld = false;
        QString advice;
    };
    // What is wrong with the file a save found at path, read into ini (found, and notRead why
    // nothing was read of it), against what the store last read or wrote there (last): it could
    // not be read, it was cut short (by its own shape, or as the start of what was last read; its
    // unfinished last line is then taken out of ini), emptied or removed, or its link leads to
    // no file. nullopt when a save may write over it as it is.
    static std::optional<Damage> damageFound(const QString& path, KIniWrap& ini, const QString& notRead,
                                             const std::optional<QByteArray>& found, const std::optional<QByteArray>& last);
    // Drops what was seen longest ago until the file fits what the reader takes (see
    // GetScreenData).
    static void keepScreensWithinBound(KIniWrap& ini, const QStringList& connected);
    static bool upgradeLegacyPassword(Stored& values);
    // Hands a copy of the values to the writer; the caller holds m_saveMutex and not m_mutex.
    // False when there is no settings path.
    bool postSaveHoldingSaveLock();
    // The file work of a save, on the writer's thread: nullopt when the file holds the values;
    // else the warning that says why it does not. read is what the file held when last read or
    // written, and is brought up to date.
    static std::optional<QString> writeFile(const QString& path, const Stored& values, FileRead& read);
    // Warns of a failed save unless it is the failure told last, so a cause that lasts is told
    // once however often the save is tried; a save that worked ends it. True for that.
    bool tellSaveResult(const std::optional<QString>& failure);
    // Makes the settings folder (owner-only) or makes an existing one owner-only; false when
    // there is no folder at that path afterwards.
    static bool makePrivateFolder(const QString& folder);
    // What the warnings of a save say of the damaged file it found at path, and what became of
    // it: "Settings file <path> <state>[: <trouble>][; <recovered>][; it is kept as <aside>]".
    static QString damageNotice(const QString& path, const Damage& damage, const QString& aside);
    // What a save that failed leaves at path, and what the user can do about it, as every
    // failure of a save ends: "the file there is unchanged" or "there is no settings file ...".
    static QString afterFailure(const QString& path);

    template <typename T>
    T get(T Stored::*member) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_stored.*member;
    }
    template <typename T>
    void set(T Stored::*member, const std::type_identity_t<T>& value)
    {
        // Copied before and swapped in under the lock: the replaced text is freed after it.
        T replaced = value;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            std::swap(m_stored.*member, replaced);
        }
    }
    template <typename T>
    T get(T CSetting::*member) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return this->*member;
    }
    template <typename T>
    void set(T CSetting::*member, const std::type_identity_t<T>& value)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        this->*member = value;
    }
    // Text holding CR, LF or NUL is refused: it could not be stored as one value.
    bool setText(QString Stored::*member, const QString& value);

    // The *Unlocked twins expect m_mutex to be held.
    ScreenData& screenRecordUnlocked(const QString& id);
    // Takes in every record still waiting: a change for all monitors reaches each of them.
    void takeInAllScreensUnlocked();
    void noteConnectedUnlocked(const QList<ConnectedScreen>& screens);
    // Notes the monitors as seen now, where what their records note is a day old or more.
    void noteSeenUnlocked(const QStringList& ids);
    const ScreenData& screenRecordToReadUnlocked(const QString& id);
    bool getValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int& value);
    bool setValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value);
    void setValueUnlocked(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value);
    bool syncValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value);
    bool syncValueUnlocked(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value);
    bool syncWorkTypeUnlocked(const QString& id, EnumDisplayMode mode);
    unsigned int bounded(unsigned int Stored::*member, unsigned int limit, unsigned int fallback) const;

    // m_saveMutex orders the hand-over of saves (and the load); m_mutex guards the values and is
    // held only for moments. Order: m_saveMutex before m_mutex, never the other way; neither is
    // held during file work.
    std::mutex m_saveMutex;
    mutable std::mutex m_mutex;
    std::atomic<quint64> m_saveRequests {0};
    // The failed save told last, and what the file held when last read or written: only the load
    // and this store's saves touch them, and the writer runs one work at a time.
    sysapi::FailureNotice m_saveFailure;
    FileRead m_read;
    QString m_settingsPath;
    Stored m_stored;
    // The load changed what the file holds (a password in its earlier form) and left the save
    // for once the monitors at hand are known: a save before would not know whose records to
    // keep. Any save clears it.
    bool m_loadSaveWaiting = false;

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
