#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "breaks/timer.h"
#include "display/display.h"
#include "focus/focus.h"
#include "options/options.h"
#include "platform/appactivationmonitor.h"
#include "platform/fullscreendetector.h"
#include "platform/mouseinactivitymonitor.h"
#include "platform/osxhelper.h"
#include "platform/screenunlockmonitor.h"
#include "shell/menu/contextmenu.h"
#include "shell/menu/menubarstatus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QStackedWidget>
#include <QTimer>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("main.qss"), QStringLiteral("common.qss")});

    // The pages, until the sidebar's page stack holds them.
    auto* pages = new QStackedWidget(ui->right_container);
    ui->right_container->layout()->addWidget(pages);
    pages->addWidget(new Display);
    pages->addWidget(new Timer);
    pages->addWidget(new Focus);
    pages->addWidget(new Options);
    pages->setCurrentIndex(0);

    // The spotlight follows the front window through it.
    AppActivationMonitor::instance()->start();

    connect(ui->closeButton, &QPushButton::clicked, this, &MainWindow::OnClose);
    connect(ui->minButton, &QPushButton::clicked, this, &QWidget::showMinimized);

    // Quit on a later turn: the poster (a menu action) finishes before the loop ends.
    EventBus::instance()->subscribe(Events::AppExiting, this, [this](const QVariant&) {
        QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
    });

    subscribeTrayEvents();
    InitTray();
    startBreakMonitors();
}

MainWindow::~MainWindow()
{
    MenuBarStatus::instance()->setMenuModelProvider({});
    MenuBarStatus::instance()->setVisible(false);
    delete contextMenu;
    contextMenu = nullptr;
    AppActivationMonitor::instance()->stop();
    stopBreakMonitors();
}

void MainWindow::ShowForegroundWindow()
{
    OSXHelper::showDockIcon();
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::OnClose()
{
    setVisible(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        InitTray();   // the menu in the new language
    }
}

// ---- Menu-bar item ------------------------------------------------------------------------------

void MainWindow::subscribeTrayEvents()
{
    EventBus* bus = EventBus::instance();
    bus->subscribe(Events::AppTray, this, [this](const QVariant&) { RefreshTrayPresentation(); });
    bus->subscribe(Events::SettingTrayCountdownTextChanged, this, [this](const QVariant&) { RefreshTrayPresentation(); });
    for (const QString* name : {&Events::TimerPaused, &Events::TimerResume, &Events::TimerRestart, &Events::TimerDelay,
                                &Events::TimerBreak, &Events::TimerConfigChanged, &Events::DisplayConfigChanged,
                                &Events::DisplayStateChanged, &Events::FocusConfigChanged})
        bus->subscribe(*name, this, [this](const QVariant&) { RefreshContextMenuAsync(); });
}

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

// ---- Monitors of the break cycle ----------------------------------------------------------------

void MainWindow::startBreakMonitors()
{
    // The pointer sampled every second, idle after 30 s; the Timer page takes its signals itself.
    MouseInactivityMonitor::GetInstance()->startMonitoring(1000, 30);

    auto post = [](const QString& event) { return [event] { EventBus::instance()->post(event); }; };
    FullScreenDetector* fullScreen = FullScreenDetector::GetInstance(nullptr);
    connect(fullScreen, &FullScreenDetector::fullScreenAppDetected, this, post(Events::FullscreenAppDetected));
    connect(fullScreen, &FullScreenDetector::fullScreenAppExited, this, post(Events::FullscreenAppExited));
    fullScreen->startDetection(2000);

    screenUnlockMonitor.reset(ScreenUnlockMonitorFactory::createMonitor(nullptr));
    if (!screenUnlockMonitor) {
        qDebug("Screen unlock monitor not supported on current platform");
        return;
    }
    connect(screenUnlockMonitor.get(), &ScreenUnlockMonitor::screenLocked, this, post(Events::SystemLocked));
    connect(screenUnlockMonitor.get(), &ScreenUnlockMonitor::screenUnlocked, this, post(Events::SystemUnlocked));
    screenUnlockMonitor->start();
}

void MainWindow::stopBreakMonitors()
{
    MouseInactivityMonitor::GetInstance()->stopMonitoring();
    FullScreenDetector::GetInstance(nullptr)->stopDetection();
    if (screenUnlockMonitor) {
        screenUnlockMonitor->stop();
        screenUnlockMonitor.reset();
    }
}
