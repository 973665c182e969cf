/*
 * A bubble tooltip: a translucent frameless tool-tip window that paints a rounded body with a
 * small arrow below it. showTip sizes it to one line of text and wraps only when that line exceeds
 * the screen. It then centres the bubble above the point, flips it below when the top is too close
 * and clamps it inside the screen, and the arrow keeps pointing at the point. The bubble hides on
 * a timer or through an application-wide event filter. m_filterInstalled tracks that filter, which
 * is present only while the bubble is visible and outside clicks should hide it.
 */
#include "tiplabel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kScreenMargin = 8;   // kept between the bubble and the screen's edges
constexpr int kPadX = 8;           // text inset left and right
constexpr int kPadY = 4;           // text inset top and bottom
constexpr int kArrow = 4;          // arrow height, reserved even when the arrow is off
constexpr int kBelowGap = 4;       // gap when the bubble flips below the point
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;
} // namespace

TipLabel::TipLabel(QWidget* parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_hideTimer = new QTimer(this);
    connect(m_hideTimer, &QTimer::timeout, this, &TipLabel::hideTip);
}

TipLabel::~TipLabel() = default;

void TipLabel::showTip(const QString& text, const QPoint& globalPos, int timeoutMs)
{
    if (text.isEmpty())
        return;

    if (!testAttribute(Qt::WA_TransparentForMouseEvents))
        setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt adds WindowTransparentForInput by itself for a mouse-transparent window; comparing with
    // it would turn the bubble into a new window on every call.
    const Qt::WindowFlags tipFlags = Qt::ToolTip | Qt::FramelessWindowHint;
    if ((windowFlags() & ~Qt::WindowTransparentForInput) != tipFlags)
        setWindowFlags(tipFlags);

    // Uses the screen holding the point and falls back to the primary one. With no screen at all
    // the area is invalid, so there is no wrapping and no clamping.
    QScreen* screen = nullptr;
    const auto screens = QGuiApplication::screens();
    for (QScreen* s : screens) {
        if (s->geometry().contains(globalPos)) {
            screen = s;
            break;
        }
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();

    int maxWidth = 0;
    // A 1920 px wide screen gives 1904. A screen narrower than 16 px gives 0, which means no
    // limit.
    if (area.isValid())
        maxWidth = qMax(area.width(), 2 * kScreenMargin) - 2 * kScreenMargin;

    // Reset first so the size is measured as one line. The wrap width 1888 (for 1904) keeps the
    // wrapped bubble at most 1904 px wide with its padding.
    m_wrapWidth = 0;
    QLabel::setText(text);
    fitToText();
    if (maxWidth != 0 && width() > maxWidth) {
        m_wrapWidth = qMax(maxWidth, 2 * kPadX + 1) - 2 * kPadX;
        fitToText();
    }

    const int w = width();
    const int h = height();
    // For the point (500, 300) and a 100 × 30 bubble, it goes to (450, 270) with the arrow at 50.
    // If 270 lies within 8 px of the area's top, it moves to 304 below the point instead, and the
    // clamps follow.
    int x = globalPos.x() - w / 2;
    int y = globalPos.y() - h;
    if (area.isValid()) {
        if (y < area.top() + kScreenMargin)
            y = globalPos.y() + kBelowGap;
        y = qMin(y, area.top() + area.height() - kScreenMargin - h);
        y = qMax(y, area.top() + kScreenMargin);
        x = qMin(x, area.left() + area.width() - kScreenMargin - w);
        x = qMax(x, area.left() + kScreenMargin);
    }

    // Measured from the bubble's left edge after clamping, so a bubble pushed sideways still aims
    // its arrow at the point.
    m_trianglePos = globalPos.x() - x;
    update();

    move(x, y);
    show();
    raise();

    updateOutsideClickFilter();

    // A timeout below 1 leaves the bubble up until hideTip or an outside click. start restarts a
    // timer that is already running.
    if (timeoutMs >= 1)
        m_hideTimer->start(timeoutMs);
}

void TipLabel::hideTip()
{
    m_hideTimer->stop();
    // Removing the filter here stops the application's events from passing through it while the
    // bubble is hidden.
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    hide();
}

void TipLabel::setText(const QString& text)
{
    QLabel::setText(text);
    // Resizes with the current wrap width but does not move the bubble.
    fitToText();
}

// The plain size hint, not adjustSize(): for a window that clamps to two thirds of the screen
// and would cut off a text that should have wrapped at the screen's width instead.
void TipLabel::fitToText()
{
    resize(sizeHint());
}

void TipLabel::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void TipLabel::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void TipLabel::setTrianglePosition(int x)
{
    m_trianglePos = x;
    update();
}

void TipLabel::showArrow(bool on)
{
    // Neither this nor setRadius repaints; the change shows at the next paint.
    m_arrowVisible = on;
}

void TipLabel::setRadius(int radius)
{
    m_radius = radius;
}

void TipLabel::setHideOnOutsideClick(bool on)
{
    if (m_hideOnOutsideClick == on)
        return;
    m_hideOnOutsideClick = on;
    updateOutsideClickFilter();
}

void TipLabel::updateOutsideClickFilter()
{
    // Called from showTip and from the setter. hideTip removes the filter itself, because the
    // bubble counts as visible until hide runs.
    const bool wanted = m_hideOnOutsideClick && isVisible();
    if (wanted && !m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    } else if (!wanted && m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
}

QSize TipLabel::sizeHint() const
{
    const QString t = text();
    if (t.isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm(font());
    // The arrow's strip is always reserved. A single line measuring 60 × 16 gives 76 × 28.
    const QSize pad(2 * kPadX, 2 * kPadY + kArrow);
    if (m_wrapWidth <= 0)
        return fm.size(Qt::TextSingleLine, t) + pad;
    // The 10000 px height only bounds the measure, so the wrapped text is never cut.
    return fm.boundingRect(QRect(0, 0, m_wrapWidth, 10000), kWrapFlags, t).size() + pad;
}

bool TipLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hideOnOutsideClick && isVisible()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // The bubble lets the mouse through, so the test is by geometry: a press over the
            // bubble leaves it up, and any other press hides it.
            const QRect bubble(mapToGlobal(QPoint(0, 0)), size());
            if (!bubble.contains(global))
                hideTip();
            break;
        }
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
        case QEvent::TouchBegin:
            hideTip();
            break;
        default:
            break;
        }
    }
    Q_UNUSED(watched);
    return false;   // only watches, never consumes
}

void TipLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h - kArrow), m_radius, m_radius);
    if (m_arrowVisible) {
        // A negative position means the centre. The clamp keeps the arrow's base within the
        // bubble: t stays between 4 and w − 4.
        int t = m_trianglePos < 0 ? w / 2 : m_trianglePos;
        t = qMax(kArrow, qMin(t, w - kArrow));
        QPolygonF arrow;
        arrow << QPointF(t - kArrow, h - kArrow) << QPointF(t, h) << QPointF(t + kArrow, h - kArrow)
              << QPointF(t, h - kArrow);
        path.addPolygon(arrow);
    }
    // The pen uses the background colour, so the body and arrow join without a visible seam.
    painter.setPen(m_backgroundColor);
    painter.setBrush(m_backgroundColor);
    painter.drawPath(path);

    painter.setPen(m_textColor);
    const QRect textRect(kPadX, kPadY, w - 2 * kPadX, h - 2 * kPadY - kArrow);
    // Uses the same flags as sizeHint, so the text wraps where it was measured.
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | (m_wrapWidth <= 0 ? int(Qt::TextSingleLine) : kWrapFlags);
    painter.drawText(textRect, flags, text());
}
