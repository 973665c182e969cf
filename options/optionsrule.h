#pragma once
// A page of per-application rules (a process name with a display mode) under two check boxes.
// Nothing in the interface opens it. Its rules are not kept: every load shows the same sample
// rows, and its check boxes change the two options in memory only.

#include <QMetaType>
#include <QWidget>
#include <memory>

namespace Ui {
class OptionsRule;
}

class OptionsRule : public QWidget {
    Q_OBJECT
public:
    explicit OptionsRule(QWidget* parent = nullptr);
    ~OptionsRule() override;

    void initUI();
    // Empties the table and shows the sample rows.
    void loadRules();
    // Appends a row; picking another mode in it counts as a change of the rules.
    void addRuleToTable(const QString& name, const QString& mode);
    // Called after every change of the rows. The rules are not stored anywhere.
    void saveRules();
    void updateUIState();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onDisableFullScreenToggled(bool checked);
    void onEnableCustomRulesToggled(bool checked);
    void onAddRuleClicked();
    void onDeleteRuleClicked();
    void onRuleSelectionChanged();

private:
    std::unique_ptr<Ui::OptionsRule> ui;
};

Q_DECLARE_METATYPE(OptionsRule)
