/*
 * Each property is backed by one member with an inline getter and a setter in the source. The
 * colours come in four groups of four states, one of which is picked per paint by the present
 * look. The normal and disabled text colours are also mirrored into the widget palette. The frame
 * helpers report the exact geometry that is painted.
 */
#pragma once
// A push button drawn entirely from its properties (colours per state, border, radius, padding),
// which a window's style sheet sets through qproperty- declarations; the widget style draws none
// of it.

#include <QColor>
#include <QPushButton>

// Every property can be set from a style sheet as qproperty- followed by its name; a new value
// shows on the repaint that its setter requests.
class PaintedPushButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor normalBackgroundColor READ normalBackgroundColor WRITE setNormalBackgroundColor)
    Q_PROPERTY(QColor hoverBackgroundColor READ hoverBackgroundColor WRITE setHoverBackgroundColor)
    Q_PROPERTY(QColor pressedBackgroundColor READ pressedBackgroundColor WRITE setPressedBackgroundColor)
    Q_PROPERTY(QColor disabledBackgroundColor READ disabledBackgroundColor WRITE setDisabledBackgroundColor)
    Q_PROPERTY(QColor normalBorderColor READ normalBorderColor WRITE setNormalBorderColor)
    Q_PROPERTY(QColor hoverBorderColor READ hoverBorderColor WRITE setHoverBorderColor)
    Q_PROPERTY(QColor pressedBorderColor READ pressedBorderColor WRITE setPressedBorderColor)
    Q_PROPERTY(QColor disabledBorderColor READ disabledBorderColor WRITE setDisabledBorderColor)
    Q_PROPERTY(QColor normalTextColor READ normalTextColor WRITE setNormalTextColor)
    Q_PROPERTY(QColor hoverTextColor READ hoverTextColor WRITE setHoverTextColor)
    Q_PROPERTY(QColor pressedTextColor READ pressedTextColor WRITE setPressedTextColor)
    Q_PROPERTY(QColor disabledTextColor READ disabledTextColor WRITE setDisabledTextColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(int horizontalPadding READ horizontalPadding WRITE setHorizontalPadding)
public:
    // The text colours are put into the palette before any property is applied.
    explicit PaintedPushButton(QWidget* parent = nullptr);
    ~PaintedPushButton() override;

    QColor normalBackgroundColor() const { return m_normalBackgroundColor; }
    void setNormalBackgroundColor(const QColor& color);
    QColor hoverBackgroundColor() const { return m_hoverBackgroundColor; }
    void setHoverBackgroundColor(const QColor& color);
    QColor pressedBackgroundColor() const { return m_pressedBackgroundColor; }
    void setPressedBackgroundColor(const QColor& color);
    QColor disabledBackgroundColor() const { return m_disabledBackgroundColor; }
    void setDisabledBackgroundColor(const QColor& color);

    QColor normalBorderColor() const { return m_normalBorderColor; }
    void setNormalBorderColor(const QColor& color);
    QColor hoverBorderColor() const { return m_hoverBorderColor; }
    void setHoverBorderColor(const QColor& color);
    QColor pressedBorderColor() const { return m_pressedBorderColor; }
    void setPressedBorderColor(const QColor& color);
    QColor disabledBorderColor() const { return m_disabledBorderColor; }
    void setDisabledBorderColor(const QColor& color);

    QColor normalTextColor() const { return m_normalTextColor; }
    // Also rewrites ButtonText for every colour group of the palette.
    void setNormalTextColor(const QColor& color);
    // Unset hover and pressed text colours fall back: pressed to hover, hover to normal.
    QColor hoverTextColor() const;
    // Storing an invalid QColor makes the getter fall back again.
    void setHoverTextColor(const QColor& color);
    QColor pressedTextColor() const;
    void setPressedTextColor(const QColor& color);
    QColor disabledTextColor() const { return m_disabledTextColor; }
    // Also rewrites the Disabled group's ButtonText in the palette.
    void setDisabledTextColor(const QColor& color);

    double borderWidth() const { return m_borderWidth; }
    // Negative widths are stored as 0; 0 draws no border.
    void setBorderWidth(double width);
    // A negative radius means half the frame's height: a pill.
    double borderRadius() const { return m_borderRadius; }
    void setBorderRadius(double radius);
    int horizontalPadding() const { return m_horizontalPadding; }
    // Narrows the text area on both sides; negative values are stored as 0.
    void setHorizontalPadding(int padding);

    // The colours of the present state: disabled, then pressed look, then hover, then normal.
    QColor currentBackgroundColor() const;
    QColor currentBorderColor() const;
    QColor currentTextColor() const;
    // True while held down, and also while checked when the button is checkable.
    bool isPressedVisualState() const;

    // The rounded frame as it is painted at the present size; empty when nothing is painted.
    QRectF frameRect() const;
    // The radius shared by the fill and the border, after a negative borderRadius has been
    // resolved.
    double frameRadius() const;

    // Public so others can reapply the text colours; it returns at once when reached from its own
    // palette change.
    void applyTextPalette();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Listed in the priority order in which look() tests the states.
    enum class Look { Disabled, Pressed, Hover, Normal };
    Look look() const;
    QColor byLook(const QColor& disabled, const QColor& pressed, const QColor& hover,
                  const QColor& normal) const;
    // Pixels between the widget edge and frameRect on each side.
    int inset() const;
    void setColor(QColor& member, const QColor& color);

    // All four backgrounds default to fully transparent, so an unstyled button paints no fill.
    QColor m_normalBackgroundColor {255, 255, 255, 0};
    QColor m_hoverBackgroundColor {255, 255, 255, 0};
    QColor m_pressedBackgroundColor {255, 255, 255, 0};
    QColor m_disabledBackgroundColor {255, 255, 255, 0};
    // Transparent border colours together with width 0 mean no border unless a style sets both.
    QColor m_normalBorderColor {Qt::transparent};
    QColor m_hoverBorderColor {Qt::transparent};
    QColor m_pressedBorderColor {Qt::transparent};
    QColor m_disabledBorderColor {Qt::transparent};
    // Opaque white when normal, white at alpha 120 when disabled.
    QColor m_normalTextColor {255, 255, 255, 255};
    // Left invalid, which the getters read as unset.
    QColor m_hoverTextColor;
    QColor m_pressedTextColor;
    QColor m_disabledTextColor {255, 255, 255, 120};
    double m_borderWidth = 0.0;
    // Negative by default, so the frame is a pill.
    double m_borderRadius = -1.0;
    int m_horizontalPadding = 0;
    // Guards applyTextPalette against re-entry through the PaletteChange it causes.
    bool m_applyingPalette = false;
};
