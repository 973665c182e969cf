#pragma once
// The display modes in the order of the Display page's mode buttons and of the menu's
// "Display mode" entries, with the stored mode each position stands for.

#include "core/screendata.h"

#include <QtGlobal>
#include <array>
#include <optional>

enum DisplayModeIndex : qint32 {
    DMI_Pause = 0,
    DMI_Health = 1,
    DMI_Game = 2,
    DMI_Movie = 3,
    DMI_Office = 4,
    DMI_Editing = 5,
    DMI_Reading = 6,
    DMI_Custom = 7,
};

namespace DisplayModes {

struct Entry {
    DisplayModeIndex index;
    EnumDisplayMode mode;
    const char* text;   // source text, translated in the context "QObject"
};

inline constexpr int kCount = 8;

// In index order.
inline constexpr std::array<Entry, kCount> kTable{{
    {DMI_Pause, DM_Pause, QT_TRANSLATE_NOOP("QObject", "Pause")},
    {DMI_Health, DM_Health, QT_TRANSLATE_NOOP("QObject", "Health")},
    {DMI_Game, DM_Game, QT_TRANSLATE_NOOP("QObject", "Game")},
    {DMI_Movie, DM_Movie, QT_TRANSLATE_NOOP("QObject", "Movie")},
    {DMI_Office, DM_Office, QT_TRANSLATE_NOOP("QObject", "Office")},
    {DMI_Editing, DM_Editing, QT_TRANSLATE_NOOP("QObject", "Editing")},
    {DMI_Reading, DM_Reading, QT_TRANSLATE_NOOP("QObject", "Reading")},
    {DMI_Custom, DM_Custom, QT_TRANSLATE_NOOP("QObject", "Custom")},
}};

// The stored mode of a position; nothing outside 0 to 7.
constexpr std::optional<EnumDisplayMode> modeForIndex(int index)
{
    if (index < 0 || index >= kCount)
        return std::nullopt;
    return kTable[std::size_t(index)].mode;
}

// The position that shows a stored mode; nothing for values without a button (1, 6, others).
constexpr std::optional<DisplayModeIndex> indexForMode(int mode)
{
    for (const Entry& e : kTable)
        if (e.mode == mode)
            return e.index;
    return std::nullopt;
}

} // namespace DisplayModes
