/*
 * Builds and runs the pre-break card. The constructor makes it a frameless window that stays on
 * top and shows without activating, loads its style, prepares the opacity effects and animations,
 * and starts a one-second countdown from 30. showEvent sizes the card, puts it a few pixels above
 * its resting place and slides it down. Every way out goes through fadeOutAndClose, whose
 * slide-out ends in close(), which deletes the window. In compact form, entering and leaving
 * animate hoverProgress, which drives the height, the footer and chevron opacities and the
 * chevron's offset together.
 */
#include "prebreakreminder.h"
#include "ui_prebreakreminder.h"

#include "breaks/paintedpushbutton.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "platform/osxhelper.h"
#include "platform/osxmousetracking.h"
#include "sysapi/input.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Content heights in pixels: the strip alone, and with the 50 px button footer, 110 in all.
constexpr int kCollapsedHeight = 60;
constexpr int kFooterHeight = 50;
constexpr int kExpandedHeight = kCollapsedHeight + kFooterHeight;
// Slide distance, screen margin and durations in ms; kFullHoverMs is the time of a full 0-to-1
// hover change.
constexpr int kSlideDistance = 12;
constexpr int kScreenMargin = 10;
constexpr int kSlideMs = 180;
constexpr int kFullHoverMs = 400;
// The chevron's resting y; bounce and hover offsets are added to it.
constexpr int kChevronRestY = 4;

// The timer colour, which turns red for the last five seconds.
const QColor kTimerColor(0x0F, 0x7E, 0x8E);
const QColor kLastSecondsColor(0xEF, 0x44, 0x44);

// Seconds only, zero-padded to two digits: 9 gives 00:09 and 30 gives 00:30; the minutes part is
// fixed.
QString noticeTimeText(int seconds)
{
    return QStringLiteral("00:%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace

PreBreakReminder::PreBreakReminder(QWidget* parent, bool compact, bool preview)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PreBreakReminder>())
    , m_preview(preview)
    , m_compact(compact)
    , m_countdownTimer(new QTimer(this))
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // With WA_DeleteOnClose, close() also deletes the card.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);

    // The native window is made here, while new panels become non-activating.
    OSXHelper::enableNonactivatingPanelSwizzle();
    OSXMouseTracking::setupMouseTracking(this);
    OSXHelper::disableNonactivatingPanelSwizzle();

    ui->setupUi(this);
    qhelper::ApplyStyle(this, QStringLiteral("pre_break_reminder.qss"));
    // Runs after setupUi and the style sheet so that the styled font, padding and border are the
    // ones measured.
    fitSnoozeButtons();
    setupUiAssets();
    setupAnimations();

    m_countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    connect(m_countdownTimer, &QTimer::timeout, this, &PreBreakReminder::updateCountdown);
    // Ticks once a second, starting from m_remainingSeconds (30).
    m_countdownTimer->start(1000);
    connect(ui->btnClose, &QPushButton::clicked, this, &PreBreakReminder::onCloseClicked);

    // Placed now, and placed again by the slide in showEvent.
    moveToTop();
    updateDelayButtons();
}

PreBreakReminder::~PreBreakReminder() = default;

// The style wants 80 px for any push button with a text; the snooze pills need only their text
// and padding, and leave the rest of the row to the start button's longer text.
void PreBreakReminder::fitSnoozeButtons()
{
    for (PaintedPushButton* b : {ui->btnAdd2m, ui->btnAdd5m, ui->btnAdd10m}) {
        // Polishing applies the style sheet's qproperty values before they are read.
        b->ensurePolished();
        const int frame = int(std::ceil(b->borderWidth()));
        // Example: text 20 px wide, padding 8 and border 1.5 (ceil 2) give 20 + 2 * (8 + 2) = 40.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * (b->horizontalPadding() + frame));
    }
}

