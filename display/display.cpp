#include "display.h"

#include "ui_display.h"

#include "colorbrightnesspercentconvert.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "controls/tiplabel.h"
#include "displaymodeindex.h"
#include "monitoridentifyoverlay.h"
#include "sunrisesunset.h"
#include "sunrisesunsetworker.h"
#include "sysapi/input.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

// Slider fills, and the handle and bubble colour of the shown period.
const QColor kColorTempStart(0xEB, 0xD2, 0xB7);
const QColor kColorTempEnd(0x9B, 0xBC, 0xE6);
const QColor kBrightnessStart(0x26, 0x6C, 0x72);
const QColor kBrightnessEnd(0xA8, 0xF3, 0xFF);
const QColor kDayHandle(0x1A, 0xA6, 0xBA);
const QColor kNightHandle(0xFF, 0xA4, 0x21);
const QColor kPreviewTipBackground(0x1F, 0x29, 0x37);

constexpr int kPreviewTipMs = 2000;
constexpr int kIdentifyMs = 2000;

} // namespace

Display::Display(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Display>())
    , displayCtrl(this)
{
    sunriseWorker = new SunriseSunSetWorker;
    qRegisterMetaType<SolarTimes::TimeSpan>("SolarTimes::TimeSpan");
    workerThread = new QThread;

    // The sheet before the form: its widgets are polished once.
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("display.qss"), QStringLiteral("common.qss")});
    ui->setupUi(this);

    InitEvents();
    InitCtrls();
    UpdateMonitorList();
    UpdateModeButton();
    UpdateSlider(true);
    UpdateSunriseSunsetButtons();

    displayCtrl.UpdateDeviceIdScreenId();
    displayCtrl.InitDisplay();

    sunriseWorker->moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);
}

Display::~Display()
{
    // A slider's run still open ends as the window goes, when this page is gone.
    for (ColorSlider* slider : {ui->colortemp_slider, ui->brightness_slider})
        disconnect(slider, nullptr, this, nullptr);
    CloseIdentifyOverlays();
    // Its finished signal schedules the deletion of the worker and of the thread object.
    workerThread->quit();
    workerThread->wait();
    ui.reset();
    // The controller, a member, restores every display next.
}

