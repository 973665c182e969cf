#include "toolkitpictures.h"

// The toolkit's X connection comes through its X11 native interface, whose header the build keeps
// out everywhere: it names the X connection type "Display" in the global namespace, which clashes
// with the Display page. This file alone lets it in, includes nothing of the pages, and is built
// on its own, outside the folder's combined sources, so the name reaches no other file.
#undef QGUIAPPLICATION_PLATFORM_H
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace sysapi::windows {

void waitForPictures()
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return;
    // One round trip: the server answers only once it has carried out every request before it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

} // namespace sysapi::windows
