/*
 * Exercises the rule options page: its table of process-name rules, the add and delete buttons and
 * the two check boxes, through RulePage, which builds the page and looks up its child widgets by
 * object name. A fresh page shows three sample rows. Adding trims the name, ignores blank input,
 * changes the mode of a name already listed (compared case-sensitively) and otherwise appends;
 * deleting removes the selected row. Tests check that none of these edits nor the check boxes
 * write the settings file, and that a language change rebuilds the table from the sample rows.
 * init turns both options on before each test.
 */
#include "options/optionsrule.h"

#include "core/csetting.h"
#include "optionsfixture.h"
#include "tests/controls/test_translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Members initialize in declaration order, so page is built before the lookups below it; moving
// page after them would search an object not yet built.
struct RulePage {
    OptionsRule page;
    QTableWidget* table = page.findChild<QTableWidget*>("tableWidgetRules");
    QLineEdit* edit = page.findChild<QLineEdit*>("lineEditRule");
    QComboBox* mode = page.findChild<QComboBox*>("comboBoxMode");
    QPushButton* add = page.findChild<QPushButton*>("pushButtonAdd");
    QPushButton* remove = page.findChild<QPushButton*>("pushButtonDelete");
    QCheckBox* fullScreen = page.findChild<QCheckBox*>("checkBoxDisableFullScreen");
    QCheckBox* custom = page.findChild<QCheckBox*>("checkBoxEnableCustomRules");

    // "name:mode" per row, as the user sees them.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r) {
            const auto* box = qobject_cast<QComboBox*>(table->cellWidget(r, 1));
            out << table->item(r, 0)->text() + ':' + (box ? box->currentText() : QStringLiteral("<none>"));
        }
        return out;
    }
};

// What a freshly built page shows, in order, in the form rows() returns.
const QStringList kSampleRows{"chrome.exe:Reading", "photoshop.exe:Editing", "vlc.exe:Movie"};

} // namespace

class TestOptionsRule : public QObject {
    Q_OBJECT
private:
    SaveCounter saves;

private slots:
    void init()
    {
        // Tests turn these options off and the page reads them when built, so both are set on
        // again first; the saves this causes are dropped.
        CSetting::GetInstance()->SetDoNotDisturbInFullScreen(true);
        CSetting::GetInstance()->SetExcludeRulesEnable(true);
        saves.take();
    }

    // Its metatype is the one way the page could be built.
    void metatypeBuildsThePage()
    {
        // Registration by name is checked by matching the id from the type with the id found by
        // name, and then by building the page through QMetaType::create.
        const int id = qMetaTypeId<OptionsRule>();
        const QMetaType type = QMetaType::fromName("OptionsRule");
        QCOMPARE(type.id(), id);
        std::unique_ptr<OptionsRule> page(static_cast<OptionsRule*>(type.create()));
        QVERIFY(page);
        // A page built through the metatype gets the same three sample rows.
        QCOMPARE(page->findChild<QTableWidget*>("tableWidgetRules")->rowCount(), 3);
    }

