#pragma once
// The display mode of a monitor, as stored in its record.

enum EnumDisplayMode : int {
    DisplayMode_Custom = 0,
    DisplayMode_Pause = 2,
    DisplayMode_Office = 3,
    DisplayMode_Movie = 4,
    DisplayMode_Game = 5,
    DisplayMode_Editing = 7,
    DisplayMode_Reading = 8,
    DisplayMode_Health = 9,
};
