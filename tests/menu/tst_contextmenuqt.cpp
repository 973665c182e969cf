/*
 * Tests the Qt side of the menu. PopulateQMenu turns an item list into QMenu actions. A triggered
 * action dispatches on a later turn, and only while its receiver lives. ContextMenu creates,
 * shows, execs and rebuilds menus. EventRecorder collects EventBus posts into posted, which init
 * empties. model() gives a small hand-built list that covers a command, a separator, a disabled
 * submenu with a checked child, an unknown kind and a disabled command.
 */
#include "menu/contextmenu.h"
#include "menu/contextmenumodel.h"

#include "core/csetting.h"
#include "tests/core/eventrecorder.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTest>

using Item = ContextMenuModel::Item;
using Action = ContextMenuModel::Action;

namespace {
// Sets the text, action and flags, and leaves kind and children at their defaults.
Item command(const QString& text, Action action, bool enabled = true, bool checkable = false, bool checked = false)
{
    Item i;
    i.text = text;
    i.action = action;
    i.enabled = enabled;
    i.checkable = checkable;
    i.checked = checked;
    return i;
}

// "Exit", separator, "Brightness" (disabled submenu) > "70%" (checked), an unknown kind, "Resume" (disabled).
QList<Item> model()
{
    Item sub;
    sub.kind = ContextMenuModel::Submenu;
    sub.text = "Brightness";
    sub.enabled = false;
    sub.children = {command("70%", {ContextMenuModel::SetBrightness, 70, true}, true, true, true)};
    Item sep;
    sep.kind = ContextMenuModel::Separator;
    Item odd = command("Odd", {ContextMenuModel::ExitApp, 0, false});
    // A kind value that no other item here uses; populatesFromTheModel expects it to add no
    // action.
    odd.kind = ContextMenuModel::ItemKind(5);
    return {command("Exit", {ContextMenuModel::ExitApp, 0, false}), sep, sub, odd,
            command("Resume", {ContextMenuModel::ResumeTimer, 0, false}, false)};
}

// Searches only this menu's own actions, not submenus, and returns nullptr when no text matches
// exactly.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Finds the menu that showMenu opened: a visible top-level QMenu whose parent widget is the given
// anchor.
QMenu* openMenuBelow(QWidget* anchor)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->parentWidget() == anchor && m->isVisible())
            return m;
    return nullptr;
}
} // namespace

class TestContextMenuQt : public QObject {
    Q_OBJECT
    EventRecorder recorder;
    QList<QPair<QString, QVariant>>& posted = recorder.posted;

private slots:
    void init() { posted.clear(); }

    void populatesFromTheModel()
    {
        QMenu menu;
        // A leftover action, to show that populating replaces what the menu already held.
        menu.addAction("stale");
        ContextMenuModel::PopulateQMenu(&menu, model(), nullptr);
        const auto actions = menu.actions();
        QCOMPARE(actions.size(), 4);   // the unknown kind adds nothing, the stale entry is gone
        QCOMPARE(actions[0]->text(), QString("Exit"));
        QVERIFY(actions[1]->isSeparator());
        QVERIFY(actions[2]->menu());
        QVERIFY(!actions[2]->isEnabled());
        // value(0) gives nullptr instead of asserting if the submenu came out empty.
        QAction* seventy = actions[2]->menu()->actions().value(0);
        QVERIFY(seventy && seventy->isCheckable() && seventy->isChecked() && seventy->isEnabled());
        QCOMPARE(actions[3]->text(), QString("Resume"));
        QVERIFY(!actions[3]->isEnabled());
        QVERIFY(!actions[0]->isCheckable());

        // A null menu must be tolerated, and an empty list must leave the menu with no actions.
        ContextMenuModel::PopulateQMenu(nullptr, model(), &menu);   // nothing to fill
        ContextMenuModel::PopulateQMenu(&menu, {}, nullptr);
        QVERIFY(menu.actions().isEmpty());
    }

    // A chosen entry posts on a later turn, never inside the click; a null receiver still dispatches.
    void triggeredEntryDispatchesLater_data()
    {
        QTest::addColumn<bool>("ownReceiver");
        QTest::newRow("menu as receiver") << false;
        QTest::newRow("own receiver") << true;
    }
    void triggeredEntryDispatchesLater()
    {
        QFETCH(bool, ownReceiver);
        QObject receiver;
        QMenu menu;
        ContextMenuModel::PopulateQMenu(&menu, model(), ownReceiver ? &receiver : nullptr);
        QAction* seventy = menu.actions()[2]->menu()->actions()[0];
        seventy->trigger();
        menu.actions()[0]->trigger();
        QVERIFY(posted.isEmpty());
        // The posts come in trigger order: the 70% brightness first, then Exit.
        QTRY_COMPARE(posted.size(), 2);
        QCOMPARE(posted[0], qMakePair(QString("display_brightness_changed"), QVariant(70)));
        QCOMPARE(posted[1].first, QString("app_exiting"));
    }

