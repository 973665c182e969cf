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
#include <QPoint>
#include <QSet>
#include <array>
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
    // top-level frame, and kept there until it is stacked again or either window goes: when that
    // frame or a window next to it is restacked later (a window manager may raise a window well
    // after activating it), and when the other window moves into a new frame (a window manager
    // that starts, restarts or replaces another one frames every window anew). Several windows
    // of ours stacked against one frame are kept chained, the last one stacked nearest to it. A
    // managed one is stacked through the window manager when it offers it. False when the
    // server refused (the other window is gone).
    bool restack(Number window, Order order, Number sibling);

    // Keeps our unmanaged window above every managed window, as a window manager keeps a managed
    // one that asks to stay on top: whenever a managed window's frame (or a window that no window
    // manager took) comes to lie above it, as under a window manager that raises a frame to the
    // very top of the stack, it goes back directly above the highest such window, without taking
    // the focus. Another program's unmanaged window above it stays there, so two such windows
    // never take the top from each other. Several of ours keep their order. Until it is destroyed.
    void keepOnTop(Number window);

    // Hands the move of our managed window to the window manager as a left-button press at at
    // (root coordinates) starts it, from that very point: the window follows the pointer by its
    // way until the button goes up. False when the window manager moves no window for its
    // clients (or there is none).
    bool startMove(Number window, const QPoint& at);

    // Sets the opacity hint of our windows (_NET_WM_WINDOW_OPACITY), all in one write, so a
    // compositing manager takes them in together and draws them in one frame.
    void setOpacities(const QList<std::pair<Number, double>>& values);

    // Our hidden window maps in its normal state: drops a start-minimized hint (WM_HINTS) that
    // the window manager would follow at the next map. Done before the call returns, so a map the
    // toolkit asks for afterwards on its own connection finds the hint gone.
    void clearMinimizedStart(Number window);

    // Whether a compositing manager runs, so a window's alpha channel blends it with what is
    // below it. Followed through the owner of the compositing selection; without the XFIXES
    // extension, as found at start.
    bool compositing() const { return m_compositing; }

private:
    Desktop(sysapi::x11::ConnectionPtr connection, int screen, QObject* parent);

    // Our unmanaged windows kept next to another window's frame, chained: the first directly
    // below (above) the frame, each next one directly below (above) the one before. One frame
    // holds one chain per side, so windows of ours never take its place from each other.
    struct Chain {
        Order order;
        Number sibling;          // the window stacked against: its frame may change
        Number frame;            // the root's child that held it when last looked
        QList<Number> windows;   // ours, the nearest to the frame first
    };

    // The root's children, bottom to top, those that may lie between a frame and what is kept
    // next to it, and those not shown.
    struct Stack {
        QList<Number> windows;
        QSet<Number> mayLieBetween;
        QSet<Number> hidden;
    };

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
    // Whether the window manager names the hint among those it supports (_NET_SUPPORTED).
    bool supports(const char* hint);
    bool isOverrideRedirect(Number window);
    Number topLevelOf(Number window);
    bool stackDirectly(Number window, Order order, Number sibling);
    int stackNextTo(Number window, Order order, Number sibling);
    xcb_void_cookie_t askStackNextTo(Number window, Order order, Number sibling);
    void noteRestacked(Number moved, Number below, bool unmanaged);
    bool isKnownFrame(Number window) const;
    void noteGone(Number window);
    bool chainsDirty() const { return m_chainsParted || m_framesMoved || !m_gone.isEmpty(); }
    void keepChains();
    void noteMayCoverOnTop();
    void keepOnTopAbove();
    void followFrames();
    static bool isIntact(const Chain& chain, const Stack& stack);
    Stack readStack();
    QSet<Number> managedFrames();
    void watchCompositing();
    bool readCompositing();
    int restackRequest(Number window, quint32 mode, Number sibling);
    // Sends the window manager a client message about the window, as EWMH asks: the X error, or 0.
    int askWindowManager(Number window, const char* message, const std::array<quint32, 5>& data);
    void restackPending();
    void follow(Number active);
    void onReadable();
    void handle(const xcb_generic_event_t* event);
    void drainQueued();
    void settleLater();
    void settle();
    void publish();

    sysapi::x11::ConnectionPtr m_connection;
    sysapi::x11::Atoms m_atoms;
    xcb_window_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    Number m_active = 0;
    std::optional<apps::Pid> m_frontPid;
    QHash<Number, Static> m_static;
    QHash<Number, std::pair<Order, Number>> m_pendingRestack;   // windows not managed yet
    QList<Chain> m_chains;
    QSet<Number> m_gone;          // windows of the chains destroyed, not yet taken out
    bool m_chainsParted = false;  // a chain may no longer lie next to its frame
    QSet<Number> m_covered;       // windows of the chains a frame was put directly on
    bool m_framesMoved = false;   // a chain's window went into another frame, or its frame went
    QHash<Number, Number> m_frameOf;   // managed windows' frames, as found
    QList<Number> m_onTop;             // ours kept above every managed window
    QSet<Number> m_aboveOnTop;         // the root's children from the lowest of them up, as last read
    bool m_onTopCovered = false;       // a window may have come above one of them
    xcb_atom_t m_compositingSelection = XCB_ATOM_NONE;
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
