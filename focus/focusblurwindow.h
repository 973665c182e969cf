#pragma once
// One spotlight layer: a borderless window covering one screen with a translucent colour. Its
// strength is the colour's own alpha, painted on a window with an alpha channel; the window
// opacity stays 1, since a window manager may copy that hint to its frame or drop it.
//
// The window system never manages, lists, focuses or hits it: it bypasses the window manager,
// takes no keyboard focus and is transparent for input. It is mapped only while it is to show,
// has a strength above 0 and the window server blends translucent windows; otherwise unmapped.

#include <QColor>
#include <QWidget>

class QScreen;

class FocusBlurWindow : public QWidget {
    Q_OBJECT
    // What a fade animates.
    Q_PROPERTY(double strength READ strength WRITE setImmediateOpacity)
public:
    explicit FocusBlurWindow(QScreen* screen, QWidget* parent = nullptr);

    // The strength, clamped to 0..1.
    void setImmediateOpacity(double value);
    double strength() const { return m_strength; }
    void setColor(QColor color);
    QColor color() const { return m_color; }
    QScreen* coveredScreen() const { return m_screen; }
    // Whether the layer is to show; it is mapped only while it also has a strength.
    bool isWanted() const { return m_wanted; }

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMapping();

    QScreen* m_screen;
    QColor m_color;   // invalid until set
    double m_strength = 0.0;
    bool m_wanted = false;
};
