#pragma once
// A horizontal slider painted as a grey groove with a gradient fill up to a white ringed handle,
// with a value bubble floating above the handle. It reports mouse press and release with the
// value, and a run of keyboard steps the same way: held like the mouse button from the first
// step until the key goes up or the slider loses the keyboard. It leaves the wheel to its
// parent. Disabled, it is drawn in greys.

#include <QColor>
#include <QSlider>

#include <functional>

class TipLabel;

class ColorSlider : public QSlider {
    Q_OBJECT
public:
    explicit ColorSlider(QWidget* parent = nullptr);
    ~ColorSlider() override;

    void setProgressColor(const QColor& start, const QColor& end);
    void setTipBackgroundColor(const QColor& color);
    void setTipTextColor(const QColor& color);
    void setHandleColor(const QColor& color);
    QColor handleColor() const { return m_handleColor; }
    QColor tipBackgroundColor() const { return m_tipBackgroundColor; }
    void setValueFormatFunction(const std::function<QString(int)>& formatter);
    QString formatValue(int value) const;
    void setTipText(const QString& text);
    void setTipVisible(bool visible);
    bool isTipVisible() const { return m_tipVisible; }
    void updateTipPosition();

    // The value bubble; it belongs to the window that held the slider when it was built.
    TipLabel* tipLabel() const { return m_tip; }

signals:
    void mouseRelease(int value);
    void mousePress(int value);
    // Before the first step of a run from the keyboard (arrows, Page Up and Down, Home, End),
    // with the value it starts from; a step while the mouse button is held belongs to the mouse.
    void keyStepPress(int value);
    // The run is over: its key went up, the slider lost the keyboard, or the mouse took over.
    void keyStepRelease(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onValueChanged(int value);
    void onActionTriggered();
    void endKeySteps();

    TipLabel* m_tip = nullptr;
    QColor m_progressStartColor{0x00, 0xBC, 0xD4};
    QColor m_progressEndColor{0x00, 0xBC, 0xD4};
    QColor m_tipBackgroundColor{0x00, 0xBC, 0xD4};
    QColor m_tipTextColor{Qt::white};
    QColor m_handleColor{0x00, 0xBC, 0xD4};
    std::function<QString(int)> m_formatter;
    bool m_tipVisible = true;
    bool m_mouseHeld = false;
    bool m_inKeyPress = false;
    bool m_keyStepping = false;
};
