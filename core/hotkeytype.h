#pragma once
// Global display-hotkey actions, carried as the payload of "display_hotkey". Receivers read
// the payload with QVariant::toInt().

#include <QMetaType>
#include <QtGlobal>

enum HotKeyType : qint32 {
    IncreaseColorTemp = 0x1000,
    DecreaseColorTemp = 0x1001,
    IncreaseBrightness = 0x1002,
    DecreaseBrightness = 0x1003,
    ToggleColorTemp = 0x1004,   // Pause on, or back to the mode before it
    // 0x1005 to 0x1009 lie in the accepted range but have no action.
    ToggleEditingMode = 0x100A,
    ToggleReadingMode = 0x100B,
};

Q_DECLARE_METATYPE(HotKeyType)

// Registers the type under the name "HotKeyType"; safe to call any number of times.
void registerHotKeyType();
