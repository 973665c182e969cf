#include "options.h"
#include "ui_options.h"

#include "core/qhelper.h"

#include <QButtonGroup>
#include <QEvent>

Options::Options(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Options>())
{
    // Building the form builds the four pages, each loading its settings.
    ui->setupUi(this);
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("common.qss"), QStringLiteral("options.qss")});
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &Options::switchPage);
    // The form leaves the ids to the group (negative); a tab's id is its page's index.
    const QList<QAbstractButton*> tabs = ui->buttonGroup->buttons();
    for (int id = 0; id < tabs.size(); ++id)
        ui->buttonGroup->setId(tabs.at(id), id);
}

Options::~Options() = default;

void Options::switchPage(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
}

void Options::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
