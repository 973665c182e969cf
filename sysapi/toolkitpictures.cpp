#include "toolkitpictures.h"

#include "x11connection.h"

#include <cstdlib>

namespace sysapi::windows {

void waitForPictures()
{
    xcb_connection_t* c = sysapi::x11::toolkitConnection();
    if (!c)
        return;
    // One round trip: the server answers only once it has carried out every request before it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace sysapi::windows
