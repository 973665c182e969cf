#include "focus.h"

#include "ui_focus.h"

#include "core/qhelper.h"

#include <QButtonGroup>
#include <QEvent>

Focus::Focus(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Focus>())
{
    ui->setupUi(this);
    qhelper::ApplyStyle(this, QStringLiteral("focus.qss"));
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &Focus::onTabChanged);
    // uic numbers the group's buttons negatively: the tab index is the id.
    const QList<QAbstractButton*> buttons = ui->buttonGroup->buttons();
    for (int i = 0; i < buttons.size(); ++i)
        ui->buttonGroup->setId(buttons[i], i);
}

Focus::~Focus() = default;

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
