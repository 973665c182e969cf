// Entry point: brings the application up in a fixed order, runs the event loop and takes the
// application down again when the loop returns.

#include "app/startup.h"

int main(int argc, char** argv)
{
    return startup::run(argc, argv);
}
