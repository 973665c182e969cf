// What reaches the Display page without a click on it: events posted by the menus, the option
// pages and the hotkeys, the controller's reports from its transition thread, other
// applications coming to the front, monitors plugged in or out, and the start-up lookup of
// sunrise and sunset.

#include "display.h"

#include "ui_display.h"

#include "colorbrightnesspercentconvert.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "platform/appactivationmonitor.h"
#include "sunrisesunsetworker.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <optional>

namespace {

// A payload that is no number (a null or a text) is no choice: nothing for 0 to stand for.
std::optional<int> numberIn(const QVariant& data)
{
    bool ok = false;
    const int value = data.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void Display::InitEvents()
{
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &Display::OnModeChange);
    const QList<QAbstractButton*> modeButtons{ui->pause_btn,  ui->health_btn,  ui->game_btn,    ui->movie_btn,
                                              ui->office_btn, ui->editing_btn, ui->reading_btn, ui->custom_btn};
    for (int i = 0; i < modeButtons.size(); ++i)
        ui->buttonGroup->setId(modeButtons[i], i);

    ui->colortemp_slider->setValueFormatFunction(
        [](int value) { return QString::number(CColorBrightnessPercentConvert::Percent2CorlorTemp(value)) + 'K'; });
    connect(ui->colortemp_slider, &ColorSlider::mousePress, this, &Display::OnColorTempSliderPress);
    connect(ui->colortemp_slider, &ColorSlider::mouseRelease, this, &Display::OnColorTempSliderRelease);
    connect(ui->brightness_slider, &ColorSlider::mousePress, this, &Display::OnBrightnessSliderPress);
    connect(ui->brightness_slider, &ColorSlider::mouseRelease, this, &Display::OnBrightnessSliderRelease);

    // The controller reports from its transition thread.
    connect(&displayCtrl, &DisplayCtrl::UpdateDisplayTips, this, &Display::UpdateDisplayTipsSlots,
            Qt::QueuedConnection);
    connect(&displayCtrl, &DisplayCtrl::notifyUpdatePanel, this, &Display::UpdatePanel);
    connect(&displayCtrl, &DisplayCtrl::notifyTransitionPreviewStopped, this, &Display::TransitionPreviewStopped);
    connect(this, &Display::TransitionPreview, &displayCtrl, &DisplayCtrl::TransitionPreviewSlots);

    connect(workerThread, &QThread::finished, sunriseWorker, &QObject::deleteLater);
    connect(workerThread, &QThread::finished, workerThread, &QObject::deleteLater);
    // Emitted on the new thread: the lookup runs on the GUI thread.
    connect(workerThread, &QThread::started, this, &Display::FetchSunriseSunsetOnStart);
    connect(sunriseWorker, &SunriseSunSetWorker::FetchCompleted, &displayCtrl,
            &DisplayCtrl::FetchSunriseSunsetCompleted);

    connect(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated, this,
            &Display::OnAppActivateEvent);

    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    connect(app, &QGuiApplication::screenAdded, this, &Display::OnScreenChanged);
    connect(app, &QGuiApplication::screenRemoved, this, &Display::OnScreenChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &Display::OnScreenChanged);

    EventBus* bus = EventBus::instance();
    bus->subscribe(Events::DisplayModeChanged, this, [this](const QVariant& d) { OnDisplayModeChangedEvent(d); });
    bus->subscribe(Events::DisplayColorTempChanged, this,
                   [this](const QVariant& d) { OnDisplayColorTempChangedEvent(d); });
    bus->subscribe(Events::DisplayBrightnessChanged, this,
                   [this](const QVariant& d) { OnDisplayBrightnessChangedEvent(d); });
    bus->subscribe(Events::DisplayConfigChanged, this, [this](const QVariant& d) { OnDisplayConfigChangedEvent(d); });
    bus->subscribe(Events::DisplayHotkey, this, [this](const QVariant& d) { OnDisplayHotkeyEvent(d); });
    bus->subscribe(Events::FullscreenAppDetected, this, [](const QVariant&) {});
    bus->subscribe(Events::FullscreenAppExited, this, [](const QVariant&) {});
}

void Display::OnDisplayModeChangedEvent(const QVariant& data)
{
    OnModeChange(numberIn(data).value_or(-1));
}

void Display::OnDisplayColorTempChangedEvent(const QVariant& data)
{
    if (const auto kelvin = numberIn(data))
        OnClickChangeColorTemp(*kelvin);
}

void Display::OnDisplayBrightnessChangedEvent(const QVariant& data)
{
    if (const auto percent = numberIn(data))
        OnClickChangeBrightness(*percent);
}

void Display::OnDisplayConfigChangedEvent(const QVariant& data)
{
    const QString option = data.toString();
    if (option == DisplayConfigOption::AdvApi)
        displayCtrl.RestoreCurrentColorTemp(false);
    else if (option == DisplayConfigOption::WiderColorTemp || option == DisplayConfigOption::WiderBrightness)
        UpdatePanel(true);
}

// A hotkey acts on what the screens show, the period in force, whichever period the page shows
// (it may be hidden): the refresh then shows that period with the new value.
void Display::OnDisplayHotkeyEvent(const QVariant& data)
{
    displayCtrl.OnHotKey(data.toInt(), displayCtrl.IsNight());
    UpdatePanel(true);
}

// The labels follow the screens through a transition only while the screens show the period the
// page shows, the one in force: putting that period back after a preview of the other one would
// write its values beside the other period's handles. A report queued before the latest target
// (a step of a slider, say) reached the screens would put the value before it back: it waits
// for the report of that target.
void Display::UpdateDisplayTipsSlots(bool)
{
    if (nightShown != displayCtrl.IsNight())
        return;
    const auto step = displayCtrl.LastValueTowardsTarget(CSetting::GetInstance()->GetCurrentScreenId());
    if (!step)
        return;
    FollowScreens(*ui->colortemp_label, colorTempLeads, step->applied.colorTemp, step->target.colorTemp,
                  CColorBrightnessPercentConvert::Percent2CorlorTemp(ui->colortemp_slider->value()));
    FollowScreens(*ui->brightness_label, brightnessLeads, step->applied.brightness, step->target.brightness,
                  CColorBrightnessPercentConvert::Percent2Brightness(ui->brightness_slider->value()));
}

// Quick steps of a slider outrun the ramp of the screens, whose steps between are values the
// slider has already left.
void Display::FollowScreens(NumberLabel& label, bool& sliderLeads, double applied, double target, int sliderValue)
{
    if (sliderLeads && target == sliderValue && applied != target)
        return;
    sliderLeads = false;
    label.setNumber(int(applied));
}

void Display::OnAppActivateEvent(QString, Platform::WindowHandle, Platform::WindowHandle)
{
    displayCtrl.SetGammaDirty(true);
}

void Display::OnScreenChanged(QScreen*)
{
    displayCtrl.NotifyDisplayChange();
    UpdatePanel(false);
}

void Display::FetchSunriseSunsetOnStart()
{
    if (!CSetting::GetInstance()->IsEnableAutoLocation())
        return;
    if (!sunriseWorker->TryMarkBusy())
        return;
    SunriseSunSetWorker* worker = sunriseWorker;
    // The lookup spins nested event loops: anything may happen meanwhile, even the page going.
    const QPointer<Display> alive(this);
    SolarTimes::TimeSpan sunrise;
    SolarTimes::TimeSpan sunset;
    const bool found = common_funs::GetSunsetSunrise(sunrise, sunset);
    if (!alive)
        return;
    if (found)
        emit worker->FetchCompleted(sunrise, sunset);
    worker->ClearBusy();
}
