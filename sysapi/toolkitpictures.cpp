/*
 * A round trip on the toolkit's own connection, whose reply follows every picture already sent.
 */
#include "toolkitpictures.h"

#include "x11connection.h"

namespace sysapi::windows {

void waitForPictures()
{
    xcb_connection_t* c = sysapi::x11::toolkitConnection();
    if (!c)
        return;
    sysapi::x11::roundTrip(c);
}

} // namespace sysapi::windows
