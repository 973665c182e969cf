#pragma once
// The display mode of a monitor, as its record stores it.

#if __has_include("core/screendata.h")
#include "core/screendata.h"
#else
#include <QtGlobal>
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
#endif
