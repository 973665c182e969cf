/*
 * The Hotkeys tab of the options keeps one QHotkey per row. kRows gives each row's getter, setter,
 * event type and warning name, in Row order. The constructor creates the hotkeys, builds the form
 * and hands each hotkey to its field. It then loads the stored texts and connects each hotkey's
 * activation to a DisplayHotkey post carrying that row's type. A changed field runs changeRow,
 * which re-registers the row's hotkey and then stores and saves the text in portable form.
 */
#include "optionshotkey.h"
#include "ui_optionshotkey.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "platform/qhotkey.h"

namespace {

// What each row stores and posts, in row order, and its action as warnings name it (English:
// warnings are not translated).
struct RowInfo {
    // Member-function pointers, called as (setting->*get)() on the settings object.
    QString (CSetting::*get)() const;
    bool (CSetting::*set)(const QString&);
    HotKeyType type;
    const char* action;
};

// Indexed by Row: IncBrightness is entry 0 and EditingRow entry 6, seven entries for RowCount 7. A
// swapped entry pairs a field with another row's setting and action.
constexpr RowInfo kRows[] = {
    {&CSetting::GetBrightnessIncHotKey, &CSetting::SetBrightnessIncHotKey, IncreaseBrightness, "Increase brightness"},
    {&CSetting::GetBrightnessDecHotKey, &CSetting::SetBrightnessDecHotKey, DecreaseBrightness, "Decrease brightness"},
    {&CSetting::GetColorTempIncHotKey, &CSetting::SetColorTempIncHotKey, IncreaseColorTemp,
     "Increase color temperature"},
    {&CSetting::GetColorTempDecHotKey, &CSetting::SetColorTempDecHotKey, DecreaseColorTemp,
     "Decrease color temperature"},
    {&CSetting::GetDisableHotKey, &CSetting::SetDisableHotKey, ToggleColorTemp, "Disable/enable color temperature"},
    {&CSetting::GetReadingHotKey, &CSetting::SetReadingHotKey, ToggleReadingMode, "Disable/enable reading mode"},
    {&CSetting::GetEditingHotKey, &CSetting::SetEditingHotKey, ToggleEditingMode, "Disable/enable editing mode"},
};

} // namespace

OptionsHotkey::OptionsHotkey(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OptionsHotkey>())
{
    // The hotkeys exist before the form connects its fields, so loading can register them.
    for (int row = 0; row < RowCount; ++row) {
        m_hotkeys[row] = new QHotkey(this);
        m_hotkeys[row]->setActionName(QLatin1String(kRows[row].action));
    }
    ui->setupUi(this);
    const auto rowFields = fields();
    for (int row = 0; row < RowCount; ++row)
        rowFields[row]->setHotkey(m_hotkeys[row]);
    loadSettings();
    // The connections are made once here; calling ConnectHotkey again would connect each hotkey a
    // second time, and each press would then post twice.
    ConnectHotkey();
}

OptionsHotkey::~OptionsHotkey() = default;

void OptionsHotkey::loadSettings()
{
    // Live signals: every stored hotkey runs its row's slot once and so gets registered.
    const CSetting* setting = CSetting::GetInstance();
    const auto rowFields = fields();
    for (int row = 0; row < RowCount; ++row)
        rowFields[row]->setKeySequence((setting->*kRows[row].get)());
}

void OptionsHotkey::ConnectHotkey()
{
    for (int row = 0; row < RowCount; ++row) {
        // The type is copied into the lambda, so each press posts its own row's action.
        const HotKeyType type = kRows[row].type;
        connect(m_hotkeys[row], &QHotkey::activated, this, [this, type] { postHotkeyAction(type); });
    }
}

void OptionsHotkey::saveSettings()
{
    CSetting* setting = CSetting::GetInstance();
    const auto rowFields = fields();
    // PortableText keeps key names in English, so the saved text reads the same in any interface
    // language.
    for (int row = 0; row < RowCount; ++row)
        (setting->*kRows[row].set)(rowFields[row]->keySequence().toString(QKeySequence::PortableText));
    setting->SaveSetting();
}

std::array<CustomKeySequenceEdit*, OptionsHotkey::RowCount> OptionsHotkey::fields() const
{
    // This order must match the Row enum and kRows.
    return {ui->keyIncreaseBrightness,     ui->keyDecreaseBrightness,       ui->keyIncreaseColorTemp,
            ui->keyDecreaseColorTemp,      ui->keyDisableEnableColorTemp,   ui->keyDisableEnableReadingMode,
            ui->keyDisableEnableEditingMode};
}

void OptionsHotkey::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void OptionsHotkey::changeRow(Row row, const QKeySequence& sequence)
{
    // A sequence that cannot be registered leaves the row without a hotkey, and its field says
    // so; the text is kept all the same, as the user typed it.
    m_hotkeys[row]->setShortcut(sequence, true);
    CSetting* setting = CSetting::GetInstance();
    (setting->*kRows[row].set)(sequence.toString(QKeySequence::PortableText));
    setting->SaveSetting();
}

void OptionsHotkey::postHotkeyAction(HotKeyType type)
{
    // Wrapped with fromValue, so the data holds a HotKeyType rather than a plain int.
    EventBus::instance()->post(Events::DisplayHotkey, QVariant::fromValue(type));
}

void OptionsHotkey::on_keyIncreaseBrightness_keySequenceChanged(const QKeySequence& sequence)
{
    // Each field's slot names its Row; keep these in step with fields().
    changeRow(IncBrightness, sequence);
}

void OptionsHotkey::on_keyDecreaseBrightness_keySequenceChanged(const QKeySequence& sequence)
{
    changeRow(DecBrightness, sequence);
}

void OptionsHotkey::on_keyIncreaseColorTemp_keySequenceChanged(const QKeySequence& sequence)
{
    changeRow(IncColorTemp, sequence);
}

void OptionsHotkey::on_keyDecreaseColorTemp_keySequenceChanged(const QKeySequence& sequence)
{
    changeRow(DecColorTemp, sequence);
}

void OptionsHotkey::on_keyDisableEnableColorTemp_keySequenceChanged(const QKeySequence& sequence)
{
    changeRow(ToggleColorTempRow, sequence);
}

void OptionsHotkey::on_keyDisableEnableReadingMode_keySequenceChanged(const QKeySequence& sequence)
{
    changeRow(ReadingRow, sequence);
}

void OptionsHotkey::on_keyDisableEnableEditingMode_keySequenceChanged(const QKeySequence& sequence)
{
    changeRow(EditingRow, sequence);
}
