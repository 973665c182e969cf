#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "controls/keyboardfocus.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "display/solartimes.h"
#include "platform/appactivationmonitor.h"
#include "platform/fullscreendetector.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/osxhelper.h"
#include "platform/screenunlockmonitor.h"
#include "shell/activityreport.h"
#include "shell/appupdater.h"
#include "shell/feedback.h"
#include "menu/contextmenu.h"
#include "menu/menubarstatus.h"
#include "sysapi/windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QWindow>
#include <QIcon>
#include <QPointer>

namespace {
constexpr int kInactivityPollMs = 1000;
constexpr int kInactivityThresholdSeconds = 30;
constexpr int kFullScreenPollMs = 2000;
constexpr int kUpdateCheckIntervalSeconds = 18000;
constexpr int kUpdateRetryMs = 300;
constexpr int kUpdateRetryLimit = 20;
} // namespace

// ---- Construction --------------------------------------------------------------------------

MainWindow::MainWindow(QWidget* parent)
    : FramelessWindowMixin<QMainWindow>(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , foregroundTimer(new QTimer(this))
    , updater(new AppUpdater(this))
{
    // Flags and sheet come before the form, so every widget the form builds is polished once,
    // under the sheets it will be shown with: new flags re-parent the window, and a new sheet
    // restyles, which would walk every widget built by then again.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("main.qss"), QStringLiteral("common.qss")});
    // The form builds the sidebar and the page stack, and the stack builds every page, each
    // with its own subscriptions: their handlers run before the window's.
    ui->setupUi(this);
    setupFrame();
    connectNavigation();
    connectUpdater();
    installDockHandler();
    subscribeEvents();
    InitTray();
    startMonitors();
    ui->sidebar->SwitchPage(Sidebar::Display);
    initScreenUnlockMonitor();
    startSunriseSunsetThread();
    CheckTimeZoneDaylight();
    SyncAutoRunWithSystem(CSetting::GetInstance()->IsEnableAutoRun());
    StartBackgroundUpdate();
    ReportActive();
}

void MainWindow::setupFrame()
{
    titleWidget = ui->header;
    // From here on the native close button posts "app_close".
    setupTitleBar(true, true);
    // Where the header shows (no native title bar), its buttons are stops of the Tab chain.
    keyboardfocus::followAll(ui->header);
}

void MainWindow::connectNavigation()
{
    connect(ui->sidebar, &Sidebar::notifySwitchPage, ui->content, &RightContent::OnSwitchPage);
    connect(ui->closeButton, &QPushButton::clicked, this, &MainWindow::OnClose);
    connect(ui->minButton, &QPushButton::clicked, this, &QWidget::showMinimized);
}

void MainWindow::connectUpdater()
{
    connect(updater, &AppUpdater::updateAvailable, this, [] { qDebug() << "Update available"; });
    connect(updater, &AppUpdater::updateNotAvailable, this, [] { qDebug() << "No update available"; });
    connect(updater, &AppUpdater::updateError, this, [](const QString& error) { qDebug() << "Update error:" << error; });
    connect(updater, &AppUpdater::updateCheckFinished, this, &MainWindow::TryRunPendingUpdateCheck);
    connect(updater, &AppUpdater::updateCycleFinished, this, &MainWindow::TryRunPendingUpdateCheck);

    updateCheckRetryTimer.setSingleShot(true);
    connect(&updateCheckRetryTimer, &QTimer::timeout, this, &MainWindow::TryRunPendingUpdateCheck);
}

void MainWindow::installDockHandler()
{
    // A Dock click shows the window on a later turn, outside the system's callback.
    OSXHelper::installDockReopenHandler([this] {
        QMetaObject::invokeMethod(this, [this] { ShowForegroundWindow(); }, Qt::QueuedConnection);
    });
}

void MainWindow::subscribeEvents()
{
    EventBus* bus = EventBus::instance();
    bus->subscribe(Events::FloatLClick, this, [this](const QVariant&) {
        RunAfterTrayMenuIdle([this] { ShowForegroundWindow(); });
    });
    bus->subscribe(Events::AppExiting, this, [](const QVariant&) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    });
    bus->subscribe(Events::UiOptions, this, [this](const QVariant&) {
        RunAfterTrayMenuIdle([this] {
            ui->sidebar->SwitchPage(Sidebar::Options);
            ShowForegroundWindow();
        });
    });
    bus->subscribe(Events::UpdateManualCheck, this, [this](const QVariant&) { CheckForUpdates(); });
    bus->subscribe(Events::AppAutoUpdate, this, [this](const QVariant&) { StartBackgroundUpdate(); });
    bus->subscribe(Events::AppAutoRun, this, [this](const QVariant& data) { SyncAutoRunWithSystem(data.toBool()); });
    bus->subscribe(Events::AppClose, this, [this](const QVariant&) {
        qDebug() << "app_close";
        setVisible(false);
    });
    bus->subscribe(Events::UiFeedback, this, [this](const QVariant&) {
        RunAfterTrayMenuIdle([this] {
            ShowForegroundWindow();
            Feedback dialog(this);
            dialoghook::exec(dialog);
        });
    });
    bus->subscribe(Events::AppTray, this, [this](const QVariant&) { RefreshTrayPresentation(); });
    bus->subscribe(Events::SettingTrayCountdownTextChanged, this, [this](const QVariant&) { RefreshTrayPresentation(); });
    for (const QString* name : {&Events::TimerPaused, &Events::TimerResume, &Events::TimerRestart, &Events::TimerDelay,
                                &Events::TimerBreak, &Events::TimerConfigChanged, &Events::DisplayConfigChanged,
                                &Events::DisplayStateChanged, &Events::FocusConfigChanged})
        bus->subscribe(*name, this, [this](const QVariant&) { RefreshContextMenuAsync(); });
}

