/*
 * Paints the button from its own members rather than the widget style. Each setter stores its
 * value and asks for a repaint. paintEvent asks look() which state the button is in, picks that
 * state's colours through byLook, fills a rounded path inside frameRect, strokes the border and
 * centres the text. The normal and disabled text colours are also copied into the palette by
 * applyTextPalette, which m_applyingPalette keeps from recursing. The press, release, enter and
 * leave handlers hand the event to QPushButton first and only then repaint, so look() already sees
 * the new state.
 */
#include "paintedpushbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

PaintedPushButton::PaintedPushButton(QWidget* parent)
    : QPushButton(parent)
{
    // Hover and mouse tracking keep pointer events coming without a button held, so enter and
    // leave repaint the hover look.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MouseTracking);
    // The style sheet background is not drawn; the fill in paintEvent is the only background.
    setAttribute(Qt::WA_StyledBackground, false);
    setFlat(true);
    // Puts the default text colours into the palette at once, before any style sheet property
    // arrives.
    applyTextPalette();
}

PaintedPushButton::~PaintedPushButton() = default;

// Shared by the ten colour setters that need only a repaint; the normal and disabled text setters
// also refresh the palette.
void PaintedPushButton::setColor(QColor& member, const QColor& color)
{
    member = color;
    update();
}

void PaintedPushButton::setNormalBackgroundColor(const QColor& c) { setColor(m_normalBackgroundColor, c); }
void PaintedPushButton::setHoverBackgroundColor(const QColor& c) { setColor(m_hoverBackgroundColor, c); }
void PaintedPushButton::setPressedBackgroundColor(const QColor& c) { setColor(m_pressedBackgroundColor, c); }
void PaintedPushButton::setDisabledBackgroundColor(const QColor& c) { setColor(m_disabledBackgroundColor, c); }
void PaintedPushButton::setNormalBorderColor(const QColor& c) { setColor(m_normalBorderColor, c); }
void PaintedPushButton::setHoverBorderColor(const QColor& c) { setColor(m_hoverBorderColor, c); }
void PaintedPushButton::setPressedBorderColor(const QColor& c) { setColor(m_pressedBorderColor, c); }
void PaintedPushButton::setDisabledBorderColor(const QColor& c) { setColor(m_disabledBorderColor, c); }
void PaintedPushButton::setHoverTextColor(const QColor& c) { setColor(m_hoverTextColor, c); }
void PaintedPushButton::setPressedTextColor(const QColor& c) { setColor(m_pressedTextColor, c); }

void PaintedPushButton::setNormalTextColor(const QColor& color)
{
    // The normal colour goes into ButtonText of every colour group, so readers of the palette see
    // it too.
    m_normalTextColor = color;
    applyTextPalette();
    update();
}

void PaintedPushButton::setDisabledTextColor(const QColor& color)
{
    m_disabledTextColor = color;
    applyTextPalette();
    update();
}

QColor PaintedPushButton::hoverTextColor() const
{
    return m_hoverTextColor.isValid() ? m_hoverTextColor : m_normalTextColor;
}

QColor PaintedPushButton::pressedTextColor() const
{
    return m_pressedTextColor.isValid() ? m_pressedTextColor : hoverTextColor();
}

void PaintedPushButton::setBorderWidth(double width)
{
    // Negative widths are stored as 0, which paintEvent treats as no border.
    m_borderWidth = std::max(width, 0.0);
    update();
}

void PaintedPushButton::setBorderRadius(double radius)
{
    // Not clamped: a negative value is kept, and frameRadius turns it into half the frame height.
    m_borderRadius = radius;
    update();
}

void PaintedPushButton::setHorizontalPadding(int padding)
{
    m_horizontalPadding = std::max(padding, 0);
    update();
}