    void tableSetUp()
    {
        RulePage p;
        QCOMPARE(p.rows(), kSampleRows);
        QCOMPARE(p.table->columnCount(), 2);
        QCOMPARE(p.table->horizontalHeaderItem(0)->text(), QStringLiteral("Rule"));
        QCOMPARE(p.table->horizontalHeaderItem(1)->text(), QStringLiteral("Mode"));
        QCOMPARE(p.table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(p.table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(p.table->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(p.table->alternatingRowColors());
        QVERIFY(p.table->verticalHeader()->isHidden());
        QCOMPARE(p.table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(p.table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
        // Compared as one exact string, so even the spacing inside the page's stylesheet must
        // match.
        QCOMPARE(p.table->styleSheet(),
                 QStringLiteral("QTableWidget {    background-color: #ffffff;    alternate-background-color: #f5f5f5;    "
                                "selection-background-color: #e0e0e0;    border: 1px solid #d0d0d0;}"
                                "QHeaderView::section {    background-color: #f0f0f0;    padding: 4px;    border: none;    "
                                "border-bottom: 1px solid #d0d0d0;}"));
        QCOMPARE(p.edit->placeholderText(), QStringLiteral("Enter process name (e.g. trae.exe)"));
        const QStringList modes{"Pause", "Health", "Game", "Movie", "Office", "Editing", "Reading", "Custom"};
        // The mode box beside the edit and the combo in the first table row list the same eight
        // modes in this order.
        for (QComboBox* box : {p.mode, qobject_cast<QComboBox*>(p.table->cellWidget(0, 1))}) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QCOMPARE(items, modes);
        }
    }

    // action: "add" with the edit's text and the mode box's choice, or "delete" of the selected
    // row (-1: none selected).
    void editRules_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("selectRow");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QString>("expectedEdit");

        // Leading and trailing blanks, the tab included, are trimmed: "  code.exe \t" is appended
        // as code.exe with Office, and the edit is cleared.
        QTest::newRow("add trimmed name") << "add" << "  code.exe \t" << "Office" << -1
                                          << (kSampleRows + QStringList{"code.exe:Office"}) << "";
        // Blank-only input adds no row and leaves the edit as typed.
        QTest::newRow("white space adds nothing") << "add" << "   " << "Game" << -1 << kSampleRows << "   ";
        QTest::newRow("empty adds nothing") << "add" << "" << "Game" << -1 << kSampleRows << "";
        // vlc.exe is already listed, so its mode changes in place from Movie to Office and the
        // edit keeps its text.
        QTest::newRow("existing name changes its mode") << "add" << "vlc.exe" << "Office" << -1
                                                        << QStringList{"chrome.exe:Reading", "photoshop.exe:Editing", "vlc.exe:Office"}
                                                        << "vlc.exe";
        // VLC.exe differs from vlc.exe only in case and is appended as a fourth row.
        QTest::newRow("names compare case-sensitively") << "add" << "VLC.exe" << "Game" << -1
                                                        << (kSampleRows + QStringList{"VLC.exe:Game"}) << "";
        QTest::newRow("delete selected") << "delete" << "" << "Pause" << 1
                                         << QStringList{"chrome.exe:Reading", "vlc.exe:Movie"} << "";
        QTest::newRow("delete last") << "delete" << "" << "Pause" << 2
                                     << QStringList{"chrome.exe:Reading", "photoshop.exe:Editing"} << "";
        QTest::newRow("delete without selection") << "delete" << "" << "Pause" << -1 << kSampleRows << "";
    }
    void editRules()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QFETCH(int, selectRow);
        QFETCH(QStringList, expectedRows);
        QFETCH(QString, expectedEdit);
        RulePage p;
        p.edit->setText(text);
        p.mode->setCurrentText(mode);
        if (selectRow >= 0)
            p.table->selectRow(selectRow);

        QTest::mouseClick(action == "add" ? p.add : p.remove, Qt::LeftButton);
        QCOMPARE(p.rows(), expectedRows);
        QCOMPARE(p.edit->text(), expectedEdit);
        // The delete button is enabled exactly when a row is still selected after the click.
        QCOMPARE(p.remove->isEnabled(), !p.table->selectedItems().isEmpty());
        // No table edit saves the settings.
        QCOMPARE(saves.take(), 0);
    }

    void enabledStatesFollowCustomRules()
    {
        RulePage p;
        // The widgets that follow the custom-rules box; the delete button is checked apart since
        // it also depends on the selection.
        QWidget* ruleWidgets[] = {p.page.findChild<QLabel*>("labelRuleDescription"), p.table, p.edit, p.mode, p.add};

        QVERIFY(p.custom->isChecked());
        for (QWidget* w : ruleWidgets)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!p.remove->isEnabled());   // nothing selected yet
        p.table->selectRow(0);
        QVERIFY(p.remove->isEnabled());

        // Unchecking disables all of them, and the delete button even with row 0 selected, while
        // both check boxes stay usable.
        p.custom->setChecked(false);
        for (QWidget* w : ruleWidgets)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!p.remove->isEnabled());
        QVERIFY(p.custom->isEnabled());
        QVERIFY(p.fullScreen->isEnabled());

        // Built with the option already off.
        RulePage off;
        // p's unchecking stored the option as off, so this second page reads it when built and
        // starts with these disabled.
        for (QWidget* w : {static_cast<QWidget*>(off.table), static_cast<QWidget*>(off.add), static_cast<QWidget*>(off.remove)})
            QVERIFY(!w->isEnabled());
    }

    // The check boxes change the options in memory; the file is left alone.
    void togglesSaveNothing()
    {
        RulePage p;
        QVERIFY(!p.fullScreen->isChecked());   // shown inverted

        // Checking the box turns the full-screen option off in memory.
        p.fullScreen->setChecked(true);
        QVERIFY(!CSetting::GetInstance()->IsDoNotDisturbInFullScreen());
        QVERIFY(!CSetting::GetInstance()->IsAntiDisturb());   // the break cycle's key as well
        p.custom->setChecked(false);
        QVERIFY(!CSetting::GetInstance()->IsExcludeRulesEnable());
        p.fullScreen->setChecked(false);
        QVERIFY(CSetting::GetInstance()->IsDoNotDisturbInFullScreen());

        // Changing a row's mode stays out of the file too: no save, and no exclude_rules text in
        // it.
        qobject_cast<QComboBox*>(p.table->cellWidget(0, 1))->setCurrentText("Game");
        QCOMPARE(saves.take(), 0);
        QVERIFY(!readSettingsFile().contains("exclude_rules"));
    }

    // A language change sets the texts again and brings the sample rows back.
    void languageChangeReloadsTheSampleRows()
    {
        RulePage p;
        p.edit->setText("code.exe");
        QTest::mouseClick(p.add, Qt::LeftButton);
        // The added row makes four; after the language change only the three sample rows remain.
        QCOMPARE(p.table->rowCount(), 4);

        MapTranslator german;
        german.add("OptionsRule", "Add", QStringLiteral("Hinzufügen"));
        german.add("OptionsRule", "Reading", QStringLiteral("Lesen"));
        german.add("OptionsRule", "Movie", QStringLiteral("Film"));
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(p.add->text(), QStringLiteral("Hinzufügen"));
        // Reading and Movie are translated; Editing has no translation and stays as it was.
        QCOMPARE(p.rows(), (QStringList{"chrome.exe:Lesen", "photoshop.exe:Editing", "vlc.exe:Film"}));
        QCoreApplication::removeTranslator(&german);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(p.rows(), kSampleRows);
    }
};

QTEST_MAIN(TestOptionsRule)
#include "tst_optionsrule.moc"