void MainWindow::startMonitors()
{
    MouseInactivityMonitor::GetInstance()->startMonitoring(kInactivityPollMs, kInactivityThresholdSeconds);
    FullScreenDetector* fullScreen = FullScreenDetector::GetInstance(nullptr);
    connect(fullScreen, &FullScreenDetector::fullScreenAppDetected, this, &MainWindow::onFullScreenAppDetected);
    connect(fullScreen, &FullScreenDetector::fullScreenAppExited, this, &MainWindow::onFullScreenAppExited);
    AppActivationMonitor::instance()->start();
    fullScreen->startDetection(kFullScreenPollMs);
}

void MainWindow::startSunriseSunsetThread()
{
    sunriseSunsetThread = std::thread(&MainWindow::BackgroundThread, this);
}

// ---- Destruction ---------------------------------------------------------------------------

MainWindow::~MainWindow()
{
    OSXHelper::clearDockReopenHandler();
    MenuBarStatus::instance()->setMenuModelProvider({});
    MenuBarStatus::instance()->setVisible(false);
    delete contextMenu;
    contextMenu = nullptr;
    AppActivationMonitor::instance()->stop();
    MouseInactivityMonitor::GetInstance()->stopMonitoring();
    FullScreenDetector::GetInstance(nullptr)->stopDetection();
    if (screenUnlockMonitor) {
        screenUnlockMonitor->stop();
        delete screenUnlockMonitor;
        screenUnlockMonitor = nullptr;
    }
    // A start-up lookup still running is waited for.
    if (sunriseSunsetThread.joinable())
        sunriseSunsetThread.join();
    ui.reset();
}

// ---- Showing and hiding ----------------------------------------------------------------------

