#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "display/displayctrl.h"
#include "platform/osxhelper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    m_displayCtrl = new DisplayCtrl(this);
    m_displayCtrl->UpdateDeviceIdScreenId();
    m_displayCtrl->InitDisplay();
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("main.qss"), QStringLiteral("common.qss")});

    connect(ui->closeButton, &QPushButton::clicked, this, &MainWindow::OnClose);
    connect(ui->minButton, &QPushButton::clicked, this, &QWidget::showMinimized);

    // Quit on a later turn: the poster (a menu action) finishes before the loop ends.
    EventBus::instance()->subscribe(Events::AppExiting, this, [this](const QVariant&) {
        QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
    });
}

MainWindow::~MainWindow() = default;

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
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
