#include "csetting.h"

#include "hardwareinfo.h"
#include "kiniwrap.h"
#include "soundcatalog.h"
#include "sysapi/clock.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUuid>
#include <variant>

namespace {

const QString kScreenAll = QStringLiteral("screen");
const char* const kFolderName = "soflumina";
const char* const kFileName = "settings.dat";

// Lengths beyond a day are taken for damage, not intent: they would overflow as milliseconds.
constexpr unsigned int kMaxMinutes = 24 * 60;
constexpr int kMaxAnimationMs = 60 * 1000;
constexpr quint32 kMaxTransitionHours = 24;

// Stored password form: scheme$iterations$salt$hash (Base64 parts).
const QString kPasswordScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kPasswordIterations = 100000;
constexpr int kPasswordMaxIterations = 10000000;
constexpr int kPasswordSaltBytes = 16;
constexpr int kPasswordHashBytes = 32;

QByteArray deriveKey(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, quint64(length));
}

QString hashPassword(const QByteArray& password)
{
    QByteArray salt(kPasswordSaltBytes, Qt::Uninitialized);
    for (char& c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray key = deriveKey(password, salt, kPasswordIterations, kPasswordHashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPasswordScheme)
        .arg(kPasswordIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool isHashedPassword(const QString& stored)
{
    return stored.startsWith(kPasswordScheme + QLatin1Char('$'));
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool verifyPassword(const QString& stored, const QByteArray& candidate)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kPasswordScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kPasswordMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || hash.decoded.isEmpty() || hash.decoded.size() > 64)
        return false;
    return constantTimeEquals(deriveKey(candidate, salt.decoded, iterations, int(hash.decoded.size())), hash.decoded);
}

} // namespace

struct CSetting::KeyDef {
    const char* section;
    const char* name;
    std::variant<bool CSetting::*, qint32 CSetting::*, unsigned int CSetting::*, QString CSetting::*> member;
    bool unsignedText = false;   // read back as an unsigned number (colour values)
};

const QList<CSetting::KeyDef>& CSetting::KeyTable()
{
    static const QList<KeyDef> table = {
        // rest
        {"rest", "work_duration", &CSetting::m_workDuration},
        {"rest", "enable_rest_timer", &CSetting::m_enableRestTimer},
        {"rest", "EnableShowCenter", &CSetting::m_showCenter},
        {"rest", "ManualCloseWindow", &CSetting::m_showRight},
        {"rest", "FloatWnd", &CSetting::m_floatWnd},
        {"rest", "long_duration", &CSetting::m_longDuration},
        {"rest", "short_duration", &CSetting::m_shortDuration},
        {"rest", "long_delay", &CSetting::m_longDelay},
        {"rest", "enable_pomodoro", &CSetting::m_pomodoro},
        {"rest", "easy_work_duration", &CSetting::m_easyWorkDuration},
        {"rest", "easy_short_duration", &CSetting::m_easyShortDuration},
        {"rest", "ShowRestBeforeNotify", &CSetting::m_restBeforeNotify},
        {"rest", "ForceRest", &CSetting::m_forceRest},
        {"rest", "used_rest_timer", &CSetting::m_usedRestTimer},
        {"rest", "24_format", &CSetting::m_24Format},
        {"rest", "wallpaper", &CSetting::m_randLockWallpaper},
        {"rest", "green_window", &CSetting::m_greenWindow},
        {"rest", "alert_sound", &CSetting::m_playBreakEndSound},
        {"rest", "wallpaper_path", &CSetting::m_wallpaperPath},
        {"rest", "custom_wallpaper", &CSetting::m_customWallpaper},
        {"rest", "auto_pause_timer", &CSetting::m_autoPauseTimer},
        {"rest", "leave_restart_timer", &CSetting::m_leaveRestartTimer},
        {"rest", "pause_timer_minutes_unit", &CSetting::m_pauseTimerMinutesUnit},
        {"rest", "restart_timer_minutes_unit", &CSetting::m_restartTimerMinutesUnit},
        {"rest", "float_alpha", &CSetting::m_floatAlpha},
        {"rest", "enable_float_alpha", &CSetting::m_enableFloatAlpha},
        {"rest", "lock_alpha", &CSetting::m_lockAlpha},
        {"rest", "enable_lock_alpha", &CSetting::m_enableLockAlpha},
        {"rest", "play_break_music", &CSetting::m_playBreakStartSound},
        {"rest", "break_sound_pair", &CSetting::m_breakSoundPair},
        {"rest", "delay_timer", &CSetting::m_delayTimer},
        {"rest", "delay_times", &CSetting::m_delayTimes},
        {"rest", "auto_restart_timer", &CSetting::m_autoRestartTimer},
        {"rest", "psw_protect", &CSetting::m_passwordProtect},
        {"rest", "psw", &CSetting::m_password},
        {"rest", "pause_interval", &CSetting::m_pauseInterval},
        {"rest", "long_pause_interval", &CSetting::m_longPauseInterval},
        {"rest", "lock_station", &CSetting::m_lockStation},
        {"rest", "short_lock_station", &CSetting::m_shortLockStation},
        {"rest", "float_progress", &CSetting::m_floatProgress},
        {"rest", "short_seconds_unit", &CSetting::m_shortSecondsUnit},
        {"rest", "easy_short_seconds_unit", &CSetting::m_easyShortSecondsUnit},
        {"rest", "simple_reminder", &CSetting::m_remindMode},
        {"rest", "remind_position", &CSetting::m_remindPosition},
        {"rest", "lock_fade", &CSetting::m_lockFade},
        {"rest", "lock_fade_speed", &CSetting::m_lockFadeSpeed},
        {"rest", "lock_bg_style", &CSetting::m_lockBgStyle},
        // screen (current_screenid and the all-monitors record are handled with the records)
        {"screen", "float_x", &CSetting::m_floatX},
        {"screen", "float_y", &CSetting::m_floatY},
        {"screen", "new_sunrise2", &CSetting::m_sunrise},
        {"screen", "new_sunset2", &CSetting::m_sunset},
        {"screen", "enablesunset", &CSetting::m_enableSunset},
        {"screen", "auto_location", &CSetting::m_autoLocation},
        {"screen", "daylight_saving_time", &CSetting::m_daylightSaving},
        {"screen", "transition", &CSetting::m_transition},
        {"screen", "transition_duration", &CSetting::m_transitionDuration},
        {"screen", "smooth", &CSetting::m_smooth},
        {"screen", "wider_range", &CSetting::m_widerColorTemp},
        {"screen", "high_level_color_api", &CSetting::m_highLevelColorApi},
        {"screen", "software_mouse", &CSetting::m_softwareMouse},
        {"screen", "colortemppreviewtips", &CSetting::m_colorTempPreviewTips},
        {"screen", "used_sunrise_sunset", &CSetting::m_usedSunriseSunset},
        {"screen", "advanced_api_guide", &CSetting::m_advancedApiGuide},
        // common
        {"common", "AntiDisturb", &CSetting::m_antiDisturb},
        {"common", "Close2Tray", &CSetting::m_close2Tray},
        {"common", "ShowTrayCountdownText", &CSetting::m_showTrayCountdownText},
        {"common", "AutoUpdate", &CSetting::m_autoUpdate},
        {"common", "AutoRun", &CSetting::m_autoRun},
        {"common", "ppver", &CSetting::m_popVersion},
        {"common", "uuid", &CSetting::m_uuid},
        {"common", "exclude_rules", &CSetting::m_excludeRules},
        {"common", "fullscreen_colortemp", &CSetting::m_fullScreenColorTemp},
        {"common", "option_red_dot1", &CSetting::m_settingRedDotClick},
        {"common", "lastLaunch", &CSetting::m_lastLaunch},
        {"common", "lang", &CSetting::m_lang},
        {"common", "reviewed", &CSetting::m_reviewed},
        {"common", "last_review", &CSetting::m_lastReview},
        {"common", "theme", &CSetting::m_theme},
        // autodark
        {"autodark", "app_theme", &CSetting::m_appTheme},
        {"autodark", "system_theme", &CSetting::m_systemTheme},
        {"autodark", "taskbar_transparent", &CSetting::m_taskbarTransparent},
        // magic_window (the two key pairs are handled apart)
        {"magic_window", "magic_window", &CSetting::m_magicWindow},
        {"magic_window", "magic_toolbar", &CSetting::m_magicToolbar},
        {"magic_window", "magic_toolbar_position", &CSetting::m_magicToolbarPosition},
        {"magic_window", "magic_delay_time_per", &CSetting::m_magicDelayTime},
        {"magic_window", "magic_offset", &CSetting::m_magicOffset},
        {"magic_window", "magic_color", &CSetting::m_magicColor},
        // hotkey
        {"hotkey", "inc_brightness_hk", &CSetting::m_brightnessIncHotKey},
        {"hotkey", "dec_brightness_hk", &CSetting::m_brightnessDecHotKey},
        {"hotkey", "inc_colortemp_hk", &CSetting::m_colorTempIncHotKey},
        {"hotkey", "dec_colortemp_hk", &CSetting::m_colorTempDecHotKey},
        {"hotkey", "disable_hk", &CSetting::m_disableHotKey},
        {"hotkey", "reading_hk", &CSetting::m_readingHotKey},
        {"hotkey", "editing_hk", &CSetting::m_editingHotKey},
        // focus
        {"focus", "focus_hk2", &CSetting::m_focusHotKey},
        {"focus", "height", &CSetting::m_focusHeight},
        {"focus", "alpha", &CSetting::m_focusAlpha},
        {"focus", "rgb", &CSetting::m_focusRgb, true},
        {"focus", "focus_blur_hk", &CSetting::m_focusBlurHotKey},
        {"focus", "focus_blur_enable", &CSetting::m_focusBlurEnable},
        {"focus", "focus_blur_include_taskbar", &CSetting::m_focusBlurIncludeTaskbar},
        {"focus", "focus_blur_animate", &CSetting::m_focusBlurAnimate},
        {"focus", "focus_blur_animate_duration", &CSetting::m_focusBlurAnimateDuration},
        {"focus", "focus_blur_alpha", &CSetting::m_focusBlurAlpha},
        {"focus", "focus_blur_rgb", &CSetting::m_focusBlurRgb, true},
        {"focus", "focus_blur_current_monitor", &CSetting::m_focusBlurCurrentMonitor},
    };
    return table;
}

CSetting* CSetting::GetInstance()
{
    // Created on first use and never destroyed: threads may still read it during exit.
    static CSetting* instance = new CSetting;
    return instance;
}

CSetting::CSetting()
{
    ReadSettings();
}

QString CSetting::GetProductPath() const
{
    QDir dir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    dir.mkpath(QLatin1String(kFolderName));
    dir.cd(QLatin1String(kFolderName));
    return dir.absolutePath();
}

QString CSetting::GetConfigFilePath() const
{
    return QDir(GetProductPath()).filePath(QLatin1String(kFileName));
}

void CSetting::readKeys(KIniWrap& ini, const char* section)
{
    const QString sec = QLatin1String(section);
    for (const KeyDef& def : KeyTable()) {
        if (qstrcmp(def.section, section) != 0)
            continue;
        const QString key = QLatin1String(def.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                T& value = this->*member;
                if constexpr (std::is_same_v<T, bool>)
                    value = ini.Read(sec, key, value ? 1 : 0) != 0;
                else if constexpr (std::is_same_v<T, qint32>)
                    value = ini.Read(sec, key, value);
                else if constexpr (std::is_same_v<T, unsigned int>)
                    value = def.unsignedText ? ini.Read(sec, key, value) : static_cast<unsigned int>(ini.Read(sec, key, static_cast<int>(value)));
                else
                    value = ini.Read(sec, key, value);
            },
            def.member);
    }
}

