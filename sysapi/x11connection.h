#pragma once
// What every X11 backend of the stand-in needs: a connection of its own to the server Qt shows
// its windows on, replies that free themselves, an atom cache and checked requests. Each
// backend opens its own connection, so a backend on another thread never shares one with the GUI
// thread's backends.

#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace sysapi::x11 {

// A reply or an error of the X server, freed with it.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using ConnectionPtr = std::unique_ptr<xcb_connection_t, Disconnect>;

// True when Qt runs on its xcb platform: only then do the backends talk to the X server.
bool isXcbPlatform();

// A new connection to the server named by DISPLAY, or null when the platform is not xcb or the
// server cannot be reached. defaultScreen, when given, receives the preferred screen's number.
ConnectionPtr connect(int* defaultScreen = nullptr);

// The root window of screen number index of c, or XCB_NONE when there is no such screen.
xcb_window_t rootWindow(xcb_connection_t* c, int index);

// A new connection and the root window of its preferred screen; no connection when either
// cannot be had.
struct RootConnection {
    ConnectionPtr c;
    xcb_window_t root = XCB_NONE;
};
RootConnection connectToRoot();

// The toolkit's own connection, for the few requests that must come from the client that made
// our windows; null unless Qt runs on xcb. Defined apart (x11toolkitconnection.cpp): the header
// it comes through stays out of every other file.
xcb_connection_t* toolkitConnection();

// The error code of a checked request (0 when the server accepted it). Waits for the answer.
int check(xcb_connection_t* c, xcb_void_cookie_t cookie);

// One round trip: once it returns, the server has carried out every request sent on c before it
// and sent every event they caused.
void roundTrip(xcb_connection_t* c);

// Atoms by name, asked once per connection. onlyIfExists leaves unknown names as XCB_ATOM_NONE.
class Atoms
{
public:
    explicit Atoms(xcb_connection_t* c) : m_c(c) {}
    xcb_atom_t get(const char* name, bool onlyIfExists = false);

private:
    xcb_connection_t* m_c;
    QHash<QByteArray, xcb_atom_t> m_cache;
};

} // namespace sysapi::x11
