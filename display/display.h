#pragma once
// The Display page: a monitor list ("All Monitors" first), colour-temperature and brightness
// sliders for the chosen monitor, the day/night schedule switch with the choice of which
// period's values are shown and edited, the schedule dialog, the identify badges, a reset
// button and the eight mode buttons. It owns the display controller and the thread of the
// sunrise/sunset worker, and keeps the page in step with menu entries, hotkeys, option pages,
// other applications coming to the front and monitors plugged in or out.

#include "displayctrl.h"
#include "platform/windowmanager.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class ColorSlider;
class MonitorIdentifyOverlay;
class NumberLabel;
class QScreen;
class QThread;
class SunriseSunSetWorker;
class TipLabel;

namespace Ui {
class Display;
}

class Display : public QWidget {
    Q_OBJECT
public:
    explicit Display(QWidget* parent = nullptr);
    ~Display() override;

    // Selects the mode at a mode-button position (0 Pause to 7 Custom); other numbers change
    // no mode but still refresh the page.
    void OnModeChange(int index);
    // A value chosen in the menu-bar menu, stored for the shown period of the current mode.
    void OnClickChangeColorTemp(int kelvin);
    void OnClickChangeBrightness(int percent);

    void UpdateMonitorList();
    void UpdateModeButton();
    // bAuto: the shown period is first read again from the controller.
    void UpdateSlider(bool bAuto);
    void UpdateSunriseSunsetButtons();
    // "Preview mode" below the pointer, or below the handle of a slider stepped by keys.
    void ShowPreviewPop();
    void ShowPreviewPop(const ColorSlider& slider);
    // Gives every monitor the all-monitors record's mode and that mode's four values.
    static void Sync2EachScreen(const QString& screenId);
    void SwitchSliderColor(bool night);
    void retranslateTexts();

    // What the page holds, for the program's own checks and for tests.
    DisplayCtrl& displayController() { return displayCtrl; }
    SunriseSunSetWorker* sunriseSunsetWorker() const { return sunriseWorker; }
    bool isNightShown() const { return nightShown; }
    QList<MonitorIdentifyOverlay*> identifyBadges() const;

signals:
    // Relays between the schedule dialog and the controller's one-day preview.
    void TransitionPreview(bool bStart);
    void TransitionPreviewStopped();

public slots:
    void UpdatePanel(bool bAuto);
    void UpdateDisplayTipsSlots(bool bEnd);
    void OnScreenChanged(QScreen* screen);
    void OnAppActivateEvent(QString appName, Platform::WindowHandle curWnd, Platform::WindowHandle preWnd);

    void on_colortemp_slider_valueChanged(int value);
    void on_brightness_slider_valueChanged(int value);
    void on_day_btn_clicked();
    void on_night_btn_clicked();
    void on_daynight_btn_toggled(bool checked);
    void on_config_btn_clicked();
    void on_reset_btn_clicked();
    void on_monitor_list_activated(int index);
    void on_aim_btn_clicked();

    void OnColorTempSliderPress(int value);
    void OnColorTempSliderRelease(int value);
    void OnBrightnessSliderPress(int value);
    void OnBrightnessSliderRelease(int value);

protected:
    void changeEvent(QEvent* e) override;

private:
    void InitEvents();
    void InitCtrls();
    // A slider's run ended (the mouse button or the stepping key let go): its value is stored;
    // editing the period not in force previews it only.
    void EndSliderRun(ColorSlider& slider, int value, bool byKeys);
    void ShowPreviewPopAt(const QPoint& globalAnchor);
    // A menu choice stored for the shown period of the current mode.
    void StoreMenuChoice(bool colorTemp, int value);
    // Runs on the GUI thread once the worker's thread has started.
    void FetchSunriseSunsetOnStart();
    void OnDisplayModeChangedEvent(const QVariant& data);
    void OnDisplayColorTempChangedEvent(const QVariant& data);
    void OnDisplayBrightnessChangedEvent(const QVariant& data);
    void OnDisplayConfigChangedEvent(const QVariant& data);
    void OnDisplayHotkeyEvent(const QVariant& data);
    // A label follows the screens' value, except while they move to the value its slider set.
    static void FollowScreens(NumberLabel& label, bool& sliderLeads, double applied, double target,
                              int sliderValue);
    void CloseIdentifyOverlays();

    std::unique_ptr<Ui::Display> ui;
    DisplayCtrl displayCtrl;
    SunriseSunSetWorker* sunriseWorker = nullptr;   // no parent; deleted when its thread finishes
    QThread* workerThread = nullptr;                // no parent; deleted once it has finished
    bool nightShown = false;
    bool brightnessPressed = false;
    bool colorTempPressed = false;
    // The slider's value is the target the screens move to: its label keeps that value until
    // they reach it.
    bool brightnessLeads = false;
    bool colorTempLeads = false;
    QPointer<TipLabel> previewTip;   // belongs to the window the page had when it was built
    QList<QPointer<MonitorIdentifyOverlay>> identifyOverlays;
};
