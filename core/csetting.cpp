#include "csetting.h"

#include "hardwareinfo.h"
#include "kiniwrap.h"
#include "settingswriter.h"
#include "soundcatalog.h"
#include "sysapi/clock.h"
#include "sysapi/savedfile.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <array>
#include <tuple>
#include <variant>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kScreenAll = QStringLiteral("screen");
const char* const kFolderName = "soflumina";
const char* const kFileName = "settings.dat";

// Lengths beyond a day are taken for damage, not intent: they would overflow as milliseconds.
constexpr unsigned int kMaxMinutes = 24 * 60;
constexpr unsigned int kMaxSeconds = 24 * 60 * 60;
// The list of monitors with a record, and what a monitor's section notes beside its values.
const QString kScreenList = QStringLiteral("screens");
const QString kLastSeenKey = QStringLiteral("last_seen");
const QString kModelKey = QStringLiteral("model");
// How finely a record notes when its monitor was last seen: any finer, and every start would
// change the file.
constexpr qint64 kSeenStepSecs = 24 * 60 * 60;

// The clock's time in seconds, as "last_seen" notes it.
qint64 nowSecs()
{
    return sysapi::clock::epochMs() / 1000;
}

constexpr int kMaxAnimationMs = 60 * 1000;
constexpr quint32 kMaxTransitionHours = 24;
// The longest transition the schedule dialog offers.
constexpr PackedTimeOfDay kLongestTransition = PackTimeOfDay(5, 0);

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

// A record's key names, made once: a start reads thousands of records. Never freed, as a
// thread may still read a record while static objects go at exit.
const std::array<QString, ScreenData::kFieldCount>& recordKeys()
{
    static const auto* keys = [] {
        auto* names = new std::array<QString, ScreenData::kFieldCount>;
        for (int i = 0; i < ScreenData::kFieldCount; ++i)
            (*names)[std::size_t(i)] = ScreenData::KeyName(i);
        return names;
    }();
    return *keys;
}

// The keys a save writes in a monitor's record. Never freed, as a save may run while static
// objects go at exit.
const QSet<QString>& recordKeySet()
{
    static const auto* keys = [] {
        auto* names = new QSet<QString>(recordKeys().cbegin(), recordKeys().cend());
        *names << kLastSeenKey << kModelKey;
        return names;
    }();
    return *keys;
}

// Something is at path that a save would replace, or that stands where the file goes, without
// having been read (notRead says why; found is what was read of it): a file with text, or
// anything that is no regular file (a folder, a pipe...).
bool holdsUnread(const QString& path, const QString& notRead, const std::optional<QByteArray>& found)
{
    if (notRead.isEmpty())
        return false;
    if (found)
        return !KIniWrap::HoldsNoText(*found, KIniWrap::Utf8);
    const QFileInfo info(path);
    return (info.isFile() && info.size() > 0) || !sysapi::files::notARegularFile(path).isEmpty();
}

// Whether a section of that name is a monitor's record (the all-monitors one is not).
bool isMonitorRecord(const QString& name)
{
    return name != kScreenAll && ScreenData::IsValidScreenId(name);
}

// The ids of the monitors' records a file holds: those its list names and those with a section
// of their own, which a list cut short misses.
QStringList recordIds(const KIniWrap::Sections& sections)
{
    QStringList ids;
    const KIniWrap::Section listed = sections.value(kScreenList);
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        if (isMonitorRecord(it.key()))
            ids.append(it.key());
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        if (isMonitorRecord(it.key()) && !listed.contains(it.key()))
            ids.append(it.key());
    return ids;
}

// How many monitors' records have a section of their own, and how many of those the list misses.
std::pair<qsizetype, qsizetype> recordSections(const KIniWrap::Sections& sections)
{
    const KIniWrap::Section listed = sections.value(kScreenList);
    qsizetype held = 0;
    qsizetype missed = 0;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!isMonitorRecord(it.key()))
            continue;
        ++held;
        if (!listed.contains(it.key()))
            ++missed;
    }
    return {held, missed};
}

// "no monitor's record", "1 monitor's record", "2 monitors' records"...
QString monitorRecords(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("no monitor's record");
    return count == 1 ? QStringLiteral("1 monitor's record") : QStringLiteral("%1 monitors' records").arg(count);
}

// What a file the program wrote holds, as a warning says it: "every setting the program holds,
// 3 monitors' records and 2 keys it does not know".
QString whatIsHeld(qsizetype records, qsizetype unknownKeys)
{
    const QString settings = QStringLiteral("every setting the program holds");
    if (unknownKeys == 0)
        return settings + QStringLiteral(" and ") + monitorRecords(records);
    return settings + QStringLiteral(", ") + monitorRecords(records) + QStringLiteral(" and ")
        + (unknownKeys == 1 ? QStringLiteral("1 key it does not know") : QStringLiteral("%1 keys it does not know").arg(unknownKeys));
}

qsizetype keyCount(const KIniWrap::Sections& sections)
{
    qsizetype count = 0;
    for (const KIniWrap::Section& section : sections)
        count += section.size();
    return count;
}

} // namespace

struct CSetting::KeyDef {
    const char* section;
    const char* name;
    // Unsigned members are read back as unsigned numbers, so every value they can hold survives.
    std::variant<bool Stored::*, qint32 Stored::*, unsigned int Stored::*, QString Stored::*> member;
};

