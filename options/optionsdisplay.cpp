/*
 * The Display tab of the options. Each check box mirrors one CSetting flag, and its stateChanged
 * slot stores the flag through storeSetting. Every slot except smooth transitions also posts
 * DisplayConfigChanged with the option's name. The constructor builds the form and then loads the
 * settings with signals live, so each switch that loads checked runs its slot once. Three of the
 * options are then hidden. Their boxes still take their stored state, and their slots stay
 * connected.
 */
#include "optionsdisplay.h"
#include "ui_optionsdisplay.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "storesetting.h"

namespace {

// Only Qt::Checked counts as on, so a partially checked box (state 1) stores false.
void storeOption(void (CSetting::*enable)(bool), int state)
{
    storeSetting(enable, state == Qt::Checked);
}

} // namespace

OptionsDisplay::OptionsDisplay(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OptionsDisplay>())
{
    ui->setupUi(this);
    loadSettings();
}

OptionsDisplay::~OptionsDisplay() = default;

void OptionsDisplay::loadSettings()
{
    CSetting* setting = CSetting::GetInstance();
    // setChecked emits stateChanged only when the state differs from the box's current one, so a
    // flag that is off leaves its box unchecked and runs no slot.
    ui->checkSmoothTransition->setChecked(setting->IsEnableSmooth());
    ui->checkAdvancedColorAPI->setChecked(setting->IsEnableHighLevelColorAPI());
    ui->checkSoftwareCursor->setChecked(setting->IsEnableSoftwareMouse());
    ui->checkWiderColorTemp->setChecked(setting->IsEnableWiderColorTempRange());
    ui->checkWiderBrightness->setChecked(setting->IsEnableWiderBrightnessRange());
    ui->checkKeepBackground->setChecked(setting->IsEnableGreenWindow());

    // Options the display control no longer offers.
    ui->checkAdvancedColorAPI->hide();
    // Hiding only takes the rows from view: the boxes keep the state just loaded.
    ui->advance_w_line->hide();
    ui->checkKeepBackground->hide();
    ui->checkSoftwareCursor->hide();
    ui->mouse_cursor_w_line->hide();
}

void OptionsDisplay::OnDisplayConfigChange(const QString& name)
{
    // The option's name is the only data of the event, wrapped as a QVariant string.
    EventBus::instance()->post(Events::DisplayConfigChanged, QVariant(name));
}

void OptionsDisplay::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void OptionsDisplay::on_checkSmoothTransition_stateChanged(int state)
{
    // The display controller reads this whenever it applies values: nothing to announce.
    storeOption(&CSetting::EnableSmooth, state);
}

void OptionsDisplay::on_checkAdvancedColorAPI_stateChanged(int state)
{
    storeOption(&CSetting::EnableHighLevelColorAPI, state);
    // Stored first, so anything reacting to the post reads the new value.
    OnDisplayConfigChange(DisplayConfigOption::AdvApi);
}

void OptionsDisplay::on_checkSoftwareCursor_stateChanged(int state)
{
    storeOption(&CSetting::EnableSoftwareMouse, state);
    OnDisplayConfigChange(DisplayConfigOption::SoftwareCursor);
}

void OptionsDisplay::on_checkWiderColorTemp_stateChanged(int state)
{
    storeOption(&CSetting::EnableWiderColorTempRange, state);
    OnDisplayConfigChange(DisplayConfigOption::WiderColorTemp);
}

void OptionsDisplay::on_checkWiderBrightness_stateChanged(int state)
{
    // The flag lives only while the program runs; the save writes the other options.
    storeOption(&CSetting::EnableWiderBrightnessRange, state);
    OnDisplayConfigChange(DisplayConfigOption::WiderBrightness);
}

void OptionsDisplay::on_checkKeepBackground_stateChanged(int state)
{
    storeOption(&CSetting::EnableGreenWindow, state);
    OnDisplayConfigChange(DisplayConfigOption::BackgroundColor);
}
