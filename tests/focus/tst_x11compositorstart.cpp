// Translucent windows shown just as a compositing manager starts, on a real X server (Xvfb): a
// manager takes its selection first and begins to draw the windows a moment later, on a busy
// machine seconds later, and a translucent window that painted only in between is not drawn by
// it (the screen below shows through, as if the window were not there) until it paints again.
// Nothing tells the window when that moment has come, so the reading band and a spotlight layer
// shown while the window server blends paint again well after their first paint. The test holds
// the compositing selection itself, so the windows are shown blended with no manager drawing
// them, and counts their paints.

#include "tests/platform/x11desktop.h"

#include "focus/focusblurwindow.h"
#include "focus/focusread.h"
#include "focus/focuswindow.h"
#include "sysapi/testing/input_driver.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// The compositing selection, held as a manager that has not begun to draw yet.
class SelectionOnly {
public:
    SelectionOnly()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const char name[] = "_NET_WM_CM_S0";
        const auto atom =
            x11desktop::reply(xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof name - 1, name), nullptr));
        m_selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        m_owner = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_owner, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    ~SelectionOnly() { xcb_disconnect(m_c); }   // gives the selection up

    bool take()
    {
        xcb_set_selection_owner(m_c, m_owner, m_selection, XCB_CURRENT_TIME);
        const auto owner = x11desktop::reply(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr));
        return owner && owner->owner == m_owner;
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_owner = 0;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
};

// Counts the paints of a window and its children.
class Paints : public QObject {
public:
    explicit Paints(QWidget* window)
    {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets << window;
        for (QWidget* w : widgets)
            w->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestX11CompositorStart : public QObject {
    Q_OBJECT
private:
    x11desktop::Client client;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(client.connected());
        sysapi::World::instance().reset();
    }

    void aWindowShownBlendedPaintsAgainLater_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("reading band") << "band";
        QTest::newRow("spotlight layer") << "layer";
    }
    void aWindowShownBlendedPaintsAgainLater()
    {
        QFETCH(QString, kind);
        SelectionOnly compositor;
        QVERIFY(compositor.take());
        QTRY_VERIFY_WITH_TIMEOUT(sysapi::windows::blendsTranslucentWindows(), 20000);

        QWidget* shown = nullptr;
        std::unique_ptr<FocusBlurWindow> layer;
        if (kind == QLatin1String("band")) {
            sysapi::testing::input::movePointer(QPoint(800, 540));
            FocusRead::instance()->setFocusInfo(Qt::black, 60, 200);
            FocusRead::instance()->toggleFocusWindow();
            shown = FocusRead::instance()->windows().first();
        } else {
            layer = std::make_unique<FocusBlurWindow>(QGuiApplication::primaryScreen());
            layer->setColor(Qt::black);
            layer->setImmediateOpacity(0.4);
            layer->setVisible(true);
            shown = layer.get();
        }
        Paints paints(shown);
        QTRY_VERIFY_WITH_TIMEOUT(client.isViewable(quint32(shown->winId())) && paints.count > 0, 20000);
        // A manager that begins to draw from here on still gets a paint to draw.
        QTest::qWait(500);
        const int before = paints.count;
        QTRY_VERIFY_WITH_TIMEOUT(paints.count > before, 20000);

        if (kind == QLatin1String("band"))
            FocusRead::instance()->destroyFocusWindow();
    }
};

QTEST_MAIN(TestX11CompositorStart)
#include "tst_x11compositorstart.moc"
