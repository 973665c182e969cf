#pragma once
// The Display tab of the options: switches for smooth transitions and the wider colour and
// brightness ranges. Each switch stores its option, saves, and announces the change by name.

#include <QWidget>
#include <memory>

namespace Ui {
class OptionsDisplay;
}

class OptionsDisplay : public QWidget {
    Q_OBJECT
public:
    explicit OptionsDisplay(QWidget* parent = nullptr);
    ~OptionsDisplay() override;

    // Settings to switches with their signals live, so every option that is on runs its handler
    // once; then hides the rows that are not offered.
    void loadSettings();
    // Posts "display_config_changed" with the option's name.
    void OnDisplayConfigChange(const QString& name);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_checkSmoothTransition_stateChanged(int state);
    void on_checkAdvancedColorAPI_stateChanged(int state);
    void on_checkSoftwareCursor_stateChanged(int state);
    void on_checkWiderColorTemp_stateChanged(int state);
    void on_checkWiderBrightness_stateChanged(int state);
    void on_checkKeepBackground_stateChanged(int state);

private:
    std::unique_ptr<Ui::OptionsDisplay> ui;
};