std::span<const CSetting::KeyDef> CSetting::KeyTable()
{
    // Constant data: the writer thread may still use it while static objects go at exit.
    static constexpr KeyDef table[] = {
        // rest
        {"rest", "work_duration", &Stored::workDuration},
        {"rest", "enable_rest_timer", &Stored::enableRestTimer},
        {"rest", "EnableShowCenter", &Stored::showCenter},
        {"rest", "ManualCloseWindow", &Stored::showRight},
        {"rest", "FloatWnd", &Stored::floatWnd},
        {"rest", "long_duration", &Stored::longDuration},
        {"rest", "short_duration", &Stored::shortDuration},
        {"rest", "long_delay", &Stored::longDelay},
        {"rest", "enable_pomodoro", &Stored::pomodoro},
        {"rest", "easy_work_duration", &Stored::easyWorkDuration},
        {"rest", "easy_short_duration", &Stored::easyShortDuration},
        {"rest", "ShowRestBeforeNotify", &Stored::restBeforeNotify},
        {"rest", "ForceRest", &Stored::forceRest},
        {"rest", "used_rest_timer", &Stored::usedRestTimer},
        {"rest", "24_format", &Stored::format24},
        {"rest", "wallpaper", &Stored::randLockWallpaper},
        {"rest", "green_window", &Stored::greenWindow},
        {"rest", "alert_sound", &Stored::playBreakEndSound},
        {"rest", "wallpaper_path", &Stored::wallpaperPath},
        {"rest", "custom_wallpaper", &Stored::customWallpaper},
        {"rest", "auto_pause_timer", &Stored::autoPauseTimer},
        {"rest", "leave_restart_timer", &Stored::leaveRestartTimer},
        {"rest", "pause_timer_minutes_unit", &Stored::pauseTimerMinutesUnit},
        {"rest", "restart_timer_minutes_unit", &Stored::restartTimerMinutesUnit},
        {"rest", "float_alpha", &Stored::floatAlpha},
        {"rest", "enable_float_alpha", &Stored::enableFloatAlpha},
        {"rest", "lock_alpha", &Stored::lockAlpha},
        {"rest", "enable_lock_alpha", &Stored::enableLockAlpha},
        {"rest", "play_break_music", &Stored::playBreakStartSound},
        {"rest", "break_sound_pair", &Stored::breakSoundPair},
        {"rest", "delay_timer", &Stored::delayTimer},
        {"rest", "delay_times", &Stored::delayTimes},
        {"rest", "auto_restart_timer", &Stored::autoRestartTimer},
        {"rest", "psw_protect", &Stored::passwordProtect},
        {"rest", "psw", &Stored::password},
        {"rest", "pause_interval", &Stored::pauseInterval},
        {"rest", "long_pause_interval", &Stored::longPauseInterval},
        {"rest", "lock_station", &Stored::lockStation},
        {"rest", "short_lock_station", &Stored::shortLockStation},
        {"rest", "float_progress", &Stored::floatProgress},
        {"rest", "short_seconds_unit", &Stored::shortSecondsUnit},
        {"rest", "easy_short_seconds_unit", &Stored::easyShortSecondsUnit},
        {"rest", "simple_reminder", &Stored::remindMode},
        {"rest", "remind_position", &Stored::remindPosition},
        {"rest", "lock_fade", &Stored::lockFade},
        {"rest", "lock_fade_speed", &Stored::lockFadeSpeed},
        {"rest", "lock_bg_style", &Stored::lockBgStyle},
        // screen (current_screenid and the all-monitors record are handled with the records)
        {"screen", "float_x", &Stored::floatX},
        {"screen", "float_y", &Stored::floatY},
        {"screen", "new_sunrise2", &Stored::sunrise},
        {"screen", "new_sunset2", &Stored::sunset},
        {"screen", "enablesunset", &Stored::enableSunset},
        {"screen", "auto_location", &Stored::autoLocation},
        {"screen", "daylight_saving_time", &Stored::daylightSaving},
        {"screen", "transition", &Stored::transition},
        {"screen", "transition_duration", &Stored::transitionDuration},
        {"screen", "smooth", &Stored::smooth},
        {"screen", "wider_range", &Stored::widerColorTemp},
        {"screen", "high_level_color_api", &Stored::highLevelColorApi},
        {"screen", "software_mouse", &Stored::softwareMouse},
        {"screen", "colortemppreviewtips", &Stored::colorTempPreviewTips},
        {"screen", "used_sunrise_sunset", &Stored::usedSunriseSunset},
        {"screen", "advanced_api_guide", &Stored::advancedApiGuide},
        // common
        {"common", "AntiDisturb", &Stored::antiDisturb},
        {"common", "Close2Tray", &Stored::close2Tray},
        {"common", "ShowTrayCountdownText", &Stored::showTrayCountdownText},
        {"common", "AutoUpdate", &Stored::autoUpdate},
        {"common", "AutoRun", &Stored::autoRun},
        {"common", "ppver", &Stored::popVersion},
        {"common", "uuid", &Stored::uuid},
        {"common", "exclude_rules", &Stored::excludeRules},
        {"common", "fullscreen_colortemp", &Stored::fullScreenColorTemp},
        {"common", "option_red_dot1", &Stored::settingRedDotClick},
        {"common", "lastLaunch", &Stored::lastLaunch},
        {"common", "lang", &Stored::lang},
        {"common", "reviewed", &Stored::reviewed},
        {"common", "last_review", &Stored::lastReview},
        {"common", "theme", &Stored::theme},
        // autodark
        {"autodark", "app_theme", &Stored::appTheme},
        {"autodark", "system_theme", &Stored::systemTheme},
        {"autodark", "taskbar_transparent", &Stored::taskbarTransparent},
        // magic_window (the two key pairs are handled apart)
        {"magic_window", "magic_window", &Stored::magicWindow},
        {"magic_window", "magic_toolbar", &Stored::magicToolbar},
        {"magic_window", "magic_toolbar_position", &Stored::magicToolbarPosition},
        {"magic_window", "magic_delay_time_per", &Stored::magicDelayTime},
        {"magic_window", "magic_offset", &Stored::magicOffset},
        {"magic_window", "magic_color", &Stored::magicColor},
        // hotkey
        {"hotkey", "inc_brightness_hk", &Stored::brightnessIncHotKey},
        {"hotkey", "dec_brightness_hk", &Stored::brightnessDecHotKey},
        {"hotkey", "inc_colortemp_hk", &Stored::colorTempIncHotKey},
        {"hotkey", "dec_colortemp_hk", &Stored::colorTempDecHotKey},
        {"hotkey", "disable_hk", &Stored::disableHotKey},
        {"hotkey", "reading_hk", &Stored::readingHotKey},
        {"hotkey", "editing_hk", &Stored::editingHotKey},
        // focus
        {"focus", "focus_hk2", &Stored::focusHotKey},
        {"focus", "height", &Stored::focusHeight},
        {"focus", "alpha", &Stored::focusAlpha},
        {"focus", "rgb", &Stored::focusRgb},
        {"focus", "focus_blur_hk", &Stored::focusBlurHotKey},
        {"focus", "focus_blur_enable", &Stored::focusBlurEnable},
        {"focus", "focus_blur_include_taskbar", &Stored::focusBlurIncludeTaskbar},
        {"focus", "focus_blur_animate", &Stored::focusBlurAnimate},
        {"focus", "focus_blur_animate_duration", &Stored::focusBlurAnimateDuration},
        {"focus", "focus_blur_alpha", &Stored::focusBlurAlpha},
        {"focus", "focus_blur_rgb", &Stored::focusBlurRgb},
        {"focus", "focus_blur_current_monitor", &Stored::focusBlurCurrentMonitor},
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
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QLatin1String(kFolderName));
    makePrivateFolder(folder);
    return QDir(folder).absolutePath();
}

