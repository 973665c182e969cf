#pragma once
// Runs a test object under a window manager that starts before the application connects, as on
// a desktop: Qt learns what the window manager supports when it connects. openbox unless
// SFL_TEST_WM names another (fluxbox and icewm raise and focus in their own ways).

#include "tests/platform/x11desktop.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace windowmanagerfirst {

// The test's main: 2 when the window manager does not start or never manages windows. Listing
// the test functions (as a test run in parts does first, outside the X server) needs none.
template <typename Test>
int run(int argc, char** argv)
{
    x11desktop::WindowManager wm;
    const bool listing = std::any_of(argv, argv + argc, [](const char* a) { return qstrcmp(a, "-functions") == 0; });
    if (!listing) {
        x11desktop::Client client;
        if (!wm.start(client, qEnvironmentVariable("SFL_TEST_WM", QStringLiteral("openbox"))))
            return 2;
    }
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}   // the window manager stops by its own process id after the application is gone

} // namespace windowmanagerfirst
