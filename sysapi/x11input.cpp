/*
 * Reads the X pointer through one process-wide connection and root window, opened once and shared
 * under a mutex by every call. A sample is split in two: askPointer sends a query-pointer request
 * and hands back its sequence number, and pointerAnswer later collects that reply, or
 * dropPointerAnswer discards it.
 */
#include "x11input.h"

#include "x11connection.h"

#include <mutex>

namespace sysapi::x11 {

namespace {

struct PointerReader {
    std::mutex mutex;
    bool opened = false;
    ConnectionPtr connection;
    xcb_window_t root = XCB_NONE;
};

// Kept for the process: a sample a second must not cost a new connection.
PointerReader& reader()
{
    static PointerReader r;
    return r;
}

} // namespace

bool openPointerReader()
{
    PointerReader& r = reader();
    std::lock_guard<std::mutex> guard(r.mutex);
    if (!r.opened) {
        // Set before connecting, so a connection that fails is never tried again; later calls just
        // report false.
        r.opened = true;
        int screen = 0;
        r.connection = connect(&screen);
        if (r.connection)
            r.root = rootWindow(r.connection.get(), screen);
    }
    return r.connection && r.root != XCB_NONE;
}

std::optional<unsigned> askPointer()
{
    PointerReader& r = reader();
    std::lock_guard<std::mutex> guard(r.mutex);
    xcb_connection_t* c = r.connection.get();
    if (!c || r.root == XCB_NONE || xcb_connection_has_error(c))
        return std::nullopt;
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(c, r.root);
    // Flushing sends the request now, so its answer can arrive before pointerAnswer waits; a flush
    // that fails gives nothing, and no number is left to collect.
    if (xcb_flush(c) <= 0)
        return std::nullopt;
    return cookie.sequence;
}

std::optional<QPoint> pointerAnswer(unsigned request)
{
    PointerReader& r = reader();
    std::lock_guard<std::mutex> guard(r.mutex);
    xcb_connection_t* c = r.connection.get();
    if (!c)
        return std::nullopt;
    // The cookie is rebuilt from the bare sequence number that askPointer returned.
    const Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer_cookie_t{request}, nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

void dropPointerAnswer(unsigned request)
{
    PointerReader& r = reader();
    std::lock_guard<std::mutex> guard(r.mutex);
    if (xcb_connection_t* c = r.connection.get())
        xcb_discard_reply(c, request);
}

} // namespace sysapi::x11
