#pragma once
// One spotlight layer: a borderless window covering one screen with a translucent colour. Its
// opacity is the colour's own alpha, painted on a window with an alpha channel; the window
// opacity stays 1, since a window manager may copy that hint to its frame or drop it.
//
// The window system never manages, lists, focuses or hits it: it bypasses the window manager,
// takes no keyboard focus and is transparent for input. It is mapped only while it is to show,
// has an opacity above 0 and the window server blends translucent windows (followed as that
// changes); otherwise unmapped.
//
// A compositing manager draws a layer from the picture the window server holds: a layer just
// mapped is drawn only once it has painted, a changed one shows the change only once it has
// painted again. The layer tells when a picture has reached the window server (presented()).
// A compositing manager that is behind may not draw a window mapped again just after it went
// (it takes the new picture for the rest of the old one): so a layer that goes clear while it
// is still to show stays mapped, painted clear, for a second before it is unmapped, and one
// that comes back meanwhile never went.

#include "sysapi/notify.h"

#include <QColor>
#include <QTimer>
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
    // Whether it is to show, whatever its opacity, and the window server blends: it is mapped
    // as soon as its opacity is above 0.
    bool isWanted() const;
    // Whether the window server holds the layer's picture as it is now: mapped, and painted and
    // handed over since it was mapped or last changed.
    bool isPresented() const { return m_presented; }
    // The opacity of the picture the window server holds: 0 while unmapped and until the first
    // paint after mapping.
    double presentedOpacity() const { return m_presentedOpacity; }

signals:
    // A picture of the layer reached the window server.
    void presented();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMapping();
    void setMapped(bool mapped);
    // What the screen shows of the layer is out of date until it paints again.
    void changed();
    void notePainted(quint64 change, double opacity);

    QScreen* m_screen;
    BlendedRepaint* m_blendedRepaint;
    QColor m_color;   // invalid until set
    double m_opacity = 0.0;
    bool m_wanted = false;
    quint64 m_change = 0;   // counts the changes the screen must be given
    quint64 m_mappedAt = 0;   // m_change when last mapped
    bool m_presented = false;
    double m_presentedOpacity = 0.0;
    QTimer m_unmapClear;
    sysapi::notify::Token m_blendingToken = 0;
};
