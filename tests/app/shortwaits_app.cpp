// The program as main runs it, with the single-instance guard's waits short (a start runs past a
// copy on its way out that has not ended within a second), so tests of a start past a quitting
// copy take seconds. With SFL_STALL_IN_QUIT set it says "stalling" and stops itself (SIGSTOP) in
// its quit, once it has stopped serving and before it puts the displays back, as a copy stalled
// there.

#include "app/startup.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

void stallInQuitWhenAsked()
{
    if (qEnvironmentVariableIsEmpty("SFL_STALL_IN_QUIT"))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // Hooked on the first turn of the loop: after the guard's own end of serving.
    QTimer::singleShot(0, app, [app] {
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] {
            std::printf("stalling\n");
            std::fflush(stdout);
            ::raise(SIGSTOP);
        });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(stallInQuitWhenAsked)

int main(int argc, char** argv)
{
    SingleApplication::Waits waits;
    waits.quitMs = 1000;
    return startup::run(argc, argv, waits);
}
