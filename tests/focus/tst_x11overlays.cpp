// Every overlay the program shows, on a real X11 desktop (Xvfb with openbox and xcompmgr): the
// reading band, a spotlight layer and a monitor's identify badge each leave input alone. A click
// on another program's window under the overlay reaches that window, Alt+Tab goes between the
// programs' windows and never to the overlay, and the window manager never lists it.

#include "tests/platform/x11desktop.h"

#include "display/monitoridentifyoverlay.h"
#include "focus/focusblurwindow.h"
#include "focus/focusread.h"
#include "focus/focuswindow.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/world.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {
enum class Kind { Band, Layer, Badge };

// One overlay on the screen, covering the point `at`.
class Overlay {
public:
    explicit Overlay(Kind kind)
        : m_kind(kind)
    {
    }
    ~Overlay()
    {
        if (m_kind == Kind::Band && FocusRead::instance()->isShowingFocusWindow())
            FocusRead::instance()->destroyFocusWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows it; the window it is, once mapped.
    QWidget* show()
    {
        switch (m_kind) {
        case Kind::Band: {
            sysapi::testing::input::movePointer(QPoint(500, 400));
            FocusRead::instance()->setFocusInfo(Qt::black, 80, 200);
            FocusRead::instance()->toggleFocusWindow();
            return FocusRead::instance()->windows().first();
        }
        case Kind::Layer: {
            auto layer = std::make_unique<FocusBlurWindow>(QGuiApplication::primaryScreen());
            layer->setColor(Qt::black);
            layer->setImmediateOpacity(0.6);
            layer->show();
            m_own = std::move(layer);
            return m_own.get();
        }
        case Kind::Badge: {
            auto badge = std::make_unique<MonitorIdentifyOverlay>();
            badge->setMonitorName(QStringLiteral("Main"));
            badge->moveToScreenCorner(nullptr);
            badge->show();
            badge->raise();
            m_own = std::move(badge);
            return m_own.get();
        }
        }
        return nullptr;
    }

private:
    Kind m_kind;
    std::unique_ptr<QWidget> m_own;
};
} // namespace

class TestX11Overlays : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::Compositor compositor;
    x11desktop::StandInProcess editorProcess, viewerProcess;

    xcb_window_t showAndActivate(const QRect& geometry, qint64 pid, const QByteArray& className)
    {
        const xcb_window_t w = client.show(geometry, pid, className, className + " window");
        return client.activateWhenManaged(w) ? w : 0;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(client.connected());
        QVERIFY(wm.start(client));
        QVERIFY(compositor.start(client));
    }

    void init() { sysapi::World::instance().reset(); }

    void overlaysLeaveInputAlone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("reading band") << int(Kind::Band);
        QTest::newRow("spotlight layer") << int(Kind::Layer);
        QTest::newRow("identify badge") << int(Kind::Badge);
    }
    void overlaysLeaveInputAlone()
    {
        QFETCH(int, kind);
        Overlay overlay{Kind(kind)};
        QWidget* window = overlay.show();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible() && client.isViewable(quint32(window->winId())), 20000);
        const quint32 ours = quint32(window->winId());
        const QPoint at = window->geometry().center();

        // Another program's windows: one under the overlay's middle, one beside it.
        const QRect under(at - QPoint(150, 100), QSize(300, 200));
        const xcb_window_t editor = showAndActivate(under, editorProcess.pid(), "Editor");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect beside = under.center().x() < screen.center().x() ? QRect(screen.right() - 400, 100, 300, 200)
                                                                     : QRect(100, 100, 300, 200);
        const xcb_window_t viewer = showAndActivate(beside, viewerProcess.pid(), "Viewer");
        QVERIFY(editor && viewer);
        // The windows came above the overlay when they were shown: it goes above them again.
        window->raise();
        QTRY_VERIFY_WITH_TIMEOUT(client.topLevels().indexOf(client.topLevelOf(ours))
                                     > client.topLevels().indexOf(client.topLevelOf(editor)),
                                 20000);

        const int before = client.presses(editor);
        QVERIFY(sysapi::testing::x11::click(at));
        QTRY_COMPARE_WITH_TIMEOUT(client.presses(editor), before + 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), editor, 20000);

        QVERIFY(!client.clientList().contains(ours));
        QVERIFY(client.isOverrideRedirect(ours));

        for (int i = 0; i < 4; ++i) {
            const quint32 was = client.activeWindow();
            QVERIFY(x11desktop::switchWindows(client));
            // Openbox clears the active window for a moment while it cycles.
            QTRY_VERIFY_WITH_TIMEOUT(client.activeWindow() != was && client.activeWindow() != 0, 20000);
            const quint32 now = client.activeWindow();
            QVERIFY2(now == editor || now == viewer, qPrintable(QString::number(now, 16)));
            QVERIFY(client.inputFocus() != ours);
            QVERIFY(!client.clientList().contains(ours));
        }
        client.destroy(editor);
        client.destroy(viewer);
    }
};

QTEST_MAIN(TestX11Overlays)
#include "tst_x11overlays.moc"