bool CSetting::makePrivateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir()) {
        // The parents are the user's own data folders; only ours is made private.
        QDir().mkpath(info.absolutePath());
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // A folder made by an earlier version let others look in.
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::chmod(native.constData(), st.st_mode & S_IRWXU);
    return true;
}

QString CSetting::GetConfigFilePath() const
{
    return QDir(GetProductPath()).filePath(QLatin1String(kFileName));
}

void CSetting::readKeys(const KIniWrap& ini, const char* section, Stored& values)
{
    const QString sec = QLatin1String(section);
    for (const KeyDef& def : KeyTable()) {
        if (qstrcmp(def.section, section) != 0)
            continue;
        const QString key = QLatin1String(def.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(values.*member)>;
                T& value = values.*member;
                if constexpr (std::is_same_v<T, bool>)
                    value = ini.Read(sec, key, value ? 1 : 0) != 0;
                else
                    value = ini.Read(sec, key, value);
            },
            def.member);
    }
}

void CSetting::writeKeys(KIniWrap& ini, const char* section, const Stored& values)
{
    const QString sec = QLatin1String(section);
    for (const KeyDef& def : KeyTable()) {
        if (qstrcmp(def.section, section) != 0)
            continue;
        const QString key = QLatin1String(def.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(values.*member)>;
                const T& value = values.*member;
                if constexpr (std::is_same_v<T, bool>)
                    ini.Write(sec, key, value ? 1 : 0);
                else
                    ini.Write(sec, key, value);
            },
            def.member);
    }
}

void CSetting::readAll(KIniWrap& ini, Stored& values)
{
    readKeys(ini, "rest", values);
    values.breakSoundPair = SoundCatalog::normalizeSoundPairId(values.breakSoundPair);
    readScreens(ini, values);
    readKeys(ini, "screen", values);
    readKeys(ini, "common", values);
    readKeys(ini, "autodark", values);
    readKeys(ini, "magic_window", values);
    GetHotKeyNum(ini.Read("magic_window", "magic_dark_hk", QString()), values.magicDarkSecond, values.magicDarkFirst);
    GetHotKeyNum(ini.Read("magic_window", "magic_gray_hk", QString()), values.magicGraySecond, values.magicGrayFirst);
    readKeys(ini, "hotkey", values);
    readKeys(ini, "focus", values);
}

void CSetting::writeAll(KIniWrap& ini, const Stored& values)
{
    writeKeys(ini, "rest", values);
    writeScreens(ini, values);
    writeKeys(ini, "screen", values);
    writeKeys(ini, "common", values);
    writeKeys(ini, "autodark", values);
    writeKeys(ini, "magic_window", values);
    ini.Write("magic_window", "magic_dark_hk", QStringLiteral("%1|%2").arg(values.magicDarkSecond).arg(values.magicDarkFirst));
    ini.Write("magic_window", "magic_gray_hk", QStringLiteral("%1|%2").arg(values.magicGraySecond).arg(values.magicGrayFirst));
    writeKeys(ini, "hotkey", values);
    writeKeys(ini, "focus", values);
}

void CSetting::ReadSettings()
{
    std::lock_guard<std::mutex> saveGuard(m_saveMutex);
    // A save still on its way would land after this read, or over the file it reads.
    SettingsWriter::instance().flush();
    const QString path = GetConfigFilePath();
    // A save killed half-way leaves its temporary file behind; nothing else will ever use it.
    KIniWrap::RemoveStaleTemporaries(path);

    KIniWrap ini;
    std::optional<QByteArray> bytes;
    ini.LoadFile(path, KIniWrap::Utf8, nullptr, &bytes);
    // A number cut short at the end of the file is not taken; the first save keeps the file
    // aside and tells.
    cutShort(ini);
    Stored values;
    readAll(ini, values);
    // No save of this store runs now: they were waited for, and the save lock is held.
    m_read = {std::move(bytes), unknownKeys(ini)};
    // The earlier form kept the password recoverable: replace it and get it off the disk with
    // the first save, which the monitors at hand make at the latest.
    const bool upgraded = upgradeLegacyPassword(values);
    std::lock_guard<std::mutex> guard(m_mutex);
    m_settingsPath = path;
    m_stored = std::move(values);
    m_loadSaveWaiting = upgraded;
}

bool CSetting::upgradeLegacyPassword(Stored& values)
{
    if (values.password.isEmpty() || isHashedPassword(values.password))
        return false;
    const auto plain = QByteArray::fromBase64Encoding(values.password.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Unreadable old values are cleared: nothing could ever match them.
    values.password = (plain && !plain.decoded.isEmpty()) ? hashPassword(plain.decoded) : QString();
    return true;
}

CSetting::~CSetting()
{
    SettingsWriter::instance().forget(this);
}

bool CSetting::SaveSetting()
{
    std::lock_guard<std::mutex> saveGuard(m_saveMutex);
    return postSaveHoldingSaveLock();
}

bool CSetting::WaitForSaved()
{
    return SettingsWriter::instance().wait(this);
}

void CSetting::WaitForAllSaves()
{
    SettingsWriter::instance().flush();
}

bool CSetting::postSaveHoldingSaveLock()
{
    // The copy and the hand-over happen under the save lock, so the writer gets the snapshots in
    // the order they were taken and the newest values are always the last written.
    QString path;
    Stored snapshot;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // A monitor connected for days is still being seen.
        noteSeenUnlocked(m_stored.connected);
        path = m_settingsPath;
        snapshot = m_stored;
        m_loadSaveWaiting = false;
        // The record maps are edited in place; Qt decides whether to copy them with a relaxed
        // look at their share count, which does not order the writer's last read before this
        // thread's next write. The writer gets maps of its own.
        snapshot.screens.detach();
        snapshot.seen.detach();
        snapshot.waiting.detach();
    }
    if (path.isEmpty())
        return false;
    ++m_saveRequests;
    SettingsWriter::instance().post(this, [this, path, values = std::move(snapshot)] {
        return tellSaveResult(writeFile(path, values, m_read));
    });
    return true;
}

