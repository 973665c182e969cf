#pragma once
// The day/night schedule dialog: sunrise and sunset from the location or typed in, the length
// of the change between day and night, the daylight-saving option, and the one-day preview.
// It opens from the Display page, which must be its parent, and deletes itself when closed.

#include "controls/framelesswindowmixin.h"
#include "solartimes.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class SunriseSunset;
}

class SunriseSunset : public FramelessWindowMixin<QDialog> {
    Q_OBJECT
public:
    explicit SunriseSunset(QWidget* parent = nullptr);
    ~SunriseSunset() override;

    void UpdateSunriseSunsetTime();
    void UpdatePreviewBtnStatus();
    void InitCtrls();
    void updateTimePanel(bool automatic);
    bool isPreviewRunning() const { return previewRunning; }

signals:
    void notifyTransitionPreview(bool bStart);
    void notifyAutoLocation();

public slots:
    void on_closeButton_clicked();
    void on_locationRadioButton_clicked(bool checked);
    void on_customRadioButton_clicked(bool checked);
    void on_saveButton_clicked();
    void on_cancelButton_clicked();
    void on_hoursComboBox_currentTextChanged(QString text);
    void on_previewButton_clicked();
    void TransitionPreviewStoppedSlots();
    void onFetchSunriseSunsetCompleted(SolarTimes::TimeSpan sunrise, SolarTimes::TimeSpan sunset);
    void on_daylightSavingCheckBox_toggled(bool checked);

private:
    // The editors show this time of day, shown less the shift.
    void SetEditors(int sunriseHour, int sunriseMinute, int sunsetHour, int sunsetMinute);

    std::unique_ptr<Ui::SunriseSunset> ui;
    bool previewRunning = false;
    // The shift the editors' times are behind the stored ones (the daylight hour while the
    // option is on and daylight saving is in force); Save adds the same shift back.
    int editorShiftSeconds = 0;
};