void Display::InitCtrls()
{
    ui->colortemp_slider->setTipVisible(false);
    ui->brightness_slider->setTipVisible(false);
    // A run of keyboard steps is held and let go as the mouse button is: each step shows on
    // the screens at once, the run's end stores and saves the value as a release does.
    connect(ui->colortemp_slider, &ColorSlider::keyStepPress, this, &Display::OnColorTempSliderPress);
    connect(ui->colortemp_slider, &ColorSlider::keyStepRelease, this,
            [this](int value) { EndSliderRun(*ui->colortemp_slider, value, true); });
    connect(ui->brightness_slider, &ColorSlider::keyStepPress, this, &Display::OnBrightnessSliderPress);
    connect(ui->brightness_slider, &ColorSlider::keyStepRelease, this,
            [this](int value) { EndSliderRun(*ui->brightness_slider, value, true); });
    // Sized for what either range option allows, so switching the option moves nothing.
    ui->colortemp_label->setRange(CColorBrightnessPercentConvert::GetMinColorTemp(true),
                                  CColorBrightnessPercentConvert::GetMaxColorTemp(true), QStringLiteral("K"));
    ui->brightness_label->setRange(CColorBrightnessPercentConvert::GetMinBrightness(true),
                                   CColorBrightnessPercentConvert::GetMaxBrightness(), QStringLiteral("%"));

    previewTip = new TipLabel(window());
    previewTip->setObjectName(QStringLiteral("previewTip"));
    previewTip->showArrow(false);
    previewTip->setBackgroundColor(kPreviewTipBackground);
    previewTip->hide();

    // Stores and saves the same value again when this moves the switch.
    ui->daynight_btn->setChecked(CSetting::GetInstance()->IsEnableSunset());

    for (QWidget* w : {static_cast<QWidget*>(ui->day_btn), static_cast<QWidget*>(ui->night_btn),
                       static_cast<QWidget*>(ui->config_btn)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    ui->reset_btn->setCursor(Qt::PointingHandCursor);
}

QList<MonitorIdentifyOverlay*> Display::identifyBadges() const
{
    QList<MonitorIdentifyOverlay*> out;
    for (const auto& badge : identifyOverlays)
        if (badge)
            out.append(badge);
    return out;
}

void Display::UpdatePanel(bool bAuto)
{
    UpdateMonitorList();
    UpdateModeButton();
    UpdateSlider(bAuto);
    UpdateSunriseSunsetButtons();
}

void Display::retranslateTexts()
{
    UpdatePanel(false);
}

// ---- modes --------------------------------------------------------------------------------------

void Display::OnModeChange(int index)
{
    if (const auto mode = DisplayModes::modeForIndex(index))
        displayCtrl.OnModeChange(*mode);
    ui->modeDesStack->setCurrentIndex(index);
    UpdatePanel(true);
    EventBus::instance()->post(Events::DisplayStateChanged);
}

void Display::UpdateModeButton()
{
    // Looked up in this page's own group: every page keeps its own buttons.
    const auto index = DisplayModes::indexForMode(DisplayCtrl::StoredMode(CSetting::GetInstance()->GetCurrentScreenId()));
    if (!index)
        return;
    if (QAbstractButton* button = ui->buttonGroup->button(*index))
        button->setChecked(true);
    ui->modeDesStack->setCurrentIndex(*index);
}

// ---- sliders ------------------------------------------------------------------------------------

void Display::OnColorTempSliderPress(int)
{
    colorTempPressed = true;
}

void Display::OnBrightnessSliderPress(int)
{
    brightnessPressed = true;
}

void Display::on_colortemp_slider_valueChanged(int value)
{
    colorTempLeads = colorTempPressed;
    if (colorTempPressed)
        displayCtrl.OnSliderColorTempPos(value, true, nightShown);
    ui->colortemp_label->setNumber(CColorBrightnessPercentConvert::Percent2CorlorTemp(value));
}

void Display::on_brightness_slider_valueChanged(int value)
{
    brightnessLeads = brightnessPressed;
    if (brightnessPressed)
        displayCtrl.OnSliderBrightnessPos(value, true, nightShown);
    ui->brightness_label->setNumber(CColorBrightnessPercentConvert::Percent2Brightness(value));
}

void Display::OnColorTempSliderRelease(int value)
{
    EndSliderRun(*ui->colortemp_slider, value, false);
}

void Display::OnBrightnessSliderRelease(int value)
{
    EndSliderRun(*ui->brightness_slider, value, false);
}

void Display::EndSliderRun(ColorSlider& slider, int value, bool byKeys)
{
    if (&slider == ui->colortemp_slider) {
        colorTempPressed = false;
        displayCtrl.OnSliderColorTempPos(value, false, nightShown);
    } else {
        brightnessPressed = false;
        displayCtrl.OnSliderBrightnessPos(value, false, nightShown);
    }
    // The period not in force was edited: its value stays stored, the screens go back.
    if (nightShown != displayCtrl.IsNight()) {
        displayCtrl.RestoreCurrentColorTemp(false);
        if (byKeys)
            ShowPreviewPop(slider);
        else
            ShowPreviewPop();
    }
    EventBus::instance()->post(Events::DisplayStateChanged);
}

void Display::ShowPreviewPop()
{
    ShowPreviewPopAt(sysapi::input::pointerPosition());
}

// Where the pointer would be to drag the slider: on its handle.
void Display::ShowPreviewPop(const ColorSlider& slider)
{
    ShowPreviewPopAt(slider.mapToGlobal(slider.handleRect().center()));
}

void Display::ShowPreviewPopAt(const QPoint& globalAnchor)
{
    if (!previewTip)
        return;
    previewTip->showTip(tr("Preview mode"),
                        QPoint(globalAnchor.x(), globalAnchor.y() + previewTip->height() + 20), kPreviewTipMs);
}

void Display::UpdateSlider(bool bAuto)
{
    CSetting* settings = CSetting::GetInstance();
    const QString id = settings->GetCurrentScreenId();
    const EnumDisplayMode mode = DisplayCtrl::StoredMode(id);
    ui->colortemp_slider->setEnabled(mode != DM_Pause);
    ui->brightness_slider->setEnabled(mode != DM_Pause);

    if (bAuto)
        nightShown = displayCtrl.IsNight();

    int brightness = 100;
    int colorTemp = 6500;
    DisplayCtrl::StoredValues(id, mode, nightShown, colorTemp, brightness);

    ui->brightness_slider->setMinimum(settings->IsEnableWiderBrightnessRange()
                                          ? 0
                                          : CColorBrightnessPercentConvert::GetMinBrightness());
    // Emitted even when the value stays, so the labels always show it.
    const int brightnessPos = CColorBrightnessPercentConvert::Brightness2Percent(brightness);
    ui->brightness_slider->setValue(brightnessPos);
    emit ui->brightness_slider->valueChanged(ui->brightness_slider->value());
    const int colorTempPos = CColorBrightnessPercentConvert::CorlorTemp2Percent(colorTemp);
    ui->colortemp_slider->setValue(colorTempPos);
    emit ui->colortemp_slider->valueChanged(ui->colortemp_slider->value());

    ui->colortemp_slider->setProgressColor(kColorTempStart, kColorTempEnd);
    ui->brightness_slider->setProgressColor(kBrightnessStart, kBrightnessEnd);
    SwitchSliderColor(nightShown);
}

void Display::SwitchSliderColor(bool night)
{
    const QColor& color = night ? kNightHandle : kDayHandle;
    for (ColorSlider* slider : {ui->colortemp_slider, ui->brightness_slider}) {
        slider->setHandleColor(color);
        slider->setTipBackgroundColor(color);
    }
}

// ---- day and night ------------------------------------------------------------------------------

void Display::on_day_btn_clicked()
{
    nightShown = false;
    UpdatePanel(false);
}

void Display::on_night_btn_clicked()
{
    nightShown = true;
    UpdatePanel(false);
}

void Display::on_daynight_btn_toggled(bool checked)
{
    CSetting* settings = CSetting::GetInstance();
    const bool changed = settings->IsEnableSunset() != checked;
    settings->SetEnableSunset(checked);
    settings->SaveSetting();
    // The screens show the period now in force at once; the load that sets the switch from the
    // stored value changes nothing and leaves the first ramp alone.
    if (changed)
        displayCtrl.SetGammaDirty(true);
    UpdatePanel(true);
}

void Display::UpdateSunriseSunsetButtons()
{
    const bool on = CSetting::GetInstance()->IsEnableSunset();
    ui->day_night_content->setVisible(on);
    ui->config_btn->setVisible(on);
    QPushButton* checked = nightShown ? ui->night_btn : ui->day_btn;
    QPushButton* other = nightShown ? ui->day_btn : ui->night_btn;
    checked->setChecked(true);
    checked->setCursor(Qt::ArrowCursor);
    other->setCursor(Qt::PointingHandCursor);
}

void Display::on_config_btn_clicked()
{
    auto* dialog = new SunriseSunset(this);
    connect(dialog, &SunriseSunset::notifyAutoLocation, sunriseWorker, &SunriseSunSetWorker::FetchSunriseSunset);
    const QMetaObject::Connection fetched = connect(sunriseWorker, &SunriseSunSetWorker::FetchCompleted, dialog,
                                                    &SunriseSunset::onFetchSunriseSunsetCompleted);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<SunriseSunset> open(dialog);
    dialoghook::exec(*dialog);
    // The dialog has deleted itself by now: the connection goes by its handle.
    disconnect(fetched);
    // Answered without being shown, it may still be open; it goes as a closed one does.
    if (open)
        open->close();
}

// ---- the other controls -------------------------------------------------------------------------

void Display::on_reset_btn_clicked()
{
    const QString id = CSetting::GetInstance()->GetCurrentScreenId();
    CSetting::GetInstance()->Restore(id, DisplayCtrl::StoredMode(id));
    UpdatePanel(true);
    displayCtrl.RestoreCurrentColorTemp(false);
}

void Display::on_monitor_list_activated(int)
{
    const QString id = ui->monitor_list->currentData(Qt::UserRole).toString();
    if (id == kAllScreens)
        Sync2EachScreen(kAllScreens);
    displayCtrl.SetCurrentScreenId(id);
    CSetting* settings = CSetting::GetInstance();
    settings->SetCurrentScreenId(id);
    settings->SaveSetting();
    displayCtrl.RestoreCurrentColorTemp(false);
    UpdatePanel(true);
    EventBus::instance()->post(Events::DisplayConfigChanged);
}

void Display::Sync2EachScreen(const QString& screenId)
{
    CSetting* settings = CSetting::GetInstance();
    const EnumDisplayMode mode = DisplayCtrl::StoredMode(screenId);
    int nightBrightness = 0;
    int nightColorTemp = 0;
    int brightness = 0;
    int colorTemp = 0;
    DisplayCtrl::StoredValues(screenId, mode, true, nightColorTemp, nightBrightness);
    DisplayCtrl::StoredValues(screenId, mode, false, colorTemp, brightness);
    settings->SyncColorTemp(screenId, mode, colorTemp);
    settings->SyncBrightness(screenId, mode, brightness);
    settings->SyncNightColorTemp(screenId, mode, nightColorTemp);
    settings->SyncNightBrightness(screenId, mode, nightBrightness);
    settings->SyncScreenWorkType(screenId, mode);
    settings->SaveSetting();
}

void Display::OnClickChangeColorTemp(int kelvin)
{
    StoreMenuChoice(true, kelvin);
}

void Display::OnClickChangeBrightness(int percent)
{
    StoreMenuChoice(false, percent);
}

// Like a hotkey, a menu choice acts on what the screens show, the period in force, whichever
// period the page shows (it may be hidden): the refresh then shows that period with the choice.
void Display::StoreMenuChoice(bool colorTemp, int value)
{
    CSetting* settings = CSetting::GetInstance();
    const QString id = settings->GetCurrentScreenId();
    const EnumDisplayMode mode = DisplayCtrl::StoredMode(id);
    const bool night = displayCtrl.IsNight();
    if (colorTemp)
        night ? settings->SetNightColorTemp(id, mode, value) : settings->SetColorTemp(id, mode, value);
    else
        night ? settings->SetNightBrightness(id, mode, value) : settings->SetBrightness(id, mode, value);
    settings->SaveSetting();
    displayCtrl.SetGammaDirty(true);
    // The values in force become the target at once, so the choice shows with the schedule off.
    displayCtrl.RestoreCurrentColorTemp(false);
    UpdatePanel(true);
    EventBus::instance()->post(Events::DisplayStateChanged);
}

void Display::UpdateMonitorList()
{
    CSetting* settings = CSetting::GetInstance();
    QString current = settings->GetCurrentScreenId();
    const QList<DisplayInfo> list = displayCtrl.GetAllScreenInfos();

    bool known = false;
    for (const DisplayInfo& info : list)
        known = known || info.screenId == current;
    // The stored monitor is gone: the first one takes its place (saved with the next change).
    if (!known && current != kAllScreens && !list.isEmpty()) {
        current = list.first().screenId;
        settings->SetCurrentScreenId(current);
        displayCtrl.SetCurrentScreenId(current);
    }

    // One monitor: nothing to choose; the list keeps what it showed.
    if (list.size() == 1) {
        ui->monitor_panel_2->hide();
        return;
    }
    ui->monitor_panel_2->show();

    QPixmap indent(1, 18);
    indent.fill(Qt::transparent);
    const QIcon icon(indent);
    ui->monitor_list->clear();
    ui->monitor_list->addItem(icon, tr("All Monitors"), kAllScreens);
    for (const DisplayInfo& info : list)
        ui->monitor_list->addItem(icon, info.name, info.screenId);
    const int index = ui->monitor_list->findData(current, Qt::UserRole, Qt::MatchExactly);
    if (index >= 0)
        ui->monitor_list->setCurrentIndex(index);
}

// ---- identify badges ----------------------------------------------------------------------------

void Display::CloseIdentifyOverlays()
{
    for (const QPointer<MonitorIdentifyOverlay>& badge : std::as_const(identifyOverlays)) {
        if (badge) {
            badge->close();
            badge->deleteLater();
        }
    }
    identifyOverlays.clear();
}

void Display::on_aim_btn_clicked()
{
    // A second press replaces the badges of the first at once.
    CloseIdentifyOverlays();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QList<DisplayInfo> records = displayCtrl.GetAllScreenInfos();
    QList<bool> used(records.size(), false);
    const auto folded = [](const QString& text) { return text.trimmed().toLower(); };
    // The lowest unused record that matches, or -1.
    const auto pick = [&](const std::function<bool(const DisplayInfo&)>& matches) {
        for (int i = 0; i < records.size(); ++i)
            if (!used[i] && matches(records[i]))
                return i;
        return -1;
    };

    for (QScreen* screen : screens) {
        QString text = screen->name();
        const QString key = folded(text);
        int chosen = -1;
        if (!key.isEmpty()) {
            chosen = pick([&](const DisplayInfo& r) { return folded(r.displayId) == key; });
            if (chosen < 0)
                chosen = pick([&](const DisplayInfo& r) { return folded(r.name) == key; });
        }
        if (chosen < 0)
            chosen = pick([](const DisplayInfo&) { return true; });
        if (chosen >= 0) {
            used[chosen] = true;
            if (!records[chosen].name.isEmpty())
                text = records[chosen].name;
        }
        if (text.isEmpty())
            text = tr("Unknown monitor");

        auto* badge = new MonitorIdentifyOverlay(nullptr);
        badge->setMonitorName(text);
        badge->moveToScreenCorner(screen);
        identifyOverlays.append(badge);
        badge->show();
        // No window manager keeps an unmanaged window on top: it goes there itself.
        badge->raise();

        // The badge is the context: one deleted earlier takes its timer with it.
        const QPointer<Display> page(this);
        QTimer::singleShot(kIdentifyMs, Qt::CoarseTimer, badge, [page, badge] {
            if (page)
                page->identifyOverlays.removeAll(badge);
            badge->close();
            badge->deleteLater();
        });
    }
}

// ---- language -----------------------------------------------------------------------------------

void Display::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        UpdatePanel(false);
    }
}
