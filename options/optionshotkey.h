#pragma once
// The Hotkeys tab of the options: seven system-wide hotkeys of the display control, one row
// each. Changing a field re-registers its hotkey at once and saves the text; a press of a
// registered hotkey, whichever application is in front, posts "display_hotkey".

#include "core/hotkeytype.h"

#include <QKeySequence>
#include <QWidget>
#include <array>
#include <memory>

class CustomKeySequenceEdit;
class QHotkey;

namespace Ui {
class OptionsHotkey;
}

class OptionsHotkey : public QWidget {
    Q_OBJECT
public:
    explicit OptionsHotkey(QWidget* parent = nullptr);
    ~OptionsHotkey() override;

    // Hands each stored text to its field; a field that takes a new sequence runs its row's slot.
    void loadSettings();
    void ConnectHotkey();
    // Stores every field's sequence and saves.
    void saveSettings();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_keyIncreaseBrightness_keySequenceChanged(const QKeySequence& sequence);
    void on_keyDecreaseBrightness_keySequenceChanged(const QKeySequence& sequence);
    void on_keyIncreaseColorTemp_keySequenceChanged(const QKeySequence& sequence);
    void on_keyDecreaseColorTemp_keySequenceChanged(const QKeySequence& sequence);
    void on_keyDisableEnableColorTemp_keySequenceChanged(const QKeySequence& sequence);
    void on_keyDisableEnableReadingMode_keySequenceChanged(const QKeySequence& sequence);
    void on_keyDisableEnableEditingMode_keySequenceChanged(const QKeySequence& sequence);

private:
    enum Row { IncBrightness, DecBrightness, IncColorTemp, DecColorTemp, ToggleColorTempRow, ReadingRow, EditingRow, RowCount };

    std::array<CustomKeySequenceEdit*, RowCount> fields() const;
    void changeRow(Row row, const QKeySequence& sequence);
    void postHotkeyAction(HotKeyType type);

    std::unique_ptr<Ui::OptionsHotkey> ui;
    QHotkey* m_hotkeys[RowCount] = {};
};
