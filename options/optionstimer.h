#pragma once
// The Timer tab of the options: the mini window and notifications, the break screen (enforcement,
// background, clock, opacity, fade, locking), the timer's reaction to inactivity and unlocking,
// the break sounds and the countdown in the menu bar. Every control writes its setting, saves at
// once and, where the break reminders keep state from it, posts "timer_config_changed".

#include <QWidget>
#include <memory>

namespace Ui {
class OptionsTimer;
}
class GradientPickerPopup;
class SoundPlayer;

class OptionsTimer : public QWidget {
    Q_OBJECT
public:
    explicit OptionsTimer(QWidget* parent = nullptr);
    ~OptionsTimer() override;

    // Settings to controls with the signals live: every control whose stored value differs from
    // the form's state runs its slot once, writing the value back.
    void loadSettings();
    void updatePlatformTexts();

    void populateSoundPairCombo();
    void selectSoundPairComboItem(const QString& pairId);
    QString currentSoundPairId() const;
    void playPreviewSound(SoundPlayer* effect, const QString& soundId);

    // Sound changes made within one turn of the event loop give one post, on the next turn.
    void postSoundSettingsChanged();
    void applySoundSettings();
    void applyMiniWindowSettings();
    void applyNotificationSettings();
    void applyTimerBehaviorSettings();
    void applyLockScreenSettings();
    void applyWallpaperSettings();
    void updatePathWidget();

    // Break-screen background cards.
    void updateGradientCardStyle(int preset);
    void updateCustomImageOverlayGeometry();
    void updateCustomImageActionVisibility();
    void updateGradientPickerButtonPosition();
    bool selectWallpaperFolder();
    bool hasConfiguredCustomImage() const;
    bool arrowToCustomImageWithoutFolder(int key) const;

    // The style sheet of the gradient card for a preset number (row 1 outside 1 to 20).
    static QString gradientCardStyle(int preset);

public slots:
    void showGradientPicker();
    void onGradientSelected(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_checkShowMiniWindow_toggled(bool checked);
    void on_miniProgressBar_toggled(bool checked);
    void on_miniWindow_toggled(bool checked);
    void on_checkAutoTranslucent_toggled(bool checked);
    void on_comboTransparency_currentIndexChanged(int index);
    void on_professionalNotification_toggled(bool checked);
    void on_simplifiedNotification_toggled(bool checked);
    void on_noNotification_toggled(bool checked);
    void on_notifyLeftBtn_toggled(bool checked);
    void on_notifyCenterBtn_toggled(bool checked);
    void on_notifyRightBtn_toggled(bool checked);
    void on_previewButton_clicked();

    void on_checkAllowDelayTimer_toggled(bool checked);
    void on_comboDelayTimes_currentIndexChanged(int index);
    void on_checkPauseOnInactive_toggled(bool checked);
    void on_spinInactiveMinutes_valueChanged(int value);
    void on_checkRestartOnInactive_toggled(bool checked);
    void on_spinInactiveRestartMinutes_valueChanged(int value);
    void on_checkRestartAfterUnlock_toggled(bool checked);
    void on_checkShowTrayCountdownText_toggled(bool checked);

    void on_checkPlayMusic_toggled(bool checked);
    void on_checkPlayAlertSound_toggled(bool checked);
    void on_comboSoundPair_currentIndexChanged(int index);
    void on_btnPreviewBreakStartSound_clicked();
    void on_btnPreviewBreakEndSound_clicked();

    void on_flexible_btn_toggled(bool checked);
    void on_strict_btn_toggled(bool checked);
    void on_check24HourFormat_toggled(bool checked);
    void on_comboLockScreenTransparency_currentIndexChanged(int index);
    void on_checkLockScreenTransparency_toggled(bool checked);
    void on_labelFadeEffect_toggled(bool checked);
    void on_comboFadeEffect_currentIndexChanged(int index);
    void on_checkLockWindowsAtEnd_toggled(bool checked);
    void on_checkLockWindowsAtShortBreakEnd_toggled(bool checked);
    void on_gradientCard_toggled(bool checked);
    void on_card4_btn_toggled(bool checked);
    void on_changeWallpaperBtn_clicked();

private:
    template <typename Setter, typename Value>
    void chooseNotification(bool checked, Setter setter, Value value);
    void setupCardOverlays();
    void loadLockScreenSettings();
    void loadBackgroundSettings();
    QString askWallpaperFolder();

    std::unique_ptr<Ui::OptionsTimer> ui;
    GradientPickerPopup* gradientPicker = nullptr;   // child of the page, made on first use
    SoundPlayer* breakStartPreview = nullptr;        // children of the page
    SoundPlayer* breakEndPreview = nullptr;
    bool soundChangePending = false;
};
