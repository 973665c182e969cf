#pragma once
// The "Reading Focus" tab: the reading band's opacity, colour and height, stored at every
// change and passed to the band; its global hotkey; a preview button that switches it.

#include <QColor>
#include <QKeySequence>
#include <QWidget>
#include <memory>

class QHotkey;

namespace Ui {
class FocusReadSettings;
}

class FocusReadSettings : public QWidget {
    Q_OBJECT
public:
    explicit FocusReadSettings(QWidget* parent = nullptr);
    ~FocusReadSettings() override;

    QHotkey* readingHotkey() const { return hotkey; }

signals:
    void colorChanged(QColor color);
    void opacityChanged(int opacity);
    void heightChanged(int height);

private slots:
    void onColorPickClicked();
    void onOpacitySliderChanged(int value);
    void onHeightSpinBoxChanged(int value);
    void onPreviewClicked();
    void on_keySequenceEdit_keySequenceChanged(const QKeySequence& keySequence);
    void OnHotkey();

protected:
    void changeEvent(QEvent* event) override;

private:
    void InitCtrls();
    void setColor(const QColor& c);
    void updateColorPickButton(const QColor& c);

    std::unique_ptr<Ui::FocusReadSettings> ui;
    QColor color = Qt::black;
    QHotkey* hotkey;
};
