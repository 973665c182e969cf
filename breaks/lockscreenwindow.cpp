/*
 * Covers one screen during a break, counts its seconds down once a second, and ends the break when
 * the count runs out or the skip button is pressed. Ending stops the count and sends
 * notifyCloseLockScreen through a static flag shared by every break window, so only the first
 * window to end sends it until resetSignalSentFlag clears the flag. The window then fades out and
 * closes, which deletes it. The background is a picture chosen in the settings and scaled to the
 * window, or the preset gradient when there is none.
 */
#include "lockscreenwindow.h"
#include "ui_lockscreenwindow.h"

#include "breaks/coveredkeyguard.h"
#include "breaks/gradientpresets.h"
#include "core/csetting.h"
#include "core/qhelper.h"
#include "platform/osxhelper.h"
#include "platform/osxmousetracking.h"
#include "sysapi/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRandomGenerator64>
#include <QScreen>
#include <QTimer>

#include <algorithm>

QMutex LockScreenWindow::s_mutex;
// Shared by every window: set by the first tryEmitSignal of a break and cleared only by
// resetSignalSentFlag.
bool LockScreenWindow::s_signalSent = false;

namespace {

constexpr int kMaxSkipWaitSeconds = 30;

int fadeDurationMs(int speed)
{
    switch (speed) {
    case FADE_SLOW:
        return 2000;
    case FADE_MEDIUM:
        return 1000;
    case FADE_FAST:
        return 500;
    case FADE_VERY_FAST:
        return 250;
    default:
        // Any other speed value falls back to 1000 ms.
        return 1000;
    }
}

// The picture named by the settings: one file, or a random one of a folder's pictures, picked
// anew on every call. Null when there is none or it cannot be decoded.
QImage loadCustomImage()
{
    CSetting* setting = CSetting::GetInstance();
    QString path;
    if (!setting->IsEnableCustomWallper() || !setting->GetLockWallpaperPath(path) || path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.isDir()) {
        const QDir dir(path);
        const QStringList files = dir.entryList(
            {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.bmp")},
            QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
        if (files.isEmpty())
            return {};
        // A different picture may come back on each call, including the reload on every resize.
        const int pick = QRandomGenerator64::global()->bounded(int(files.size()));
        return QImage(dir.filePath(files.at(pick)));
    }
    if (info.isFile())
        return QImage(path);
    return {};
}

} // namespace

LockScreenWindow::LockScreenWindow(QScreen* screen, int breakSeconds, int skipWaitSeconds, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LockScreenWindow>())
    , m_fadeIn(new QPropertyAnimation(this, "windowOpacity", this))
    , m_fadeOut(new QPropertyAnimation(this, "windowOpacity", this))
    , m_remainingSeconds(std::max(breakSeconds, 0))
    , m_skipWaitSeconds(std::clamp(skipWaitSeconds, 0, kMaxSkipWaitSeconds))
{
    ui->setupUi(this);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing deletes the window, so the fade-out's close also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    qhelper::ApplyStyle(this, QStringLiteral("lock_screen.qss"));
    // It never takes the keyboard: what it covers takes no key while it shows.
    new CoveredKeyGuard(this);

    // The native window is made here, while new panels become non-activating.
    OSXHelper::enableNonactivatingPanelSwizzle();
    OSXMouseTracking::setupMouseTracking(this);
    OSXHelper::disableNonactivatingPanelSwizzle();

    m_fadeIn->setObjectName(QStringLiteral("fadeIn"));
    m_fadeIn->setEasingCurve(QEasingCurve::InOutQuad);
    m_fadeOut->setObjectName(QStringLiteral("fadeOut"));
    m_fadeOut->setDuration(200);
    // The fade-out always starts from full opacity, whatever opacity the window had.
    m_fadeOut->setStartValue(1.0);
    m_fadeOut->setEndValue(0.0);
    m_fadeOut->setEasingCurve(QEasingCurve::InQuad);
    connect(m_fadeOut, &QPropertyAnimation::finished, this, &QWidget::close);

    InitCtrls();
    if (screen)
        setGeometry(screen->geometry());
    // Loaded after setGeometry so the picture is scaled to the screen's size.
    loadWallpaper();
}

LockScreenWindow::~LockScreenWindow()
{
    m_fadeIn->stop();
    m_fadeOut->stop();
}

void LockScreenWindow::resetSignalSentFlag()
{
    QMutexLocker lock(&s_mutex);
    s_signalSent = false;
}

void LockScreenWindow::tryEmitSignal()
{
    bool first = false;
    {
        QMutexLocker lock(&s_mutex);
        if (!s_signalSent) {
            s_signalSent = true;
            first = true;
        }
    }
    // Emitted outside the lock: a receiver may start the next break from its handler.
    if (first)
        emit notifyCloseLockScreen();
}

void LockScreenWindow::fadeOutAndClose()
{
    if (m_fadeOut->state() != QAbstractAnimation::Running)
        m_fadeOut->start();
}

void LockScreenWindow::endBreak()
{
    // Stopped first so no further tick can run endBreak again while the window fades.
    if (m_countdownTimer)
        m_countdownTimer->stop();
    // Guards against a receiver of notifyCloseLockScreen deleting this window during the
    // synchronous emit.
    const QPointer<LockScreenWindow> self(this);
    tryEmitSignal();
    if (self)
        fadeOutAndClose();
}

void LockScreenWindow::setSkipWaitSeconds(int seconds)
{
    m_skipWaitSeconds = std::clamp(seconds, 0, kMaxSkipWaitSeconds);
    ui->skip_btn->setWaitSeconds(m_skipWaitSeconds);
}

void LockScreenWindow::updateGeometry(QScreen* screen)
{
    if (screen)
        setGeometry(screen->geometry());
}

void LockScreenWindow::KeepTop()
{
}

QString LockScreenWindow::countdownText(int seconds)
{
    const int s = std::max(seconds, 0);
    // Minutes are not wrapped into hours: 3725 seconds reads 62:05, and a negative count reads
    // 00:00.
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void LockScreenWindow::InitCtrls()
{
    CSetting* setting = CSetting::GetInstance();
    UpdateDateTime();
    ui->countdownLabel->setTimeText(countdownText(m_remainingSeconds));

    ui->skip_btn->setReadyText(ui->skip_btn->text());
    ui->skip_btn->setHoldingText(tr("Keep holding"));
    ui->skip_btn->setWaitSeconds(m_skipWaitSeconds);
    // With forced rest the skip button is hidden, so only the countdown ends the break.
    if (setting->IsEnableForceRest())
        ui->skip_btn->hide();
    else
        ui->skip_btn->startWaiting();

    // Without translucency the window stays opaque and appears at once, fading or not.
    if (setting->IsEnableLockAlpha()) {
        const double opacity = setting->GetLockAlpha() / 100.0;
        if (setting->IsEnableLockFade()) {
            m_fadeIn->setEndValue(opacity);
            startFadeAnimation();
        } else {
            setWindowOpacity(opacity);
        }
    }

    connect(ui->skip_btn, &QPushButton::clicked, this, &LockScreenWindow::endBreak);

    // Started after the first text is set, so the full break length shows for the first second.
    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    connect(m_countdownTimer, &QTimer::timeout, this, &LockScreenWindow::updateCountdown);
    m_countdownTimer->start(1000);
}

void LockScreenWindow::startFadeAnimation()
{
    if (m_fadeIn->state() == QAbstractAnimation::Running)
        m_fadeIn->stop();
    // Set to zero before the animation starts, so the window never shows at full opacity first.
    setWindowOpacity(0.0);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setDuration(fadeDurationMs(CSetting::GetInstance()->GetLockFadeSpeed()));
    m_fadeIn->start();
}

void LockScreenWindow::UpdateDateTime()
{
    const QDateTime now = sysapi::clock::localNow();
    int hour = now.time().hour();
    if (!CSetting::GetInstance()->IsEnable24Format())
        hour %= 12;   // 0..11 without a mark: 12:05 reads 00:05
    ui->timeLabel->setText(QStringLiteral("%1:%2")
                               .arg(hour, 2, 10, QLatin1Char('0'))
                               .arg(now.time().minute(), 2, 10, QLatin1Char('0')));
    const QDate date = now.date();
    // Month and day are written without leading zeros.
    ui->dateLabel->setText(QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day()));
}

void LockScreenWindow::updateCountdown()
{
    // Ends one tick after reaching zero: a 2-second break shows 00:02, 00:01 and 00:00, and ends
    // on the third tick.
    if (m_remainingSeconds < 1) {
        endBreak();
        return;
    }
    --m_remainingSeconds;
    ui->countdownLabel->setTimeText(countdownText(m_remainingSeconds));
    // The clock line is refreshed along with the countdown, once a second.
    UpdateDateTime();
}

void LockScreenWindow::loadWallpaper()
{
    const QImage image = loadCustomImage();
    if (image.isNull()) {
        m_wallpaper = QPixmap();
        return;
    }
    // Stretched to the window's size without keeping the aspect ratio.
    m_wallpaper = QPixmap::fromImage(image.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void LockScreenWindow::on_lockos_btn_clicked()
{
    // Reached through setupUi's by-name connection to the clicked signal of lockos_btn.
    if (!OSXHelper::lockScreen())
        qWarning("Failed to lock macOS session from lock screen button.");
}

// Clicks on the window itself do nothing; the buttons get their own events.
void LockScreenWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void LockScreenWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void LockScreenWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void LockScreenWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void LockScreenWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed; other keys go to the base handler.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LockScreenWindow::paintEvent(QPaintEvent* event)
{
    {
        // Scoped so this painter ends before the base class paints.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_wallpaper.isNull())
            painter.fillRect(rect(), makePresetGradient(CSetting::GetInstance()->GetLockBgStyle(), width(), height()));
        else
            painter.drawPixmap(rect(), m_wallpaper);
    }
    QWidget::paintEvent(event);
}

void LockScreenWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Reloaded so the picture matches the new size.
    loadWallpaper();
}
