/*
 * A table of rules: one column holds a name, and the other holds a combo box of the eight mode
 * names. initUI sets up the table, reads the two check boxes from CSetting, enables the controls
 * and fills the three sample rows. The constructor connects the check boxes, buttons and selection
 * only afterwards, so loading them fires no slot. Adding a name already in the table changes that
 * row's mode instead of adding a row. saveRules is called after each change but keeps nothing. A
 * language change rebuilds the table from the samples.
 */
#include "optionsrule.h"
#include "ui_optionsrule.h"

#include "core/csetting.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

// The names are only marked for translation here and stay in English. Each combo translates them
// as it is built, in the OptionsRule context and in this order, so index 6 is Reading.
const char* const kModeNames[] = {
    QT_TRANSLATE_NOOP("OptionsRule", "Pause"),  QT_TRANSLATE_NOOP("OptionsRule", "Health"),
    QT_TRANSLATE_NOOP("OptionsRule", "Game"),   QT_TRANSLATE_NOOP("OptionsRule", "Movie"),
    QT_TRANSLATE_NOOP("OptionsRule", "Office"), QT_TRANSLATE_NOOP("OptionsRule", "Editing"),
    QT_TRANSLATE_NOOP("OptionsRule", "Reading"), QT_TRANSLATE_NOOP("OptionsRule", "Custom"),
};

// Width of the fixed mode column, in pixels; the name column stretches over the rest.
constexpr int kModeColumnWidth = 120;

const char* const kTableStyle =
    "QTableWidget {    background-color: #ffffff;    alternate-background-color: #f5f5f5;    "
    "selection-background-color: #e0e0e0;    border: 1px solid #d0d0d0;}"
    "QHeaderView::section {    background-color: #f0f0f0;    padding: 4px;    border: none;    "
    "border-bottom: 1px solid #d0d0d0;}";

// The mode combo of a row, or null when that cell holds no QComboBox.
QComboBox* modeBox(QTableWidget* table, int row)
{
    return qobject_cast<QComboBox*>(table->cellWidget(row, 1));
}

} // namespace

OptionsRule::OptionsRule(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OptionsRule>())
{
    ui->setupUi(this);
    initUI();
    connect(ui->checkBoxDisableFullScreen, &QCheckBox::toggled, this, &OptionsRule::onDisableFullScreenToggled);
    connect(ui->checkBoxEnableCustomRules, &QCheckBox::toggled, this, &OptionsRule::onEnableCustomRulesToggled);
    connect(ui->pushButtonAdd, &QPushButton::clicked, this, &OptionsRule::onAddRuleClicked);
    connect(ui->pushButtonDelete, &QPushButton::clicked, this, &OptionsRule::onDeleteRuleClicked);
    connect(ui->tableWidgetRules, &QTableWidget::itemSelectionChanged, this, &OptionsRule::onRuleSelectionChanged);
}

OptionsRule::~OptionsRule() = default;

void OptionsRule::initUI()
{
    QTableWidget* table = ui->tableWidgetRules;
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    table->setColumnWidth(1, kModeColumnWidth);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->setStyleSheet(QString::fromLatin1(kTableStyle));

    CSetting* setting = CSetting::GetInstance();
    // The box means the opposite of the setting: it is checked when do-not-disturb in full screen
    // is off.
    ui->checkBoxDisableFullScreen->setChecked(!setting->IsDoNotDisturbInFullScreen());
    ui->checkBoxEnableCustomRules->setChecked(setting->IsExcludeRulesEnable());
    // Run before any row exists, so the delete button starts disabled: nothing is selected yet.
    updateUIState();
    loadRules();
}

void OptionsRule::loadRules()
{
    // Setting the row count to 0 removes every row together with its cell widget, so a reload
    // never doubles the samples.
    ui->tableWidgetRules->setRowCount(0);
    // Mode names as the row's combo shows them, so each row finds its entry in any language.
    addRuleToTable(QStringLiteral("chrome.exe"), tr("Reading"));
    addRuleToTable(QStringLiteral("photoshop.exe"), tr("Editing"));
    addRuleToTable(QStringLiteral("vlc.exe"), tr("Movie"));
}

void OptionsRule::addRuleToTable(const QString& name, const QString& mode)
{
    QTableWidget* table = ui->tableWidgetRules;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(name));

    auto* combo = new QComboBox(table);
    for (const char* modeName : kModeNames)
        combo->addItem(tr(modeName));
    // findText returns -1 for a name that is not in the list, and index -1 leaves the combo with
    // nothing selected.
    combo->setCurrentIndex(combo->findText(mode));
    // Connected after the mode is set, so building a row does not call saveRules.
    connect(combo, &QComboBox::currentIndexChanged, this, &OptionsRule::saveRules);
    // The table takes ownership of the combo.
    table->setCellWidget(row, 1, combo);
}

void OptionsRule::saveRules()
{
    // Rules live only in the table; there is no place for them in the settings file.
}

void OptionsRule::updateUIState()
{
    const bool custom = ui->checkBoxEnableCustomRules->isChecked();
    ui->labelRuleDescription->setEnabled(custom);
    ui->tableWidgetRules->setEnabled(custom);
    ui->lineEditRule->setEnabled(custom);
    ui->comboBoxMode->setEnabled(custom);
    ui->pushButtonAdd->setEnabled(custom);
    // Delete also needs a selected row.
    ui->pushButtonDelete->setEnabled(custom && !ui->tableWidgetRules->selectedItems().isEmpty());
}

void OptionsRule::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The combos hold names translated in the old language, so the rows are rebuilt from the
        // samples. Rows the user added are not kept.
        loadRules();
        updateUIState();
    }
}

void OptionsRule::onDisableFullScreenToggled(bool checked)
{
    // Inverted back: a checked box stores false.
    CSetting::GetInstance()->SetDoNotDisturbInFullScreen(!checked);
}

void OptionsRule::onEnableCustomRulesToggled(bool checked)
{
    CSetting::GetInstance()->SetExcludeRulesEnable(checked);
    updateUIState();
}

void OptionsRule::onAddRuleClicked()
{
    // Trimmed, so "  vlc.exe " matches the vlc.exe row.
    const QString name = ui->lineEditRule->text().trimmed();
    if (name.isEmpty())
        return;

    QTableWidget* table = ui->tableWidgetRules;
    // The translated text of the picked mode, which findText then looks up among a row combo's
    // items of the same names.
    const QString mode = ui->comboBoxMode->currentText();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        // Exact and case-sensitive: "VLC.exe" adds a new row beside vlc.exe.
        if (item && item->text() == name) {
            if (QComboBox* combo = modeBox(table, row))
                combo->setCurrentIndex(combo->findText(mode));
            // The existing row keeps its place, and the edit keeps its text. If the mode changed,
            // the combo's signal has already run saveRules.
            return;
        }
    }
    addRuleToTable(name, mode);
    saveRules();
    ui->lineEditRule->clear();
}

void OptionsRule::onDeleteRuleClicked()
{
    QTableWidget* table = ui->tableWidgetRules;
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    if (selected.isEmpty())
        return;
    // Selection is single and by rows, so the first selected item's row is the selected row.
    table->removeRow(selected.first()->row());
    saveRules();
    // Re-read after the removal, from whatever is selected now.
    ui->pushButtonDelete->setEnabled(!table->selectedItems().isEmpty());
}

void OptionsRule::onRuleSelectionChanged()
{
    ui->pushButtonDelete->setEnabled(!ui->tableWidgetRules->selectedItems().isEmpty());
}
