#pragma once
// One spotlight overlay: a borderless window covering one screen with a flat colour. Its
// strength is the window opacity; clicks pass through it and showing it activates nothing.

#include <QColor>
#include <QWidget>

class QScreen;

class FocusBlurWindow : public QWidget {
public:
    explicit FocusBlurWindow(QScreen* screen, QWidget* parent = nullptr);

    // The window opacity, clamped to 0..1.
    void setImmediateOpacity(double value);
    void setColor(QColor color);
    QColor color() const { return m_color; }
    QScreen* coveredScreen() const { return m_screen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QScreen* m_screen;
    QColor m_color;   // invalid until set
};