void CSetting::writeKeys(KIniWrap& ini, const char* section)
{
    const QString sec = QLatin1String(section);
    for (const KeyDef& def : KeyTable()) {
        if (qstrcmp(def.section, section) != 0)
            continue;
        const QString key = QLatin1String(def.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                const T& value = this->*member;
                if constexpr (std::is_same_v<T, bool>)
                    ini.Write(sec, key, value ? 1 : 0);
                else
                    ini.Write(sec, key, value);
            },
            def.member);
    }
}

void CSetting::ReadSettings()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_settingsPath = GetConfigFilePath();

    KIniWrap ini;
    ini.LoadFile(m_settingsPath, KIniWrap::Utf8);

    readKeys(ini, "rest");
    m_breakSoundPair = SoundCatalog::normalizeSoundPairId(m_breakSoundPair);
    ReadScreenData(ini);
    readKeys(ini, "screen");
    readKeys(ini, "common");
    readKeys(ini, "autodark");
    readKeys(ini, "magic_window");
    GetHotKeyNum(ini.Read("magic_window", "magic_dark_hk", QString()), m_magicDarkSecond, m_magicDarkFirst);
    GetHotKeyNum(ini.Read("magic_window", "magic_gray_hk", QString()), m_magicGraySecond, m_magicGrayFirst);
    ReadHotKey(ini);
    ReadFocusSetting(ini);

    // The earlier form kept the password recoverable: replace it and get it off the disk now.
    if (!m_password.isEmpty() && !isHashedPassword(m_password)) {
        upgradeLegacyPassword();
        SaveSetting();
    }
}

