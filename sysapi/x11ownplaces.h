#pragma once
// Where our own managed top-level windows stand, kept as the X server has them. Qt learns a
// reparented window's position from ConfigureNotify and asks the server where the window is
// only when it handles the event: a window manager that reparents a new window and places its
// frame in between (openbox), moves the frame without telling the window, or names a place the
// frame has left, leaves Qt with a stale position that no later event puts right. Lists, popups
// and tips are placed from that record. So the frame around each of our managed windows is
// followed from the reparent on, and at the reparent, after every move of the frame and after
// Qt has handled each configure of the window, the true position is read from the server and
// Qt's record corrected where it differs. GUI thread only.

#include "x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QSet>

class QSocketNotifier;
class QWindow;

namespace sysapi::windows::x11 {

// Whether a window manager frames and places the window: not a list, popup or tip, which the
// program places itself on the root, nor a window that bypasses the window manager.
bool managedByWindowManager(const QWindow* window);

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
    // Follows the frame the window manager put the window in (none when parent is the root).
    void follow(xcb_window_t window, xcb_window_t parent);
    void readEvents();

    sysapi::x11::ConnectionPtr m_c;
    xcb_window_t m_root;
    QSocketNotifier* m_notifier = nullptr;
    QSet<xcb_window_t> m_pending;
    QHash<xcb_window_t, xcb_window_t> m_frameOf;   // our window -> its frame
};

} // namespace sysapi::windows::x11
