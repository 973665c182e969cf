#pragma once
// Internal hooks of the real X11 displays that the test driver uses to make them see changes of
// the server no test server can make: a monitor moved to another CRTC (Xvfb and the dummy driver
// give each output one CRTC it can drive) and a CRTC that goes with its dock. Each change counts
// as a RandR change: the next write looks for the output's CRTC again. Implemented in
// x11displays.cpp; safe from any thread, without the world lock.

#include <QtGlobal>

namespace sysapi::displays::x11::seam {

// The output is found driving crtc (0: none, as when it is unplugged), whatever the server says.
void seeOutputOn(quint32 output, quint32 crtc);
// The server is found without the CRTC: not among its CRTCs, a request to it refused, and an
// output on it without a picture.
void seeCrtcGone(quint32 crtc);
// The server is seen as it is again.
void seeServerAsItIs();

} // namespace sysapi::displays::x11::seam
