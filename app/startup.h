#pragma once
// The program's start-up steps, shared by main and by tests that start the whole program in
// process, so both build exactly what a user runs.

#include "core/singleapplication.h"

#include <QStringList>
#include <memory>

class MainWindow;

namespace startup {

// Before the application object exists: the panel hook and the metatypes queued signals need.
void prepareProcess();

// Right after the application object exists and has won the single-instance check: version,
// font, translation and (when quietLog) the handler that drops debug output and sends warnings
// and errors to stderr.
void configureApplication(bool quietLog);

// SIGINT, SIGTERM and SIGHUP quit the event loop, so the program shuts down as after "Exit" and
// restores the displays. Call once the application object exists.
void quitOnTerminationSignals();

// Builds the main window, hooks it to a second start and to the end of a copy this one started
// past (the displays and hotkeys are taken over from it), and shows it, or for a start at login
// keeps it hidden and removes the Dock icon; from here on closing a window never quits. The
// caller runs the event loop.
std::unique_ptr<MainWindow> createMainWindow(SingleApplication& app, const QStringList& arguments);

// Ends the program once the event loop has returned: the window goes (the displays get back
// their tables on the way), then the settings are saved once more, so a value stored without a
// save of its own is still there at the next start.
void shutDown(std::unique_ptr<MainWindow> window);

// The whole program: what main runs. Tests that start it give the guard short waits.
int run(int argc, char** argv, const SingleApplication::Waits& waits = SingleApplication::Waits());

} // namespace startup
