#include "innerfocusring.h"

#include "keyboardfocus.h"

#include <QEvent>
#include <QPainter>

InnerFocusRing::InnerFocusRing(QWidget* control, qreal radius)
    : QWidget(control)
    , m_radius(radius)
{
    setObjectName(QStringLiteral("innerFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    raise();
    control->installEventFilter(this);
}

void InnerFocusRing::paintEvent(QPaintEvent*)
{
    if (!keyboardfocus::shown(parentWidget()))
        return;
    QPainter painter(this);
    // The line 2 px wide: it stands out from a chosen card's blue border, which the ring covers.
    keyboardfocus::drawRingWithLightLine(painter, QRectF(rect()), m_radius, 2.0);
}

bool InnerFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    // The control repaints itself, and so the ring over it, when its focus changes.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
