#pragma once
// Another X client for hotkey tests: a connection of its own that grabs keys on the root window,
// as a program that holds a global shortcut does.

#include "sysapi/x11connection.h"

#include <QtGlobal>

#include <xcb/xcb.h>

// The key of c's keyboard that gives the keysym unshifted; 0 without one.
inline quint8 keycodeFor(xcb_connection_t* c, quint32 keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const sysapi::x11::Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr));
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    const int n = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < n; i += per)
        if (syms[i] == keysym)
            return quint8(setup->min_keycode + i / per);
    return 0;
}

class OtherClient {
public:
    OtherClient()
    {
        int screen = 0;
        m_c = sysapi::x11::connect(&screen);
        if (m_c)
            m_root = sysapi::x11::rootWindow(m_c.get(), screen);
    }
    bool ok() const { return m_c && m_root != XCB_NONE; }

    // The key that gives the keysym unshifted.
    quint8 keycode(quint32 keysym) const { return keycodeFor(m_c.get(), keysym); }
    // The X error code of the grab, 0 when it was granted.
    int grab(quint8 keycode, quint16 mods)
    {
        return sysapi::x11::check(m_c.get(), xcb_grab_key_checked(m_c.get(), 1, m_root, mods, keycode,
                                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    void ungrabAll()
    {
        sysapi::x11::check(m_c.get(), xcb_ungrab_key_checked(m_c.get(), XCB_GRAB_ANY, m_root, XCB_MOD_MASK_ANY));
    }

private:
    sysapi::x11::ConnectionPtr m_c;
    xcb_window_t m_root = XCB_NONE;
};