bool CSetting::tellSaveResult(const std::optional<QString>& failure)
{
    if (failure)
        m_saveFailure.tell(*failure);
    else
        m_saveFailure.clear();
    return !failure;
}

std::optional<QString> CSetting::writeFile(const QString& path, const Stored& values, FileRead& read)
{
    // Never a file elsewhere: without its folder the settings are not saved at all.
    const QString folder = QFileInfo(path).absolutePath();
    if (!makePrivateFolder(folder))
        return QStringLiteral("Settings could not be saved: the folder %1 could not be made").arg(folder);

    // Start from the file so entries this store does not know survive.
    KIniWrap ini;
    QString notRead;
    std::optional<QByteArray> found;
    ini.LoadFile(path, KIniWrap::Utf8, &notRead, &found);
    const std::optional<Damage> damage = damageFound(path, ini, notRead, found, read.bytes);
    // The keys no save writes follow the rule of those it writes: what the store last read of
    // them is written back where the file lacks them, whatever became of it meanwhile.
    addMissing(ini, read.unknown);
    writeAll(ini, values);
    keepScreensWithinBound(ini, values.connected);

    // A link into a folder that is not there (yet) is written through: its folder is made.
    QStringList made;
    QString notMade;
    if (!sysapi::files::makeFolderALinkLeadsInto(path, &made, &notMade))
        return QStringLiteral("Settings could not be saved to %1: it is a link to %2, whose folder is missing: %3; %4")
            .arg(path, QFileInfo(path).symLinkTarget(), notMade, afterFailure(path));
    const QString madeText =
        made.isEmpty() ? QString() : sysapi::files::foldersMadeText(made) + QStringLiteral(", readable by you only");
    if (!made.isEmpty() && !damage)
        qWarning("Settings file %s is a link to %s, whose folder was missing: %s, and the settings are written there",
                 qPrintable(path), qPrintable(QFileInfo(path).symLinkTarget()), qPrintable(madeText));

    // What the save would write over without having read it whole is moved out of the way first,
    // so the user's content is kept.
    QString aside;
    if (damage && damage->keptAside) {
        QString why;
        aside = sysapi::files::keepUnreadableAside(path, &why);
        if (aside.isEmpty())
            return QStringLiteral("Settings not saved: %1 %2 (%3) and could not be moved aside: %4")
                .arg(path, damage->state, damage->trouble, why);
    }
    QString why;
    QByteArray written;
    if (ini.SaveFile(path, KIniWrap::Utf8, &why, &written)) {
        read = {written, unknownKeys(ini)};
        if (!damage)
            return std::nullopt;
        // Told once the new file's fate is known: each damage found is a cause of its own.
        QString notice = damageNotice(path, *damage, aside) + (aside.isEmpty() ? QStringLiteral("; ") : QStringLiteral(" and "));
        if (!madeText.isEmpty())
            notice += madeText + QStringLiteral(", and ");
        notice += QStringLiteral("a new one is written");
        // Said of a file that lost what the program holds, which may be much more than it held.
        if (damage->toldWhatIsHeld)
            notice += QStringLiteral(" with ") + whatIsHeld(recordIds(ini.ReadAll()).size(), keyCount(read.unknown));
        if (!damage->advice.isEmpty())
            notice += QStringLiteral("; ") + damage->advice;
        qWarning("%s", qPrintable(notice));
        return std::nullopt;
    }
    if (aside.isEmpty())
        return QStringLiteral("Settings could not be saved to %1: %2; %3").arg(path, why, afterFailure(path));
    // Nothing of ours is there now: the next save finds no file it lost.
    read.bytes.reset();
    return QStringLiteral("%1, but a new one could not be written: %2; %3").arg(damageNotice(path, *damage, aside), why, afterFailure(path));
}

QString CSetting::afterFailure(const QString& path)
{
    // Told as what is on disk now: the file as it was, or none at all (a link that leads nowhere
    // is no file), and what would let a save through when the user can do something about it.
    const bool there = QFileInfo::exists(path);
    QString remedy = there ? sysapi::files::keptReadOnly(path) : QString();
    if (remedy.isEmpty())
        remedy = sysapi::files::folderRemedy(path);
    const QString left = there ? QStringLiteral("the file there is unchanged") : QStringLiteral("there is no settings file");
    if (!remedy.isEmpty())
        return left + QStringLiteral("; to have the settings saved, ") + remedy;
    return there ? left : left + QStringLiteral(" until a later save, which the next change makes");
}

CSetting::Lost CSetting::lostSince(const QString& path, const std::optional<QByteArray>& found,
                                   const std::optional<QByteArray>& last)
{
    if (!last || KIniWrap::HoldsNoText(*last, KIniWrap::Utf8))
        return Lost::Nothing;
    if (found) {
        if (KIniWrap::HoldsNoText(*found, KIniWrap::Utf8))
            return Lost::All;
        return found->size() < last->size() && last->startsWith(*found) ? Lost::End : Lost::Nothing;
    }
    // Something there that could not be read is told as such.
    const QFileInfo info(path);
    if (info.exists())
        return Lost::Nothing;
    return info.isSymLink() ? Lost::LinkEnd : Lost::File;
}

std::optional<CSetting::Damage> CSetting::damageFound(const QString& path, KIniWrap& ini, const QString& notRead,
                                                      const std::optional<QByteArray>& found,
                                                      const std::optional<QByteArray>& last)
{
    if (holdsUnread(path, notRead, found))
        return Damage {QStringLiteral("could not be read"), notRead, {}, true, false, {}};
    const Lost lost = lostSince(path, found, last);
    std::optional<CutEnd> cut = cutShort(ini);
    if (!cut && lost == Lost::End) {
        // Cut where its shape shows nothing (at a line's end, after a section that is whole).
        ini.DropUnfinishedLine();
        const QString section = ini.LastSection();
        const QString where = section.isEmpty() ? QString() : QStringLiteral(" within its section [%1],").arg(section);
        cut = CutEnd {QStringLiteral("it ends%1 after %2 of the %3 bytes it held").arg(where).arg(found->size()).arg(last->size()),
                      recordSections(ini.ReadAll()).first};
    }
    if (cut)
        return Damage {QStringLiteral("was cut short"), cut->how,
                       QStringLiteral("the settings before the cut were recovered, with ") + monitorRecords(cut->records), true,
                       true, {}};
    switch (lost) {
    case Lost::All:
        return Damage {QStringLiteral("was emptied while the program ran"), {}, {}, false, true, {}};
    case Lost::File:
        // As a user may remove it to reset the settings, and quits after.
        return Damage {QStringLiteral("was removed while the program ran"), {}, {}, false, true,
                       QStringLiteral("to reset every setting, quit the program, then remove it")};
    case Lost::LinkEnd:
        return Damage {QStringLiteral("is a link to %1, which leads to no file since the program read it")
                           .arg(QFileInfo(path).symLinkTarget()),
                       {}, {}, false, true, {}};
    case Lost::End:
    case Lost::Nothing:
        break;
    }
    return std::nullopt;
}

