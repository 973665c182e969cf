// The reading band on a real X11 desktop (Xvfb with openbox): with a compositing manager it dims
// the screen above and below a clear band around the pointer; without one every pixel of it
// would be drawn opaque, so it draws nothing but its hint and the windows below show as they
// are. It follows a compositing manager that starts or stops while it shows.

#include "tests/platform/x11desktop.h"

#include "focus/focusread.h"
#include "focus/focuswindow.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/world.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

namespace {
constexpr quint32 kViewerColour = 0x2080e0;
constexpr int kAlphaPercent = 60;

FocusRead* band()
{
    return FocusRead::instance();
}
} // namespace

class TestX11ReadingBand : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::StandInProcess viewerProcess;

    // Whether the band shows as it should: dimmed above and below, clear in the band, or with
    // no compositing manager the viewer untouched everywhere but under the hint.
    bool showsBand(const QList<QPoint>& covered, const QPoint& clear, bool compositing)
    {
        for (const QPoint& at : covered) {
            const quint32 shown = client.pixel(at).value_or(0);
            if (compositing ? !x11desktop::dimmed(shown, kViewerColour, kAlphaPercent / 100.0) : shown != kViewerColour)
                return false;
        }
        return client.pixel(clear).value_or(0) == kViewerColour;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(client.connected());
        QVERIFY(wm.start(client));
        sysapi::World::instance().reset();
    }

    void cleanup()
    {
        if (band()->isShowingFocusWindow())
            band()->destroyFocusWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theBandFollowsTheCompositor()
    {
        QVERIFY(!client.compositing());
        // A window under the whole band, hint included.
        const xcb_window_t viewer = client.show(QRect(40, 60, 1840, 960), viewerProcess.pid(), "Viewer",
                                                "Viewer window", kViewerColour);
        QVERIFY(client.activateWhenManaged(viewer));
        sysapi::testing::input::movePointer(QPoint(800, 540));
        band()->setFocusInfo(Qt::black, kAlphaPercent, 200);
        band()->toggleFocusWindow();
        FocusWindow* window = band()->windows().first();
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && client.isViewable(quint32(window->winId())), 20000);
        const QList<QPoint> covered{{800, 300}, {800, 800}};
        const QPoint clear(800, 540);
        const QPoint hint = window->hint()->mapToGlobal(window->hint()->rect().center());
        QVERIFY(QRect(40, 60, 1840, 960).contains(hint));

        QTRY_VERIFY_WITH_TIMEOUT(showsBand(covered, clear, false), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(client.pixel(hint).value_or(kViewerColour) != kViewerColour, 20000);

        for (int round = 0; round < 2; ++round) {
            x11desktop::Compositor compositor;
            QVERIFY(compositor.start(client));
            QTRY_VERIFY_WITH_TIMEOUT(showsBand(covered, clear, true), 20000);

            QVERIFY(compositor.stop(client));
            QTRY_VERIFY_WITH_TIMEOUT(showsBand(covered, clear, false), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(client.pixel(hint).value_or(kViewerColour) != kViewerColour, 20000);
        }
        client.destroy(viewer);
    }
};

QTEST_MAIN(TestX11ReadingBand)
#include "tst_x11readingband.moc"
