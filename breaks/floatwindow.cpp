/*
 * Shows the countdown in a borderless, non-activating top-level window built from one of two
 * forms, chosen once by the mode. Callers push text and percent through update. Pointer events
 * drive a shared opacity fade, a strip height deferred to the next event-loop turn, drags held
 * inside the screen's usable area, and a native menu opened after the right button is up. Every
 * move goes through constrainPositionToVisibleArea, and updatePosition and mouse releases store
 * the result in the settings.
 */
#include "floatwindow.h"

#include "ui_floatclockwindow.h"
#include "ui_floatprogresswindow.h"

#include "breaks/roundedprogressbar.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "platform/osxhelper.h"
#include "platform/osxmousetracking.h"
#include "menu/contextmenu.h"
#include "menu/nativecontextmenu.h"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
constexpr int kFadeMs = 500;
constexpr int kStripHeight = 6;
constexpr int kHoveredBarHeight = 8;
constexpr int kHoveredStripHeight = 40;
// The clock keeps this far from the right and bottom edges by default.
constexpr int kClockRightGap = 19;
constexpr int kClockBottomGap = 39;
} // namespace

FloatWindow::FloatWindow(QWidget* parent, FloatMode floatMode)
    : QWidget(parent)
    , mode(floatMode)
{
    // initUI runs first because contentWidget and timeLabel must exist before the filter is
    // installed and the styling is applied below.
    initUI();

    opacityAnimation = new QPropertyAnimation(this, "windowOpacity", this);
    opacityAnimation->setDuration(kFadeMs);
    opacityAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(opacityAnimation, &QPropertyAnimation::finished, this, &FloatWindow::onOpacityAnimationFinished);
    keepTopTimer = new QTimer(this);
    connect(keepTopTimer, &QTimer::timeout, this, &FloatWindow::keepTopWindow);

    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_ShowWithoutActivating);

    // On a screen change the size and layout are recomputed and the window is repainted.
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this](QScreen*) {
            updateGeometry();
            adjustSize();
            update();
        });

    // The native window is made here, as a panel that never activates the application and
    // still sees the pointer while another application is in front.
    OSXHelper::enableNonactivatingPanelSwizzle();
    OSXMouseTracking::setupMouseTracking(this);
    OSXHelper::disableNonactivatingPanelSwizzle();

    CSetting* settings = CSetting::GetInstance();
    // Starts at the same opacity that restingOpacity returns, without a fade.
    setWindowOpacity(settings->IsEnableFloatAlpha() ? settings->GetFloatAlpha() / 100.0 : 1.0);

    contentWidget->installEventFilter(this);
    qhelper::ApplyStyle(this, QStringLiteral("float_window.qss"));
    updatePosition();
}

FloatWindow::~FloatWindow()
{
    keepTopTimer->stop();
}

void FloatWindow::initUI()
{
    if (mode == ProgressMode)
        setupProgressBarUI();
    else
        setupClockWindowUI();
}

void FloatWindow::setupProgressBarUI()
{
    progressUi = std::make_unique<Ui::FloatProgressWindow>();
    progressUi->setupUi(this);
    setFixedHeight(kStripHeight);
    progressUi->timeLabel->hide();
    contentWidget = progressUi->float_progressBar;
    progressBar = progressUi->float_progressBar;
    timeLabel = progressUi->timeLabel;
}

void FloatWindow::setupClockWindowUI()
{
    clockUi = std::make_unique<Ui::FloatClockWindow>();
    clockUi->setupUi(this);
    contentWidget = clockUi->frame_w;
    timeLabel = clockUi->timeLabel_w;
}

void FloatWindow::update(const QString& text, int percent)
{
    // Repeated values change nothing. Since lastText starts as 00:00:00 with 0 percent, a first
    // call with exactly those leaves the labels as the form built them.
    if (text == lastText && percent == lastPercent)
        return;
    lastText = text;
    lastPercent = percent;
    // The clock form has no progress bar, so there only the text is set.
    if (progressBar)
        progressBar->setValue(percent);
    timeLabel->setText(text);
}

int FloatWindow::restingOpacity() const
{
    CSetting* settings = CSetting::GetInstance();
    return settings->IsEnableFloatAlpha() ? settings->GetFloatAlpha() : 100;
}

void FloatWindow::UpdateFloatAlpha()
{
    startOpacityAnimation(restingOpacity());
}

void FloatWindow::startOpacityAnimation(int percent)
{
    // Starting from the current opacity lets a fade cut short by a new enter or leave continue
    // from where it was.
    opacityAnimation->stop();
    targetOpacity = percent;
    opacityAnimation->setStartValue(windowOpacity());
    opacityAnimation->setEndValue(percent / 100.0);
    opacityAnimation->start(QAbstractAnimation::KeepWhenStopped);
}

void FloatWindow::onOpacityAnimationFinished()
{
    // Only a fade that runs to its end records its target; one stopped for another does not.
    settledOpacity = targetOpacity;
}

void FloatWindow::keepTopWindow()
{
    raise();
    activateWindow();
}

// ---- Position ---------------------------------------------------------------------------------

void FloatWindow::updatePosition()
{
    // The clock's size follows its styled content: settle it before measuring.
    ensurePolished();
    if (layout())
        layout()->activate();
    CSetting* settings = CSetting::GetInstance();
    QPoint pos;
    settings->GetFloatDlgPos(pos);
    // A stored (0, 0) counts as no stored position. Clock example: a usable right edge of 1439 and
    // a width of 120 give x = 1439 - 120 - 19 = 1300. The strip is centred at the top.
    if (pos.x() == 0 && pos.y() == 0) {
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            const QRect area = primary->availableGeometry();
            if (mode == ClockMode)
                pos = QPoint(area.right() - width() - kClockRightGap, area.bottom() - height() - kClockBottomGap);
            else
                pos = QPoint(area.left() + (area.width() - width()) / 2, area.top());
        }
    }
    move(constrainPositionToVisibleArea(pos));
    settings->SetFloatDlgPos(this->pos());
    settings->SaveSetting();
}