QString CSetting::damageNotice(const QString& path, const Damage& damage, const QString& aside)
{
    QString notice = QStringLiteral("Settings file %1 %2").arg(path, damage.state);
    if (!damage.trouble.isEmpty())
        notice += QStringLiteral(": ") + damage.trouble;
    if (!damage.recovered.isEmpty())
        notice += QStringLiteral("; ") + damage.recovered;
    if (!aside.isEmpty())
        notice += QStringLiteral("; it is kept as ") + aside;
    return notice;
}

void CSetting::ReadHotKey(KIniWrap& ini)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    readKeys(ini, "hotkey", m_stored);
}

void CSetting::SaveHotkey(KIniWrap& ini)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    writeKeys(ini, "hotkey", m_stored);
}

void CSetting::ReadFocusSetting(KIniWrap& ini)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    readKeys(ini, "focus", m_stored);
}

void CSetting::SaveFocusSetting(KIniWrap& ini)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    writeKeys(ini, "focus", m_stored);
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

bool CSetting::setText(QString Stored::*member, const QString& value)
{
    if (!KIniWrap::IsStorable(value))
        return false;
    set(member, value);
    return true;
}

// ---------------------------------------------------------------- per-monitor records

ScreenData& CSetting::screenRecordUnlocked(const QString& id)
{
    auto& screens = m_stored.screens;
    auto it = screens.find(id);
    if (it != screens.end())
        return it.value();
    auto& waitingScreens = m_stored.waiting;
    const auto waiting = waitingScreens.constFind(id);
    if (waiting != waitingScreens.cend()) {
        const WaitingScreen read = waiting.value();
        waitingScreens.erase(waiting);
        if (read.seen.lastSeen > 0 || !read.seen.model.isEmpty())
            m_stored.seen.insert(id, read.seen);
        return screens.insert(id, read.data).value();
    }
    const ScreenData all = screens[kScreenAll];   // created with the defaults when missing
    return screens.insert(id, all).value();
}

void CSetting::takeInAllScreensUnlocked()
{
    const QStringList ids = m_stored.waiting.keys();
    for (const QString& id : ids)
        screenRecordUnlocked(id);
}

void CSetting::NoteConnectedScreens(const QList<ConnectedScreen>& screens)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        noteConnectedUnlocked(screens);
        if (!m_loadSaveWaiting)
            return;
    }
    // Saved after the values lock is released: a save takes its own lock first.
    SaveSetting();
}

void CSetting::noteConnectedUnlocked(const QList<ConnectedScreen>& screens)
{
    QStringList ids;
    for (const ConnectedScreen& screen : screens) {
        // Only a monitor with a section of its own has a record in the file.
        if (!isMonitorRecord(screen.id) || ids.contains(screen.id))
            continue;
        screenRecordUnlocked(screen.id);
        if (!screen.model.isEmpty() && KIniWrap::IsStorable(screen.model))
            m_stored.seen[screen.id].model = screen.model;
        ids.append(screen.id);
    }
    // The monitors connected until now were seen until now.
    const QStringList before = std::exchange(m_stored.connected, ids);
    noteSeenUnlocked(before + ids);
}

void CSetting::noteSeenUnlocked(const QStringList& ids)
{
    const qint64 now = nowSecs();
    for (const QString& id : ids) {
        ScreenSeen& seen = m_stored.seen[id];
        // A time ahead of the clock was noted by a clock that was wrong.
        if (now - seen.lastSeen >= kSeenStepSecs || sysapi::clock::isAheadOfClock(seen.lastSeen, now))
            seen.lastSeen = now;
    }
}

const ScreenData& CSetting::screenRecordToReadUnlocked(const QString& id)
{
    // A look-up that finds the record leaves the map shared with a save's copy: no deep copy.
    const auto& screens = std::as_const(m_stored.screens);
    const auto it = screens.constFind(id);
    return it != screens.cend() ? it.value() : screenRecordUnlocked(id);
}

ScreenData CSetting::GetScreenData(const QString& id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return screenRecordToReadUnlocked(id);
}

bool CSetting::getValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int& value)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const ScreenData& record = screenRecordToReadUnlocked(id);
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
    std::lock_guard<std::mutex> guard(m_mutex);
    setValueUnlocked(id, mode, kind, value);
    return true;
}

void CSetting::setValueUnlocked(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value)
{
    ScreenData& record = screenRecordUnlocked(id);
    const int index = ScreenData::FieldIndex(mode, kind);
    if (index >= 0)
        record[index] = value;
    syncValueUnlocked(id, mode, kind, value);
}

bool CSetting::syncValue(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return syncValueUnlocked(id, mode, kind, value);
}

bool CSetting::syncValueUnlocked(const QString& id, EnumDisplayMode mode, ScreenData::ValueKind kind, int value)
{
    if (id != kScreenAll)
        return false;
    const int index = ScreenData::FieldIndex(mode, kind);
    if (index < 0)
        return true;
    takeInAllScreensUnlocked();
    auto& screens = m_stored.screens;
    for (auto it = screens.begin(); it != screens.end(); ++it)
        if (it.key() != kScreenAll)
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
    std::lock_guard<std::mutex> guard(m_mutex);
    mode = EnumDisplayMode(screenRecordToReadUnlocked(id).mode());
    return true;
}

bool CSetting::SetScreenWorkType(const QString& id, EnumDisplayMode mode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    screenRecordUnlocked(id)[ScreenData::kModeField] = mode;
    syncWorkTypeUnlocked(id, mode);
    return true;
}

bool CSetting::SyncScreenWorkType(const QString& id, EnumDisplayMode mode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return syncWorkTypeUnlocked(id, mode);
}

