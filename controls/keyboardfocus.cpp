#include "keyboardfocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QtMath>

namespace keyboardfocus {

namespace {

constexpr char kProperty[] = "keyboardFocus";
constexpr char kFollowerName[] = "keyboardFocusFollower";
constexpr char kKeyWatchName[] = "keyboardFocusKeyWatch";
constexpr qreal kRingWidth = 2.0;

// Keys that move the focus: Tab and Backtab from stop to stop, the arrows within a row of
// buttons (which moves it "by Tab" or "by Backtab" too).
bool movesFocus(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool isTabKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Knows, for every window of the program, whether a key that moves the focus is being handled.
// Qt gives the focus "by Tab" also when the widget holding it hides (another page shown by a
// click): only a focus that comes while such a key is down is the keyboard's, wherever the key
// was pressed (a header button, a value being typed, a dialog).
class KeyWatch : public QObject {
public:
    static KeyWatch* instance()
    {
        auto* watch = qApp->findChild<KeyWatch*>(QLatin1String(kKeyWatchName), Qt::FindDirectChildrenOnly);
        return watch ? watch : new KeyWatch;
    }
    bool keyDown() const { return m_keyDown; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!movesFocus(event))
            return false;
        // The focus moves while the press is handled. A release, or the next turn of the event
        // loop, ends it: a click that the window system delivers together with the key (in one
        // batch, before anything queued runs) comes after the release.
        m_keyDown = event->type() == QEvent::KeyPress;
        if (m_keyDown)
            QMetaObject::invokeMethod(this, [this] { m_keyDown = false; }, Qt::QueuedConnection);
        return false;
    }

private:
    KeyWatch()
        : QObject(qApp)
    {
        setObjectName(QLatin1String(kKeyWatchName));
        qApp->installEventFilter(this);
    }

    bool m_keyDown = false;
};

bool isFollowed(const QWidget* widget)
{
    return widget->findChild<QObject*>(QLatin1String(kFollowerName), Qt::FindDirectChildrenOnly);
}

// The followed buttons of the exclusive group a button belongs to, itself included; none when it
// belongs to no such row.
QList<QAbstractButton*> rowOf(const QAbstractButton* button)
{
    QList<QAbstractButton*> row;
    if (!button->group() || !button->group()->exclusive())
        return row;
    for (QAbstractButton* member : button->group()->buttons())
        if (isFollowed(member))
            row << member;
    return row;
}

// Tab and Shift+Tab enter a row at its chosen member. Qt leaves the row's Tab stop on the member
// that last held the focus (a row's other members are no stops, so that Tab leaves the row at
// once): while the focus is outside the row, the stop is the chosen member.
void enterRowAtItsChoice(const QAbstractButton* member)
{
    const QList<QAbstractButton*> row = rowOf(member);
    const QWidget* held = member->window()->focusWidget();
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* b : row) {
        if (b == held)
            return;
        if (b->isChecked())
            chosen = b;
    }
    if (!chosen)
        return;
    for (QAbstractButton* b : row) {
        const Qt::FocusPolicy policy = b == chosen ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                                   : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus);
        b->setFocusPolicy(policy);
    }
}

// Watches one widget's focus events and keeps its "keyboardFocus" property: true while it holds
// the focus the keyboard brought.
class Follower : public QObject {
public:
    explicit Follower(QWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
        KeyWatch::instance();
        setObjectName(QLatin1String(kFollowerName));
        widget->setProperty(kProperty, false);
        widget->installEventFilter(this);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            connect(button, &QAbstractButton::toggled, this, [button] { enterRowAtItsChoice(button); });
            enterRowAtItsChoice(button);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return false;
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            note(event->type() == QEvent::FocusIn, static_cast<QFocusEvent*>(event)->reason());
        if (auto* button = qobject_cast<QAbstractButton*>(m_widget); button && event->type() == QEvent::FocusOut)
            enterRowAtItsChoice(button);
        else if (isTabKey(event) && m_widget->hasFocus())
            noteTabKey();
        return false;
    }

private:
    // The only stop of a window keeps the focus when Tab is pressed: the keyboard has reached it
    // all the same. Had the focus moved on, its going out said so by now.
    void noteTabKey()
    {
        m_byKeyboard = true;
        QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    }

    void note(bool in, Qt::FocusReason reason)
    {
        // A list that opens takes the focus into its pop-up, for a reason of its own; the focus
        // comes back as it was when the list closes.
        const Mover mover = !in && QApplication::activePopupWidget() ? Mover::Unchanged : moverOf(reason);
        if (mover != Mover::Unchanged)
            m_byKeyboard = in && mover == Mover::Keyboard;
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

qreal luminance(const QColor& c)
{
    const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

Mover moverOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        return KeyWatch::instance()->keyDown() ? Mover::Keyboard : Mover::Program;
    case Qt::ShortcutFocusReason:
        return Mover::Keyboard;
    case Qt::MouseFocusReason:
        return Mover::Mouse;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return Mover::Unchanged;
    default:
        return Mover::Program;
    }
}

qreal contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ringColor()
{
    return QColor(0x0F, 0x7E, 0x8E);
}

void follow(QWidget* widget)
{
    if (!widget || isFollowed(widget))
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

void drawRingWithLightLine(QPainter& painter, const QRectF& outer, qreal radius, qreal lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Each pen is centred on its path: the band covers 0 to 2 px inside `outer`, the line the
    // next lineWidth px.
    painter.setPen(QPen(ringColor(), kRingWidth));
    const qreal band = kRingWidth / 2;
    painter.drawRoundedRect(outer.adjusted(band, band, -band, -band), radius - band, radius - band);
    painter.setPen(QPen(Qt::white, lineWidth));
    const qreal line = kRingWidth + lineWidth / 2;
    painter.drawRoundedRect(outer.adjusted(line, line, -line, -line), radius - line, radius - line);
    painter.restore();
}

} // namespace keyboardfocus