QScreen* FloatWindow::resolveTargetScreen(const QPoint& point) const
{
    // Tries the screen under the point, then the window's own screen, then the primary one.
    // Returns null only when even the primary screen is missing.
    if (QScreen* at = QGuiApplication::screenAt(point))
        return at;
    if (const QWindow* window = windowHandle())
        if (QScreen* own = window->screen())
            return own;
    if (QScreen* own = screen())
        return own;
    return QGuiApplication::primaryScreen();
}

QPoint FloatWindow::constrainPositionToVisibleArea(const QPoint& topLeft) const
{
    const QScreen* target = resolveTargetScreen(topLeft);
    if (!target)
        return topLeft;
    const QRect area = target->availableGeometry();
    // Uses the larger of the frame size and the widget size in each direction.
    const QSize size = frameGeometry().size().expandedTo(this->size());

    int x = topLeft.x();
    if (size.width() >= area.width())
        x = area.left();
    else
        x = qMax(qMin(x, area.right() + 1 - size.width()), area.left());

    int y = topLeft.y();
    if (mode == ProgressMode)
        y = area.top();   // the strip only moves sideways
    else if (size.height() >= area.height())
        y = area.top();
    else
        y = qMax(qMin(y, area.bottom() + 1 - size.height()), area.top());
    return QPoint(x, y);
}

// ---- Mouse ------------------------------------------------------------------------------------

void FloatWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press's offset from the frame's corner is kept so the window moves with the pointer
    // instead of jumping its corner under it.
    dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void FloatWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(constrainPositionToVisibleArea(event->globalPosition().toPoint() - dragOffset));
    event->accept();
}

void FloatWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        move(constrainPositionToVisibleArea(frameGeometry().topLeft()));
    const bool menuWasPending = menuPending;
    CSetting* settings = CSetting::GetInstance();
    // Saved after the release of any button, a right click included.
    settings->SetFloatDlgPos(pos());
    settings->SaveSetting();
    QWidget::mouseReleaseEvent(event);
    // A right press asked for the menu; it opens once the button is up.
    if (event->button() == Qt::RightButton && menuWasPending)
        QTimer::singleShot(0, this, &FloatWindow::showPendingNativeContextMenu);
}

void FloatWindow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    startOpacityAnimation(100);
    // Only the strip changes size under the pointer; the clock only fades.
    if (mode == ProgressMode) {
        hoverRequested = true;
        queueHoverUpdate();
    }
}

void FloatWindow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    startOpacityAnimation(restingOpacity());
    if (mode == ProgressMode) {
        hoverRequested = false;
        queueHoverUpdate();
    }
}

void FloatWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

// ---- Strip hover layout -----------------------------------------------------------------------

void FloatWindow::scheduleProgressBarHoverState(bool hovered)
{
    // Records the wanted state at once but applies it on the next turn.
    hoverRequested = hovered;
    queueHoverUpdate();
}

void FloatWindow::queueHoverUpdate()
{
    // Quick enter and leave events in one turn end in one layout change, to the last state.
    if (hoverUpdatePending)
        return;
    hoverUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before applying, so an event during the change queues another pass.
        hoverUpdatePending = false;
        applyProgressBarHoverState(hoverRequested);
    });
}

void FloatWindow::applyProgressBarHoverState(bool hovered)
{
    if (mode != ProgressMode || hovered == hoverApplied)
        return;
    // Thickens the bar from 6 to 8 pixels and shows the time, so the hovered strip grows from 6 to
    // 40 pixels.
    progressBar->setFixedHeight(hovered ? kHoveredBarHeight : kStripHeight);
    timeLabel->setVisible(hovered);
    const int target = hovered ? (timeLabel ? kHoveredStripHeight : kHoveredBarHeight) : kStripHeight;
    // A size that is already right records the new state without resizing or moving.
    if (height() == target && minimumHeight() == target && maximumHeight() == target) {
        hoverApplied = hovered;
        return;
    }
    setFixedHeight(target);
    // The height changed, so the corner is clamped again, and the window is moved only if that
    // changes it.
    const QPoint inside = constrainPositionToVisibleArea(frameGeometry().topLeft());
    if (inside != frameGeometry().topLeft())
        move(inside);
    hoverApplied = hovered;
}

// ---- Menu and double click --------------------------------------------------------------------

void FloatWindow::contextMenuEvent(QContextMenuEvent* event)
{
    menuPending = true;
    // Stored in global coordinates for the native menu, which opens later.
    menuPos = event->globalPos();
    event->accept();
    // With the right button still down the menu waits for its release; a Control-click or a
    // keyboard request opens it on the next turn.
    if (!(QGuiApplication::mouseButtons() & Qt::RightButton))
        QTimer::singleShot(0, this, &FloatWindow::showPendingNativeContextMenu);
}

void FloatWindow::showPendingNativeContextMenu()
{
    if (!menuPending)
        return;
    // Cleared first because the release handler and contextMenuEvent can both queue this call;
    // only the first one opens a menu.
    menuPending = false;
    const ContextMenu menu(nullptr);
    Platform::showNativeContextMenuMac(winId(), menuPos, menu.buildModel());
}

bool FloatWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the content posts FloatLClick and is consumed. Other events go on to the
    // base filter.
    if (watched == contentWidget && event->type() == QEvent::MouseButtonDblClick) {
        EventBus::instance()->post(Events::FloatLClick, QVariant());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
