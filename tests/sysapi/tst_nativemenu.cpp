#include "sysapi/statusbar.h"
#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/world.h"

#include <QWidget>
#include <QTest>

using namespace sysapi;
namespace sb = sysapi::statusbar;
namespace drv = sysapi::testing::statusbar;

namespace {
struct Target : sb::MenuTarget {
    QList<sb::MenuItem>* log;
    explicit Target(QList<sb::MenuItem>* l) : log(l) {}
    void onItemActivated(sb::MenuItem item) override { log->append(item); }
};
struct Delegate : sb::MenuDelegate {
    QStringList events;
    void menuWillOpen(sb::Menu) override { events << "open"; }
    void menuDidClose(sb::Menu) override { events << "close"; }
};
} // namespace

class TestNativeMenu : public QObject {
    Q_OBJECT
    QList<sb::MenuItem> activated;
    sb::Menu menu = 0, sub = 0;
    sb::MenuItem first = 0, disabled = 0, inSub = 0;
    std::weak_ptr<Target> weakTarget;

    // "First", separator, "Off" (disabled), "More" > "Inner"; targets attached to the menu.
    void build(bool autoenables)
    {
        auto target = std::make_shared<Target>(&activated);
        weakTarget = target;
        menu = sb::createMenu({});
        sb::setAutoenablesItems(menu, autoenables);
        first = sb::createItem("First");
        sb::setItemTarget(first, target);
        sb::setItemState(first, sb::StateOn);
        sb::addItem(menu, first);
        sb::addItem(menu, sb::createSeparatorItem());
        disabled = sb::createItem("Off");
        sb::setItemEnabled(disabled, false);
        sb::setItemTarget(disabled, target);
        sb::addItem(menu, disabled);
        sub = sb::createMenu({});
        inSub = sb::createItem("Inner");
        sb::setItemTarget(inSub, target);
        sb::addItem(sub, inSub);
        const auto more = sb::createItem("More");
        sb::setItemSubmenu(more, sub);
        sb::addItem(menu, more);
        sb::setAssociatedObject(menu, "targets", target);
    }

private slots:
    void init()
    {
        World::instance().reset();
        activated.clear();
    }

    void structureAndOwnership()
    {
        build(false);
        const auto items = drv::items(menu);
        QCOMPARE(items.size(), 4);
        QVERIFY(items[1].separator);
        QCOMPARE(items[0].state, int(sb::StateOn));
        QVERIFY(!items[2].selectable);
        QVERIFY(items[3].hasSubmenu);
        QCOMPARE(items[3].children.size(), 1);
        QVERIFY(items[3].children[0].targetAlive);

        // Items do not keep targets; the attached object does, until the menu goes.
        QVERIFY(!weakTarget.expired());
        sb::releaseMenu(menu);
        QVERIFY(weakTarget.expired());
        QCOMPARE(drv::liveMenus(), 0);
        QCOMPARE(drv::liveItems(), 0);
    }

    void autoenablingFollowsTargets()
    {
        build(true);
        const auto items = drv::items(menu);
        QVERIFY(items[2].selectable);   // its own flag is ignored
        const auto lonely = sb::createItem("No target");
        sb::addItem(menu, lonely);
        QVERIFY(!drv::items(menu).last().selectable);
    }

    void popUpChooseDismissAndGuards_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("choosable");
        QTest::addColumn<QString>("expected");   // title of the activated item, empty: none
        QTest::newRow("command") << QStringList{"First"} << true << "First";
        QTest::newRow("in submenu") << QStringList{"More", "Inner"} << true << "Inner";
        QTest::newRow("disabled") << QStringList{"Off"} << false << "";
        QTest::newRow("submenu itself") << QStringList{"More"} << false << "";
        QTest::newRow("dismissed") << QStringList{} << false << "";
    }
    void popUpChooseDismissAndGuards()
    {
        QFETCH(QStringList, path);
        QFETCH(bool, choosable);
        QFETCH(QString, expected);
        build(false);
        auto delegate = std::make_shared<Delegate>();
        sb::setDelegate(menu, delegate);
        QWidget w;
        w.setAttribute(Qt::WA_NativeWindow);
        const quint64 view = w.winId();

        bool chooseResult = !choosable;
        int activatedWhileOpen = -1;
        drv::whenMenuOpens([&](sb::Menu m) {
            QCOMPARE(drv::openMenus(), QList<sb::Menu>{m});
            chooseResult = path.isEmpty() ? false : drv::chooseItem(m, path);
            if (!chooseResult)
                QVERIFY(drv::dismiss(m));
            activatedWhileOpen = int(activated.size());
        });
        QVERIFY(sb::popUpMenu(menu, 0, QPointF(5, 7), view));
        QCOMPARE(chooseResult, choosable);
        QCOMPARE(activatedWhileOpen, 0);
        QCOMPARE(delegate->events, (QStringList{"open", "close"}));
        QVERIFY(drv::openMenus().isEmpty());
        QCOMPARE(drv::popUps().size(), 1);
        QCOMPARE(drv::popUps()[0].location, QPointF(5, 7));
        if (expected.isEmpty()) {
            QVERIFY(activated.isEmpty());
        } else {
            QCOMPARE(activated.size(), 1);
            QCOMPARE(activated[0], expected == "First" ? first : inSub);
        }
        QVERIFY(!sb::popUpMenu(menu, 0, {}, 0));   // no view
        sb::releaseMenu(menu);
        QVERIFY(!sb::popUpMenu(menu, 0, {}, view));   // gone
    }
};

QTEST_MAIN(TestNativeMenu)
#include "tst_nativemenu.moc"
