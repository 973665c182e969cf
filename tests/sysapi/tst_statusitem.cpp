/*
 * Drives the status-bar API through its test driver. A Recorder implementing the button-target,
 * menu-target and menu-delegate interfaces logs every callback, so each test can compare the order
 * one click produces. init resets the World and builds a variable-length item whose button sends
 * "onClick:" to the Recorder. attachMenu then gives it a one-entry menu whose entry and delegate
 * also report to the Recorder. cleanup fails any slot that left an off-GUI-thread call recorded,
 * which is why the thread test resets the World before it returns.
 */
#include "sysapi/statusbar.h"
#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/world.h"

#include <QThread>
#include <QTest>

using namespace sysapi;
namespace sb = sysapi::statusbar;
namespace drv = sysapi::testing::statusbar;

namespace {
// Records the order of everything a click causes.
struct Recorder : sb::ButtonTarget, sb::MenuTarget, sb::MenuDelegate {
    // Callback names in the order they arrived; tests compare it whole against the expected list.
    QStringList log;
    void onClick(sb::StatusItem) override { log << "action"; }
    void onItemActivated(sb::MenuItem) override { log << "chosen"; }
    void menuWillOpen(sb::Menu) override { log << "open"; }
    void menuDidClose(sb::Menu) override { log << "close"; }
};
} // namespace

class TestStatusItem : public QObject {
    Q_OBJECT
    std::shared_ptr<Recorder> rec;
    // Handle from createStatusItem, made anew by init for each slot.
    sb::StatusItem item = 0;

