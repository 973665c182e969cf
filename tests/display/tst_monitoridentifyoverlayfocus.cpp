// On a real X server an identify badge never takes the focus from the window that has it, and
// tells the window manager not to give it the focus either (a user time of 0). The offscreen
// platform activates every window it shows, so this needs Xvfb.

#include "display/monitoridentifyoverlay.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};

// The window's _NET_WM_USER_TIME as the server holds it, read over a connection of our own.
std::optional<quint32> userTime(WId window)
{
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return std::nullopt;
    const char name[] = "_NET_WM_USER_TIME";
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
        xcb_intern_atom_reply(c.get(), xcb_intern_atom(c.get(), 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        c.get(), xcb_get_property(c.get(), 0, xcb_window_t(window), atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

} // namespace

class TestMonitorIdentifyOverlayFocus : public QObject {
    Q_OBJECT
private slots:
    void badgeLeavesTheFocusAlone_data()
    {
        QTest::addColumn<bool>("withoutActivating");
        QTest::newRow("badge") << true;
        // The same window without the attribute asks for the focus: the check can tell.
        QTest::newRow("without the attribute") << false;
    }
    void badgeLeavesTheFocusAlone()
    {
        QFETCH(bool, withoutActivating);
        QWidget editor;
        auto* field = new QLineEdit(&editor);
        editor.resize(400, 200);
        editor.show();
        editor.activateWindow();
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTRY_COMPARE(QApplication::focusWidget(), field);

        MonitorIdentifyOverlay badge;
        if (!withoutActivating)
            badge.setAttribute(Qt::WA_ShowWithoutActivating, false);
        badge.setMonitorName(QStringLiteral("Main"));
        badge.moveToScreenCorner(nullptr);
        badge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&badge));

        const std::optional<quint32> time = userTime(badge.winId());
        QVERIFY(time);
        QCOMPARE(*time == 0, withoutActivating);
        QCOMPARE(QApplication::activeWindow(), &editor);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(QGuiApplication::focusWindow(), editor.windowHandle());
    }
};

QTEST_MAIN(TestMonitorIdentifyOverlayFocus)
#include "tst_monitoridentifyoverlayfocus.moc"