void CSetting::upgradeLegacyPassword()
{
    const auto plain = QByteArray::fromBase64Encoding(m_password.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Unreadable old values are cleared: nothing could ever match them.
    m_password = (plain && !plain.decoded.isEmpty()) ? hashPassword(plain.decoded) : QString();
}

void CSetting::SaveSetting()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_settingsPath.isEmpty())
        return;

    // Start from the file so entries this store does not know survive.
    KIniWrap ini;
    ini.LoadFile(m_settingsPath, KIniWrap::Utf8);

    writeKeys(ini, "rest");
    SaveScreenData(ini);
    writeKeys(ini, "screen");
    writeKeys(ini, "common");
    writeKeys(ini, "autodark");
    writeKeys(ini, "magic_window");
    ini.Write("magic_window", "magic_dark_hk", QStringLiteral("%1|%2").arg(m_magicDarkSecond).arg(m_magicDarkFirst));
    ini.Write("magic_window", "magic_gray_hk", QStringLiteral("%1|%2").arg(m_magicGraySecond).arg(m_magicGrayFirst));
    SaveHotkey(ini);
    SaveFocusSetting(ini);

    ini.SaveFile(m_settingsPath, KIniWrap::Utf8);
}

void CSetting::ReadHotKey(KIniWrap& ini)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    readKeys(ini, "hotkey");
}