    // An item whose button sends "onClick:" on the given mask, with a one-entry menu attached.
    sb::Menu attachMenu()
    {
        const sb::Menu menu = sb::createMenu({});
        sb::setAutoenablesItems(menu, false);
        const auto entry = sb::createItem("Entry");
        // Entry target and menu delegate are the same Recorder as the button target, so all three
        // kinds of callback land in one log. static_pointer_cast picks the base type each setter
        // takes.
        sb::setItemTarget(entry, std::static_pointer_cast<sb::MenuTarget>(rec));
        sb::addItem(menu, entry);
        sb::setDelegate(menu, std::static_pointer_cast<sb::MenuDelegate>(rec));
        // Attaching replaces whatever menu the item had. The returned handle lets callers release
        // it or compare it with the menu that opened.
        sb::setStatusItemMenu(item, menu);
        return menu;
    }

private slots:
    void init()
    {
        World::instance().reset();
        rec = std::make_shared<Recorder>();
        // The variable length reads back as -1.0.
        item = sb::createStatusItem(sb::kVariableStatusItemLength);
        sb::setButtonTarget(item, std::static_pointer_cast<sb::ButtonTarget>(rec));
        sb::setButtonAction(item, "onClick:");
    }
    // Runs after every slot: any status-bar call made off the GUI thread leaves its name here and
    // fails the slot.
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{}); }

    void newItemReadsBack()
    {
        const auto info = drv::statusItem(item);
        QVERIFY(info);
        QCOMPARE(info->length, -1.0);
        QVERIFY(info->visible);
        QCOMPARE(info->menu, sb::Menu(0));
        // Unless set otherwise, the button sends its action only on left mouse up.
        QCOMPARE(info->button.sendActionOn, quint64(sb::LeftMouseUpMask));
        QCOMPARE(info->button.action, QString("onClick:"));
        QVERIFY(info->button.targetAlive);
        QVERIFY(!info->button.image);
        QCOMPARE(sb::statusBarThickness(), 22.0);
        // The driver can change the reported menu-bar thickness from its default of 22.
        drv::setStatusBarThickness(24);
        QCOMPARE(sb::statusBarThickness(), 24.0);

        sb::removeStatusItem(item);
        // After removal the handle no longer reads back and no items remain.
        QVERIFY(!drv::statusItem(item));
        QVERIFY(drv::statusItems().isEmpty());
    }

    void clickSendsActionThenOpensMenu_data()
    {
        QTest::addColumn<quint64>("mask");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QStringList>("expected");
        // A mask holding both buttons, so left and right clicks both send the action.
        const quint64 both = sb::LeftMouseUpMask | sb::RightMouseUpMask;
        QTest::newRow("left, chosen") << both << false << true << QStringList{"action", "open", "close", "chosen"};
        QTest::newRow("right, dismissed") << both << true << false << QStringList{"action", "open", "close"};
        // A right click outside the mask sends no action, but the menu still opens and the entry
        // can be chosen.
        QTest::newRow("right outside the mask") << quint64(sb::LeftMouseUpMask) << true << true
                                                << QStringList{"open", "close", "chosen"};
    }
    void clickSendsActionThenOpensMenu()
    {
        QFETCH(quint64, mask);
        QFETCH(bool, right);
        QFETCH(bool, choose);
        QFETCH(QStringList, expected);
        sb::setButtonSendActionOn(item, mask);
        attachMenu();
        // Runs while the menu is open and either chooses "Entry" or dismisses the menu. In the
        // expected lists "close" comes before "chosen", so the delegate hears of the close before
        // the entry's activation.
        drv::whenMenuOpens([&](sb::Menu m) {
            QVERIFY(choose ? drv::chooseItem(m, QStringList{"Entry"}) : drv::dismiss(m));
        });
        const bool sent = drv::clickButton(item, right ? drv::MouseButton::Right : drv::MouseButton::Left);
        // clickButton reports whether the action was sent. That holds exactly when the expected
        // log starts with "action".
        QCOMPARE(sent, expected.first() == "action");
        QCOMPARE(rec->log, expected);
    }

    // The action may attach a fresh menu: the one attached after it opens.
    void actionMayReplaceTheMenu()
    {
        struct Replacer : sb::ButtonTarget {
            std::function<void()> work;
            void onClick(sb::StatusItem) override { work(); }
        };
        auto replacer = std::make_shared<Replacer>();
        sb::Menu fresh = 0;
        replacer->work = [&] {
            // The action releases the attached menu and attaches another. The menu that opens must
            // be the new one, so the item's menu is read only after the action has run.
            sb::releaseMenu(sb::statusItemMenu(item));
            fresh = attachMenu();
        };
        // Replaces rec as button target, while the menus from attachMenu still report to rec.
        sb::setButtonTarget(item, replacer);
        attachMenu();
        sb::Menu opened = 0;
        drv::whenMenuOpens([&](sb::Menu m) {
            opened = m;
            drv::dismiss(m);
        });
        QVERIFY(drv::clickButton(item));
        QVERIFY(fresh != 0);
        QCOMPARE(opened, fresh);
    }

    void menuWithoutActionAndGuards()
    {
        drv::whenMenuOpens([](sb::Menu m) { drv::dismiss(m); });
        QVERIFY(!drv::openMenu(item));   // no menu yet
        const sb::Menu menu = attachMenu();
        // openMenu shows the menu without sending the action, so only "open" and "close" are
        // logged.
        QVERIFY(drv::openMenu(item));
        QCOMPARE(rec->log, (QStringList{"open", "close"}));

        // A released menu is no longer attached; a hidden item cannot be clicked.
        sb::releaseMenu(menu);
        QCOMPARE(sb::statusItemMenu(item), sb::Menu(0));
        sb::setStatusItemVisible(item, false);
        QVERIFY(!sb::isStatusItemVisible(item));
        // A hidden item has no on-screen frame, and a click on it sends nothing.
        QVERIFY(!sb::buttonFrameOnScreen(item));
        rec->log.clear();
        QVERIFY(!drv::clickButton(item));
        QVERIFY(rec->log.isEmpty());

        // A dead target gets nothing.
        sb::setStatusItemVisible(item, true);
        // Drops the test's reference to the target. The click then fails, so the button does not
        // keep its target alive.
        rec.reset();
        QVERIFY(!drv::clickButton(item));
    }

    void titlesAndImage()
    {
        const sb::Font font = sb::monospacedDigitSystemFont(12.0, sb::kFontWeightRegular);
        QVERIFY(font.monospacedDigits);
        // An attributed title keeps its font and reports its colour by name.
        sb::setButtonAttributedTitle(item, "12:34", font, sb::kLabelColor);
        auto info = drv::statusItem(item);
        QVERIFY(info->button.attributed);
        QCOMPARE(info->button.font, font);
        QCOMPARE(info->button.color, QString("labelColor"));
        // A plain title clears the attributed state.
        sb::setButtonTitle(item, "");
        info = drv::statusItem(item);
        QVERIFY(!info->button.attributed);
        QCOMPARE(info->button.title, QString());

        QImage pixels(18, 18, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::black);
        const auto rep = sb::createBitmapRep(pixels, QSizeF(18, 18));
        QVERIFY(rep);
        // A null image gives no representation. The driver flag makes creation fail even for valid
        // pixels.
        QVERIFY(!sb::createBitmapRep(QImage(), QSizeF(18, 18)));
        drv::setBitmapRepFails(true);
        QVERIFY(!sb::createBitmapRep(pixels, QSizeF(18, 18)));

        // A 22x22 template image holding the one 18x18 representation made above.
        sb::Image image{QSizeF(22, 22), {*rep}, true};
        sb::setButtonImage(item, image);
        sb::setButtonImagePosition(item, sb::ImageLeft);
        info = drv::statusItem(item);
        QVERIFY(info->button.image);
        QCOMPARE(info->button.image->representations.size(), 1);
        QVERIFY(info->button.image->isTemplate);
        QCOMPARE(info->button.imagePosition, int(sb::ImageLeft));
        // nullopt removes the image.
        sb::setButtonImage(item, std::nullopt);
        QVERIFY(!drv::statusItem(item)->button.image);
    }

    void buttonSitsInTheMenuBar()
    {
        const auto frame = sb::buttonFrameOnScreen(item);
        QVERIFY(frame);
        const auto screen = sb::buttonScreen(item);
        QVERIFY(screen);
        QCOMPARE(frame->bottom(), screen->frame.bottom());   // at the top, in the bottom-left space
        QCOMPARE(frame->height(), 22.0);
        // A driver-set frame is returned exactly as given.
        drv::setButtonFrame(item, QRectF(100, 50, 30, 22));
        QCOMPARE(*sb::buttonFrameOnScreen(item), QRectF(100, 50, 30, 22));
    }

    void mainThreadAndDispatch()
    {
        QVERIFY(sb::isMainThread());
        bool offMain = true;
        Qt::HANDLE ranOn = nullptr;
        // Runs off the main thread: it checks that isMainThread says so, then posts a closure to
        // the main thread.
        QThread* worker = QThread::create([&] {
            offMain = !sb::isMainThread();
            sb::dispatchAsyncMain([&] { ranOn = QThread::currentThreadId(); });
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(offMain);
        // QTRY_VERIFY spins the event loop until the posted closure has run. It must have run on
        // this, the test's, thread.
        QTRY_VERIFY(ranOn != nullptr);
        QCOMPARE(ranOn, QThread::currentThreadId());

        // Status-item calls off the main thread are counted.
        QThread* bad = QThread::create([this] { sb::setButtonTitle(item, "x"); });
        bad->start();
        QVERIFY(bad->wait(5000));
        delete bad;
        QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{"statusbar.setButtonTitle"});
        // Clears the record made on purpose above, so cleanup's check passes.
        World::instance().reset();
    }
};

QTEST_MAIN(TestStatusItem)
#include "tst_statusitem.moc"
