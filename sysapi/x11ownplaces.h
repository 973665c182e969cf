#pragma once
// Where our own managed top-level windows stand, kept as the X server has them. Qt learns a
// reparented window's position from ConfigureNotify and asks the server where the window is
// only when it handles the event: a window manager that reparents a new window and places its
// frame in between (openbox) leaves Qt with the frame's first corner, and no later event puts
// it right. Lists, popups and tips are placed from that record, so after every configure,
// reparent and map of one of our managed windows the true position is read from the server and
// Qt's record corrected where it differs, at the latest when Qt sees the window exposed. GUI thread only.

#include "x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>

class QWindow;

namespace sysapi::windows::x11 {

class OwnPlaces : public QObject, public QAbstractNativeEventFilter {
public:
    // Installed on the application, owned by parent; nullptr unless Qt runs on xcb and the X
    // server answers.
    static OwnPlaces* start(QObject* parent);
    ~OwnPlaces() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    OwnPlaces(sysapi::x11::ConnectionPtr c, xcb_window_t root, QObject* parent);
    // After Qt has handled the events that came with the window's: Qt's own reading would
    // otherwise overwrite the correction.
    void checkLater(xcb_window_t window);
    void checkPending();
    void checkNow(xcb_window_t window);
    void check(QWindow* window);

    sysapi::x11::ConnectionPtr m_c;
    xcb_window_t m_root;
    QSet<xcb_window_t> m_pending;
};

} // namespace sysapi::windows::x11
