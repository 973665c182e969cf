#pragma once
// The Hotkeys page as the hotkey tests meet it: in a window beside a button that can take the
// focus from its fields, and the text a field shows for a stored hotkey.

#include "controls/customkeysequenceedit.h"
#include "options/optionshotkey.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QVBoxLayout>

namespace hotkeypage {

// What a field shows for a stored text: the chord, or that it is not active.
inline QString shown(const QString& portableText, bool active)
{
    const QString chord = QKeySequence(portableText, QKeySequence::PortableText).toString(QKeySequence::NativeText);
    return active ? chord : QCoreApplication::translate("CustomKeySequenceEdit", "%1 (not active)").arg(chord);
}

struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        layout->addWidget(page);
        window.show();
    }
    CustomKeySequenceEdit* field(const char* name) const
    {
        return page->findChild<CustomKeySequenceEdit*>(QLatin1String(name));
    }

    QWidget window;
    QPushButton* elsewhere = new QPushButton(QStringLiteral("elsewhere"));
    OptionsHotkey* page = new OptionsHotkey;
};

} // namespace hotkeypage
