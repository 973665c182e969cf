/*
 * Tests showNativeContextMenuMac against the simulated status bar driver. Each case registers a
 * whenMenuOpens hook that inspects, chooses from or dismisses the menu while it is open, because
 * the show call returns only after that hook ran. Posted events are collected by an EventRecorder
 * whose list is cleared in init. Cases check the menu's structure, where it pops up, that a choice
 * posts its event exactly once and only after the menu closed, and that nothing opens without a
 * native view. cleanup requires every native menu to have been released.
 */
#include "menu/nativecontextmenu.h"
#include "tests/core/eventrecorder.h"

#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/world.h"

#include <QWidget>
#include <QTest>

using namespace sysapi;
namespace drv = sysapi::testing::statusbar;
using Item = ContextMenuModel::Item;
using Action = ContextMenuModel::Action;

namespace {
Item command(const QString& text, Action action, bool enabled = true, bool checked = false)
{
    Item i;
    i.text = text;
    i.action = action;
    i.enabled = enabled;
    i.checked = checked;
    return i;
}

// The text is set so that only the kind can make this entry a separator.
Item separator()
{
    Item i;
    i.kind = ContextMenuModel::Separator;
    i.text = "ignored";
    return i;
}

// "Brightness 70" (checked, not checkable), separator, "Resume" (disabled), "Pause" > "30 minutes",
// and an entry of an unknown kind.
QList<Item> model()
{
    Item pause;
    pause.kind = ContextMenuModel::Submenu;
    pause.text = "Pause";
    pause.children = {command("30 minutes", {ContextMenuModel::PauseFor, 30, true})};
    Item odd = command("Odd", {ContextMenuModel::ExitApp, 0, false});
    // A kind with no named value; the cases expect it to be built and dispatched like a command.
    odd.kind = ContextMenuModel::ItemKind(7);
    return {command("Brightness 70", {ContextMenuModel::SetBrightness, 70, true}, true, true), separator(),
            command("Resume", {ContextMenuModel::ResumeTimer, 0, false}, false), pause, odd};
}
} // namespace

class TestNativeContextMenu : public QObject {
    Q_OBJECT
    EventRecorder recorder;
    // A reference into the recorder, so clearing it in init clears what the recorder collected.
    QList<QPair<QString, QVariant>>& posted = recorder.posted;

private slots:
    void init()
    {
        World::instance().reset();
        posted.clear();
    }
    void cleanup()
    {
        QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{});
        QCOMPARE(drv::liveMenus(), 0);   // built, shown, closed, released
    }

    void buildsTheNativeMenu()
    {
        QWidget w;
        w.setGeometry(200, 150, 300, 200);
        w.show();
        QList<drv::ItemInfo> seen;
        bool autoenables = true;
        drv::whenMenuOpens([&](drv::Menu m) {
            seen = drv::items(m);
            autoenables = drv::autoenablesItems(m);
            drv::dismiss(m);
        });
        Platform::showNativeContextMenuMac(w.winId(), QPoint(260, 190), model());
        QVERIFY(!autoenables);
        QCOMPARE(seen.size(), 5);
        QCOMPARE(seen[0].title, QString("Brightness 70"));
        // The checked flag gives state 1 even though the item sets no separate checkable flag.
        QCOMPARE(seen[0].state, 1);   // the check mark, checkable or not
        QVERIFY(seen[0].hasTarget && seen[0].selectable);
        QVERIFY(seen[1].separator);
        QVERIFY(!seen[2].selectable);
        QVERIFY(seen[2].hasTarget);
        QVERIFY(seen[3].hasSubmenu);
        QVERIFY(!seen[3].hasTarget);
        QVERIFY(!seen[3].autoenablesSubmenu);
        QCOMPARE(seen[3].children.size(), 1);
        QCOMPARE(seen[3].children[0].title, QString("30 minutes"));
        // The unknown kind is built as a selectable command with a target, neither separator nor
        // submenu.
        QVERIFY(!seen[4].separator && !seen[4].hasSubmenu && seen[4].hasTarget);   // unknown kind: a command

        // At the point given, in the view's own coordinates.
        const auto popUps = drv::popUps();
        QCOMPARE(popUps.size(), 1);
        QCOMPARE(popUps[0].view, quint64(w.winId()));
        // The location is the global point mapped into the widget, not the global point itself.
        QCOMPARE(popUps[0].location, QPointF(w.mapFromGlobal(QPoint(260, 190))));
        QCoreApplication::processEvents();
        // Dismissing without a choice posts nothing, even after pending events are processed.
        QVERIFY(posted.isEmpty());   // closed without a choice
    }

    void choiceDispatchedOnceAfterClose_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariant>("payload");
        // Paths index into model(): {0} is Brightness with payload 70, {3, 0} is the submenu's
        // only child with 30, and {4} is the odd entry, whose action's last field is false, so it
        // posts no payload.
        QTest::newRow("command") << QList<int>{0} << "display_brightness_changed" << QVariant(70);
        QTest::newRow("in submenu") << QList<int>{3, 0} << "timer_paused" << QVariant(30);
        QTest::newRow("unknown kind") << QList<int>{4} << "app_exiting" << QVariant();
    }
    void choiceDispatchedOnceAfterClose()
    {
        QFETCH(QList<int>, path);
        QFETCH(QString, event);
        QFETCH(QVariant, payload);
        QWidget w;
        w.setAttribute(Qt::WA_NativeWindow);
        w.show();
        int postedWhileOpen = -1;
        drv::whenMenuOpens([&](drv::Menu m) {
            // Index 2 is the disabled Resume entry, which the driver refuses to choose.
            QVERIFY(!drv::chooseItem(m, QList<int>{2}));   // disabled: cannot be chosen
            QVERIFY(drv::chooseItem(m, path));
            QCoreApplication::processEvents();
            postedWhileOpen = int(posted.size());
        });
        Platform::showNativeContextMenuMac(w.winId(), QPoint(10, 10), model());
        // Nothing is posted while the menu is open, even with events processed, nor by the time
        // the show call returns; the event arrives later through the event loop.
        QCOMPARE(postedWhileOpen, 0);
        QVERIFY(posted.isEmpty());   // not inside the menu's own handling either
        QTRY_COMPARE(posted.size(), 1);
        QCOMPARE(posted[0].first, event);
        QCOMPARE(posted[0].second, payload);
        // A short wait afterwards confirms the choice was not posted a second time.
        QTest::qWait(20);
        QCOMPARE(posted.size(), 1);
    }

    void nothingWithoutAView()
    {
        bool opened = false;
        drv::whenMenuOpens([&](drv::Menu m) {
            opened = true;
            drv::dismiss(m);
        });
        Platform::showNativeContextMenuMac(0, QPoint(1, 1), model());
        Platform::showNativeContextMenuMac(0xdeadbeef, QPoint(1, 1), model());
        QWidget noNative;   // no native window yet
        // A widget never shown has no native window, so its internal id refers to no view and no
        // menu opens.
        Platform::showNativeContextMenuMac(quint64(noNative.internalWinId()), QPoint(1, 1), model());
        QVERIFY(!opened);
        QVERIFY(drv::popUps().isEmpty());
    }
};

QTEST_MAIN(TestNativeContextMenu)
#include "tst_nativecontextmenu.moc"