void CSetting::SaveHotkey(KIniWrap& ini)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    writeKeys(ini, "hotkey");
}

void CSetting::ReadFocusSetting(KIniWrap& ini)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    readKeys(ini, "focus");
}

void CSetting::SaveFocusSetting(KIniWrap& ini)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    writeKeys(ini, "focus");
}

bool CSetting::GetHotKeyNum(const QString& text, quint16& firstOut, quint16& secondOut)
{
    if (text.isEmpty())
        return false;
    firstOut = 0;
    secondOut = 0;
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() > 2)
        return false;
    auto number = [](const QString& part) -> quint16 {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10);
        return ok ? quint16(value & 0xffff) : 0;
    };
    firstOut = number(parts.at(0));
    if (parts.size() == 2)
        secondOut = number(parts.at(1));
    return true;
}

bool CSetting::setText(QString CSetting::*member, const QString& value)
{
    if (KIniWrap::HasLineBreak(value))
        return false;
    set(member, value);
    return true;
}

// ---------------------------------------------------------------- per-monitor records

ScreenData& CSetting::screenRecord(const QString& id)
{
    auto it = m_screens.find(id);
    if (it != m_screens.end())
        return it.value();
    const ScreenData all = m_screens[kScreenAll];   // created with the defaults when missing
    return m_screens.insert(id, all).value();
}

ScreenData CSetting::GetScreenData(const QString& id)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return screenRecord(id);
}

bool CSetting::getValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int& value)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const ScreenData& record = screenRecord(id);
    if (mode == DM_Pause) {
        const bool temperature = kind == ScreenData::DayColorTemp || kind == ScreenData::NightColorTemp;
        value = temperature ? 6500 : 100;
        return true;
    }
    const int index = ScreenData::FieldIndex(mode, kind);
    if (index >= 0)
        value = record[index];
    return true;
}

bool CSetting::setValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    ScreenData& record = screenRecord(id);
    const int index = ScreenData::FieldIndex(mode, kind);
    if (index >= 0)
        record[index] = value;
    syncValue(id, mode, kind, value);
    return true;
}

