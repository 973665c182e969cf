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

} // namespace

std::optional<QPoint> pointerOnRoot()
{
    // Opened on first use and kept: a sample a second must not cost a new connection.
    static PointerReader reader;
    std::lock_guard<std::mutex> guard(reader.mutex);
    if (!reader.opened) {
        reader.opened = true;
        int screen = 0;
        reader.connection = connect(&screen);
        if (reader.connection)
            reader.root = rootWindow(reader.connection.get(), screen);
    }
    xcb_connection_t* c = reader.connection.get();
    if (!c || reader.root == XCB_NONE || xcb_connection_has_error(c))
        return std::nullopt;
    const Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, reader.root), nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

} // namespace sysapi::x11
