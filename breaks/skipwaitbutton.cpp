/*
 * A pill-shaped button that emits clicked(false) only after the left mouse button has been held
 * for the set number of seconds. A press records a start time on the monotonic clock and starts a
 * 16 ms poll. updateWaitingState turns the elapsed time into m_progress and completes the hold
 * once the total is reached. An early release hands the current progress to a QVariantAnimation,
 * which eases it back to 0. resetState is the shared way back to idle, and with a wait of 0 mouse
 * input goes straight to QPushButton.
 */
#include "skipwaitbutton.h"

#include "sysapi/clock.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Alpha values for the white drawn in each part of the pill; the three fill fields are the
// gradient's stops.
struct Look {
    int background;
    int fillStart;
    int fillMiddle;
    int fillEnd;
    int border;
    int text;
};

// kNormal's background of 0 makes paintEvent skip the background fill; the hover and pressed looks
// tint it faintly.
constexpr Look kNormal {0, 28, 74, 58, 108, 244};
constexpr Look kHover {10, 34, 88, 58, 132, 244};
constexpr Look kPressed {12, 42, 102, 58, 156, 244};

// Every colour of the button is white; only the alpha differs between the looks.
QColor white(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

} // namespace

SkipWaitButton::SkipWaitButton(QWidget* parent)
    : QPushButton(parent)
    , m_holdTimer(this)
    , m_rollback(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MouseTracking);
    m_readyText = tr("Hold to skip");
    m_holdingText = tr("Keep holding");

    // Progress is read from the clock on each tick rather than counted in ticks, so a late tick
    // does not slow the fill.
    m_holdTimer.setInterval(16);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, &SkipWaitButton::updateWaitingState);

    m_rollback->setDuration(240);
    // OutBack carries the value past its end, below 0 here; the clamp in valueChanged holds the
    // painted progress at 0.
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(0.35);
    m_rollback->setEasingCurve(curve);
    connect(m_rollback, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = std::clamp(value.toDouble(), 0.0, 1.0);
        update();
    });
    // The end of the animation clears the rollback flag and sets progress to exactly 0, whatever
    // the last eased value was.
    connect(m_rollback, &QVariantAnimation::finished, this, [this] {
        m_rollingBack = false;
        m_progress = 0.0;
        update();
    });
    // Also sets the first displayed text, since m_readyText was just assigned.
    resetState();
}

SkipWaitButton::~SkipWaitButton() = default;

QSize SkipWaitButton::sizeHint() const
{
    return {280, 52};
}

QSize SkipWaitButton::minimumSizeHint() const
{
    return sizeHint();
}

// For example, -5 gives 0 and 45 gives 30.
int SkipWaitButton::clampedWaitSeconds(int seconds)
{
    return std::clamp(seconds, 0, 30);
}

void SkipWaitButton::setWaitSeconds(int seconds)
{
    const int value = clampedWaitSeconds(seconds);
    // Setting the same value returns early, so a hold in progress is not cancelled by it.
    if (value == m_waitSeconds)
        return;
    m_waitSeconds = value;
    resetState();
}

void SkipWaitButton::setReadyText(const QString& text)
{
    m_readyText = text;
    updateDisplayText();
    update();
}

void SkipWaitButton::setHoldingText(const QString& text)
{
    m_holdingText = text;
    updateDisplayText();
    update();
}

void SkipWaitButton::updateDisplayText()
{
    // The holding text shows only during a hold with a wait above 0; otherwise the ready text is
    // shown.
    setText(m_holding && m_waitSeconds > 0 ? m_holdingText : m_readyText);
}

void SkipWaitButton::resetState()
{
    // The timer and animation are stopped before the flags are cleared, so neither can write
    // m_progress afterwards.
    m_holdTimer.stop();
    stopRollbackAnimation();
    m_progress = 0.0;
    m_holding = false;
    m_rollingBack = false;
    m_completed = false;
    setDown(false);
    updateDisplayText();
    update();
}

void SkipWaitButton::startWaiting()
{
    resetState();
}

void SkipWaitButton::resetWaiting()
{
    resetState();
}