bool CSetting::syncWorkTypeUnlocked(const QString& id, EnumDisplayMode mode)
{
    if (id != kScreenAll)
        return false;
    takeInAllScreensUnlocked();
    auto& screens = m_stored.screens;
    for (auto it = screens.begin(); it != screens.end(); ++it)
        if (it.key() != kScreenAll)
            it.value()[ScreenData::kModeField] = mode;
    return true;
}

void CSetting::Restore(const QString& id, EnumDisplayMode mode)
{
    if (mode != DM_Pause && ScreenData::FieldIndex(mode, ScreenData::DayColorTemp) < 0)
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (mode == DM_Pause) {
            screenRecordUnlocked(id);
        } else {
            auto defaultOf = [mode](ScreenData::ValueKind kind) { return ScreenData::DefaultValue(ScreenData::FieldIndex(mode, kind)); };
            setValueUnlocked(id, mode, ScreenData::DayColorTemp, defaultOf(ScreenData::DayColorTemp));
            setValueUnlocked(id, mode, ScreenData::NightColorTemp, defaultOf(ScreenData::NightColorTemp));
            setValueUnlocked(id, mode, ScreenData::DayBrightness, defaultOf(ScreenData::DayBrightness));
            setValueUnlocked(id, mode, ScreenData::NightBrightness, defaultOf(ScreenData::NightBrightness));
        }
    }
    // Saved after the values lock is released: a save takes its own lock first.
    SaveSetting();
}

void CSetting::ReadScreenSection(KIniWrap& ini, ScreenData& data, const QString& section)
{
    data = screenRecordFrom(ini.ReadAll().value(section.toLower()));
}

ScreenData CSetting::screenRecordFrom(const KIniWrap::Section& section)
{
    ScreenData data;
    for (int i = 0; i < ScreenData::kFieldCount; ++i)
        data[i] = KIniWrap::Read(section, recordKeys()[std::size_t(i)], ScreenData::DefaultValue(i));
    return data;
}

CSetting::ScreenSeen CSetting::screenSeenFrom(const KIniWrap::Section& section, qint64 nowSecs)
{
    // No time, or one that is none, is a section written before records noted it: seen never.
    // Nor is one ahead of the clock, noted by a clock that was wrong: counted as a time, it
    // would keep the record over every monitor seen since, for good.
    bool ok = false;
    const qint64 lastSeen = section.value(kLastSeenKey).toLongLong(&ok, 10);
    const bool known = ok && lastSeen > 0 && !sysapi::clock::isAheadOfClock(lastSeen, nowSecs);
    return {known ? lastSeen : 0, section.value(kModelKey)};
}

void CSetting::ReadScreenData(KIniWrap& ini)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    Stored read;
    readScreens(ini, read);
    m_stored.currentScreenId = read.currentScreenId;
    m_stored.screens[kScreenAll] = read.screens.value(kScreenAll);
    // A record read again is what the section just read holds.
    for (auto it = read.waiting.cbegin(); it != read.waiting.cend(); ++it) {
        m_stored.screens.remove(it.key());
        m_stored.seen.remove(it.key());
        m_stored.waiting.insert(it.key(), it.value());
    }
}

void CSetting::readScreens(const KIniWrap& ini, Stored& values)
{
    // Ids name sections: anything but a well-formed id could write into another section.
    const QString current = ini.Read(kScreenAll, QStringLiteral("current_screenid"), kScreenAll);
    values.currentScreenId = ScreenData::IsValidScreenId(current) ? current : kScreenAll;

    const auto& sections = ini.ReadAll();
    values.screens[kScreenAll] = screenRecordFrom(sections.value(kScreenAll));

    // The others wait in their compact form until their monitors are looked up: a file may
    // list thousands of monitors. A listed id without a section of its own holds the built-in
    // defaults.
    const qint64 now = nowSecs();
    for (const QString& id : recordIds(sections)) {
        const KIniWrap::Section section = sections.value(id);
        values.waiting.insert(id, {screenRecordFrom(section), screenSeenFrom(section, now)});
    }
}

void CSetting::SaveScreenData(KIniWrap& ini)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    writeScreens(ini, m_stored);
}

void CSetting::writeScreens(KIniWrap& ini, const Stored& values)
{
    for (auto it = values.screens.cbegin(); it != values.screens.cend(); ++it) {
        const QString& id = it.key();
        // An id such as "Screen" lives in memory only: its section would be the all-monitors one.
        if (!ScreenData::IsValidScreenId(id))
            continue;
        const auto seen = values.seen.constFind(id);
        writeScreenRecord(ini, id, it.value(), seen != values.seen.cend() ? &seen.value() : nullptr);
    }
    // The records read and never looked up are written as read: the file may have gone or been
    // damaged since. A section that holds what was read of it is left as it is, its own way of
    // writing numbers and keys of later versions included.
    const KIniWrap::Sections& sections = ini.ReadAll();
    const qint64 now = nowSecs();
    for (auto it = values.waiting.cbegin(); it != values.waiting.cend(); ++it) {
        const QString& id = it.key();
        const auto section = sections.constFind(id);
        const bool holds =
            section != sections.cend() && screenRecordFrom(*section) == it->data && screenSeenFrom(*section, now) == it->seen;
        if (!holds)
            writeScreenRecord(ini, id, it->data, &it->seen);
    }
    // The list names every record the file holds, those this store never read included: a
    // record the list misses tells a file cut short.
    for (const QString& id : recordIds(ini.ReadAll()))
        ini.Write(kScreenList, id, 1);
    ini.Write(kScreenAll, QStringLiteral("current_screenid"), values.currentScreenId);
}

void CSetting::writeScreenRecord(KIniWrap& ini, const QString& id, const ScreenData& data, const ScreenSeen* seen)
{
    for (int i = 0; i < ScreenData::kFieldCount; ++i)
        ini.Write(id, recordKeys()[std::size_t(i)], int(data[i]));
    if (seen && seen->lastSeen > 0)
        ini.Write(id, kLastSeenKey, QString::number(seen->lastSeen));
    if (seen && !seen->model.isEmpty())
        ini.Write(id, kModelKey, seen->model);
    ini.Write(kScreenList, id, 1);
}

bool CSetting::isOwnSection(const QString& name)
{
    if (name == kScreenAll || name == kScreenList)
        return true;
    const auto table = KeyTable();
    return std::any_of(table.begin(), table.end(), [&](const KeyDef& def) { return name == QLatin1String(def.section); });
}

