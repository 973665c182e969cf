/*
 * Maps a flat record of 29 values onto named settings. Index 0 holds the mode. Each row of kModes
 * then owns four consecutive indices in the order of kSuffixes, giving 1 + 7 × 4 = 29 fields. The
 * same index arithmetic yields a field's position, default value and key name.
 */
#include "screendata.h"

namespace {

struct ModeRow {
    qint32 mode;
    const char* prefix;
    int defaults[4];   // day K, day %, night K, night %
};

// Record order: Health, Game, Movie, Office, Editing, Reading, Custom.
constexpr ModeRow kModes[] = {
    {DM_Health, "health_", {5000, 90, 3700, 80}},
    {DM_Game, "game_", {6500, 90, 6000, 90}},
    {DM_Movie, "movie_", {6000, 90, 5500, 90}},
    {DM_Office, "office_", {5500, 85, 5000, 80}},
    {DM_Editing, "edit_", {6500, 85, 6500, 85}},
    {DM_Reading, "read_", {5500, 85, 5500, 85}},
    {DM_Custom, "custom_", {5500, 90, 5500, 90}},
};

constexpr const char* kSuffixes[4] = {"colortemp", "brightness", "night_colortemp", "night_brightness"};

} // namespace

ScreenData::ScreenData()
{
    // A new record holds every default, with its mode set to DM_Health.
    for (int i = 0; i < kFieldCount; ++i)
        values[std::size_t(i)] = DefaultValue(i);
}

int ScreenData::FieldIndex(qint32 mode, ValueKind kind)
{
    for (int row = 0; row < int(std::size(kModes)); ++row)
        if (kModes[row].mode == mode)
            return 1 + row * 4 + int(kind);
    // DM_Pause, and any number without a row, keep no values.
    return -1;
}

int ScreenData::DefaultValue(int index)
{
    if (index == kModeField)
        return DM_Health;
    // An index outside the record gets 0, as KeyName below returns an empty name for it.
    if (index < 1 || index >= kFieldCount)
        return 0;
    return kModes[(index - 1) / 4].defaults[(index - 1) % 4];
}

QString ScreenData::KeyName(int index)
{
    if (index == kModeField)
        return QStringLiteral("mode");
    if (index < 1 || index >= kFieldCount)
        return QString();
    return QString::fromLatin1(kModes[(index - 1) / 4].prefix) + QString::fromLatin1(kSuffixes[(index - 1) % 4]);
}

bool ScreenData::IsValidScreenId(const QString& id)
{
    if (id == QLatin1String("screen"))
        return true;
    // 15 is the 7 characters of "screen_" plus 8 digits. Upper-case hexadecimal digits are
    // rejected.
    if (id.size() != 15 || !id.startsWith(QLatin1String("screen_")))
        return false;
    for (qsizetype i = 7; i < id.size(); ++i) {
        const char16_t c = id.at(i).unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}