void SkipWaitButton::updateWaitingState()
{
    // A tick that arrives after release, or while the wait is 0, changes nothing.
    if (!m_holding || m_waitSeconds <= 0)
        return;
    const qint64 elapsed = sysapi::clock::monotonicMs() - m_holdStartMs;
    // Example: a wait of 3 s gives a total of 3000 ms; 1500 ms held gives progress 0.5, and 3000
    // ms or more completes.
    const qint64 total = qint64(m_waitSeconds) * 1000;
    if (elapsed >= total) {
        m_holdTimer.stop();
        m_progress = 1.0;
        m_holding = false;
        // m_completed tells the following release not to start a rollback.
        m_completed = true;
        setDown(false);
        updateDisplayText();
        update();
        // QPushButton never sees the press or release while a wait is set, so the click is emitted
        // here.
        emit clicked(false);
        return;
    }
    m_progress = std::clamp(double(elapsed) / double(total), 0.0, 1.0);
    update();
}

void SkipWaitButton::startRollbackAnimation()
{
    if (m_progress > 0) {
        m_rollingBack = true;
        // Stopped first, so a new start value takes effect even if an earlier rollback is still
        // running.
        m_rollback->stop();
        m_rollback->setStartValue(m_progress);
        m_rollback->setEndValue(0.0);
        m_rollback->start();
    } else {
        m_progress = 0.0;
        update();
    }
}

void SkipWaitButton::stopRollbackAnimation()
{
    if (m_rollback->state() == QAbstractAnimation::Running)
        m_rollback->stop();
}

void SkipWaitButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored, so the event goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_waitSeconds == 0) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // A press during a rollback cancels it, and the fill restarts from 0, not from the partial
    // value.
    stopRollbackAnimation();
    m_rollingBack = false;
    m_completed = false;
    m_holding = true;
    m_progress = 0.0;
    m_holdStartMs = sysapi::clock::monotonicMs();
    setDown(true);
    updateDisplayText();
    update();
    m_holdTimer.start();
    event->accept();
}

void SkipWaitButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_waitSeconds == 0) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    // After a completed hold the release only ends the press; there is no rollback and no change
    // of text.
    const bool completed = m_completed;
    m_holdTimer.stop();
    m_holding = false;
    setDown(false);
    if (!completed) {
        updateDisplayText();
        startRollbackAnimation();
    }
    event->accept();
}

void SkipWaitButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
}

void SkipWaitButton::keyPressEvent(QKeyEvent* event)
{
    // While a hold is required, no key (the space bar included) may skip.
    if (m_waitSeconds > 0) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SkipWaitButton::keyReleaseEvent(QKeyEvent* event)
{
    // Releases are swallowed as well, so the base class never gets a key release without its
    // press.
    if (m_waitSeconds > 0) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void SkipWaitButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
}

void SkipWaitButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
}

void SkipWaitButton::paintEvent(QPaintEvent*)
{
    const Look& look = (isDown() || m_holding) ? kPressed : testAttribute(Qt::WA_UnderMouse) ? kHover : kNormal;
    const double w = width();
    const double h = height();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by 1 px so the 1 px border is not cut off; with a height of 52 the radius
    // is 25, which makes both ends semicircles.
    const QRectF frame(1, 1, w - 2, h - 2);
    const double radius = (h - 2) / 2;
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);

    if (look.background > 0)
        painter.fillPath(path, white(look.background));

    if ((m_holding || m_rollingBack) && m_progress > 0) {
        // Example: a width of 280 at progress 0.5 gives a fill 139 px wide.
        const double fillWidth = (w - 2) * m_progress;
        // The gradient spans only the filled width, so its stops stretch as the fill grows.
        QLinearGradient gradient(QPointF(1, 1), QPointF(1 + fillWidth, 1));
        gradient.setColorAt(0.0, white(look.fillStart));
        gradient.setColorAt(0.45, white(look.fillMiddle));
        gradient.setColorAt(1.0, white(look.fillEnd));
        painter.save();
        // Clipping to the pill rounds the ends of the square fill rectangle.
        painter.setClipPath(path);
        painter.fillRect(QRectF(1, 1, fillWidth, h - 2), gradient);
        painter.restore();
    }

    painter.setPen(QPen(white(look.border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(white(look.text));
    painter.setFont(font());
    // The text is kept 18 px from each side.
    painter.drawText(QRectF(18, 0, w - 36, h), Qt::AlignCenter, text());
}