void MainWindow::ShowForegroundWindow()
{
    OSXHelper::showDockIcon();
    // Minimized once and brought back by the window manager, a hidden window would map minimized.
    if (!isVisible())
        sysapi::windows::clearMinimizedStart(sysapi::windows::numberForView(winId()));
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::OnClose()
{
    setVisible(false);
}

void MainWindow::setVisible(bool visible)
{
    // Before the window system learns of the window, so it is shown there, not placed anew.
    // Only where it is still on a screen: a monitor unplugged since leaves placing to the system.
    if (visible && !isVisible() && lastPosition && !isMaximized() && !isFullScreen()
        && QGuiApplication::screenAt(QRect(*lastPosition, frameGeometry().size()).center())) {
        move(*lastPosition);
        // A hidden window that keeps its native window is not told an unchanged position, and
        // without being told it the window manager places the window anew.
        if (QWindow* handle = windowHandle())
            handle->setFramePosition(*lastPosition);
    }
    FramelessWindowMixin<QMainWindow>::setVisible(visible);
}

void MainWindow::showEvent(QShowEvent* event)
{
    FramelessWindowMixin<QMainWindow>::showEvent(event);
    OSXHelper::showDockIcon();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // The window system forgets a position the user gave by dragging once the window is gone.
    if (!event->spontaneous())
        lastPosition = pos();
    FramelessWindowMixin<QMainWindow>::hideEvent(event);
    // With the menu-bar icon off the Dock icon stays, so a click on it can bring the window back.
    QTimer::singleShot(0, this, [] {
        if (CSetting::GetInstance()->IsClose2Tray())
            OSXHelper::hideDockIcon();
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    OnClose();
    // Accepted, so the application's own quit, which first closes every window, goes ahead;
    // a close alone never ends the program (see startup::createMainWindow).
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    FramelessWindowMixin<QMainWindow>::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        InitTray();   // the menu in the new language
    }
}

void MainWindow::ShowDockIcon()
{
    OSXHelper::showDockIcon();
}

void MainWindow::HideDockIcon()
{
    OSXHelper::hideDockIcon();
}

// ---- Menu-bar item ------------------------------------------------------------------------------

void MainWindow::InitTray()
{
    auto* fresh = new ContextMenu(this);
    delete contextMenu;
    contextMenu = fresh;

    QIcon icon(QStringLiteral(":/res/images/main_bar.png"));
    icon.setIsMask(true);
    MenuBarStatus* status = MenuBarStatus::instance();
    status->setMenuModelProvider([this]() -> QList<ContextMenuModel::Item> {
        return contextMenu ? contextMenu->buildModel() : QList<ContextMenuModel::Item>{};
    });
    status->setIcon(icon, true);
    status->setTemplate(true);
    RefreshTrayPresentation();
    RefreshContextMenuAsync();
}

void MainWindow::RefreshTrayPresentation()
{
    CSetting* settings = CSetting::GetInstance();
    const bool visible = settings->IsClose2Tray();
    const bool countdown = settings->IsShowTrayCountdownText();
    MenuBarStatus* status = MenuBarStatus::instance();
    status->setVisible(visible);
    status->setDisplayMode(countdown ? MenuBarStatus::IconAndText : MenuBarStatus::IconOnly);
    // The countdown text itself comes from the break timer while it is shown.
    if (!(countdown && visible))
        status->setTitle(QString());
}

void MainWindow::RefreshContextMenuAsync()
{
    QTimer::singleShot(0, this, [this] {
        if (!contextMenu)
            return;
        RefreshTrayPresentation();
        MenuBarStatus::instance()->syncMenu();
    });
}

void MainWindow::RunAfterTrayMenuIdle(std::function<void()> job)
{
    QPointer<MainWindow> self(this);
    MenuBarStatus::instance()->runAfterNativeMenuIdle([self, job = std::move(job)] {
        if (self)
            job();
    });
}

// ---- Update checks ---------------------------------------------------------------------------

void MainWindow::CheckForUpdates()
{
    if (!updater)
        return;
    pendingManualUpdateCheck = true;
    updateCheckRetries = 0;
    TryRunPendingUpdateCheck();
}

void MainWindow::TryRunPendingUpdateCheck()
{
    if (!updater || !pendingManualUpdateCheck)
        return;
    if (updater->canCheckForUpdates()) {
        pendingManualUpdateCheck = false;
        updateCheckRetries = 0;
        updateCheckRetryTimer.stop();
        updater->checkForUpdates();
        return;
    }
    SchedulePendingUpdateCheckRetry();
}

void MainWindow::SchedulePendingUpdateCheckRetry()
{
    if (updateCheckRetries >= kUpdateRetryLimit) {
        // Dropped without a message.
        pendingManualUpdateCheck = false;
        updateCheckRetries = 0;
        return;
    }
    if (!updateCheckRetryTimer.isActive()) {
        ++updateCheckRetries;
        updateCheckRetryTimer.start(kUpdateRetryMs);
    }
}

void MainWindow::StartBackgroundUpdate()
{
    if (CSetting::GetInstance()->IsEnableAutoUpdate()) {
        updater->setAutomaticCheckForUpdatesEnabled(true);
        updater->setUpdateCheckInterval(kUpdateCheckIntervalSeconds);
        updater->checkForUpdatesInBackground();
    } else {
        updater->setAutomaticCheckForUpdatesEnabled(false);
    }
}

// ---- Start-up work ---------------------------------------------------------------------------

void MainWindow::SyncAutoRunWithSystem(bool enabled)
{
    OSXHelper::setAutoStartEnabled(enabled);
}

void MainWindow::CheckTimeZoneDaylight()
{
    // Switched off at every start in a zone without daylight saving, whatever the user chose.
    if (!common_funs::IsZoneSupportDaylight()) {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableAutoDaylightSavingTime(false);
        settings->SaveSetting();
    }
}

void MainWindow::BackgroundThread()
{
    UpdateSunriseSunset();
}

// Runs on the start-up thread; the settings store serialises its accesses itself.
void MainWindow::UpdateSunriseSunset()
{
    CSetting* settings = CSetting::GetInstance();
    if (!settings->IsEnableSunset() || !settings->IsEnableAutoLocation())
        return;
    SolarTimes::TimeSpan sunrise;
    SolarTimes::TimeSpan sunset;
    if (!common_funs::GetSunsetSunrise(sunrise, sunset))
        return;
    common_funs::StoreSunriseSunset(sunrise, sunset);
}

void MainWindow::initScreenUnlockMonitor()
{
    screenUnlockMonitor = ScreenUnlockMonitorFactory::createMonitor(this);
    if (!screenUnlockMonitor) {
        qDebug() << "Screen unlock monitor not supported on current platform";
        return;
    }
    connect(screenUnlockMonitor, &ScreenUnlockMonitor::screenLocked, this, &MainWindow::onScreenLocked);
    connect(screenUnlockMonitor, &ScreenUnlockMonitor::screenUnlocked, this, &MainWindow::onScreenUnlocked);
    screenUnlockMonitor->start();
}

void MainWindow::ReportActive()
{
    activityreport::send(this);
}

// ---- Platform signals ------------------------------------------------------------------------

void MainWindow::onFullScreenAppDetected(QString appName)
{
    Q_UNUSED(appName);
    EventBus::instance()->post(Events::FullscreenAppDetected, QVariant());
}

void MainWindow::onFullScreenAppExited()
{
    EventBus::instance()->post(Events::FullscreenAppExited, QVariant());
}

void MainWindow::onScreenLocked(qlonglong timestamp)
{
    Q_UNUSED(timestamp);
    EventBus::instance()->post(Events::SystemLocked, QVariant());
}

void MainWindow::onScreenUnlocked(qlonglong timestamp)
{
    Q_UNUSED(timestamp);
    EventBus::instance()->post(Events::SystemUnlocked, QVariant());
}

// The foreground poll: nothing connects it and its timer never starts.
void MainWindow::CommonTimerTimeout()
{
    MonitorForegroundWindowChange();
}

void MainWindow::MonitorForegroundWindowChange()
{
    const Platform::WindowHandle current = Platform::WindowManager::instance()->getForegroundWindow();
    if (current == lastForegroundWindow)
        return;
    const Platform::WindowHandle before = lastForegroundWindow;
    lastForegroundWindow = current;
    emit foregroundWindowChange(before, current);
}
