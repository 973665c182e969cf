/*
 * A dialog for choosing between a sunrise and sunset found from the location and times typed into
 * four editors, for setting the transition length and the automatic daylight-saving option, and
 * for running a transition preview; each setting is saved through CSetting.
 * UpdateSunriseSunsetTime fills the labels and editors from the stored packed times and records in
 * editorShiftSeconds the daylight shift it took off for the editors. The daylight toggle and Save
 * both rely on that value to convert the editor times back. Preview state lives in previewRunning
 * and is kept in step with the Display page when that page is the parent.
 */
#include "sunrisesunset.h"

#include "ui_sunrise_sunset.h"

#include "controls/keyboardfocus.h"
#include "core/csetting.h"
#include "core/qhelper.h"
#include "display.h"

#include <QTime>

namespace {

QString clockText(int hour, int minute)
{
    // Pads each field to two digits: hour 7 and minute 5 give 07:05.
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString clockText(const QTime& time)
{
    return clockText(time.hour(), time.minute());
}

// Hours and minutes typed in the editors, moved by shiftSeconds (whole minutes) around the clock.
QTime shifted(int hour, int minute, int shiftSeconds)
{
    // Seconds are truncated to whole minutes first, so -3630 becomes -3600. addSecs wraps around
    // midnight, so 00:30 moved by -3600 gives 23:30.
    return QTime(hour, minute).addSecs(shiftSeconds / 60 * 60);
}

} // namespace

SunriseSunset::SunriseSunset(QWidget* parent)
    : FramelessWindowMixin<QDialog>(parent)
    , ui(std::make_unique<Ui::SunriseSunset>())
{
    ui->setupUi(this);
    // The dialog deletes itself when closed, so the close, cancel and save handlers only need to
    // call close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    titleWidget = ui->header;
    setupTitleBar(false, false);

    InitCtrls();
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("sunrise_sunset.qss"), QStringLiteral("common.qss")});
    keyboardfocus::followAll(this);

    // The preview is wired up only when the parent is a Display page. Otherwise the preview signal
    // reaches no receiver, and the button only flips its own text.
    if (auto* page = qobject_cast<Display*>(parent)) {
        connect(this, &SunriseSunset::notifyTransitionPreview, page, &Display::TransitionPreview);
        connect(page, &Display::TransitionPreviewStopped, this, &SunriseSunset::TransitionPreviewStoppedSlots);
    }
}

SunriseSunset::~SunriseSunset() = default;

void SunriseSunset::InitCtrls()
{
    UpdateSunriseSunsetTime();
    // Stores and saves the same value again when this moves the box.
    ui->daylightSavingCheckBox->setChecked(CSetting::GetInstance()->IsEnableAutoDaylightSavingTime());
    // Hidden when noon offsets on 15 January and 15 July of the current year are equal, that is,
    // when the zone has no daylight saving.
    ui->daylightSavingCheckBox->setVisible(common_funs::IsZoneSupportDaylight());
}

void SunriseSunset::updateTimePanel(bool automatic)
{
    ui->custom_sunrise->setVisible(!automatic);
    ui->custom_sunset->setVisible(!automatic);
    ui->sunriseTimeLabel->setVisible(automatic);
    ui->sunsetTimeLabel->setVisible(automatic);
}

void SunriseSunset::UpdateSunriseSunsetTime()
{
    CSetting* settings = CSetting::GetInstance();
    const bool automatic = settings->IsEnableAutoLocation();
    updateTimePanel(automatic);
    ui->locationRadioButton->setChecked(automatic);
    ui->customRadioButton->setChecked(!automatic);

    // Clock times: a sunset stored at hour 24 shows as 00.
    const PackedTimeOfDay sunrise = settings->GetSunrise();
    const PackedTimeOfDay sunset = settings->GetSunset();
    ui->sunriseTimeLabel->setText(clockText(SolarTimes::StoredClockTime(sunrise)));
    ui->sunsetTimeLabel->setText(clockText(SolarTimes::StoredClockTime(sunset)));
    // The editors show the times less the daylight hour that Save adds back.
    editorShiftSeconds = common_funs::StoredDaylightShiftSeconds();
    // For example, a sunrise stored as 07:30 with a shift of 3600 shows as 06:30 in the editors.
    // Because StoredClockTime wraps, a stored 00:20 shows as 23:20.
    const QTime shownSunrise = SolarTimes::StoredClockTime(sunrise, -editorShiftSeconds);
    const QTime shownSunset = SolarTimes::StoredClockTime(sunset, -editorShiftSeconds);
    SetEditors(shownSunrise.hour(), shownSunrise.minute(), shownSunset.hour(), shownSunset.minute());

    // Stores and saves the length again when this changes the current text.
    ui->hoursComboBox->setCurrentText(QString::number(settings->GetTransitionDuration() >> 16));
}

void SunriseSunset::SetEditors(int sunriseHour, int sunriseMinute, int sunsetHour, int sunsetMinute)
{
    ui->sunriseTimeHour_edit->setValue(sunriseHour);
    ui->sunriseTimeMinutes_edit->setValue(sunriseMinute);
    ui->sunsetTimeHour_edit->setValue(sunsetHour);
    ui->sunsetTimeMinutes_edit->setValue(sunsetMinute);
}

