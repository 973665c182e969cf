#pragma once
// The "Spotlight Focus" tab: the spotlight's settings, stored at every change (the opacity's
// drag or held key saved once, at its end), its global hotkey, and the engine kept in line with
// the stored state through FocusBlur.

#include "focusblur.h"

#include <QColor>
#include <QKeySequence>
#include <QWidget>
#include <memory>

class QHotkey;

namespace Ui {
class FocusBlurSettings;
}

class FocusBlurSettings : public QWidget {
    Q_OBJECT
public:
    explicit FocusBlurSettings(QWidget* parent = nullptr);
    ~FocusBlurSettings() override;

    QHotkey* spotlightHotkey() const { return hotkey; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_blur_btn_toggled(bool checked);
    void on_ani_btn_toggled(bool checked);
    void on_blur_monitor_btn_toggled(bool checked);
    void on_colorPick_btn_clicked();
    void on_keySequenceEdit_keySequenceChanged(const QKeySequence& keySequence);
    void on_opacity_btn_valueChanged(int value);
    void OnHotkey();

private:
    void InitCtrls();
    void updateCtrls();
    void updateColorPickButton(const QColor& c);
    void onAnimationDurationChanged(int value);

    std::unique_ptr<Ui::FocusBlurSettings> ui;
    QColor color = Qt::black;   // the colour dialog always opens on it
    QHotkey* hotkey;
    FocusBlur focusBlur;
};
