#include "colorslider.h"

#include "keyboardfocus.h"
#include "tiplabel.h"

#include "sysapi/clock.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kTipWidth = 51;
constexpr int kTipHeight = 24;
constexpr int kTipGap = 3;   // between the bubble's bottom edge and the handle's top
constexpr qreal kGrooveRadius = 4.0;
constexpr qreal kRingWidth = 2.0;

QString percentText(int value)
{
    return QStringLiteral("%1%").arg(value);
}

// A disabled slider keeps its shape but loses its colour: each colour turns to a light grey of
// its own brightness, so the fill still reads against the groove.
QColor faded(const QColor& color)
{
    const int grey = qGray(color.rgb());
    const int light = grey + (255 - grey) / 2;
    return QColor(light, light, light, color.alpha());
}
} // namespace

ColorSlider::ColorSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_formatter(percentText)
{
    m_tip = new TipLabel(window());
    m_tip->setFixedSize(kTipWidth, kTipHeight);
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->setBackgroundColor(m_tipBackgroundColor);
    m_tip->setTextColor(m_tipTextColor);
    m_tip->setText(formatValue(value()));
    connect(this, &QSlider::valueChanged, this, &ColorSlider::onValueChanged);
    connect(this, &QAbstractSlider::actionTriggered, this, &ColorSlider::onActionTriggered);
    m_keyUpWait = new QTimer(this);
    m_keyUpWait->setSingleShot(true);
    m_keyUpWait->setTimerType(Qt::PreciseTimer);
    connect(m_keyUpWait, &QTimer::timeout, this, &ColorSlider::onKeyUpWaitElapsed);
}

ColorSlider::~ColorSlider() = default;

void ColorSlider::setProgressColor(const QColor& start, const QColor& end)
{
    m_progressStartColor = start;
    m_progressEndColor = end;
    update();
}

void ColorSlider::setTipBackgroundColor(const QColor& color)
{
    m_tipBackgroundColor = color;
    m_tip->setBackgroundColor(color);
}

void ColorSlider::setTipTextColor(const QColor& color)
{
    m_tipTextColor = color;
    m_tip->setTextColor(color);
}

void ColorSlider::setHandleColor(const QColor& color)
{
    m_handleColor = color;
}

void ColorSlider::setValueFormatFunction(const std::function<QString(int)>& formatter)
{
    m_formatter = formatter;
    m_tip->setText(formatValue(value()));
}

QString ColorSlider::formatValue(int value) const
{
    return m_formatter ? m_formatter(value) : percentText(value);
}

void ColorSlider::setTipText(const QString& text)
{
    m_tip->setText(text);
}

void ColorSlider::setTipVisible(bool visible)
{
    m_tipVisible = visible;
    m_tip->setVisible(visible);
}

void ColorSlider::onValueChanged(int value)
{
    m_tip->setText(formatValue(value));
    updateTipPosition();
}

QRect ColorSlider::handleRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

void ColorSlider::updateTipPosition()
{
    if (!m_tipVisible)
        return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const int x = handle.left() + (handle.width() - m_tip->width()) / 2;
    const int y = handle.top() - m_tip->height() - kTipGap;
    const QPoint global = mapToGlobal(QPoint(x, y));
    QWidget* host = m_tip->parentWidget();
    m_tip->move(host && !m_tip->isWindow() ? host->mapFromGlobal(global) : global);
}

void ColorSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    updateTipPosition();
}

void ColorSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const bool enabled = isEnabled();
    const auto shade = [enabled](const QColor& c) { return enabled ? c : faded(c); };

    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? QColor(200, 200, 200) : QColor(228, 228, 228));
    painter.drawRoundedRect(QRectF(groove), kGrooveRadius, kGrooveRadius);

    QLinearGradient gradient(groove.left(), groove.top(), groove.right(), groove.top());
    gradient.setColorAt(0.0, shade(m_progressStartColor));
    gradient.setColorAt(1.0, shade(m_progressEndColor));
    painter.setBrush(gradient);
    const int filledWidth = (handle.left() + handle.width() / 2) - groove.left();
    painter.drawRoundedRect(QRectF(groove.left(), groove.top(), filledWidth, groove.height()), kGrooveRadius,
                            kGrooveRadius);

    QPen ring(shade(m_handleColor), kRingWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(ring);
    painter.setBrush(Qt::white);
    const int inset = ring.width() / 2;
    QRect knob = handle.adjusted(inset, inset, -inset, -inset);
    // Keep the ring inside the groove's ends.
    if (value() == minimum())
        knob.translate(inset, 0);
    else if (value() == maximum())
        knob.translate(-inset, 0);
    painter.drawEllipse(knob);

    if (keyboardfocus::shown(this))
        keyboardfocus::drawRing(painter, QRectF(knob), knob.height() / 2.0);
}

void ColorSlider::mousePressEvent(QMouseEvent* event)
{
    endKeySteps();
    m_mouseHeld = true;
    emit mousePress(value());
    QSlider::mousePressEvent(event);
}

void ColorSlider::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouseHeld = false;
    emit mouseRelease(value());
    emit runEnded(value());
    QSlider::mouseReleaseEvent(event);
}

int ColorSlider::keyUpWaitMs()
{
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return rate > 0 ? std::max(1, 1000 / rate) : 40;
}

void ColorSlider::keyPressEvent(QKeyEvent* event)
{
    // The run's key down again: a repeat, or pressed again before the wait ran out.
    if (m_keyStepping && event->key() == m_runKey)
        m_keyUpWait->stop();
    // Only the keys the slider acts on start a run: it says so before the value moves.
    const QScopedValueRollback<int> keyInPress(m_keyInPress, event->key());
    QSlider::keyPressEvent(event);
}

void ColorSlider::onActionTriggered()
{
    if (m_keyInPress == 0 || m_mouseHeld)
        return;
    if (m_keyStepping && m_keyInPress == m_runKey)
        return;
    endKeySteps();
    m_keyStepping = true;
    m_runKey = m_keyInPress;
    emit keyStepPress(value());
}

void ColorSlider::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as a release and a press, and the toolkit marks few of those releases
    // as repeats: the run ends only once its key has stayed up for a while.
    if (m_keyStepping && event->key() == m_runKey && !event->isAutoRepeat()) {
        m_keyUpAtMs = sysapi::clock::monotonicMs();
        m_keyUpWait->start(keyUpWaitMs());
    }
    QSlider::keyReleaseEvent(event);
}

// The wait is measured on the system's clock; the timer only wakes the slider to look.
void ColorSlider::onKeyUpWaitElapsed()
{
    const qint64 left = m_keyUpAtMs + keyUpWaitMs() - sysapi::clock::monotonicMs();
    if (left > 0)
        m_keyUpWait->start(int(std::min<qint64>(left, keyUpWaitMs())));
    else
        endKeySteps();
}

// A key held while the keyboard goes elsewhere never reports its release here.
void ColorSlider::focusOutEvent(QFocusEvent* event)
{
    endKeySteps();
    QSlider::focusOutEvent(event);
}

void ColorSlider::endKeySteps()
{
    m_keyUpWait->stop();
    if (!m_keyStepping)
        return;
    m_keyStepping = false;
    m_runKey = 0;
    emit keyStepRelease(value());
    emit runEnded(value());
}

// The wheel never changes the value; the event goes on to the parent.
void ColorSlider::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