bool CSetting::syncValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (id != kScreenAll)
        return false;
    const int index = ScreenData::FieldIndex(mode, kind);
    for (auto it = m_screens.begin(); it != m_screens.end(); ++it)
        if (it.key() != kScreenAll && index >= 0)
            it.value()[index] = value;
    return true;
}

bool CSetting::GetColorTemp(const QString& id, EnumDisplayMode mode, int& value) { return getValue(id, mode, ScreenData::DayColorTemp, value); }
bool CSetting::GetBrightness(const QString& id, EnumDisplayMode mode, int& value) { return getValue(id, mode, ScreenData::DayBrightness, value); }
bool CSetting::GetNightColorTemp(const QString& id, EnumDisplayMode mode, int& value) { return getValue(id, mode, ScreenData::NightColorTemp, value); }
bool CSetting::GetNightBrightness(const QString& id, EnumDisplayMode mode, int& value) { return getValue(id, mode, ScreenData::NightBrightness, value); }
bool CSetting::SetColorTemp(const QString& id, EnumDisplayMode mode, int value) { return setValue(id, mode, ScreenData::DayColorTemp, value); }
bool CSetting::SetBrightness(const QString& id, EnumDisplayMode mode, int value) { return setValue(id, mode, ScreenData::DayBrightness, value); }
bool CSetting::SetNightColorTemp(const QString& id, EnumDisplayMode mode, int value) { return setValue(id, mode, ScreenData::NightColorTemp, value); }
bool CSetting::SetNightBrightness(const QString& id, EnumDisplayMode mode, int value) { return setValue(id, mode, ScreenData::NightBrightness, value); }
bool CSetting::SyncColorTemp(const QString& id, EnumDisplayMode mode, int value) { return syncValue(id, mode, ScreenData::DayColorTemp, value); }
bool CSetting::SyncBrightness(const QString& id, EnumDisplayMode mode, int value) { return syncValue(id, mode, ScreenData::DayBrightness, value); }
bool CSetting::SyncNightColorTemp(const QString& id, EnumDisplayMode mode, int value) { return syncValue(id, mode, ScreenData::NightColorTemp, value); }
bool CSetting::SyncNightBrightness(const QString& id, EnumDisplayMode mode, int value) { return syncValue(id, mode, ScreenData::NightBrightness, value); }

bool CSetting::GetScreenWorkType(const QString& id, EnumDisplayMode& mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    mode = EnumDisplayMode(screenRecord(id).mode());
    return true;
}

bool CSetting::SetScreenWorkType(const QString& id, EnumDisplayMode mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    screenRecord(id)[ScreenData::kModeField] = mode;
    SyncScreenWorkType(id, mode);
    return true;
}

bool CSetting::SyncScreenWorkType(const QString& id, EnumDisplayMode mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (id != kScreenAll)
        return false;
    for (auto it = m_screens.begin(); it != m_screens.end(); ++it)
        if (it.key() != kScreenAll)
            it.value()[ScreenData::kModeField] = mode;
    return true;
}

void CSetting::Restore(const QString& id, EnumDisplayMode mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (mode == DM_Pause) {
        screenRecord(id);
        SaveSetting();
        return;
    }
    if (ScreenData::FieldIndex(mode, ScreenData::DayColorTemp) < 0)
        return;
    auto defaultOf = [mode](ScreenData::ValueKind kind) { return ScreenData::DefaultValue(ScreenData::FieldIndex(mode, kind)); };
    SetColorTemp(id, mode, defaultOf(ScreenData::DayColorTemp));
    SetNightColorTemp(id, mode, defaultOf(ScreenData::NightColorTemp));
    SetBrightness(id, mode, defaultOf(ScreenData::DayBrightness));
    SetNightBrightness(id, mode, defaultOf(ScreenData::NightBrightness));
    SaveSetting();
}

void CSetting::ReadScreenSection(KIniWrap& ini, ScreenData& data, const QString& section)
{
    for (int i = 0; i < ScreenData::kFieldCount; ++i)
        data[i] = ini.Read(section, ScreenData::KeyName(i), ScreenData::DefaultValue(i));
}

