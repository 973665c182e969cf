#pragma once
// SIGINT, SIGTERM and SIGHUP quit the event loop, so the program shuts down as after "Exit" and
// restores the displays, however it is asked to end.

namespace quitsignals {

// Call once the application object exists; later calls change nothing.
void install();

} // namespace quitsignals
