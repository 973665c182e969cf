#pragma once
// Runs a test object under a window manager that starts before the application connects, as on
// a desktop: Qt learns what the window manager supports when it connects. openbox unless
// SFL_TEST_WM names fluxbox or icewm, which raise and focus in their own ways.

#include "sysapi/x11connection.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

namespace windowmanagerfirst {

// Whether the window manager has taken a window in: it tells the window its frame.
inline bool managed(xcb_connection_t* c, xcb_window_t window)
{
    sysapi::x11::Atoms atoms(c);
    const sysapi::x11::Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atoms.get("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    return r && xcb_get_property_value_length(r.get()) == 16;
}

// A window manager that has started takes in a probe window of ours.
inline bool waitUntilManaging()
{
    sysapi::x11::ConnectionPtr x(xcb_connect(nullptr, nullptr));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data;
    const xcb_window_t probe = xcb_generate_id(x.get());
    xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(x.get(), probe);
    xcb_flush(x.get());
    bool ready = false;
    for (int i = 0; i < 600 && !ready; ++i) {
        ready = managed(x.get(), probe);
        if (!ready)
            QThread::msleep(50);
    }
    xcb_destroy_window(x.get(), probe);
    xcb_flush(x.get());
    return ready;
}

// The test's main: 2 when the window manager is unknown or does not start, 3 when it never
// manages windows.
template <typename Test>
int run(int argc, char** argv)
{
    const QString name = qEnvironmentVariable("SFL_TEST_WM", QStringLiteral("openbox"));
    QStringList arguments;
    if (name == QLatin1String("openbox"))
        arguments = {QStringLiteral("--sm-disable")};
    else if (name != QLatin1String("fluxbox") && name != QLatin1String("icewm"))
        return 2;
    QProcess wm;
    wm.start(name, arguments);
    if (!wm.waitForStarted())
        return 2;
    int result = 3;
    if (waitUntilManaging()) {
        QApplication app(argc, argv);
        Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    wm.terminate();   // its own process id
    if (!wm.waitForFinished(10000))
        wm.kill();
    return result;
}

} // namespace windowmanagerfirst