void PaintedPushButton::applyTextPalette()
{
    // Setting the palette sends a palette change, which would bring us back here.
    if (m_applyingPalette)
        return;
    m_applyingPalette = true;
    // Starts from the present palette so that only ButtonText changes; the Disabled group is
    // written after All, so it overrides it.
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::ButtonText, m_normalTextColor);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, m_disabledTextColor);
    setPalette(pal);
    m_applyingPalette = false;
}

bool PaintedPushButton::isPressedVisualState() const
{
    // A checkable button that is checked keeps the pressed look after the mouse is released.
    return isDown() || (isCheckable() && isChecked());
}

PaintedPushButton::Look PaintedPushButton::look() const
{
    // The order sets the priority: a disabled button never shows hover or pressed, and a pressed
    // one ignores hover.
    if (!isEnabled())
        return Look::Disabled;
    if (isPressedVisualState())
        return Look::Pressed;
    if (testAttribute(Qt::WA_UnderMouse))
        return Look::Hover;
    return Look::Normal;
}

QColor PaintedPushButton::byLook(const QColor& disabled, const QColor& pressed, const QColor& hover,
                                 const QColor& normal) const
{
    switch (look()) {
    case Look::Disabled: return disabled;
    case Look::Pressed: return pressed;
    case Look::Hover: return hover;
    case Look::Normal: break;
    }
    return normal;
}

QColor PaintedPushButton::currentBackgroundColor() const
{
    return byLook(m_disabledBackgroundColor, m_pressedBackgroundColor, m_hoverBackgroundColor,
                  m_normalBackgroundColor);
}

QColor PaintedPushButton::currentBorderColor() const
{
    return byLook(m_disabledBorderColor, m_pressedBorderColor, m_hoverBorderColor, m_normalBorderColor);
}

QColor PaintedPushButton::currentTextColor() const
{
    return byLook(m_disabledTextColor, pressedTextColor(), hoverTextColor(), m_normalTextColor);
}

int PaintedPushButton::inset() const
{
    // Half the border width, so a stroke centred on frameRect stays inside the widget, and at
    // least 1 px: width 3 gives int(1.5) = 1, width 6 gives 3.
    return int(std::max(m_borderWidth / 2, 1.0));
}

QRectF PaintedPushButton::frameRect() const
{
    const int i = inset();
    // Example: a 100x30 button with inset 1 gives a 98x28 rect at (1,1); anything under 1 px in
    // either direction comes back empty.
    const QRectF r(i, i, width() - 2 * i, height() - 2 * i);
    if (r.width() < 1 || r.height() < 1)
        return {};
    return r;
}

double PaintedPushButton::frameRadius() const
{
    // Negative radius: half the frame height, so a 28 px high frame gets radius 14.
    return m_borderRadius >= 0 ? m_borderRadius : frameRect().height() / 2;
}

void PaintedPushButton::paintEvent(QPaintEvent*)
{
    const QRectF r = frameRect();
    if (r.isEmpty())
        return;
    const double radius = frameRadius();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    painter.fillPath(path, currentBackgroundColor());

    const QColor border = currentBorderColor();
    // The border is stroked only with a positive width and a colour that is not fully transparent;
    // the default transparent border colours skip it.
    if (m_borderWidth > 0 && border.alpha() > 0) {
        painter.setPen(QPen(border, m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(r, radius, radius);
    }

    painter.setPen(currentTextColor());
    painter.setFont(font());
    // The text box spans the full height and is narrowed by the padding on each side, not by the
    // inset.
    const QRect textRect(m_horizontalPadding, 0, width() - 2 * m_horizontalPadding, height());
    // TextShowMnemonic underlines the letter after an ampersand instead of printing the ampersand.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void PaintedPushButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    update();
}

void PaintedPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    update();
}

void PaintedPushButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    update();
}

void PaintedPushButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    update();
}

void PaintedPushButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Enabling or disabling changes the look, and a palette change can replace ButtonText, so the
    // text colours are written back each time.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        applyTextPalette();
        update();
    }
}
