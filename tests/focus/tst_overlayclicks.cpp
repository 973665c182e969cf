// The focus overlays on a real X server: while the reading band or a spotlight layer covers the
// screen, a click lands on the window under it, so the Focus page can still end the band; and
// Escape, held through the hotkeys area, ends it too.

#include "tests/platform/x11desktop.h"

#include "focus/focusblurwindow.h"
#include "focus/focusread.h"
#include "focus/focusreadsettings.h"
#include "focus/focuswindow.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/world.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace x11 = sysapi::testing::x11;

namespace {

// A window of the test's own that counts the clicks the server hands it.
class ClickTarget : public QWidget {
public:
    ClickTarget()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(200, 150, 400, 300);
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

FocusRead* band()
{
    return FocusRead::instance();
}

} // namespace

class TestOverlayClicks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init()
    {
        sysapi::World::instance().reset();
        band()->setFocusInfo(Qt::black, 80, 200);
    }

    void cleanup()
    {
        if (band()->isShowingFocusWindow())
            band()->destroyFocusWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Inside the clear band and under the covered part alike.
    void clicksPassTheReadingBand_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("in the clear band") << QPoint(300, 300);
        QTest::newRow("under the cover") << QPoint(300, 420);
    }
    void clicksPassTheReadingBand()
    {
        QFETCH(QPoint, at);
        ClickTarget target;
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));

        sysapi::testing::input::movePointer(QPoint(300, 300));
        band()->toggleFocusWindow();
        FocusWindow* cover = band()->windows().first();
        QTRY_VERIFY(cover->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(cover));

        QVERIFY(x11::click(at));
        QTRY_COMPARE(target.presses, 1);
        QVERIFY(band()->isShowingFocusWindow());
    }

    void clicksPassASpotlightLayer()
    {
        // A layer shows only where a compositing manager blends it.
        x11desktop::Client client;
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        ClickTarget target;
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));

        FocusBlurWindow layer(QGuiApplication::primaryScreen());
        layer.setColor(Qt::black);
        layer.setImmediateOpacity(0.8);
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        QCOMPARE(layer.geometry(), QGuiApplication::primaryScreen()->geometry());

        QVERIFY(x11::click(QPoint(400, 300)));
        QTRY_COMPARE(target.presses, 1);
    }

    // The Focus page's Preview button, clicked through the band, switches it off.
    void thePageEndsTheBandWhileItIsOn()
    {
        FocusReadSettings page;
        page.setWindowFlag(Qt::FramelessWindowHint);
        page.move(100, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* preview = page.findChild<QPushButton*>(QStringLiteral("previewButton"));
        QVERIFY(preview);
        const QPoint at = preview->mapToGlobal(preview->rect().center());

        sysapi::testing::input::movePointer(at);
        QVERIFY(x11::click(at));
        QTRY_VERIFY(band()->isShowingFocusWindow());
        FocusWindow* cover = band()->windows().first();
        QTRY_VERIFY(cover->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(cover));

        QVERIFY(x11::click(at));
        QTRY_VERIFY(!band()->isShowingFocusWindow());
    }

    void escapeEndsTheBand()
    {
        const sysapi::hotkeys::Chord escape{sysapi::hotkeys::kKeyEscape, 0};
        sysapi::testing::input::movePointer(QPoint(300, 300));
        band()->toggleFocusWindow();
        QTRY_VERIFY(band()->windows().first()->isVisible());
        QCOMPARE(sysapi::testing::hotkeys::press(escape), sysapi::testing::hotkeys::Delivered::Us);
        QTRY_VERIFY(!band()->isShowingFocusWindow());
    }
};

QTEST_MAIN(TestOverlayClicks)
#include "tst_overlayclicks.moc"
