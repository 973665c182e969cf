#pragma once
// Hotkeys set in the settings that another program holds, so that their fields say they are not
// active: chords of all four modifiers (one beside the Hotkeys page's longest label, one on the
// reading band's page) and of three, on the Hotkeys page and on each focus page.

#include "core/csetting.h"
#include "platform/qhotkey.h"
#include "sysapi/testing/hotkeys_driver.h"

#include <QKeySequence>
#include <QString>

namespace heldhotkeys {

struct Held {
    bool (CSetting::*set)(const QString&);
    const char* chord;
    const char* page;   // the main window's page that shows its field, and the tab there
    const char* tab;
};

inline const Held kHeld[] = {
    {&CSetting::SetDisableHotKey, "Meta+Ctrl+Alt+Shift+F9", "options", "tab4_btn"},
    {&CSetting::SetEditingHotKey, "Ctrl+Alt+Shift+F12", "options", "tab4_btn"},
    {&CSetting::SetFocusHotKey, "Meta+Ctrl+Alt+Shift+F10", "focus", "focus_read_btn"},
    {&CSetting::SetFocusBlurHotKey, "Ctrl+Alt+Shift+R", "focus", "focus_blur_btn"},
};

inline QKeySequence sequenceOf(const Held& held)
{
    return QKeySequence(QString::fromLatin1(held.chord), QKeySequence::PortableText);
}

// Every chord held by the other program and set in the settings, or let go and cleared; false
// when the other program could not take or let go of one.
inline bool hold(bool on)
{
    bool done = true;
    for (const Held& held : kHeld) {
        done = sysapi::testing::hotkeys::holdAsOtherApplication(*QHotkey::nativeChord(sequenceOf(held)), on) && done;
        (CSetting::GetInstance()->*held.set)(on ? QString::fromLatin1(held.chord) : QString());
    }
    return done;
}

} // namespace heldhotkeys
