/*
 * Builds the Reading Focus settings tab. Each control writes its value to CSetting, saves it, and
 * re-emits it through the signals that the constructor connects to the FocusRead singleton. The
 * constructor wires the controls, the band's slots and the hotkey before calling InitCtrls, so the
 * values loaded there already pass through the live handlers. The preview button and the global
 * hotkey both toggle the same band.
 */
#include "focusreadsettings.h"

#include "ui_focusreadsettings.h"

#include "colorpickstyle.h"
#include "focusread.h"

#include "core/csetting.h"
#include "core/dialoghook.h"
#include "platform/qhotkey.h"

#include <QEvent>

FocusReadSettings::FocusReadSettings(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FocusReadSettings>())
    , hotkey(new QHotkey(this))
{
    // setupUi also connects on_keySequenceEdit_keySequenceChanged by its name, so that slot needs
    // no explicit connect below.
    ui->setupUi(this);

    connect(ui->colorPick, &QPushButton::clicked, this, &FocusReadSettings::onColorPickClicked);
    connect(ui->opacitySlider, &QSlider::valueChanged, this, &FocusReadSettings::onOpacitySliderChanged);
    connect(ui->heightSpinBox, &ValueStepper::valueChanged, this, &FocusReadSettings::onHeightSpinBoxChanged);
    connect(ui->previewButton, &QPushButton::clicked, this, &FocusReadSettings::onPreviewClicked);
    // The first call creates the band object.
    FocusRead* band = FocusRead::instance();
    connect(this, &FocusReadSettings::heightChanged, band, &FocusRead::onFocusHeightChangeSlots);
    connect(this, &FocusReadSettings::colorChanged, band, &FocusRead::onColorChangeSlots);
    connect(this, &FocusReadSettings::opacityChanged, band, &FocusRead::onOpacityChangeSlots);
    connect(hotkey, &QHotkey::activated, this, &FocusReadSettings::OnHotkey);
    hotkey->setActionName(QStringLiteral("Reading Focus"));

    // Must come after every connect above; otherwise the loaded values would not reach the band or
    // the hotkey.
    InitCtrls();
}

FocusReadSettings::~FocusReadSettings() = default;

void FocusReadSettings::InitCtrls()
{
    // Filled with live signals: the height always, the opacity unless it is 50, and a stored
    // hotkey run their handlers once, storing the (clamped) values again.
    const CSetting* settings = CSetting::GetInstance();
    ui->opacitySlider->setTipVisible(false);
    // A drag or a held key saves once, when it ends.
    connect(ui->opacitySlider, &ColorSlider::runEnded, this, [] { CSetting::GetInstance()->SaveSetting(); });

    // QColor::fromRgb sets alpha to 255. The band's opacity is kept separately, by the slider.
    color = QColor::fromRgb(settings->GetFocusRGB());
    // Sets the member directly rather than through setColor, so the loaded colour is neither
    // stored again nor emitted.
    updateColorPickButton(color);

    ui->opacitySlider->setValue(settings->GetFocusAlpha());
    ui->opacity_label->setText(QString::number(ui->opacitySlider->value()) + QLatin1Char('%'));

    // The range is set before the value, so a stored height from 10 to 2000 is kept as it is.
    ui->heightSpinBox->setRange(10, 2000);
    ui->heightSpinBox->setUnitText(QString());
    ui->heightSpinBox->setValue(settings->GetFocusHeight());

    ui->keySequenceEdit->setHotkey(hotkey);
    ui->keySequenceEdit->setKeySequence(settings->GetFocusHotKey());
}

void FocusReadSettings::onOpacitySliderChanged(int value)
{
    ui->opacity_label->setText(QString::number(value) + QLatin1Char('%'));
    CSetting::GetInstance()->SetFocusAlpha(value);
    // While the slider is held, saving waits for the runEnded connection made in InitCtrls. The
    // value is still set and emitted on every step.
    if (!ui->opacitySlider->isHeld())
        CSetting::GetInstance()->SaveSetting();
    emit opacityChanged(value);
}

void FocusReadSettings::onHeightSpinBoxChanged(int value)
{
    CSetting::GetInstance()->SetFocusHeight(value);
    // Saved at every change, each stepper step included.
    CSetting::GetInstance()->SaveSetting();
    emit heightChanged(value);
}

void FocusReadSettings::onColorPickClicked()
{
    // An invalid result leaves the colour, the settings and the band untouched.
    const QColor c = dialoghook::getColor(color, this, tr("Color"));
    if (c.isValid())
        setColor(c);
}

void FocusReadSettings::setColor(const QColor& c)
{
    // The same colour again stores and emits nothing.
    if (c == color)
        return;
    color = c;
    updateColorPickButton(color);
    CSetting::GetInstance()->SetFocusRGB(c.rgb());
    CSetting::GetInstance()->SaveSetting();
    emit colorChanged(color);
}

void FocusReadSettings::updateColorPickButton(const QColor& c)
{
    ui->colorPick->setStyleSheet(focusstyle::colorPickSheet(c));
}

void FocusReadSettings::onPreviewClicked()
{
    FocusRead::instance()->toggleFocusWindow();
}

void FocusReadSettings::OnHotkey()
{
    FocusRead::instance()->toggleFocusWindow();
}

void FocusReadSettings::on_keySequenceEdit_keySequenceChanged(const QKeySequence& keySequence)
{
    // A taken or unusable chord simply stays unregistered; the text is kept either way.
    hotkey->setShortcut(keySequence, true);
    // PortableText keeps the stored chord independent of the interface language.
    CSetting::GetInstance()->SetFocusHotKey(keySequence.toString(QKeySequence::PortableText));
    CSetting::GetInstance()->SaveSetting();
}

void FocusReadSettings::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Labels built by setupUi are re-read from the current translation.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
