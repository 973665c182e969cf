#include "gradientpickerpopup.h"

#include "breaks/gradientpresets.h"
#include "controls/keyboardfocus.h"
#include "sysapi/windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kColumns = 5;
constexpr int kCells = 20;
constexpr int kMargin = 12;
constexpr qreal kCornerRadius = 12;
constexpr int kCellSize = 50;
constexpr int kPitch = kCellSize + 8;   // cell plus gap
constexpr int kGridRows = kCells / kColumns;
// The focus ring lies 2 to 5 px beyond a swatch's edge: clear of the blue ring of the current
// one (up to 2.25 px out) and, across the 8 px gap, of a neighbour's.
constexpr int kFocusRingReach = 5;
} // namespace

GradientPickerPopup::GradientPickerPopup(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFixedSize(306, 248);
}

void GradientPickerPopup::setCurrentIndex(int index)
{
    m_currentIndex = index;
    update();
}

QRect GradientPickerPopup::cellRect(int index) const
{
    const int column = index % kColumns;
    const int row = index / kColumns;
    return QRect(kMargin + kPitch * column, kMargin + kPitch * row, kCellSize, kCellSize);
}

int GradientPickerPopup::indexAtPos(const QPoint& pos) const
{
    for (int i = 0; i < kCells; ++i) {
        if (cellRect(i).contains(pos))
            return i;
    }
    return -1;
}

QRegion GradientPickerPopup::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    return QRegion(path.toFillPolygon().toPolygon());
}

bool GradientPickerPopup::covers(const QPoint& global) const
{
    const QPoint at = global - geometry().topLeft();
    return rect().contains(at) && (mask().isEmpty() || mask().contains(at));
}

void GradientPickerPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(45, 45, 48, 240));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);

    for (int i = 0; i < kCells; ++i) {
        const QRect cell = cellRect(i);
        const qreal x = cell.x();
        const qreal y = cell.y();

        QLinearGradient gradient = makePresetGradient(i + 1, kCellSize, kCellSize);
        gradient.setStart(x, y);
        gradient.setFinalStop(gradientPresetTable[i].horizontal ? QPointF(x + 49, y) : QPointF(x + 49, y + 49));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(x, y, kCellSize, kCellSize), 8, 8);

        if (m_focusShown && i == m_focusIndex) {
            const QRectF outer = QRectF(cell).adjusted(-kFocusRingReach, -kFocusRingReach, kFocusRingReach, kFocusRingReach);
            keyboardfocus::drawRingWithLightLine(painter, outer, 8 + kFocusRingReach, 1.0);
        }

        QPen ring;
        if (i + 1 == m_currentIndex)
            ring = QPen(QColor(0x00, 0x7A, 0xFF), 2.5);
        else if (i == m_hoverIndex)
            ring = QPen(QColor(255, 255, 255, 120), 2.0);
        else
            continue;
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(x - 1, y - 1, kCellSize + 2, kCellSize + 2), 9, 9);
    }
}

void GradientPickerPopup::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAtPos(event->position().toPoint());
    if (index >= 0)
        choose(index, Qt::MouseFocusReason);
    else
        closeBy(Qt::MouseFocusReason);
}

void GradientPickerPopup::choose(int cell, Qt::FocusReason closedBy)
{
    m_currentIndex = cell + 1;
    emit gradientSelected(m_currentIndex);
    closeBy(closedBy);
}

void GradientPickerPopup::closeBy(Qt::FocusReason reason)
{
    m_closedBy = reason;
    hide();
}

void GradientPickerPopup::keyPressed(int key)
{
    const int column = m_focusIndex % kColumns;
    const int row = m_focusIndex / kColumns;
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = column > 0 ? -1 : 0;
        break;
    case Qt::Key_Right:
        step = column < kColumns - 1 ? 1 : 0;
        break;
    case Qt::Key_Up:
        step = row > 0 ? -kColumns : 0;
        break;
    case Qt::Key_Down:
        step = row < kGridRows - 1 ? kColumns : 0;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(m_focusIndex, Qt::ShortcutFocusReason);
        return;
    case Qt::Key_Escape:
        closeBy(Qt::ShortcutFocusReason);
        return;
    default:
        return;   // Tab among them: nothing underneath moves
    }
    m_focusIndex += step;
    m_focusShown = true;
    update();
}

void GradientPickerPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int index = indexAtPos(event->position().toPoint());
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
}

void GradientPickerPopup::leaveEvent(QEvent* event)
{
    m_hoverIndex = -1;
    update();
    QWidget::leaveEvent(event);
}

void GradientPickerPopup::showEvent(QShowEvent* event)
{
    // Cut before it maps: drawn opaque, the corners outside the rounded shape would show black.
    setMask(sysapi::windows::blendsTranslucentWindows() ? QRegion() : shape());
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
    m_focusIndex = m_currentIndex >= 1 && m_currentIndex <= kCells ? m_currentIndex - 1 : 0;
    m_closedBy = Qt::OtherFocusReason;
    // The keys are the popup's now: the control that held them lets them go, and its ring too.
    m_focusBefore = QApplication::focusWidget();
    m_focusShown = keyboardfocus::shown(m_focusBefore);
    if (m_focusBefore)
        m_focusBefore->clearFocus();
}

void GradientPickerPopup::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
    // Back where it was, unless something else took it meanwhile.
    if (m_focusBefore && m_focusBefore->isVisible() && !QApplication::focusWidget())
        m_focusBefore->setFocus(m_closedBy);
    m_focusBefore = nullptr;
}

bool GradientPickerPopup::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!covers(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
            closeBy(Qt::MouseFocusReason);
        // The press still goes on to whatever it was aimed at.
        break;
    case QEvent::Wheel:
        // As under an open list, the page under the popup stays where the popup belongs.
        event->accept();
        return true;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            closeBy(Qt::ActiveWindowFocusReason);
        break;
    case QEvent::Move:
        // Its window moved (by the window manager): the "+" it belongs to is elsewhere now.
        if (parentWidget() && watched == parentWidget()->window())
            closeBy(Qt::OtherFocusReason);
        break;
    case QEvent::ShortcutOverride:
        // No shortcut of the window underneath acts on them.
        event->accept();
        return true;
    case QEvent::KeyPress:
        keyPressed(static_cast<QKeyEvent*>(event)->key());
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
