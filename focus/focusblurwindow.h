#pragma once
// One spotlight layer: a borderless window covering one screen with a translucent colour. Its
// picture is the colour at the layer's full opacity, painted on a window with an alpha channel;
// how much of it shows (its opacity, up to the full one) is the window's alpha value, which a
// compositing manager applies without a repaint. So a fade paints nothing, and the values of
// several layers set together (setOpacities) show in one frame. A compositing manager that
// ignored the alpha value would show the full opacity, never an opaque sheet.
//
// The window system never manages, lists, focuses or hits it: it bypasses the window manager,
// takes no keyboard focus and is transparent for input. It is mapped only while it is to show,
// has an opacity above 0 and the window server blends translucent windows (followed as that
// changes); otherwise unmapped.
//
// A compositing manager draws a layer from the picture the window server holds: a layer just
// mapped is drawn only once it has painted, a changed colour shows only once it has painted
// again. The layer tells when a picture has reached the window server (presented()). A
// compositing manager that is behind may not draw a window mapped again just after it went (it
// takes the new picture for the rest of the old one): so a layer that goes clear while it is
// still to show stays mapped, at alpha 0, for a second before it is unmapped, and one that comes
// back or is placed again meanwhile never went; nor does one still waiting for its picture.
// A compositing manager also takes a new alpha value in a moment after the window server has
// it, and meanwhile draws the window's picture as the server holds it now: so a layer that went
// clear while mapped keeps its picture a little while, and a new colour or full opacity is
// painted only then.

#include "sysapi/notify.h"

#include <QColor>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <utility>

class BlendedRepaint;
class QScreen;

class FocusBlurWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double immediateOpacity READ immediateOpacity WRITE setImmediateOpacity)
public:
    explicit FocusBlurWindow(QScreen* screen, QWidget* parent = nullptr);
    ~FocusBlurWindow() override;

    // The opacity, clamped to 0..1, at once. Above the full opacity it raises that.
    void setImmediateOpacity(double value);
    double immediateOpacity() const { return m_opacity; }
    // Sets the opacities of several layers (null ones are skipped): their alpha values reach the
    // window server together, before any of them is mapped.
    static void setOpacities(const QList<std::pair<FocusBlurWindow*, double>>& values);
    // The opacity the picture is painted at; the layer's opacity stays at most this.
    void setFullOpacity(double value);
    double fullOpacity() const { return m_fullOpacity; }
    // The alpha value the window server applies to the picture: the opacity over the full one
    // of the picture it holds.
    double alphaValue() const;
    void setColor(QColor color);
    QColor color() const { return m_color; }
    QScreen* coveredScreen() const { return m_screen; }

    // Whether the layer is to show; it is mapped only while it can.
    void setVisible(bool visible) override;
    // To show, and mapped whatever its opacity, so that its picture reaches the window server
    // before it fades in; at 0 it is unmapped a second later (counted from this call, or from
    // its picture reaching the window server when that comes later) unless it has an opacity
    // by then.
    void showMapped();
    // Whether it is to show, whatever its opacity, and the window server blends: it is mapped
    // as soon as its opacity is above 0.
    bool isWanted() const;
    // Whether the window server holds the layer's picture as it is now: mapped, and painted and
    // at the server since it was mapped or its colour or full opacity last changed.
    bool isPresented() const { return m_presented; }

signals:
    // A picture of the layer reached the window server.
    void presented();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMapping();
    void setMapped(bool mapped);
    // What the screen shows of the layer is out of date until it paints again: at once, or once
    // a clear just sent has reached the compositing manager.
    void changed();
    // The colour and full opacity set become the picture painted.
    void takePicture();
    // The same picture painted again (for a compositing manager that may have missed it), once
    // a clear just sent has been taken in.
    void paintAgain();
    // A paint, done when the toolkit comes to it.
    void askPaint();
    void notePainted(quint64 change, double full);

    QScreen* m_screen;
    BlendedRepaint* m_blendedRepaint;
    QColor m_color;   // invalid until set
    double m_opacity = 0.0;
    double m_fullOpacity = 0.0;
    // The picture painted: the colour and full opacity set, once it may change.
    QColor m_paintColor;
    double m_paintFull = 0.0;
    bool m_pictureDue = false;   // a new picture waits for the clear to be taken in
    bool m_paintDue = false;     // so does a paint of the same picture
    bool m_paintAsked = false;   // a paint asked for and not yet done
    double m_pictureFull = -1.0;   // the full opacity of the picture last presented; -1: none yet
    double m_alphaSent = 1.0;   // the window server's value before any is set
    bool m_wanted = false;
    quint64 m_change = 0;   // counts the pictures and maps the screen must be given
    quint64 m_mappedAt = 0;   // m_change when last mapped
    bool m_presented = false;
    QTimer m_unmapClear;
    QTimer m_clearing;   // runs while a clear sent may not have reached the compositing manager
    sysapi::notify::Token m_blendingToken = 0;
};