void SunriseSunset::on_closeButton_clicked()
{
    close();
}

void SunriseSunset::on_cancelButton_clicked()
{
    close();
}

// Switches the panel the way updateTimePanel(checked) would. It asks for a location lookup at
// once, before Save is pressed.
void SunriseSunset::on_locationRadioButton_clicked(bool checked)
{
    ui->custom_sunrise->setVisible(!checked);
    ui->custom_sunset->setVisible(!checked);
    ui->sunriseTimeLabel->setVisible(checked);
    ui->sunsetTimeLabel->setVisible(checked);
    emit notifyAutoLocation();
}

void SunriseSunset::on_customRadioButton_clicked(bool checked)
{
    ui->custom_sunrise->setVisible(checked);
    ui->custom_sunset->setVisible(checked);
    ui->sunriseTimeLabel->setVisible(!checked);
    ui->sunsetTimeLabel->setVisible(!checked);
}

// These results are in standard time, so unlike UpdateSunriseSunsetTime, no shift is involved in
// the labels or the editors.
void SunriseSunset::onFetchSunriseSunsetCompleted(SolarTimes::TimeSpan sunrise, SolarTimes::TimeSpan sunset)
{
    // Shown as computed, in standard time.
    ui->sunriseTimeLabel->setText(clockText(sunrise.hour, sunrise.minute));
    ui->sunsetTimeLabel->setText(clockText(sunset.hour, sunset.minute));
    SetEditors(sunrise.hour, sunrise.minute, sunset.hour, sunset.minute);
}

void SunriseSunset::on_saveButton_clicked()
{
    CSetting* settings = CSetting::GetInstance();
    // The mode comes from the radio button, not the settings, so switching modes and then pressing
    // Cancel leaves the stored mode unchanged.
    const bool automatic = ui->locationRadioButton->isChecked();
    settings->EnableAutoLocation(automatic);
    if (!automatic) {
        // The editors hold the times less the shift they were shown with: a change of daylight
        // saving time while the dialog is open does not move them.
        common_funs::StoreSunriseSunset(
            SolarTimes::TimeSpan{ui->sunriseTimeHour_edit->value(), ui->sunriseTimeMinutes_edit->value(), 0},
            SolarTimes::TimeSpan{ui->sunsetTimeHour_edit->value(), ui->sunsetTimeMinutes_edit->value(), 0},
            editorShiftSeconds);
    } else {
        // The controller stores what the worker finds, and saves.
        emit notifyAutoLocation();
    }
    close();
}

void SunriseSunset::on_hoursComboBox_currentTextChanged(QString text)
{
    bool ok = false;
    const uint hours = text.toUInt(&ok, 10);
    CSetting* settings = CSetting::GetInstance();
    // The hours go into the upper 16 bits, matching the >> 16 used by UpdateSunriseSunsetTime.
    // Text that is not a number stores 0.
    settings->SetTransitionDuration(PackedTimeOfDay(ok ? hours : 0) << 16);
    settings->SaveSetting();
}

void SunriseSunset::on_daylightSavingCheckBox_toggled(bool checked)
{
    CSetting* settings = CSetting::GetInstance();
    settings->EnableAutoDaylightSavingTime(checked);
    settings->SaveSetting();
    // The editors keep standing for the same times of day under the new option.
    const int shift = common_funs::StoredDaylightShiftSeconds();
    // There is nothing to convert when the option leaves the shift unchanged, for example outside
    // daylight saving time, where the shift is 0 either way.
    if (shift == editorShiftSeconds)
        return;
    // For example, editors showing 06:30 under a shift of 3600: turning the option off gives a
    // shift of 0 and a delta of 3600, so they become 07:30, and saving with shift 0 stores the
    // same 07:30.
    const int delta = editorShiftSeconds - shift;
    const QTime sunrise = shifted(ui->sunriseTimeHour_edit->value(), ui->sunriseTimeMinutes_edit->value(), delta);
    const QTime sunset = shifted(ui->sunsetTimeHour_edit->value(), ui->sunsetTimeMinutes_edit->value(), delta);
    SetEditors(sunrise.hour(), sunrise.minute(), sunset.hour(), sunset.minute());
    editorShiftSeconds = shift;
}

void SunriseSunset::on_previewButton_clicked()
{
    // Flipped locally before the signal is emitted, so the button text changes even if no page
    // answers. TransitionPreviewStoppedSlots resets it when the page ends the preview.
    previewRunning = !previewRunning;
    UpdatePreviewBtnStatus();
    emit notifyTransitionPreview(previewRunning);
}

void SunriseSunset::TransitionPreviewStoppedSlots()
{
    previewRunning = false;
    UpdatePreviewBtnStatus();
}

void SunriseSunset::UpdatePreviewBtnStatus()
{
    ui->previewButton->setText(previewRunning ? tr("Stop") : tr("Preview"));
}