    void connectionsEndWithTheReceiver()
    {
        auto* receiver = new QObject;
        QMenu menu;
        ContextMenuModel::PopulateQMenu(&menu, model(), receiver);
        // The receiver is deleted before the trigger, and nothing is posted even after waiting.
        delete receiver;
        menu.actions()[0]->trigger();
        QTest::qWait(10);
        QVERIFY(posted.isEmpty());
    }

    // The ContextMenu's QObject parent is the widget it serves. createMenu with no argument
    // parents the menu to that widget, with an argument to the one given, and with neither to
    // nothing. The test deletes the returned menus itself.
    void createMenuParents()
    {
        QWidget served;
        ContextMenu owner(&served);
        QCOMPARE(owner.parent(), &served);
        std::unique_ptr<QMenu> own(owner.createMenu());
        QCOMPARE(own->parentWidget(), &served);
        QCOMPARE(own->actions().size(), ContextMenuModel::Build().size());
        QWidget other;
        std::unique_ptr<QMenu> elsewhere(owner.createMenu(&other));
        QCOMPARE(elsewhere->parentWidget(), &other);

        ContextMenu orphan(nullptr);
        std::unique_ptr<QMenu> parentless(orphan.createMenu());
        QCOMPARE(parentless->parentWidget(), nullptr);
        QCOMPARE(orphan.buildModel().size(), ContextMenuModel::Build().size());
    }

    void showMenuAnchorAndMenuGoOnHide()
    {
        ContextMenu owner(nullptr);
        // The anchor that showMenu makes is found by comparing the top-level widgets before and
        // after the call, leaving out menus.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        owner.showMenu(QPoint(300, 200));
        QPointer<QWidget> anchor;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && !qobject_cast<QMenu*>(w))
                anchor = w;
        QVERIFY(anchor);
        QVERIFY(anchor->windowFlags().testFlag(Qt::Tool));
        QVERIFY(anchor->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(anchor->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(anchor->windowOpacity(), 0.0);
        // The anchor is a 1×1 fully transparent, frameless tool window at the requested point,
        // shown without taking activation.
        QCOMPARE(anchor->size(), QSize(1, 1));
        QCOMPARE(anchor->pos(), QPoint(300, 200));
        QPointer<QMenu> menu = openMenuBelow(anchor);
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), ContextMenuModel::Build().size());
        menu->hide();
        // Hiding the menu must delete both the menu and the anchor, which the two QPointers show
        // by turning null.
        QTRY_VERIFY(!menu && !anchor);
    }

    void execMenuReturnsWhenClosed()
    {
        QWidget served;
        ContextMenu owner(&served);
        bool sawMenu = false;
        // execMenu blocks in its own loop. This zero-delay timer runs inside that loop, checks the
        // open popup's parent and closes it, which lets execMenu return.
        QTimer::singleShot(0, this, [&] {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            sawMenu = open && open->parentWidget() == &served;
            if (open)
                open->close();
        });
        owner.execMenu(QPoint(50, 50));
        QVERIFY(sawMenu);
        // No QMenu is left under the served widget, so the menu shown by execMenu was deleted
        // after closing.
        QVERIFY(served.findChildren<QMenu*>().isEmpty());
    }

    // Each choice stores and saves the flipped state, then posts it.
    void spotlightTwice()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableFocusBlur(false);
        const QString file = settings->GetConfigFilePath();
        ContextMenu owner(nullptr);
        for (bool expected : {true, false}) {
            // The file is removed each round, so finding it after WaitForSaved shows that this
            // toggle saved.
            QFile::remove(file);
            QMenu menu;
            owner.rebuildMenu(&menu);
            QAction* spotlight = actionNamed(&menu, "Spotlight Focus");
            QVERIFY(spotlight && spotlight->isCheckable());
            // The checkmark shows the current state, which the trigger then flips.
            QCOMPARE(spotlight->isChecked(), !expected);
            spotlight->trigger();
            QTRY_COMPARE(posted.size(), 1);
            QCOMPARE(posted[0], qMakePair(QString("focus_config_changed"), QVariant(expected)));
            QCOMPARE(settings->IsFocusBlurEnable(), expected);
            QVERIFY(settings->WaitForSaved());
            QVERIFY(QFileInfo::exists(file));
            posted.clear();
        }
    }
};

QTEST_MAIN(TestContextMenuQt)
#include "tst_contextmenuqt.moc"
