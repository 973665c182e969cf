#include "options.h"
#include "ui_options.h"

#include "core/qhelper.h"
#include "options/optionsdisplay.h"
#include "options/optionsgeneral.h"
#include "options/optionshotkey.h"
#include "options/optionstimer.h"

#include <QButtonGroup>
#include <QEvent>

Options::Options(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Options>())
{
    // The sheet before any child exists, and the pages built inside their stack: each widget
    // is polished once.
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("common.qss"), QStringLiteral("options.qss")});
    ui->setupUi(this);
    // The four pages, in tab order, each loading its settings.
    addPage(new OptionsGeneral(ui->stackedWidget), QStringLiteral("page"));
    addPage(new OptionsTimer(ui->stackedWidget), QStringLiteral("page_2"));
    addPage(new OptionsDisplay(ui->stackedWidget), QStringLiteral("page_3"));
    addPage(new OptionsHotkey(ui->stackedWidget), QStringLiteral("page_4"));
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &Options::switchPage);
    // The form leaves the ids to the group (negative); a tab's id is its page's index.
    const QList<QAbstractButton*> tabs = ui->buttonGroup->buttons();
    for (int id = 0; id < tabs.size(); ++id)
        ui->buttonGroup->setId(tabs.at(id), id);
}

Options::~Options() = default;

void Options::addPage(QWidget* page, const QString& objectName)
{
    page->setObjectName(objectName);
    qhelper::AddStackPage(ui->stackedWidget, page);
}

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
