#pragma once
// Other applications' windows on a real X11 desktop, from the window manager's standard
// properties: the active window, the stacking list, each window's process, name, title, state
// and frame. When the application runs on Qt's xcb platform the windows area reads its window
// list and front window from here; elsewhere the simulated windows stay.
//
// Changes are followed, not polled: property changes of the root window (active window,
// stacking) and of the active window (state, geometry) wake the GUI thread, which then posts
// windows::kFrontWindowDidChange, and notify::kDidActivateApplication when the front process
// changed; a compositing manager that starts or stops posts windows::kBlendingDidChange. GUI
// thread only.

#include "apps.h"
#include "windows.h"
#include "x11connection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <optional>
#include <utility>

class QSocketNotifier;

namespace sysapi::windows::x11 {

struct Entry {
    WindowInfo info;
    bool onScreen = true;
};

class Desktop : public QObject {
public:
    // A desktop reader on a connection of its own, owned by parent; nullptr unless Qt runs on
    // xcb and the X server answers.
    static Desktop* start(QObject* parent);
    ~Desktop() override;

    // The window manager's active window as last reported; 0: none (or no window manager).
    Number activeWindow() const { return m_active; }
    // The process showing the active window; nullopt without one or without a known process.
    std::optional<apps::Pid> frontPid();
    // A name for the process: its windows' class, else its command name; null when it does not
    // run here.
    QString appName(apps::Pid pid);

    // The managed windows, front to back, read now.
    QList<Entry> windows();
    // One window, read now, managed or not; nullopt when it does not exist (any more).
    std::optional<Entry> window(Number number);

    // Stacks our window directly below or above another one. A window of ours that the window
    // manager does not manage (override-redirect) is stacked by us against the other window's
    // top-level frame, and kept there when that frame or a window next to it is restacked later
    // (a window manager may raise a window well after activating it), until it is stacked again
    // or either window goes; a managed one through the window manager when it offers it. False
    // when the server refused (the other window is gone).
    bool restack(Number window, Order order, Number sibling);

    // Whether a compositing manager runs, so a window's alpha channel blends it with what is
    // below it. Followed through the owner of the compositing selection; without the XFIXES
    // extension, as found at start.
    bool compositing() const { return m_compositing; }

private:
    Desktop(sysapi::x11::ConnectionPtr connection, int screen, QObject* parent);

    struct Static {
        std::optional<apps::Pid> pid;
        QString className;
        int layer = 0;
    };
    const Static& staticOf(Number number);
    QList<Entry> read(const QList<Number>& numbers);
    QList<Number> stacking();
    Number readActive();
    bool send(Number window, Order order, Number sibling);
    bool isOverrideRedirect(Number window);
    Number topLevelOf(Number window);
    bool stackDirectly(Number window, Order order, Number sibling);
    void noteRestacked(const xcb_configure_notify_event_t* event);
    void restackParted();
    void watchCompositing();
    bool readCompositing();
    int restackRequest(Number window, quint32 mode, Number sibling);
    void restackPending();
    void follow(Number active);
    void onReadable();
    void handle(const xcb_generic_event_t* event);
    void drainQueued();
    void settle();
    void publish();

    sysapi::x11::ConnectionPtr m_connection;
    sysapi::x11::Atoms m_atoms;
    xcb_window_t m_root = 0;
    int m_screen = 0;
    QSocketNotifier* m_notifier = nullptr;
    Number m_active = 0;
    std::optional<apps::Pid> m_frontPid;
    QHash<Number, Static> m_static;
    QHash<Number, std::pair<Order, Number>> m_pendingRestack;   // windows not managed yet
    // Our unmanaged windows kept next to another window's frame.
    struct Kept {
        Order order;
        Number sibling;
        Number frame;
    };
    QHash<Number, Kept> m_kept;
    QSet<Number> m_parted;   // kept windows no longer next to their frame
    quint8 m_xfixesEvent = 0;   // first event code of XFIXES; 0: not there
    bool m_compositing = false;
    bool m_compositingDirty = false;
    bool m_activeDirty = false;   // the root's active window property changed
    bool m_frontDirty = false;    // the front window, its state or the stacking changed
    bool m_stackingDirty = false;
    bool m_settling = false;
    bool m_settleQueued = false;
};

} // namespace sysapi::windows::x11
