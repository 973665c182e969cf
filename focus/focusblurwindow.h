#pragma once
// One spotlight layer: a borderless window covering one screen with a translucent colour. Its
// opacity is the colour's own alpha, painted on a window with an alpha channel; the window
// opacity stays 1, since a window manager may copy that hint to its frame or drop it.
//
// The window system never manages, lists, focuses or hits it: it bypasses the window manager,
// takes no keyboard focus and is transparent for input. It is mapped only while it is to show,
// has an opacity above 0 and the window server blends translucent windows (followed as that
// changes); otherwise unmapped.

#include "sysapi/notify.h"

#include <QColor>
#include <QWidget>

class BlendedRepaint;
class QScreen;

class FocusBlurWindow : public QWidget {
    Q_OBJECT
    // What a fade animates.
    Q_PROPERTY(double immediateOpacity READ immediateOpacity WRITE setImmediateOpacity)
public:
    explicit FocusBlurWindow(QScreen* screen, QWidget* parent = nullptr);
    ~FocusBlurWindow() override;

    // The opacity, clamped to 0..1, at once.
    void setImmediateOpacity(double value);
    double immediateOpacity() const { return m_opacity; }
    void setColor(QColor color);
    QColor color() const { return m_color; }
    QScreen* coveredScreen() const { return m_screen; }

    // Whether the layer is to show; it is mapped only while it can.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMapping();

    QScreen* m_screen;
    BlendedRepaint* m_blendedRepaint;
    QColor m_color;   // invalid until set
    double m_opacity = 0.0;
    bool m_wanted = false;
    sysapi::notify::Token m_blendingToken = 0;
};
