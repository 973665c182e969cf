#include "x11ownplaces.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace sysapi::windows::x11 {

namespace xc = sysapi::x11;

bool managedByWindowManager(const QWindow* window)
{
    const Qt::WindowType type = window->type();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
        && !(window->flags() & Qt::BypassWindowManagerHint);
}

namespace {

QWindow* topLevel(xcb_window_t id)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && xcb_window_t(window->handle()->winId()) == id)
            return window;
    return nullptr;
}

} // namespace

OwnPlaces* OwnPlaces::start(QObject* parent)
{
    xc::RootConnection server = xc::connectToRoot();
    if (!server.c)
        return nullptr;
    return new OwnPlaces(std::move(server.c), server.root, parent);
}

OwnPlaces::OwnPlaces(xc::ConnectionPtr c, xcb_window_t root, QObject* parent)
    : QObject(parent)
    , m_c(std::move(c))
    , m_root(root)
{
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &OwnPlaces::readEvents);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

OwnPlaces::~OwnPlaces()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool OwnPlaces::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    switch (e->response_type & 0x7f) {
    // Qt takes the place a window manager names in a synthetic one as it stands, and the frame
    // may have left it: read once Qt has handled it.
    case XCB_CONFIGURE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (c->event == c->window)
            checkLater(c->window);
        break;
    }
    // Qt reads no position here. Moves of the frame from now on are followed; one made between
    // the framing and this (openbox places a new window's frame late) is read right away.
    case XCB_REPARENT_NOTIFY: {
        const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
        if (r->event == r->window) {
            follow(r->window, r->parent);
            checkNow(r->window);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void OwnPlaces::follow(xcb_window_t window, xcb_window_t parent)
{
    m_frameOf.remove(window);
    if (parent == m_root)
        return;
    // The frame is the parent's ancestor that is a child of the root.
    xcb_window_t frame = parent;
    for (int depth = 0; depth < 16; ++depth) {
        const xc::Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_c.get(), xcb_query_tree(m_c.get(), frame), nullptr));
        if (!tree)
            return;   // gone meanwhile
        if (tree->parent == m_root)
            break;
        frame = tree->parent;
    }
    m_frameOf.insert(window, frame);
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_c.get(), frame, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_c.get());
}

void OwnPlaces::readEvents()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c.get())) {
        const quint8 type = e->response_type & 0x7f;
        if (type == XCB_CONFIGURE_NOTIFY || type == XCB_DESTROY_NOTIFY) {
            // Both events start with the same fields: the window whose mask matched, the window.
            const xcb_window_t frame = reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
            for (auto it = m_frameOf.begin(); it != m_frameOf.end();) {
                if (it.value() != frame) {
                    ++it;
                } else if (type == XCB_DESTROY_NOTIFY) {
                    it = m_frameOf.erase(it);
                } else {
                    checkLater(it.key());
                    ++it;
                }
            }
        }
        std::free(e);   // errors of a frame that went before its mask was set among them
    }
}

void OwnPlaces::checkLater(xcb_window_t window)
{
    const bool first = m_pending.isEmpty();
    m_pending.insert(window);
    if (first)
        QMetaObject::invokeMethod(this, &OwnPlaces::checkPending, Qt::QueuedConnection);
}

void OwnPlaces::checkPending()
{
    const QSet<xcb_window_t> pending = std::exchange(m_pending, {});
    for (const xcb_window_t id : pending)
        checkNow(id);
}

void OwnPlaces::checkNow(xcb_window_t id)
{
    if (QWindow* window = topLevel(id); window && managedByWindowManager(window))
        check(window);
}

void OwnPlaces::check(QWindow* window)
{
    QPlatformWindow* native = window->handle();
    const xc::Reply<xcb_translate_coordinates_reply_t> r(xcb_translate_coordinates_reply(
        m_c.get(), xcb_translate_coordinates(m_c.get(), xcb_window_t(native->winId()), m_root, 0, 0), nullptr));
    // Events that came in with the reply wait in the connection's queue, not on its socket.
    QMetaObject::invokeMethod(this, &OwnPlaces::readEvents, Qt::QueuedConnection);
    if (!r)
        return;   // gone meanwhile
    const QRect recorded = native->geometry();
    const QPoint shown(r->dst_x, r->dst_y);
    if (recorded.topLeft() != shown)
        QWindowSystemInterface::handleGeometryChange(window, QRect(shown, recorded.size()));
}

} // namespace sysapi::windows::x11
