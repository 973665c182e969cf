// The spotlight on a real X11 desktop (Xvfb with openbox): its layer is stacked by the window
// manager directly below the front window of another program, and follows it to the next one.

#include "tests/platform/x11desktop.h"

#include "core/csetting.h"
#include "focus/focusblur.h"
#include "focus/focusblurwindow.h"
#include "platform/appactivationmonitor.h"
#include "platform/windowmanager.h"

#include <QApplication>
#include <QTest>

class TestX11Spotlight : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;
    x11desktop::WindowManager wm;
    x11desktop::StandInProcess viewerProcess, editorProcess;

    xcb_window_t showAndActivate(const QRect& geometry, const x11desktop::StandInProcess& process,
                                 const QByteArray& className)
    {
        const xcb_window_t w = client.show(geometry, process.pid(), className, className + " window");
        if (!QTest::qWaitFor([&] { return client.stacking().contains(w); }, 20000))
            return 0;
        client.activate(w);
        return QTest::qWaitFor([&] { return client.activeWindow() == w; }, 20000) ? w : 0;
    }

    // The layers that show (visible and not transparent), by window number.
    static QList<quint32> shownLayers()
    {
        QList<quint32> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* layer = dynamic_cast<FocusBlurWindow*>(w); layer && layer->isVisible() && layer->windowOpacity() > 0)
                out.append(quint32(layer->winId()));
        return out;
    }

    // Whether a shown layer is stacked directly below the window.
    bool shownLayerDirectlyBelow(quint32 window)
    {
        const QList<quint32> stacking = client.stacking();   // bottom to top
        const qsizetype i = stacking.indexOf(window);
        return i > 0 && shownLayers().contains(stacking.at(i - 1));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(client.connected());
        QVERIFY(wm.start(client));
        CSetting::GetInstance()->EnableFocusBlurCurrentMonitor(false);
        AppActivationMonitor::instance()->start();
    }

    void theLayerSitsDirectlyBelowTheFrontWindow()
    {
        const xcb_window_t viewer = showAndActivate(QRect(100, 100, 640, 480), viewerProcess, "Viewer");
        QVERIFY(viewer);
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(), viewer, 20000);

        FocusBlur spotlight;
        spotlight.setAnimationEnabled(false);
        spotlight.setOpacity(60);
        spotlight.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(viewer), 20000);
        // Showing the layer did not take the keyboard from the front window.
        QCOMPARE(client.activeWindow(), viewer);

        // Another program's window comes to the front: the layer follows it.
        const xcb_window_t editor = showAndActivate(QRect(300, 200, 500, 400), editorProcess, "Editor");
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!shownLayerDirectlyBelow(viewer), 20000);

        spotlight.setEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayers().isEmpty(), 20000);
        client.destroy(viewer);
        client.destroy(editor);
    }
};

QTEST_MAIN(TestX11Spotlight)
#include "tst_x11spotlight.moc"