void CSetting::ReadScreenData(KIniWrap& ini)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // Ids name sections: anything but a well-formed id could write into another section.
    const QString current = ini.Read(kScreenAll, QStringLiteral("current_screenid"), kScreenAll);
    m_currentScreenId = ScreenData::IsValidScreenId(current) ? current : kScreenAll;

    ReadScreenSection(ini, m_screens[kScreenAll], kScreenAll);

    const auto& sections = ini.ReadAll();
    const auto listed = sections.constFind(QStringLiteral("screens"));
    if (listed == sections.constEnd())
        return;
    for (auto it = listed->cbegin(); it != listed->cend(); ++it) {
        const QString& id = it.key();
        if (id == kScreenAll || !ScreenData::IsValidScreenId(id))
            continue;
        ReadScreenSection(ini, m_screens[id], id);
    }
}

void CSetting::SaveScreenData(KIniWrap& ini)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it) {
        const QString& id = it.key();
        // An id such as "Screen" lives in memory only: its section would be the all-monitors one.
        if (!ScreenData::IsValidScreenId(id))
            continue;
        for (int i = 0; i < ScreenData::kFieldCount; ++i)
            ini.Write(id, ScreenData::KeyName(i), int(it.value()[i]));
        ini.Write(QStringLiteral("screens"), id, 1);
    }
    ini.Write(kScreenAll, QStringLiteral("current_screenid"), m_currentScreenId);
}

// ---------------------------------------------------------------- install identifier

bool CSetting::GetNewUUID(QString& uuid)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!m_uuid.isEmpty()) {
        uuid = m_uuid;
        return true;
    }
    QString id;
    hardware_info::GetPlatformUUID(id);
    if (id.isEmpty())
        id = GenerateUUID();
    m_uuid = id;
    uuid = id;
    SaveSetting();
    return true;
}

QString CSetting::GenerateUUID()
{
    const QByteArray source = QUuid::createUuid().toByteArray(QUuid::WithBraces);
    return QString::fromLatin1(QCryptographicHash::hash(source, QCryptographicHash::Md5).toHex());
}

// ---------------------------------------------------------------- accessors with rules

bool CSetting::GetPopVersion(unsigned int& version) const
{
    version = get(&CSetting::m_popVersion);
    return true;
}

void CSetting::UpdateLastLaunchTime()
{
    set(&CSetting::m_lastLaunch, qint32(quint32(sysapi::clock::localNow().toSecsSinceEpoch())));
}

PackedTimeOfDay CSetting::GetTransitionDuration() const
{
    const PackedTimeOfDay value = get(&CSetting::m_transitionDuration);
    return PackedHour(value) > kMaxTransitionHours ? PackTimeOfDay(1, 0) : value;
}

bool CSetting::GetFloatDlgPos(QPoint& pos) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    pos = QPoint(m_floatX, m_floatY);
    return true;
}

bool CSetting::SetFloatDlgPos(const QPoint& pos)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_floatX = pos.x();
    m_floatY = pos.y();
    return true;
}

unsigned int CSetting::boundedMinutes(unsigned int CSetting::*member, unsigned int fallback) const
{
    const unsigned int value = get(member);
    // A negative number in the file reads as a huge unsigned one.
    return value > kMaxMinutes ? fallback : value;
}

unsigned int CSetting::GetWorkDuration() const { return boundedMinutes(&CSetting::m_workDuration, 25); }
unsigned int CSetting::GetLongDuration() const { return boundedMinutes(&CSetting::m_longDuration, 15); }
unsigned int CSetting::GetShortDuration() const { return boundedMinutes(&CSetting::m_shortDuration, 5); }
unsigned int CSetting::GetEasyWorkDuration() const { return boundedMinutes(&CSetting::m_easyWorkDuration, 45); }
unsigned int CSetting::GetEasyShortDuration() const { return boundedMinutes(&CSetting::m_easyShortDuration, 5); }

unsigned int CSetting::GetLongDelay() const
{
    const unsigned int value = get(&CSetting::m_longDelay);
    return qint32(value) < 1 ? 1 : value;
}

unsigned int CSetting::GetPauseInterval() const
{
    const unsigned int value = boundedMinutes(&CSetting::m_pauseInterval, 3);
    return value == 0 ? 3 : value;
}

