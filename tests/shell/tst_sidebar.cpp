// The sidebar and the page stack on their own: button ids, the switch paths, the stack's pages
// and the state right after the form is built.

#include "shell/iconbutton.h"
#include "shell/rightcontent.h"
#include "shell/sidebar.h"

#include "tests/common/localendpoints.h"
#include "tests/controls/test_translator.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {
// Object names in button-id order, so kButtons[id] names the button the group holds under id, and
// kButtons[tab] names the button a valid Sidebar::Tab value checks.
const QStringList kButtons = {"display_btn", "timer_btn", "focus_btn", "options_btn", "about_btn"};

// Reads the checked button through the exclusive group named "buttonGroup"; the caller needs a
// Sidebar that has built that group and checked one of its buttons.
QAbstractButton* checkedButton(Sidebar& sidebar)
{
    return sidebar.findChild<QButtonGroup*>("buttonGroup")->checkedButton();
}
} // namespace

class TestSidebar : public QObject {
    Q_OBJECT
private slots:
    void buttonsAsBuilt()
    {
        Sidebar sidebar;
        auto* group = sidebar.findChild<QButtonGroup*>("buttonGroup");
        QVERIFY(group->exclusive());
        QCOMPARE(group->buttons().size(), 5);
        const QStringList texts = {" Display", " Break", " Focus", " Options", " About"};
        // Ids run 0 to 4, and the group lists its buttons in id order, so buttons()[id] and
        // button(id) must be the same button.
        for (int id = 0; id < 5; ++id) {
            auto* button = qobject_cast<IconButton*>(group->button(id));
            QVERIFY(button);
            QCOMPARE(button->objectName(), kButtons[id]);
            QCOMPARE(group->buttons()[id], button);
            QVERIFY(button->isCheckable());
            QCOMPARE(button->text(), texts[id]);
            QVERIFY(!button->icon().isNull());
            // Press image while checked, plain image otherwise.
            QCOMPARE(button->icon().availableSizes(QIcon::Normal, QIcon::On), QList<QSize>{QSize(54, 54)});
        }
        // Right after construction the Display button is the checked one, and the sidebar is 145
        // pixels wide.
        QCOMPARE(checkedButton(sidebar)->objectName(), QString("display_btn"));
        QCOMPARE(sidebar.width(), 145);
    }

    void spacedTextPutsOneBlankFirst()
    {
        IconButton button;
        QVERIFY(button.text().isEmpty());
        QVERIFY(button.icon().isNull());
        // spacedText puts exactly one blank before the text: "Label" becomes " Label".
        button.spacedText("Label");
        QCOMPARE(button.text(), QString(" Label"));
    }

    // No button takes the focus, so none draws its pressed (active) image off its page.
    void buttonsTakeNoFocus()
    {
        QWidget window;
        // The line edit beside the sidebar is the one widget that can take the focus, so each
        // button can be checked against it.
        auto* layout = new QHBoxLayout(&window);
        auto* sidebar = new Sidebar;
        auto* edit = new QLineEdit;
        layout->addWidget(sidebar);
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The first focusable widget of the window gets the focus: the field, not a button.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        for (const QString& name : kButtons) {
            auto* button = sidebar->findChild<QAbstractButton*>(name);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            // A real mouse click checks the button yet leaves the focus on the field, because the
            // button's policy is NoFocus.
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(button->isChecked());
            QVERIFY(!button->hasFocus());
            QCOMPARE(QApplication::focusWidget(), edit);
        }
    }

    void clickSwitchesAndAClickOnTheShownPageEmitsAgain()
    {
        Sidebar sidebar;
        QSignalSpy spy(&sidebar, &Sidebar::notifySwitchPage);
        sidebar.findChild<QAbstractButton*>("focus_btn")->click();
        sidebar.findChild<QAbstractButton*>("focus_btn")->click();
        // A second click on the button already checked still emits: two clicks give two signals,
        // both carrying 2, the focus button's id.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[0][0].toInt(), 2);
        QCOMPARE(spy[1][0].toInt(), 2);
        QCOMPARE(checkedButton(sidebar)->objectName(), QString("focus_btn"));
    }

    void switchPageFromTheProgram_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("acts");
        // The rows cover the edges: -1 and 5 lie outside the five tabs and do nothing, 0 and 4 are
        // the ends, and 3 lies between.
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("3") << 3 << true;
        QTest::newRow("4") << 4 << true;
        QTest::newRow("5") << 5 << false;
    }

    void switchPageFromTheProgram()
    {
        QFETCH(int, tab);
        QFETCH(bool, acts);
        Sidebar sidebar;
        // Timer is checked first, so a row that does nothing shows as "timer_btn" still checked.
        sidebar.findChild<QAbstractButton*>("timer_btn")->click();
        QSignalSpy spy(&sidebar, &Sidebar::notifySwitchPage);
        QSignalSpy clicked(sidebar.findChild<QButtonGroup*>("buttonGroup"), &QButtonGroup::idClicked);
        // A valid tab checks its button and emits notifySwitchPage once with its index, while
        // idClicked stays silent; tab 3, for example, checks "options_btn" and emits 3.
        sidebar.SwitchPage(Sidebar::Tab(tab));
        QCOMPARE(spy.count(), acts ? 1 : 0);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(checkedButton(sidebar)->objectName(), acts ? kButtons[tab] : QString("timer_btn"));
        if (acts)
            QCOMPARE(spy[0][0].toInt(), tab);
    }

    // Right after the form: the Timer page shows while the Display button is checked.
    void stackAsBuilt()
    {
        // Declared before content, the endpoints are built before the pages and destroyed after
        // them.
        LocalEndpoints servers;
        RightContent content;
        QStackedWidget* stack = content.stack();
        QStringList names;
        for (int i = 0; i < stack->count(); ++i) {
            names << stack->widget(i)->objectName();
            // Every page has the stack itself as its parent, not some widget between them.
            QCOMPARE(stack->widget(i)->parentWidget(), stack);
        }
        QCOMPARE(names, (QStringList{"display", "timer", "focus", "options", "about"}));
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(stack->widget(4)->metaObject()->className(), "About");

        content.OnSwitchPage(4);
        QCOMPARE(stack->currentIndex(), 4);
        // Indexes outside 0 to 4, here 7 and -1, leave page 4 showing.
        content.OnSwitchPage(7);
        content.OnSwitchPage(-1);
        QCOMPARE(stack->currentIndex(), 4);
    }

    void languageSwitchKeepsTheLeadingBlank()
    {
        Sidebar sidebar;
        MapTranslator translator;
        translator.add("Sidebar", "Display", "Anzeige");
        translator.add("Sidebar", "Break", "Pause");
        // Installing the translator retranslates the buttons with the blank kept, " Anzeige" and "
        // Pause"; QTRY waits for the change to reach them through the event loop.
        QCoreApplication::installTranslator(&translator);
        QTRY_COMPARE(sidebar.findChild<QAbstractButton*>("display_btn")->text(), QString(" Anzeige"));
        QCOMPARE(sidebar.findChild<QAbstractButton*>("timer_btn")->text(), QString(" Pause"));
        // Once the translator is removed, the button shows its source text " Display" again.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(sidebar.findChild<QAbstractButton*>("display_btn")->text(), QString(" Display"));
    }
};

QTEST_MAIN(TestSidebar)
#include "tst_sidebar.moc"
