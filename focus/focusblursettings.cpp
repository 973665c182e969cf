/*
 * Backs the spotlight settings page. Each control's handler writes its value to the CSetting
 * singleton, usually saves it at once, and passes it to the page's FocusBlur engine. Switching the
 * spotlight on or off, from the button or the global hotkey, goes through saveAndPostSpotlight.
 * Its FocusConfigChanged event brings this page back to updateCtrls, which refreshes the controls
 * with their signals blocked and sets the engine. The constructor fills the controls with
 * InitCtrls after setupUi, and only then subscribes.
 */
#include "focusblursettings.h"

#include "ui_focusblursettings.h"

#include "colorpickstyle.h"
#include "focusblurmanager.h"

#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "platform/qhotkey.h"

#include <QEvent>
#include <climits>

namespace {
// Stores and saves before posting. This page's updateCtrls ignores the event's argument and reads
// CSetting, so it sees the new value.
void saveAndPostSpotlight(bool on)
{
    CSetting* settings = CSetting::GetInstance();
    settings->EnableFocusBlur(on);
    settings->SaveSetting();
    EventBus::instance()->post(Events::FocusConfigChanged, QVariant(on));
}

// A stored unsigned percentage as the slider's int; anything huge is clamped by the slider.
int sliderValue(unsigned int stored)
{
    // The comparison is done as unsigned before the cast, so a stored 3000000000 becomes INT_MAX
    // instead of wrapping to a negative int.
    return int(qMin<unsigned int>(stored, INT_MAX));
}
} // namespace

FocusBlurSettings::FocusBlurSettings(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FocusBlurSettings>())
    , hotkey(new QHotkey(this))
    , focusBlur(this)
{
    // setupUi also auto-connects the on_<object>_<signal> slots, so the changes InitCtrls makes
    // below reach their handlers.
    ui->setupUi(this);
    hotkey->setActionName(QStringLiteral("Spotlight Focus"));
    InitCtrls();
    // The subscription is made once the controls are filled. InitCtrls sets the engine from
    // CSetting itself rather than through updateCtrls.
    EventBus::instance()->subscribe(Events::FocusConfigChanged, this, [this](const QVariant&) { updateCtrls(); });
}

FocusBlurSettings::~FocusBlurSettings() = default;

void FocusBlurSettings::InitCtrls()
{
    // The controls are filled with their signals live: every value that differs from the
    // form's initial one runs its handler once, storing it again (and registering the hotkey).
    CSetting* settings = CSetting::GetInstance();
    const bool e = settings->IsFocusBlurEnable();
    const bool a = settings->IsFocusBlurAnimateEnable();

    // Connected by hand because the slot's name does not follow the auto-connect pattern. It is
    // connected before setValue below so that the handler runs for the stored duration.
    connect(ui->animationSpinbox, &ValueStepper::valueChanged, this, &FocusBlurSettings::onAnimationDurationChanged);

    ui->blur_btn->setChecked(e);
    ui->ani_btn->setChecked(a);

    ui->animationSpinbox->setUnitTextKey("FocusBlurSettings", QT_TRANSLATE_NOOP("FocusBlurSettings", "ms"));
    ui->animationSpinbox->setRange(0, 10000);
    ui->animationSpinbox->setValue(settings->GetFocusBlurAnimateDurationMs());

    ui->blur_monitor_btn->setChecked(settings->IsFocusBlurCurrentMonitor());

    ui->opacity_btn->setValue(sliderValue(settings->GetFocusBlurAlpha()));
    // The label reads the slider's own value rather than the stored one.
    ui->opacity_label->setText(QString::number(ui->opacity_btn->value()) + QLatin1Char('%'));
    // Set directly, because setValue runs the handler only when the value differs from the form's
    // start; otherwise the engine would not get the stored opacity.
    focusBlur.setOpacity(ui->opacity_btn->value());
    ui->opacity_btn->setTipVisible(false);
    // A drag or a held key saves once, when it ends (a run still open as the page goes too).
    connect(ui->opacity_btn, &ColorSlider::runEnded, this, [] { CSetting::GetInstance()->SaveSetting(); });

    // The hotkey is handed over before the sequence, so the keySequenceChanged handler that
    // setKeySequence may run registers the stored chord on it.
    ui->keySequenceEdit->setHotkey(hotkey);
    ui->keySequenceEdit->setKeySequence(settings->GetFocusBlurHotKey());

    updateColorPickButton(QColor(settings->GetFocusBlurRGB()));

    connect(hotkey, &QHotkey::activated, this, &FocusBlurSettings::OnHotkey);

    // The engine is set from CSetting in one place, after whatever handlers ran above.
    focusBlur.setEnabled(e);
    focusBlur.setAnimationEnabled(a);
    focusBlur.setAnimationDuration(settings->GetFocusBlurAnimateDurationMs());
    focusBlur.setColor(QColor(settings->GetFocusBlurRGB()));
}

