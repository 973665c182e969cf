// The native side of the break windows and the pre-break notice, one table over both: each is a
// non-activating panel at the tool-tip level, above normal-level windows such as the spotlight's
// overlay, on every Space, that neither becomes key nor activates the application when shown and
// still gets hover events while another application is active.

#include "breakwindowfixture.h"

#include "breaks/lockscreenwindow.h"
#include "breaks/prebreakreminder.h"
#include "platform/windowmanager.h"
#include "sysapi/apps.h"
#include "sysapi/testing/apps_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/windows_driver.h"
#include "sysapi/windows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

using namespace breakfixture;
namespace win = sysapi::windows;

namespace {

constexpr sysapi::apps::Pid kOther = 900;

using Factory = std::function<QWidget*()>;

QScreen* wideScreen()
{
    return QGuiApplication::screenAt({2000, 500});
}

win::Number addForeignWindow()
{
    win::WindowInfo info;
    info.ownerPid = kOther;
    info.ownerName = QStringLiteral("Other");
    info.layer = win::kNormalLevel;
    info.alpha = 1.0;
    info.bounds = QRectF(1500, 100, 800, 600);
    return sysapi::testing::windows::addWindow(info);
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestBreakPanels : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetWorld();
        resetBreakSettings();
        sysapi::testing::apps::addApp(kOther, QStringLiteral("Other"));
        sysapi::testing::apps::activate(kOther);   // the user works in another application
        sysapi::testing::input::movePointer({2000, 500});
    }
    void cleanup()
    {
        QCoreApplication::processEvents();
        sysapi::testing::clock::useRealTime();
    }

    void nativePanel_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::newRow("break window") << Factory([] { return new LockScreenWindow(wideScreen(), 60, 3, nullptr); });
        QTest::newRow("full notice") << Factory([] { return new PreBreakReminder(nullptr, false, false); });
        QTest::newRow("compact notice") << Factory([] { return new PreBreakReminder(nullptr, true, true); });
    }
    void nativePanel()
    {
        QFETCH(Factory, make);
        // The spotlight's overlay sits at the normal level, right below the front window.
        const win::Number front = addForeignWindow();
        QWidget overlay(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        overlay.setAttribute(Qt::WA_ShowWithoutActivating);
        overlay.setGeometry(wideScreen()->geometry());
        overlay.winId();
        QVERIFY(Platform::WindowManager::instance()->setWindowZOrder(Platform::WindowHandle(front), overlay));
        overlay.show();
        const win::Number overlayNumber = win::numberForView(overlay.winId());

        std::unique_ptr<QWidget> panel(make());
        const win::Number n = win::numberForView(panel->winId());
        QVERIFY(n != 0);
        QVERIFY(!win::panelHookFlag());   // switched off again once the window was made
        QVERIFY(win::isPanel(n));
        QVERIFY(win::createdNonactivating(n));
        QVERIFY(win::styleMask(n) & win::kStyleNonactivatingPanel);
        QCOMPARE(win::level(n), win::kScreenSaverLevel);
        QCOMPARE(win::collectionBehavior(n), quint64(257));
        QCOMPARE(win::collectionBehavior(n), win::kCanJoinAllSpaces | win::kFullScreenAuxiliary);
        QVERIFY(!win::hidesOnDeactivate(n));
        QVERIFY(win::acceptsMouseMovedEvents(n));

        panel->show();
        QVERIFY(win::isVisible(n));
        QCOMPARE(win::keyWindow(), win::Number(0));
        QVERIFY(!sysapi::apps::isOwnActive());
        QCOMPARE(sysapi::apps::frontmost()->pid, kOther);

        const QList<win::Number> order = sysapi::testing::windows::order();
        QVERIFY(order.indexOf(n) >= 0);
        QVERIFY(order.indexOf(n) < order.indexOf(overlayNumber));
        QVERIFY(order.indexOf(n) < order.indexOf(front));

        // A window of another application brought forward stays below it.
        sysapi::testing::windows::bringToFront(addForeignWindow());
        QCOMPARE(sysapi::testing::windows::order().first(), n);
    }

    // While another application is active, the system's own hover does not reach our windows:
    // the tracking synthesises enter and leave, and the compact notice opens and closes with them.
    void compactNoticeHoversWhileInactive()
    {
        const QPointer<PreBreakReminder> card(new PreBreakReminder(nullptr, true, false));
        card->show();
        finish(animation(card, "slideIn"));
        const QRect frame = card->frameGeometry();
        QCOMPARE(frame.height(), 60);

        sysapi::testing::input::movePointer(frame.center());
        QCoreApplication::processEvents();
        QVERIFY(card->isExpanded());
        QPropertyAnimation* hover = animation(card, "hoverAnimation");
        QCOMPARE(hover->endValue().toDouble(), 1.0);
        finish(hover);
        QCOMPARE(card->height(), 110);

        sysapi::testing::input::movePointer(frame.bottomRight() + QPoint(0, 200));
        QCoreApplication::processEvents();
        QVERIFY(!card->isExpanded());
        QCOMPARE(hover->endValue().toDouble(), 0.0);
        delete card.data();
    }
};

QTEST_MAIN(TestBreakPanels)
#include "tst_breakpanels.moc"
