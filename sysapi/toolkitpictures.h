#pragma once
// When the pictures our windows paint are at the window server. The toolkit hands a window's
// picture over after the paint, on a connection of its own, while the stand-in sets a window's
// alpha value on another one: the server may carry out a value sent after a paint before the
// picture itself. GUI thread only.

namespace sysapi::windows {

// Waits until the window server holds every picture of our windows the toolkit has sent so far.
// At once where the toolkit draws without a window server of its own (the simulated windows).
void waitForPictures();

} // namespace sysapi::windows
