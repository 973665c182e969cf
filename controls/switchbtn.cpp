/*
 * A flat toggle painted over a push button that its style sheet fixes at 26 × 16. Each press flips
 * m_on, repaints and emits toggled. The track is cyan when on and grey when off, with a white knob
 * at the matching end.
 */
#include "switchbtn.h"

#include <QPainter>
#include <QPainterPath>

SwitchBtn::SwitchBtn(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral(
        "QPushButton {     border: none;     outline: none;     min-height: 16px;     max-height: 16px;"
        "     min-width: 26px;     max-width: 26px;     background: transparent; }"
        " QPushButton:focus {     border: none;     outline: none; }"
        " QPushButton:pressed {     border: none;     outline: none; }"));
}

SwitchBtn::~SwitchBtn() = default;

// The press is the whole interaction: the push button's own pressed/clicked never fire.
void SwitchBtn::mousePressEvent(QMouseEvent*)
{
    m_on = !m_on;
    update();
    emit toggled(m_on);
}

void SwitchBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    QPainterPath track;
    track.addRoundedRect(QRectF(0, 0, w, h), h / 2, h / 2);
    // The corner radius is h / 2 by integer division: 8 at the fixed height of 16.
    painter.fillPath(track, m_on ? QColor(0x00, 0xBC, 0xD4) : QColor(0xE0, 0xE0, 0xE0));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // At 26 × 16 the knob is 12 px. It starts at 2 when off and at 26 − 16 + 2 = 12 when on, so it
    // keeps 2 px clear of either end.
    const int side = h - 4;
    const int left = m_on ? w - h + 2 : 2;
    painter.drawEllipse(QRect(left, 2, side, side));
}
