// The menu-bar item's menu lifecycle, driven through the stand-in's status item, with the real
// 200 ms settle. Every case leaves the menu idle again.

#include "menu/menubarstatus.h"

#include "tests/core/eventrecorder.h"
#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/world.h"

#include <QElapsedTimer>
#include <QTest>
#include <QSignalSpy>

using namespace sysapi;
namespace drv = sysapi::testing::statusbar;
using Item = ContextMenuModel::Item;

namespace {
constexpr int kSettleMs = 200;

Item command(const QString& text, ContextMenuModel::ActionId id)
{
    Item i;
    i.text = text;
    i.action.id = id;
    return i;
}
struct EventCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer || e->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};
} // namespace

class TestMenuBarStatus : public QObject {
    Q_OBJECT
    MenuBarStatus* status = nullptr;
    drv::StatusItem item = 0;
    int providerCalls = 0;
    QString firstEntry = "Options";
    EventRecorder recorder;
    QList<QPair<QString, QVariant>>& posted = recorder.posted;

    QString shownTitle() const { return drv::statusItem(item)->button.title; }
    int titleWrites() const { return int(World::instance().calls("statusbar.setButtonAttributedTitle").size()); }
    QStringList openMenuTexts(drv::Menu m) const
    {
        QStringList out;
        for (const auto& i : drv::items(m))
            out << i.title;
        return out;
    }

private slots:
    void initTestCase()
    {
        status = MenuBarStatus::instance();
        QCOMPARE(status, MenuBarStatus::instance());
        QCOMPARE(status->parent(), QCoreApplication::instance());
        status->setMenuModelProvider([this] {
            ++providerCalls;
            return QList<Item>{command(firstEntry, ContextMenuModel::OpenOptions),
                               command("Exit", ContextMenuModel::ExitApp)};
        });
        status->setVisible(true);
        QCOMPARE(drv::statusItems().size(), 1);
        item = drv::statusItems().first();
        QVERIFY(drv::statusItem(item)->menu != 0);
    }
    void init()
    {
        posted.clear();
        firstEntry = "Options";
        drv::whenMenuOpens([](drv::Menu m) { drv::dismiss(m); });
    }
    void cleanup()
    {
        QTRY_VERIFY(!status->isNativeMenuLifecycleActive());
        QTest::qWait(10);   // deferred work of the case runs before the next one
        QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{});
    }

    // Clicking rebuilds the menu so it shows the state of that moment, and reports the click.
    void clickPresentsAFreshMenu()
    {
        QSignalSpy clicks(status, &MenuBarStatus::clicked);
        const int before = providerCalls;
        firstEntry = "Now";
        QStringList seen;
        bool openDuring = false;
        drv::whenMenuOpens([&](drv::Menu m) {
            seen = openMenuTexts(m);
            openDuring = status->isNativeMenuOpen();
            drv::dismiss(m);
        });
        QVERIFY(drv::clickButton(item));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(providerCalls, before + 1);
        QCOMPARE(seen, (QStringList{"Now", "Exit"}));
        QVERIFY(openDuring);
        QVERIFY(status->isNativeMenuLifecycleActive());   // settling
        QVERIFY(!status->isNativeMenuOpen());
        QVERIFY(status->shouldDeferNativeUiChanges());
    }

    void titleWhileOpenShowsOnceAfterSettle()
    {
        status->setTitle("10:00");
        QCOMPARE(shownTitle(), QString("10:00"));
        const int writes = titleWrites();
        QString shownWhileOpen;
        // Started in the script, before the menu closes: it never counts less than the time
        // since the close, however late this thread runs afterwards.
        QElapsedTimer sinceClose;
        drv::whenMenuOpens([&](drv::Menu m) {
            status->setTitle("09:59");
            status->setTitle("09:58");
            shownWhileOpen = shownTitle();
            sinceClose.start();
            drv::dismiss(m);
        });
        drv::clickButton(item);
        QCOMPARE(shownWhileOpen, QString("10:00"));
        QCOMPARE(status->title(), QString("09:58"));
        QCOMPARE(shownTitle(), QString("10:00"));
        QTRY_COMPARE(shownTitle(), QString("09:58"));
        QVERIFY2(sinceClose.elapsed() >= kSettleMs - 5, qPrintable(QString::number(sinceClose.elapsed())));
        QCOMPARE(titleWrites(), writes + 1);
    }

    // Presented again within 200 ms: the first settle does nothing, the held-back title shows
    // 200 ms after the second close.
    void reopenedWithinSettle_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("clicked again") << true;
        QTest::newRow("opened without the action") << false;
    }
    void reopenedWithinSettle()
    {
        QFETCH(bool, byClick);
        status->setTitle("A");
        drv::whenMenuOpens([&](drv::Menu m) {
            status->setTitle("B");
            drv::dismiss(m);
        });
        drv::clickButton(item);

        bool stillHeldWhileOpen = false;
        QElapsedTimer sinceClose;
        drv::whenMenuOpens([&](drv::Menu m) {
            QTest::qWait(kSettleMs + 100);   // the first settle falls due while this menu is open
            stillHeldWhileOpen = shownTitle() == "A" && status->isNativeMenuOpen();
            sinceClose.start();
            drv::dismiss(m);
        });
        if (byClick)
            QVERIFY(drv::clickButton(item));
        else
            QVERIFY(drv::openMenu(item));
        QVERIFY(stillHeldWhileOpen);
        QCOMPARE(shownTitle(), QString("A"));
        QTRY_COMPARE(shownTitle(), QString("B"));
        QVERIFY(sinceClose.elapsed() >= kSettleMs - 5);
    }

    void syncMenuLeavesTheOpenMenuAlone()
    {
        drv::Menu open = 0;
        int callsWhileOpen = 0;
        bool attachedWhileOpen = false;
        drv::whenMenuOpens([&](drv::Menu m) {
            open = m;
            callsWhileOpen = providerCalls;
            status->syncMenu();
            status->rebuildNativeMenu();
            attachedWhileOpen = drv::statusItem(item)->menu == m && drv::exists(m) && providerCalls == callsWhileOpen;
            firstEntry = "Later";
            drv::dismiss(m);
        });
        drv::clickButton(item);
        QVERIFY(attachedWhileOpen);
        QCOMPARE(drv::statusItem(item)->menu, open);
        QTRY_VERIFY(drv::statusItem(item)->menu != open);
        QCOMPARE(providerCalls, callsWhileOpen + 1);   // one rebuild for both requests
        QVERIFY(!drv::exists(open));
        QCOMPARE(openMenuTexts(drv::statusItem(item)->menu).first(), QString("Later"));
    }

    void idleWorkRunsAfterSettleInOrderOnSeparateTurns()
    {
        EventCounter events;   // timer and queued-call deliveries: one per turn that runs a job
        QCoreApplication::instance()->installEventFilter(&events);
        QStringList log;
        QList<int> seenAt;
        QList<bool> menuBusy;   // per job: the menu still open or settling when it ran
        QElapsedTimer sinceClose;
        drv::whenMenuOpens([&](drv::Menu m) {
            status->runAfterNativeMenuIdle([&] {
                log << "1";
                seenAt << events.count;
                menuBusy << status->isNativeMenuLifecycleActive();
            });
            status->runAfterNativeMenuIdle({});
            status->runAfterNativeMenuIdle([&] {
                log << "2";
                seenAt << events.count;
                menuBusy << status->isNativeMenuLifecycleActive();
            });
            sinceClose.start();
            drv::dismiss(m);
        });
        drv::clickButton(item);
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(menuBusy, (QList<bool>{false, false}));
        QVERIFY(sinceClose.elapsed() >= kSettleMs - 5);
        QCOMPARE(log, (QStringList{"1", "2"}));
        QVERIFY2(seenAt[1] > seenAt[0], "both jobs ran in one turn");

        // While idle: on the next turn, not inside the call.
        status->runAfterNativeMenuIdle([&] { log << "idle"; });
        QCOMPARE(log.size(), 2);
        QTRY_COMPARE(log.last(), QString("idle"));
    }

    void chosenEntryPostedOnlyAfterSettle()
    {
        QList<bool> menuBusy;   // per post: the menu still open or settling
        QObject receiver;
        connect(EventBus::instance(), &EventBus::eventPosted, &receiver,
                [&] { menuBusy << status->isNativeMenuLifecycleActive(); });
        QElapsedTimer sinceClose;
        drv::whenMenuOpens([&](drv::Menu m) {
            sinceClose.start();
            QVERIFY(drv::chooseItem(m, QStringList{"Options"}));
        });
        drv::clickButton(item);
        QVERIFY(posted.isEmpty());
        QTRY_COMPARE(posted.size(), 1);
        QCOMPARE(menuBusy, QList<bool>{false});
        QVERIFY(sinceClose.elapsed() >= kSettleMs - 5);
        QCOMPARE(posted[0].first, QString("ui_options"));
    }

    // Opened without the button's action: straight from idle to open, then the settle.
    void openedWithoutClick()
    {
        QVERIFY(!status->isNativeMenuLifecycleActive());
        status->setTitle("X");
        drv::whenMenuOpens([&](drv::Menu m) {
            QVERIFY(status->isNativeMenuOpen());
            drv::dismiss(m);
        });
        QVERIFY(drv::openMenu(item));   // opens straight to Open, then settles
        QVERIFY(status->isNativeMenuLifecycleActive());
    }

    // Without a provider the item has no menu; a new provider brings one back.
    void providerRemovedAndRestored()
    {
        QCOMPARE(drv::statusItem(item)->button.action, QString("onClick:"));
        status->setMenuModelProvider({});
        QCOMPARE(drv::statusItem(item)->menu, drv::Menu(0));
        QSignalSpy clicks(status, &MenuBarStatus::clicked);
        QVERIFY(drv::clickButton(item));
        QCOMPARE(clicks.size(), 1);
        QVERIFY(!status->isNativeMenuLifecycleActive());   // nothing presented
        status->setMenuModelProvider([] { return QList<Item>{command("Only", ContextMenuModel::ExitApp)}; });
        QVERIFY(drv::statusItem(item)->menu != 0);
    }
};

QTEST_MAIN(TestMenuBarStatus)
#include "tst_menubarstatus.moc"
