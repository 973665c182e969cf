#include "rightcontent.h"

#include "ui_rightcontent.h"

#include "breaks/timer.h"
#include "controls/keyboardfocus.h"
#include "controls/valuewheel.h"
#include "core/qhelper.h"
#include "display/display.h"
#include "focus/focus.h"
#include "options/options.h"
#include "shell/about.h"

#include <QEvent>

RightContent::RightContent(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::RightContent>())
{
    ui->setupUi(this);
    // The wheel over the pages and their dialogs scrolls and changes no value.
    valuewheel::install();
    addPage(createDisplayPage(), QStringLiteral("display"));
    addPage(createTimerPage(), QStringLiteral("timer"));
    addPage(createFocusPage(), QStringLiteral("focus"));
    addPage(createOptionsPage(), QStringLiteral("options"));
    addPage(createAboutPage(), QStringLiteral("about"));
    // The main window shows the Display page once it is built.
    qhelper::SetStackPage(ui->stackedWidget, 1);
}

RightContent::~RightContent() = default;

QStackedWidget* RightContent::stack() const
{
    return ui->stackedWidget;
}

QWidget* RightContent::createDisplayPage()
{
    return new Display(ui->stackedWidget);
}

QWidget* RightContent::createTimerPage()
{
    return new Timer(ui->stackedWidget);
}

QWidget* RightContent::createFocusPage()
{
    return new Focus(ui->stackedWidget);
}

QWidget* RightContent::createOptionsPage()
{
    return new Options(ui->stackedWidget);
}

QWidget* RightContent::createAboutPage()
{
    return new About(ui->stackedWidget);
}

void RightContent::addPage(QWidget* page, const QString& objectName)
{
    page->setObjectName(objectName);
    // Every control on the page shows the focus the keyboard brings to it.
    keyboardfocus::followAll(page);
    qhelper::AddStackPage(ui->stackedWidget, page);
}

void RightContent::OnSwitchPage(int index)
{
    qhelper::SetStackPage(ui->stackedWidget, index);
}

void RightContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
