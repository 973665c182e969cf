#include "keyboardfocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

namespace keyboardfocus {

namespace {

constexpr char kProperty[] = "keyboardFocus";
constexpr char kFollowerName[] = "keyboardFocusFollower";
constexpr qreal kRingWidth = 2.0;

// Set on a window while a Tab key pressed in it is being handled. Qt also gives the focus "by
// Tab" when the widget holding it is hidden (another page shown by a click, say): only a focus
// that comes while the key is down is the keyboard's.
constexpr char kTabKeyProperty[] = "_sfl_tabKeyDown";

bool isTabKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Watches one widget's focus events and keeps its "keyboardFocus" property: true while it holds
// the focus the keyboard brought.
class Follower : public QObject {
public:
    explicit Follower(QWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(QLatin1String(kFollowerName));
        widget->setProperty(kProperty, false);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return false;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            note(event->type() == QEvent::FocusIn, static_cast<QFocusEvent*>(event)->reason());
        else if (isTabKey(event))
            noteTabKey();
        return false;
    }

private:
    void noteTabKey()
    {
        QWidget* window = m_widget->window();
        window->setProperty(kTabKeyProperty, true);
        QMetaObject::invokeMethod(
            window, [window] { window->setProperty(kTabKeyProperty, QVariant()); }, Qt::QueuedConnection);
        // The only stop of a window keeps the focus when Tab is pressed: the keyboard has reached
        // it all the same. Had the focus moved on, its going out said so by now.
        m_byKeyboard = true;
        QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    }

    void note(bool in, Qt::FocusReason reason)
    {
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            m_byKeyboard = in && m_widget->window()->property(kTabKeyProperty).toBool();
            break;
        case Qt::ShortcutFocusReason:
            m_byKeyboard = in;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // The window went and came back, or a list opened and closed: the focus stayed put.
            break;
        default:
            m_byKeyboard = false;
            break;
        }
        refresh();
        if (in && m_byKeyboard)
            bringIntoView();
    }

    // A scroll area scrolls to the control the Tab key reaches inside it, but not to one the
    // Tab key brings in from outside (from the tab pills above a scrolled page).
    void bringIntoView()
    {
        for (QWidget* p = m_widget->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(m_widget, 0, kRingReach);
    }

    void refresh()
    {
        const bool show = m_widget->hasFocus() && m_byKeyboard;
        if (m_widget->property(kProperty).toBool() == show)
            return;
        m_widget->setProperty(kProperty, show);
        // A style sheet reads a dynamic property only when it polishes the widget.
        m_widget->style()->unpolish(m_widget);
        m_widget->style()->polish(m_widget);
        m_widget->update();
    }

    QWidget* m_widget;
    bool m_byKeyboard = false;
};

} // namespace

QColor ringColor()
{
    return QColor(0x16, 0x9E, 0xB2);
}

void follow(QWidget* widget)
{
    if (!widget || widget->findChild<QObject*>(QLatin1String(kFollowerName), Qt::FindDirectChildrenOnly))
        return;
    new Follower(widget);
}

void followAll(QWidget* root)
{
    if (!root)
        return;
    if (root->focusPolicy() & Qt::TabFocus)
        follow(root);
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->focusPolicy() & Qt::TabFocus)
            follow(w);
}

bool shown(const QWidget* widget)
{
    return widget && widget->hasFocus() && widget->property(kProperty).toBool();
}

void drawRing(QPainter& painter, const QRectF& shape, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ringColor(), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path: 2 px out, it covers the band 1 to 3 px beyond the edge.
    const qreal out = kRingReach - kRingWidth / 2;
    painter.drawRoundedRect(shape.adjusted(-out, -out, out, out), radius + out, radius + out);
    painter.restore();
}

} // namespace keyboardfocus
