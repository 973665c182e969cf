#include "x11connection.h"

// The toolkit's X connection comes through its X11 native interface, whose header the build keeps
// out everywhere: it names the X connection type "Display" in the global namespace, which clashes
// with the Display page. This file alone lets it in, includes nothing of the pages, and is built
// on its own, outside the folder's combined sources, so the name reaches no other file.
#undef QGUIAPPLICATION_PLATFORM_H
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace sysapi::x11 {

xcb_connection_t* toolkitConnection()
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
#else
    return nullptr;
#endif
}

} // namespace sysapi::x11
