#pragma once
// A horizontal slider painted as a grey groove with a gradient fill up to a white ringed handle,
// with a value bubble floating above the handle. It reports mouse press and release with the
// value, and a run of keyboard steps the same way: held like the mouse button from the first
// step until the key stays up or the slider loses the keyboard. It leaves the wheel to its
// parent. Disabled, it is drawn in greys.

#include <QColor>
#include <QSlider>

#include <functional>

class QTimer;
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
    // The handle, in the slider's own coordinates.
    QRect handleRect() const;

    // The value bubble; it belongs to the window that held the slider when it was built.
    TipLabel* tipLabel() const { return m_tip; }

    // A run is on: the mouse button is down on the slider, or keys step it.
    bool isHeld() const { return m_mouseHeld || m_keyStepping; }
    // How long the stepping key must stay up for its run to end: a server that repeats a held
    // key as a release and a press sends the press within the interval between two repeats.
    static int keyUpWaitMs();

signals:
    void mouseRelease(int value);
    void mousePress(int value);
    // Before the first step of a run from the keyboard (arrows, Page Up and Down, Home, End),
    // with the value it starts from; a step while the mouse button is held belongs to the mouse.
    void keyStepPress(int value);
    // The run is over: its key stayed up for keyUpWaitMs(), another key began a run of its own,
    // the slider lost the keyboard, or the mouse took over.
    void keyStepRelease(int value);
    // A drag or a run of keys is over: after mouseRelease or keyStepRelease.
    void runEnded(int value);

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
    void onKeyUpWaitElapsed();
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
    int m_keyInPress = 0;   // the key whose press is being handled, 0 outside a press
    bool m_keyStepping = false;
    int m_runKey = 0;       // the key that steps the run
    QTimer* m_keyUpWait = nullptr;
    qint64 m_keyUpAtMs = 0;   // when the run's key went up, on the system's monotonic clock
};