void FocusBlurSettings::updateCtrls()
{
    CSetting* settings = CSetting::GetInstance();
    const bool e = settings->IsFocusBlurEnable();
    const bool a = settings->IsFocusBlurAnimateEnable();

    // Blocking keeps the handlers from running. Otherwise on_blur_btn_toggled would save and post
    // FocusConfigChanged again, bringing the page back here. Each previous blocked state is kept
    // and restored below rather than simply cleared.
    const bool blurBlocked = ui->blur_btn->blockSignals(true);
    const bool aniBlocked = ui->ani_btn->blockSignals(true);
    const bool monitorBlocked = ui->blur_monitor_btn->blockSignals(true);
    const bool opacityBlocked = ui->opacity_btn->blockSignals(true);

    ui->blur_btn->setChecked(e);
    ui->ani_btn->setChecked(a);
    ui->blur_monitor_btn->setChecked(settings->IsFocusBlurCurrentMonitor());
    ui->opacity_btn->setValue(sliderValue(settings->GetFocusBlurAlpha()));

    // With the handlers blocked, the engine is set here instead of through them.
    focusBlur.setEnabled(e);
    focusBlur.setAnimationEnabled(a);
    focusBlur.setAnimationDuration(settings->GetFocusBlurAnimateDurationMs());

    ui->blur_btn->blockSignals(blurBlocked);
    ui->ani_btn->blockSignals(aniBlocked);
    ui->blur_monitor_btn->blockSignals(monitorBlocked);
    ui->opacity_btn->blockSignals(opacityBlocked);
}

void FocusBlurSettings::updateColorPickButton(const QColor& c)
{
    // The button's look and the engine's colour change together; storing the colour is left to the
    // caller.
    ui->colorPick_btn->setStyleSheet(focusstyle::colorPickSheet(c));
    focusBlur.setColor(c);
}

void FocusBlurSettings::on_blur_btn_toggled(bool checked)
{
    // The engine follows through this page's own subscription.
    saveAndPostSpotlight(checked);
}

void FocusBlurSettings::OnHotkey()
{
    // Toggles from the stored state, not from the button. The posted event then moves the button
    // through updateCtrls without running on_blur_btn_toggled.
    saveAndPostSpotlight(!CSetting::GetInstance()->IsFocusBlurEnable());
}

void FocusBlurSettings::on_ani_btn_toggled(bool checked)
{
    focusBlur.setAnimationEnabled(checked);
    CSetting::GetInstance()->EnableFocusBlurAnimate(checked);
    CSetting::GetInstance()->SaveSetting();
}

void FocusBlurSettings::onAnimationDurationChanged(int value)
{
    CSetting::GetInstance()->SetFocusBlurAnimateDurationMs(value);
    CSetting::GetInstance()->SaveSetting();
    focusBlur.setAnimationDuration(value);
}

void FocusBlurSettings::on_blur_monitor_btn_toggled(bool checked)
{
    CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(checked);
    CSetting::GetInstance()->SaveSetting();
    // The screens the engine covers depend on this flag, so the manager refreshes them only after
    // it is stored.
    FocusBlurManager::instance()->refreshScreens();
}

void FocusBlurSettings::on_opacity_btn_valueChanged(int value)
{
    ui->opacity_label->setText(QString::number(value) + QLatin1Char('%'));
    focusBlur.setOpacity(value);
    CSetting::GetInstance()->SetFocusBlurAlpha(unsigned(value));
    // While the slider is held, each step is stored but not saved; the runEnded connection in
    // InitCtrls saves once when the run ends.
    if (!ui->opacity_btn->isHeld())
        CSetting::GetInstance()->SaveSetting();
}

void FocusBlurSettings::on_colorPick_btn_clicked()
{
    // The dialog opens on the member color, which nothing here changes. An invalid result leaves
    // the button, the engine and CSetting as they were.
    const QColor c = dialoghook::getColor(color, this, tr("Color"));
    if (!c.isValid())
        return;
    updateColorPickButton(c);
    CSetting::GetInstance()->SetFocusBlurRGB(c.rgb());
    CSetting::GetInstance()->SaveSetting();
}

void FocusBlurSettings::on_keySequenceEdit_keySequenceChanged(const QKeySequence& keySequence)
{
    // A taken or unusable chord simply stays unregistered; the text is kept either way.
    hotkey->setShortcut(keySequence, true);
    // PortableText keeps the stored string in the same form on every platform.
    CSetting::GetInstance()->SetFocusBlurHotKey(keySequence.toString(QKeySequence::PortableText));
    CSetting::GetInstance()->SaveSetting();
}

void FocusBlurSettings::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The base handler runs first; on a language change the form's texts are set again from the
    // translations.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