const QHash<QString, QStringList>& CSetting::ownKeys()
{
    // Those a save of the built-in defaults writes. Never freed, as a save may run while static
    // objects go at exit.
    static const auto* keys = [] {
        KIniWrap ini;
        Stored defaults;
        defaults.screens.insert(kScreenAll, ScreenData());
        writeAll(ini, defaults);
        auto* made = new QHash<QString, QStringList>;
        const KIniWrap::Sections& sections = ini.ReadAll();
        for (auto it = sections.cbegin(); it != sections.cend(); ++it)
            if (it.key() != kScreenList)
                made->insert(it.key(), it->keys());
        return made;
    }();
    return *keys;
}

KIniWrap::Sections CSetting::unknownKeys(const KIniWrap& ini)
{
    const QHash<QString, QStringList>& own = ownKeys();
    KIniWrap::Sections unknown;
    const KIniWrap::Sections& sections = ini.ReadAll();
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        // The list is written anew from the records.
        if (s.key() == kScreenList)
            continue;
        const bool record = isMonitorRecord(s.key());
        const QStringList known = own.value(s.key());
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            const bool written = record ? recordKeySet().contains(k.key()) : known.contains(k.key());
            if (!written)
                unknown[s.key()].insert(k.key(), k.value());
        }
    }
    return unknown;
}

void CSetting::addMissing(KIniWrap& ini, const KIniWrap::Sections& sections)
{
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        const KIniWrap::Section held = ini.ReadAll().value(s.key());
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            if (!held.contains(k.key()))
                ini.Write(s.key(), k.key(), k.value());
    }
}

bool CSetting::lacksWrittenKeys(const QString& name, const KIniWrap::Section& section, bool* whole)
{
    // The keys every save writes in each of the store's own sections.
    const QHash<QString, QStringList>& own = ownKeys();
    const auto lacksAny = [&section](const auto& keys) {
        return std::any_of(keys.begin(), keys.end(), [&section](const QString& key) { return !section.contains(key); });
    };
    bool written = false;
    bool lacks = false;
    if (isMonitorRecord(name)) {
        written = true;
        lacks = lacksAny(recordKeys());
    } else if (const auto keys = own.constFind(name); keys != own.cend()) {
        written = true;
        lacks = lacksAny(*keys);
    }
    if (whole)
        *whole = written && !lacks;
    return lacks;
}

std::optional<CSetting::CutEnd> CSetting::cutShort(KIniWrap& ini)
{
    const auto endsEarly = [&ini] {
        const QString last = ini.LastSection();
        return !last.isEmpty() && lacksWrittenKeys(last, ini.ReadAll().value(last));
    };
    // A file by hand may end as it likes; one the program wrote (its sections in the order a
    // save writes them, one of them whole), as the program ends it.
    bool written = false;
    if (ini.SectionsInOrder()) {
        const KIniWrap::Sections& sections = ini.ReadAll();
        for (auto it = sections.cbegin(); it != sections.cend() && !written; ++it)
            lacksWrittenKeys(it.key(), it.value(), &written);
    }
    // A line of the list cut in its value still names its record.
    const qsizetype missed = recordSections(ini.ReadAll()).second;
    if (missed == 0 && !(written && (ini.EndsWithinALine() || endsEarly())))
        return std::nullopt;
    ini.DropUnfinishedLine();
    const qsizetype held = recordSections(ini.ReadAll()).first;
    QStringList how;
    if (missed > 0)
        how << QStringLiteral("its list of monitors misses %1 of the %2 it holds")
                   .arg(missed)
                   .arg(held == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(held));
    if (endsEarly())
        how << QStringLiteral("it ends within its section [%1]").arg(ini.LastSection());
    if (how.isEmpty())
        how << QStringLiteral("its last line is cut");
    return CutEnd {how.join(QStringLiteral(", and ")), held};
}

void CSetting::keepScreensWithinBound(KIniWrap& ini, const QStringList& connected)
{
    qint64 excess = ini.SavedSize(KIniWrap::Utf8) - KIniWrap::kMaxFileSize;
    if (excess <= 0)
        return;
    const KIniWrap::Sections& sections = ini.ReadAll();
    const KIniWrap::Section listed = sections.value(kScreenList);
    const qint64 now = nowSecs();
    QHash<QString, int> perModel;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!isMonitorRecord(it.key()))
            continue;
        const QString model = screenSeenFrom(it.value(), now).model;
        if (!model.isEmpty())
            ++perModel[model];
    }
    // What could go: a monitor's record (its section and its line in the list), a section of
    // another program's or a hand's, or a line of the list that names no record. Only what is
    // not a record counts as seen longest ago, before every record.
    struct Candidate {
        bool twin;
        qint64 lastSeen;
        bool record;
        QString name;   // of its section, its line in the list, or both
    };
    std::vector<Candidate> candidates;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const QString& name = it.key();
        if (!isMonitorRecord(name)) {
            if (!isOwnSection(name))
                candidates.push_back({false, 0, false, name});
        } else if (!connected.contains(name)) {
            const ScreenSeen seen = screenSeenFrom(it.value(), now);
            candidates.push_back({!seen.model.isEmpty() && perModel.value(seen.model) > 1, seen.lastSeen, true, name});
        }
    }
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        const QString& id = it.key();
        if (!sections.contains(id) && id != kScreenAll && !connected.contains(id))
            candidates.push_back({false, 0, false, id});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.twin, a.lastSeen, a.record, a.name) < std::tie(b.twin, b.lastSeen, b.record, b.name);
    });
    for (const Candidate& c : candidates) {
        if (excess <= 0)
            break;
        excess -= ini.Utf8SectionSize(c.name) + ini.Utf8KeySize(kScreenList, c.name);
        ini.DeleteSection(c.name);
        ini.DeleteKey(kScreenList, c.name);
    }
}

// ---------------------------------------------------------------- install identifier

bool CSetting::GetNewUUID(QString& uuid)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_stored.uuid.isEmpty()) {
            uuid = m_stored.uuid;
            return true;
        }
    }
    QString id;
    hardware_info::GetPlatformUUID(id);
    if (id.isEmpty())
        id = GenerateUUID();
    {
        // Another thread may have made one meanwhile: the first one stays.
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_stored.uuid.isEmpty())
            m_stored.uuid = id;
        uuid = m_stored.uuid;
    }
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
    version = get(&Stored::popVersion);
    return true;
}

