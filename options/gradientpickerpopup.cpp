#include "gradientpickerpopup.h"

#include "breaks/gradientpresets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kColumns = 5;
constexpr int kCells = 20;
constexpr int kMargin = 12;
constexpr int kCellSize = 50;
constexpr int kPitch = kCellSize + 8;   // cell plus gap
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

void GradientPickerPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(45, 45, 48, 240));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 12, 12);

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
    if (index >= 0) {
        m_currentIndex = index + 1;
        emit gradientSelected(m_currentIndex);
    }
    hide();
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
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
}

void GradientPickerPopup::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool GradientPickerPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!geometry().contains(press->globalPosition().toPoint()))
            hide();
    }
    // The press still goes on to whatever it was aimed at.
    return QWidget::eventFilter(watched, event);
}