void PreBreakReminder::setupUiAssets()
{
    const QPixmap chevron(QStringLiteral(":/res/images/chevron.png"));
    if (!chevron.isNull())
        ui->lblSnoozeChevron->setPixmap(chevron.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    m_chevronOpacity = new QGraphicsOpacityEffect(ui->lblSnoozeChevron);
    // Compact starts collapsed, with the chevron visible and the footer transparent and hidden;
    // the full form starts the other way round.
    m_chevronOpacity->setOpacity(m_compact ? 1.0 : 0.0);
    ui->lblSnoozeChevron->setGraphicsEffect(m_chevronOpacity);

    ui->lblTimer->setTimeText(noticeTimeText(m_remainingSeconds));

    m_footerOpacity = new QGraphicsOpacityEffect(ui->footerSection);
    m_footerOpacity->setOpacity(m_compact ? 0.0 : 1.0);
    ui->footerSection->setGraphicsEffect(m_footerOpacity);
    ui->footerSection->setVisible(!m_compact);

    // Set directly rather than through setHoverProgress; showEvent applies the value when the card
    // appears.
    m_hoverProgress = m_compact ? 0.0 : 1.0;
}

void PreBreakReminder::setupAnimations()
{
    // The two halves of the bounce, 4 px up and back at 500 ms each, looped forever by the group;
    // each value goes through setSnoozeChevronBounce.
    auto* down = new QPropertyAnimation(this, "snoozeChevronBounce");
    down->setStartValue(0.0);
    down->setEndValue(-4.0);
    down->setDuration(500);
    down->setEasingCurve(QEasingCurve::OutQuad);
    auto* up = new QPropertyAnimation(this, "snoozeChevronBounce");
    up->setStartValue(-4.0);
    up->setEndValue(0.0);
    up->setDuration(500);
    up->setEasingCurve(QEasingCurve::InQuad);
    m_chevronBounce = new QSequentialAnimationGroup(this);
    m_chevronBounce->setObjectName(QStringLiteral("chevronBounce"));
    m_chevronBounce->addAnimation(down);
    m_chevronBounce->addAnimation(up);
    m_chevronBounce->setLoopCount(-1);

    m_slideIn = new QPropertyAnimation(this, "pos", this);
    m_slideIn->setObjectName(QStringLiteral("slideIn"));
    m_slideIn->setDuration(kSlideMs);
    m_slideIn->setEasingCurve(QEasingCurve::OutCubic);
    // The bounce starts only after the slide-in, and only if the pointer has not expanded the card
    // in the meantime.
    connect(m_slideIn, &QPropertyAnimation::finished, this, [this] {
        if (!m_expanded)
            startChevronBounce();
    });

    m_slideOut = new QPropertyAnimation(this, "pos", this);
    m_slideOut->setObjectName(QStringLiteral("slideOut"));
    m_slideOut->setDuration(kSlideMs);
    m_slideOut->setEasingCurve(QEasingCurve::InCubic);
    // Because close() deletes the card, the end of the slide-out also ends the card's life.
    connect(m_slideOut, &QPropertyAnimation::finished, this, &QWidget::close);

    m_hoverAnimation = new QPropertyAnimation(this, "hoverProgress", this);
    m_hoverAnimation->setObjectName(QStringLiteral("hoverAnimation"));
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Collapsing to 0 hides the footer and starts the bounce again; reaching 1 leaves the bounce
    // stopped.
    connect(m_hoverAnimation, &QPropertyAnimation::finished, this, [this] {
        if (m_hoverProgress <= 0.0) {
            ui->footerSection->hide();
            startChevronBounce();
        }
    });
}

void PreBreakReminder::startChevronBounce()
{
    // Reached from both finish handlers; the state check makes a repeated call do nothing.
    if (m_chevronBounce->state() != QAbstractAnimation::Running)
        m_chevronBounce->start();
}

void PreBreakReminder::placeChevron(double offset)
{
    // Only y moves: the offset truncated toward zero plus the rest position, so -3.6 gives y 1.
    ui->lblSnoozeChevron->move(ui->lblSnoozeChevron->x(), int(offset) + kChevronRestY);
}

QPoint PreBreakReminder::finalTopPosition()
{
    // The screen under the pointer, else the primary screen; the card's present width and the
    // remind position setting decide x.
    QScreen* screen = QGuiApplication::screenAt(sysapi::input::pointerPosition());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return topPositionOn(screen, width(), CSetting::GetInstance()->GetRemindPosition(), pos());
}

QPoint PreBreakReminder::topPositionOn(const QScreen* screen, int cardWidth, int remindPosition, const QPoint& current)
{
    if (!screen)
        return current;   // nowhere to go: stay put
    const QRect area = screen->availableGeometry();
    int x;
    switch (remindPosition) {
    case REMIND_POS_LEFT:
        x = area.left() + kScreenMargin;
        break;
    case REMIND_POS_RIGHT:
        // Right edge minus the card width and the margin: an area from 0 to 1920 with a 400 px
        // card gives 1510.
        x = area.left() + area.width() - cardWidth - kScreenMargin;
        break;
    default:
        // Centred: (1920 - 400) / 2 = 760 on a screen that starts at 0.
        x = area.left() + (area.width() - cardWidth) / 2;
        break;
    }
    return {x, area.top() + kScreenMargin};
}

void PreBreakReminder::moveToTop()
{
    move(finalTopPosition());
}

void PreBreakReminder::updateDelayButtons()
{
    CSetting* setting = CSetting::GetInstance();
    // Snoozing needs both the rest and delay timers on and fewer delays used than allowed; both
    // counts are widened to qint64 before the comparison.
    const bool canSnooze = setting->IsEnableRestTimer() && setting->IsEnableDelayTimer()
        && qint64(setting->GetTimerDelayedTimes()) < qint64(setting->GetDelayTimes());
    ui->btnAdd2m->setEnabled(canSnooze);
    ui->btnAdd5m->setEnabled(canSnooze);
    ui->btnAdd10m->setEnabled(canSnooze);
}

void PreBreakReminder::updateCountdown()
{
    // before holds the old value. Once it is below 2 the card leaves, so 00:01 is the last time
    // shown; from 00:05 down the label is red.
    const int before = m_remainingSeconds--;
    if (before < 2) {
        m_countdownTimer->stop();
        fadeOutAndClose();
        return;
    }
    ui->lblTimer->setTextColor(m_remainingSeconds < 6 ? kLastSecondsColor : kTimerColor);
    ui->lblTimer->setTimeText(noticeTimeText(m_remainingSeconds));
}

void PreBreakReminder::fadeOutAndClose()
{
    // Stops every animation but the slide-out, and returns if that one is already running, so
    // repeated calls never restart the slide halfway.
    if (m_countdownTimer->isActive())
        m_countdownTimer->stop();
    m_hoverAnimation->stop();
    m_chevronBounce->stop();
    m_slideIn->stop();
    if (m_slideOut->state() == QAbstractAnimation::Running)
        return;
    // Slides up by kSlideDistance from wherever the card is now.
    m_slideOut->setStartValue(pos());
    m_slideOut->setEndValue(pos() - QPoint(0, kSlideDistance));
    m_slideOut->start();
}

void PreBreakReminder::postAndClose(const QString& event, const QVariant& payload)
{
    // A preview card ignores the snooze and start buttons: nothing is posted and it stays open.
    if (m_preview)
        return;
    // If a handler of the posted event deletes the card, the QPointer becomes null and the close
    // is skipped.
    const QPointer<PreBreakReminder> self(this);
    EventBus::instance()->post(event, payload);
    if (self)
        fadeOutAndClose();
}

void PreBreakReminder::onCloseClicked()
{
    fadeOutAndClose();
}

void PreBreakReminder::on_btnAdd2m_clicked()
{
    // The payload is the button's number: 2, 5 or 10.
    postAndClose(Events::TimerDelay, 2);
}

void PreBreakReminder::on_btnAdd5m_clicked()
{
    postAndClose(Events::TimerDelay, 5);
}

void PreBreakReminder::on_btnAdd10m_clicked()
{
    postAndClose(Events::TimerDelay, 10);
}

void PreBreakReminder::on_btnStartBreak_clicked()
{
    // Starting the break carries no payload.
    postAndClose(Events::TimerBreak, QVariant());
}

int PreBreakReminder::windowHeightForContent(int contentHeight) const
{
    const QMargins m = ui->mainLayout->contentsMargins();
    // Adds the layout's top and bottom margins: content 60 with margins of 8 and 8 gives 76.
    return contentHeight + m.top() + m.bottom();
}

int PreBreakReminder::contentHeightForProgress(double progress)
{
    // Progress is clamped to 0..1 and the footer's share rounded: 0.5 gives 60 + 25 = 85, and 0.33
    // gives 60 + 17 = 77.
    return kCollapsedHeight + int(std::lround(kFooterHeight * std::clamp(progress, 0.0, 1.0)));
}

void PreBreakReminder::resizeToContent(int contentHeight)
{
    // The frame's fixed height is what the layout sizes the card from.
    ui->containerFrame->setFixedHeight(contentHeight);
    // The layout keeps the window's minimum at the old height until it runs again; run it now so
    // a shrinking card really shrinks.
    ui->mainLayout->activate();
    resize(width(), windowHeightForContent(contentHeight));
}

void PreBreakReminder::setHoverProgress(double value)
{
    // One value sets the height, both opacities and the chevron together, so animation frames and
    // direct calls leave the card consistent; the two opacities always add up to 1.
    const double p = std::clamp(value, 0.0, 1.0);
    m_hoverProgress = p;
    resizeToContent(contentHeightForProgress(p));
    // The footer shows at any progress above 0 so that it can fade in, and hides only at exactly
    // 0.
    if (p > 0.0)
        ui->footerSection->show();
    m_footerOpacity->setOpacity(p);
    m_chevronOpacity->setOpacity(1.0 - p);
    // As it fades, the chevron moves up to 5 px down, replacing any bounce offset.
    m_snoozeChevronBounce = 5.0 * p;
    placeChevron(m_snoozeChevronBounce);
    if (p <= 0.0)
        ui->footerSection->hide();
}

void PreBreakReminder::setSnoozeChevronBounce(double value)
{
    m_snoozeChevronBounce = value;
    placeChevron(value);
}

void PreBreakReminder::updateSnoozeChevron()
{
    placeChevron(m_snoozeChevronBounce);
}

void PreBreakReminder::setExpanded(bool expanded)
{
    // Repeated enters or leaves change nothing.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_hoverAnimation->stop();

    const double target = expanded ? 1.0 : 0.0;
    const double current = m_hoverProgress;
    // Adding 1 to both sides lets qFuzzyCompare handle values near 0; when already at the target,
    // it is applied without an animation.
    if (qFuzzyCompare(1.0 + current, 1.0 + target)) {
        setHoverProgress(target);
        return;
    }
    if (expanded) {
        // Expanding stops the bounce and shows the footer before the first frame.
        m_chevronBounce->stop();
        ui->footerSection->show();
    }
    m_hoverAnimation->setStartValue(current);
    m_hoverAnimation->setEndValue(target);
    // The duration scales with the distance left: going from 0.25 to 1 takes 300 ms, and never
    // less than 1 ms.
    m_hoverAnimation->setDuration(std::max(1, int(std::lround(std::abs(target - current) * kFullHoverMs))));
    m_hoverAnimation->start();
}

void PreBreakReminder::onMouseEvent(bool entered)
{
    // Only the compact card reacts to the pointer; the full card keeps its footer.
    if (m_compact)
        setExpanded(entered);
}

// Presses and drags on the card do nothing.
void PreBreakReminder::mousePressEvent(QMouseEvent*)
{
}

void PreBreakReminder::mouseMoveEvent(QMouseEvent*)
{
}

void PreBreakReminder::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Qt's own enter and leave events lead to the same setExpanded as onMouseEvent; the equality
    // check there absorbs duplicates.
    if (m_compact)
        setExpanded(true);
}

void PreBreakReminder::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_compact)
        setExpanded(false);
}

void PreBreakReminder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Starting height by form: 60 compact, 110 full, plus the layout margins.
    resizeToContent(m_compact ? kCollapsedHeight : kExpandedHeight);

    const QPoint target = finalTopPosition();
    // Starts kSlideDistance above the resting place; any slide still running is stopped before the
    // new one begins.
    move(target - QPoint(0, kSlideDistance));
    m_slideOut->stop();
    m_slideIn->stop();
    // Applies the starting look of the form without animation.
    setHoverProgress(m_compact ? 0.0 : 1.0);

    m_slideIn->setStartValue(pos());
    m_slideIn->setEndValue(target);
    m_slideIn->start();
}
