/*
 * Builds the navigation buttons from the form, gives them ids from 0 in the group's order so a
 * clicked id is the page index, and forwards both clicks and SwitchPage calls as notifySwitchPage.
 * Labels are set again on each language change.
 */
#include "sidebar.h"

#include "ui_sidebar.h"

#include <QButtonGroup>
#include <QEvent>

Sidebar::Sidebar(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Sidebar>())
{
    ui->setupUi(this);
    retranslate();
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &Sidebar::SwitchPageSlots);
    // The form numbers its buttons itself (negative ids): give them their tab numbers.
    const QList<QAbstractButton*> buttons = ui->buttonGroup->buttons();
    for (int id = 0; id < buttons.size(); ++id)
        ui->buttonGroup->setId(buttons[id], id);
}

Sidebar::~Sidebar() = default;

void Sidebar::SwitchPage(Tab tab)
{
    const QList<QAbstractButton*> buttons = ui->buttonGroup->buttons();
    // A tab outside the buttons, such as 5 with five buttons, is ignored.
    if (tab < 0 || tab >= buttons.size())
        return;
    // setChecked does not emit the group's idClicked, so the page request is emitted here.
    buttons[tab]->setChecked(true);
    emit notifySwitchPage(tab);
}

void Sidebar::SwitchPageSlots(int index)
{
    emit notifySwitchPage(index);
}

void Sidebar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void Sidebar::retranslate()
{
    // The form's texts are restored first, then replaced by the spaced labels.
    ui->retranslateUi(this);
    ui->display_btn->spacedText(tr("Display"));
    ui->timer_btn->spacedText(tr("Break"));
    ui->focus_btn->spacedText(tr("Focus"));
    ui->options_btn->spacedText(tr("Options"));
    ui->about_btn->spacedText(tr("About"));
}
