/*
 * Opens xcb connections only when Qt runs on the xcb platform, finds screens' root windows, checks
 * requests and caches interned atoms. connectToRoot pairs a connection with the default screen's
 * root and drops the connection when that root cannot be found.
 */
#include "x11connection.h"

#include <QGuiApplication>

namespace sysapi::x11 {

bool isXcbPlatform()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

ConnectionPtr connect(int* defaultScreen)
{
    if (!isXcbPlatform())
        return nullptr;
    int screen = 0;
    // A null display name makes libxcb use the DISPLAY environment variable.
    ConnectionPtr c(xcb_connect(nullptr, &screen));
    // xcb_connect hands back a connection object even on failure, so its error state must be
    // checked as well.
    if (!c || xcb_connection_has_error(c.get()))
        return nullptr;
    if (defaultScreen)
        *defaultScreen = screen;
    return c;
}

xcb_window_t rootWindow(xcb_connection_t* c, int index)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks the screens to the one at index; an index past the last screen yields XCB_NONE.
    for (int i = 0; it.rem; xcb_screen_next(&it), ++i) {
        if (i == index)
            return it.data->root;
    }
    return XCB_NONE;
}

RootConnection connectToRoot()
{
    int screen = 0;
    RootConnection r {connect(&screen)};
    if (r.c)
        r.root = rootWindow(r.c.get(), screen);
    if (r.root == XCB_NONE)
        r.c.reset();
    return r;
}

int check(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    const Reply<xcb_generic_error_t> e(xcb_request_check(c, cookie));
    // Answers 0 when the request succeeded, otherwise the X error code.
    return e ? e->error_code : 0;
}

void roundTrip(xcb_connection_t* c)
{
    // The reply is thrown away; waiting for it makes sure the server has handled every request
    // sent before.
    const Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

xcb_atom_t Atoms::get(const char* name, bool onlyIfExists)
{
    const QByteArray key(name);
    const auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return it.value();
    const Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, onlyIfExists ? 1 : 0, quint16(key.size()), key.constData()), nullptr));
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    // A missing atom looked up with onlyIfExists is not cached, so a later call asks the server
    // again.
    if (atom != XCB_ATOM_NONE || !onlyIfExists)
        m_cache.insert(key, atom);
    return atom;
}

} // namespace sysapi::x11
