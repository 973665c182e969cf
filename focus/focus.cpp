#include "focus.h"

#include "ui_focus.h"

#include "core/qhelper.h"
#include "focus/focusblursettings.h"
#include "focus/focusreadsettings.h"

#include <QButtonGroup>
#include <QEvent>

Focus::Focus(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Focus>())
{
    // The sheet before any child exists, and both pages built inside their stack: each widget
    // is polished once.
    qhelper::ApplyStyle(this, QStringLiteral("focus.qss"));
    ui->setupUi(this);
    addPage(new FocusReadSettings(ui->stackedWidget), QStringLiteral("focus_read"));
    addPage(new FocusBlurSettings(ui->stackedWidget), QStringLiteral("focus_blur"));
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &Focus::onTabChanged);
    // uic numbers the group's buttons negatively: the tab index is the id.
    const QList<QAbstractButton*> buttons = ui->buttonGroup->buttons();
    for (int i = 0; i < buttons.size(); ++i)
        ui->buttonGroup->setId(buttons[i], i);
}

Focus::~Focus() = default;

void Focus::addPage(QWidget* page, const QString& objectName)
{
    page->setObjectName(objectName);
    qhelper::AddStackPage(ui->stackedWidget, page);
}

void Focus::onTabChanged(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
}

void Focus::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
