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
    // Hidden while no ring shows, so it lies over nothing the card shows.
    setVisible(keyboardfocus::shown(control));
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
    if (watched != parentWidget())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The follower marks the control whenever the keyboard's focus comes or goes.
    else if (event->type() == QEvent::DynamicPropertyChange)
        setVisible(keyboardfocus::shown(parentWidget()));
    return QWidget::eventFilter(watched, event);
}
