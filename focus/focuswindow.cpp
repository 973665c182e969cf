#include "focuswindow.h"

#include "blendedrepaint.h"
#include "platform/osxhelper.h"
#include "sysapi/input.h"
#include "sysapi/windows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int kFollowIntervalMs = 30;
} // namespace

FocusWindow::FocusWindow(QWidget* parent)
    : QWidget(parent)
{
    timer = new QTimer(this);
    blendedRepaint = new BlendedRepaint(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Transparent for input at the window system: clicks and keys go to the windows under the
    // band, so the menu and the Focus page stay reachable while it covers the screen.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setFocusPolicy(Qt::StrongFocus);
    initCtrls();
    connect(timer, &QTimer::timeout, this, &FocusWindow::onTimer);
    timer->start(kFollowIntervalMs);
}

void FocusWindow::initCtrls()
{
    topPanel = new QWidget(this);
    topPanel->setAutoFillBackground(true);
    auto* hintLayout = new QHBoxLayout(topPanel);
    hintLayout->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    hintLayout->setContentsMargins(0, 0, 20, 20);
    hintLabel = new QLabel(tr("press ESC quit"), topPanel);
    hintLabel->setStyleSheet(QStringLiteral(
        "color: white; font-weight: bold; background-color: rgba(40, 40, 40, 150); padding: 5px; border-radius: 3px;"));
    hintLayout->addWidget(hintLabel);

    focusBand = new QWidget(this);
    focusBand->setAutoFillBackground(false);
    focusBand->setAttribute(Qt::WA_TransparentForMouseEvents);

    bottomPanel = new QWidget(this);
    bottomPanel->setAutoFillBackground(true);
}

void FocusWindow::setFocusInfo(const QColor& c, int alpha, int height)
{
    color = c;
    alphaPercent = alpha;
    bandHeight = height;
}

void FocusWindow::setIsForegroundRegion(bool on)
{
    for (QWidget* part : {topPanel, focusBand, bottomPanel})
        part->setVisible(!on);
    updateColorAndAlpha();
}

void FocusWindow::onTimer()
{
    doFocus();
}

void FocusWindow::doFocus()
{
    if (!geometry().contains(sysapi::input::pointerPosition())) {
        if (isVisible())
            hide();
        return;
    }
    resizeFocusWindow();
    updateColorAndAlpha();
    const bool blends = sysapi::windows::blendsTranslucentWindows();
    const QRegion shape = blends ? QRegion() : hintArea();
    if (!blends && shape.isEmpty()) {
        if (isVisible())
            hide();
        return;
    }
    // Cut down before it maps, so no opaque frame ever shows.
    if (mask() != shape) {
        // Cut down, or whole again, while unmapped: a mapped window reshaped just as a compositing
        // manager went away kept its old shape on the server now and then, and covered the screen.
        if (isVisible() && mask().isEmpty() != shape.isEmpty())
            hide();
        setMask(shape);
    }
    if (!isVisible())
        show();
}

QRegion FocusWindow::hintArea() const
{
    if (!hintLabel->isVisibleTo(this))
        return {};
    return QRect(hintLabel->mapTo(this, QPoint()), hintLabel->size()) & topPanel->geometry();
}

void FocusWindow::resizeFocusWindow()
{
    const int y = mapFromGlobal(sysapi::input::pointerPosition()).y();
    if (y == lastCursorY)
        return;
    lastCursorY = y;
    const int w = width();
    const int h = height();
    // Cut at the edges rather than shifted; an odd height loses its last pixel.
    const int half = bandHeight / 2;
    const int top = qMax(y - half, 0);
    const int bottom = qMin(h, y + half);
    topPanel->setGeometry(0, 0, w, top);
    focusBand->setGeometry(0, top, w, bottom - top);
    bottomPanel->setGeometry(0, bottom, w, h - bottom);
    // A hidden window lays its children out only when shown; the hint's place is needed before.
    topPanel->layout()->setGeometry(topPanel->rect());
}

void FocusWindow::updateColorAndAlpha()
{
    if (alphaPercent == appliedAlpha && color == appliedColor)
        return;
    const QString sheet = QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(alphaPercent * 255 / 100);
    topPanel->setStyleSheet(sheet);
    bottomPanel->setStyleSheet(sheet);
    appliedAlpha = alphaPercent;
    appliedColor = color;
}

void FocusWindow::closeEvent(QCloseEvent* event)
{
    if (timer->isActive())
        timer->stop();
    appliedAlpha = 0;
    appliedColor = QColor();
    lastCursorY = kNoRow;
    emit exitFocusMode();
    event->accept();
}

void FocusWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    OSXHelper::SetWindowNoShadow(winId());
    blendedRepaint->shown();
}