unsigned int CSetting::GetLongPauseInterval() const
{
    const unsigned int value = boundedMinutes(&CSetting::m_longPauseInterval, 15);
    return value == 0 ? 15 : value;
}

int CSetting::GetFocusBlurAnimateDurationMs() const
{
    const int value = get(&CSetting::m_focusBlurAnimateDuration);
    return (value < 0 || value > kMaxAnimationMs) ? 300 : value;
}

bool CSetting::GetLockWallpaperPath(QString& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_wallpaperPath.isEmpty())
        return false;
    path = m_wallpaperPath;
    return true;
}

int CSetting::GetLockAlpha()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_lockAlpha < 0 || m_lockAlpha > 100)
        m_lockAlpha = 100;
    return m_lockAlpha;
}

void CSetting::SetLockAlpha(int v)
{
    set(&CSetting::m_lockAlpha, static_cast<unsigned int>(v) <= 99u ? v : 100);
}

EnumRemindMode CSetting::GetRemindMode()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_remindMode < REMIND_FULL || m_remindMode > REMIND_NONE)
        m_remindMode = REMIND_FULL;
    return EnumRemindMode(m_remindMode);
}

void CSetting::SetRemindMode(EnumRemindMode mode)
{
    set(&CSetting::m_remindMode, (mode >= REMIND_FULL && mode <= REMIND_NONE) ? qint32(mode) : qint32(REMIND_FULL));
}

EnumRemindPosition CSetting::GetRemindPosition()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_remindPosition < REMIND_POS_LEFT || m_remindPosition > REMIND_POS_RIGHT)
        m_remindPosition = REMIND_POS_CENTER;
    return EnumRemindPosition(m_remindPosition);
}

void CSetting::SetRemindPosition(EnumRemindPosition position)
{
    const bool known = position >= REMIND_POS_LEFT && position <= REMIND_POS_RIGHT;
    set(&CSetting::m_remindPosition, known ? qint32(position) : qint32(REMIND_POS_CENTER));
}

QString CSetting::GetBreakSoundPair() const
{
    return SoundCatalog::normalizeSoundPairId(get(&CSetting::m_breakSoundPair));
}

void CSetting::SetBreakSoundPair(const QString& pairId)
{
    set(&CSetting::m_breakSoundPair, SoundCatalog::normalizeSoundPairId(pairId));
}

bool CSetting::GetBreakStartSound(QString& soundId) const
{
    soundId = SoundCatalog::breakStartSoundId(get(&CSetting::m_breakSoundPair));
    return true;
}

bool CSetting::GetBreakEndSound(QString& soundId) const
{
    soundId = SoundCatalog::breakEndSoundId(get(&CSetting::m_breakSoundPair));
    return true;
}

void CSetting::SetPassword(const QString& password)
{
    if (password.isEmpty())
        return;
    // Hash outside the lock: it takes a while and other threads read the store meanwhile.
    const QString hashed = hashPassword(password.toUtf8());
    set(&CSetting::m_password, hashed);
}

bool CSetting::GetPassword(const QString& text) const
{
    const QString stored = get(&CSetting::m_password);
    if (stored.isEmpty())
        return false;
    return verifyPassword(stored, text.toUtf8());
}

bool CSetting::GetMagicDrakHotKey(quint16& first, quint16& second) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    first = m_magicDarkFirst;
    second = m_magicDarkSecond;
    return true;
}

void CSetting::SetMagicDarkHotKey(quint16 first, quint16 second)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_magicDarkFirst = first;
    m_magicDarkSecond = second;
}

bool CSetting::GetMagicGrayHotKey(quint16& first, quint16& second) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    first = m_magicGrayFirst;
    second = m_magicGraySecond;
    return true;
}

void CSetting::SetMagicGrayHotKey(quint16 first, quint16 second)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_magicGrayFirst = first;
    m_magicGraySecond = second;
}

void CSetting::AddTimerDelayedTimes()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    ++m_timerDelayedTimes;
}

bool CSetting::GetVersion(QString& version) const
{
    version = get(&CSetting::m_version);
    return true;
}

bool CSetting::RecordLastMousePoint()
{
    const QPoint pos = QCursor::pos();
    set(&CSetting::m_lastMousePoint, pos);
    return true;
}
