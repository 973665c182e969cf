/*
 * A check box painted as a sliding switch. Each state change runs a short property animation of
 * "position" from 0 to 1 or back. The paint mixes the track colour and places the knob from that
 * position, and it adds the focus ring whenever keyboardfocus reports the focus shown. The track
 * sits at the right edge, with ring room around it, and only the track takes clicks.
 */
#include "switch.h"

#include "keyboardfocus.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace {
constexpr int kAnimationMs = 50;
constexpr int kKnobInset = 2;
} // namespace

Switch::Switch(QWidget* parent)
    : QCheckBox(parent)
{
    // The animation writes through the "position" property, so each step calls setPosition and
    // repaints. The switch owns it.
    m_animation = new QPropertyAnimation(this, "position", this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(this, &QCheckBox::stateChanged, this, &Switch::animateTo);
    if (isChecked())
        m_position = 1.0f;
    // Keeps the "keyboardFocus" property that paintEvent reads through keyboardfocus::shown.
    keyboardfocus::follow(this);
}

Switch::~Switch()
{
    if (m_animation)
        m_animation->stop();
}

void Switch::setPosition(float position)
{
    m_position = position;
    update();
}

void Switch::animateTo(int state)
{
    // Starts from wherever the knob stands, so a toggle during a slide turns back from there
    // instead of jumping. Any state but Checked, a partial one included, slides to 0.
    m_animation->stop();
    m_animation->setStartValue(QVariant::fromValue(m_position));
    m_animation->setEndValue(QVariant::fromValue(state == Qt::Checked ? 1.0f : 0.0f));
    m_animation->start();
}

QSize Switch::sizeHint() const
{
    const QFontMetrics fm(font());
    const QString t = text();
    // Room for the focus ring around the track; with a text, the spacing before the track holds it.
    const int ring = keyboardfocus::kRingReach;
    // With no text the width is 26 + 3 + 3 = 32. The height is the larger of 22 and the font's
    // height, which leaves 3 px of ring room above and below the 16 px track.
    const int width = m_trackWidth + ring + (t.isEmpty() ? ring : fm.horizontalAdvance(t) + m_textSpacing);
    return QSize(width, qMax(m_trackHeight + 2 * ring, fm.height()));
}

QRect Switch::trackRect() const
{
    // Right-aligned with kRingReach px to spare on the right and centred vertically, so drawRing's
    // band fits inside the widget.
    return QRect(width() - m_trackWidth - keyboardfocus::kRingReach, (height() - m_trackHeight) / 2, m_trackWidth,
                 m_trackHeight);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const float p = qBound(0.0f, m_position, 1.0f);
    const QRect track = trackRect();

    // Mixes each channel linearly and truncates. At p = 0.5 the red is 229 + (1 − 229) · 0.5 =
    // 115.
    auto mix = [p](int off, int on) { return int(float(off) + float(on - off) * p); };
    const QColor trackColor(mix(m_uncheckedColor.red(), m_checkedColor.red()),
                            mix(m_uncheckedColor.green(), m_checkedColor.green()),
                            mix(m_uncheckedColor.blue(), m_checkedColor.blue()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    const qreal trackRadius = m_trackHeight / 2;
    painter.drawRoundedRect(track, trackRadius, trackRadius);

    painter.setBrush(Qt::white);
    // The offset runs from 0 off to 26 − 16 = 10 on. The corners are inclusive, so the knob is 12
    // × 12, 2 px inside the track.
    const int offset = int(p * float(m_trackWidth - m_trackHeight));
    const QRect knob(QPoint(track.left() + offset + kKnobInset, track.top() + kKnobInset),
                     QPoint(track.left() + offset + m_trackHeight - kKnobInset - 1,
                            track.top() + m_trackHeight - kKnobInset - 1));
    painter.drawEllipse(knob);

    if (keyboardfocus::shown(this))
        keyboardfocus::drawRing(painter, track, trackRadius);

    const QString t = text();
    if (!t.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        // The text gets everything left of the track less the spacing, and it is elided on the
        // right when it does not fit.
        const QRect textRect(0, 0, track.left() - m_textSpacing, height());
        const QString elided = fontMetrics().elidedText(t, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
    }
}

void Switch::showEvent(QShowEvent* event)
{
    QCheckBox::showEvent(event);
    // A switch checked while its signals were blocked never animated: show it as on.
    if (isChecked() && m_position == 0.0f)
        setPosition(1.0f);
}

bool Switch::hitButton(const QPoint& pos) const
{
    // Only a press on the track toggles. The text beside it does not.
    return trackRect().contains(pos);
}