void CSetting::UpdateLastLaunchTime()
{
    set(&Stored::lastLaunch, qint32(quint32(sysapi::clock::localNow().toSecsSinceEpoch())));
}

PackedTimeOfDay CSetting::GetTransitionDuration() const
{
    const PackedTimeOfDay value = get(&Stored::transitionDuration);
    if (PackedHour(value) > kMaxTransitionHours)
        return PackTimeOfDay(1, 0);
    if (PackedMinute(value) > 59)
        return PackTimeOfDay(0, 0);   // no length of time: the plain day/night rule
    // Packed hours above minutes: the larger number is the longer time.
    return std::min(value, kLongestTransition);
}

bool CSetting::GetFloatDlgPos(QPoint& pos) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    pos = QPoint(m_stored.floatX, m_stored.floatY);
    return true;
}

bool CSetting::SetFloatDlgPos(const QPoint& pos)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_stored.floatX = pos.x();
    m_stored.floatY = pos.y();
    return true;
}

unsigned int CSetting::bounded(unsigned int Stored::*member, unsigned int limit, unsigned int fallback) const
{
    const unsigned int value = get(member);
    return value > limit ? fallback : value;
}

unsigned int CSetting::GetWorkDuration() const { return bounded(&Stored::workDuration, kMaxMinutes, 25); }
unsigned int CSetting::GetLongDuration() const { return bounded(&Stored::longDuration, kMaxMinutes, 15); }
unsigned int CSetting::GetShortDuration() const { return bounded(&Stored::shortDuration, kMaxSeconds, 5); }
unsigned int CSetting::GetEasyWorkDuration() const { return bounded(&Stored::easyWorkDuration, kMaxMinutes, 45); }
unsigned int CSetting::GetEasyShortDuration() const { return bounded(&Stored::easyShortDuration, kMaxMinutes, 5); }

unsigned int CSetting::GetLongDelay() const
{
    const unsigned int value = get(&Stored::longDelay);
    return qint32(value) < 1 ? 1 : value;
}

unsigned int CSetting::GetPauseInterval() const
{
    const unsigned int value = bounded(&Stored::pauseInterval, kMaxMinutes, 3);
    return value == 0 ? 3 : value;
}

unsigned int CSetting::GetLongPauseInterval() const
{
    const unsigned int value = bounded(&Stored::longPauseInterval, kMaxMinutes, 15);
    return value == 0 ? 15 : value;
}

int CSetting::GetFocusBlurAnimateDurationMs() const
{
    const int value = get(&Stored::focusBlurAnimateDuration);
    return (value < 0 || value > kMaxAnimationMs) ? 300 : value;
}

bool CSetting::GetLockWallpaperPath(QString& path) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_stored.wallpaperPath.isEmpty())
        return false;
    path = m_stored.wallpaperPath;
    return true;
}

int CSetting::GetLockAlpha()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_stored.lockAlpha < 0 || m_stored.lockAlpha > 100)
        m_stored.lockAlpha = 100;
    return m_stored.lockAlpha;
}

void CSetting::SetLockAlpha(int v)
{
    set(&Stored::lockAlpha, static_cast<unsigned int>(v) <= 99u ? v : 100);
}

EnumRemindMode CSetting::GetRemindMode()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_stored.remindMode < REMIND_FULL || m_stored.remindMode > REMIND_NONE)
        m_stored.remindMode = REMIND_FULL;
    return EnumRemindMode(m_stored.remindMode);
}

void CSetting::SetRemindMode(EnumRemindMode mode)
{
    set(&Stored::remindMode, (mode >= REMIND_FULL && mode <= REMIND_NONE) ? qint32(mode) : qint32(REMIND_FULL));
}

EnumRemindPosition CSetting::GetRemindPosition()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_stored.remindPosition < REMIND_POS_LEFT || m_stored.remindPosition > REMIND_POS_RIGHT)
        m_stored.remindPosition = REMIND_POS_CENTER;
    return EnumRemindPosition(m_stored.remindPosition);
}

void CSetting::SetRemindPosition(EnumRemindPosition position)
{
    const bool known = position >= REMIND_POS_LEFT && position <= REMIND_POS_RIGHT;
    set(&Stored::remindPosition, known ? qint32(position) : qint32(REMIND_POS_CENTER));
}

QString CSetting::GetBreakSoundPair() const
{
    return SoundCatalog::normalizeSoundPairId(get(&Stored::breakSoundPair));
}

void CSetting::SetBreakSoundPair(const QString& pairId)
{
    set(&Stored::breakSoundPair, SoundCatalog::normalizeSoundPairId(pairId));
}

bool CSetting::GetBreakStartSound(QString& soundId) const
{
    soundId = SoundCatalog::breakStartSoundId(get(&Stored::breakSoundPair));
    return true;
}

bool CSetting::GetBreakEndSound(QString& soundId) const
{
    soundId = SoundCatalog::breakEndSoundId(get(&Stored::breakSoundPair));
    return true;
}

void CSetting::SetPassword(const QString& password)
{
    if (password.isEmpty())
        return;
    // Hash outside the lock: it takes a while and other threads read the store meanwhile.
    const QString hashed = hashPassword(password.toUtf8());
    set(&Stored::password, hashed);
}

bool CSetting::GetPassword(const QString& text) const
{
    const QString stored = get(&Stored::password);
    if (stored.isEmpty())
        return false;
    return verifyPassword(stored, text.toUtf8());
}

bool CSetting::GetMagicDrakHotKey(quint16& first, quint16& second) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    first = m_stored.magicDarkFirst;
    second = m_stored.magicDarkSecond;
    return true;
}

void CSetting::SetMagicDarkHotKey(quint16 first, quint16 second)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_stored.magicDarkFirst = first;
    m_stored.magicDarkSecond = second;
}

bool CSetting::GetMagicGrayHotKey(quint16& first, quint16& second) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    first = m_stored.magicGrayFirst;
    second = m_stored.magicGraySecond;
    return true;
}

void CSetting::SetMagicGrayHotKey(quint16 first, quint16 second)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_stored.magicGrayFirst = first;
    m_stored.magicGraySecond = second;
}

void CSetting::AddTimerDelayedTimes()
{
    std::lock_guard<std::mutex> guard(m_mutex);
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
