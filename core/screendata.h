#pragma once
// One monitor's stored display settings: its mode, then day and night colour temperature and
// brightness for each of the seven modes that keep values.

#include <QString>
#include <QtGlobal>
#include <array>

// The screen id that names every monitor at once; its record is where new monitors start from.
inline const QString kAllScreens = QStringLiteral("screen");

// Display mode of a monitor, stored as its number. 1 and 6 belong to no mode.
enum EnumDisplayMode : qint32 {
    DM_Custom = 0,
    DM_Pause = 2,
    DM_Office = 3,
    DM_Movie = 4,
    DM_Game = 5,
    DM_Editing = 7,
    DM_Reading = 8,
    DM_Health = 9,
};

struct ScreenData {
    static constexpr int kFieldCount = 29;
    static constexpr int kModeField = 0;

    // The four values every mode with stored values keeps, in record order.
    enum ValueKind { DayColorTemp = 0, DayBrightness = 1, NightColorTemp = 2, NightBrightness = 3 };

    ScreenData();

    qint32& operator[](int index) { return values[std::size_t(index)]; }
    qint32 operator[](int index) const { return values[std::size_t(index)]; }
    bool operator==(const ScreenData& other) const { return values == other.values; }

    qint32 mode() const { return values[kModeField]; }

    // Index of a mode's value in the record, or -1 for modes without stored values.
    static int FieldIndex(qint32 mode, ValueKind kind);
    static int DefaultValue(int index);
    static QString KeyName(int index);
    // "screen", or "screen_" and 8 lower-case hexadecimal digits.
    static bool IsValidScreenId(const QString& id);

    std::array<qint32, kFieldCount> values;
};
