#pragma once
// A real X11 desktop for tests under Xvfb: a window manager (openbox, fluxbox or icewm) and a
// compositing manager (xcompmgr or picom) started and stopped by the test, and a second X client
// of the test's own that shows windows claiming another process, activates them and asks for
// full screen as applications do.

#include "sysapi/x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSocketNotifier>
#include <QString>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace x11desktop {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// The test's own X client.
class Client {
public:
    Client()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Client() { xcb_disconnect(m_c); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return m_root != 0; }

    xcb_atom_t atom(const char* name)
    {
        auto r = reply(xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, quint16(qstrlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A top-level window of process pid, its class and title set as a toolkit sets them, mapped,
    // filled with the colour (0xRRGGBB). A pid of 0 sets no _NET_WM_PID, as many X clients do.
    // Its button presses are counted (presses()).
    xcb_window_t show(const QRect& geometry, qint64 pid, const QByteArray& className, const QByteArray& title,
                      quint32 colour = 0x404040)
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        const uint32_t values[] = {colour, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, qint16(geometry.x()), qint16(geometry.y()),
                          quint16(geometry.width()), quint16(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // Placed where asked, as a program that restores its windows' places asks.
        const quint32 hints[18] = {1 | 2 | 4 | 8, quint32(geometry.x()), quint32(geometry.y()),
                                   quint32(geometry.width()), quint32(geometry.height())};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            hints);
        if (pid > 0) {
            const quint32 p = quint32(pid);
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &p);
        }
        const QByteArray wmClass = className.toLower() + '\0' + className + '\0';
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            quint32(wmClass.size()), wmClass.constData());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            quint32(title.size()), title.constData());
        xcb_map_window(m_c, w);
        xcb_flush(m_c);
        return w;
    }

    void map(xcb_window_t w)
    {
        xcb_map_window(m_c, w);
        xcb_flush(m_c);
    }

    void destroy(xcb_window_t w)
    {
        xcb_destroy_window(m_c, w);
        xcb_flush(m_c);
    }

    // Waits until the server has carried out every request sent so far.
    void sync()
    {
        reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    void move(xcb_window_t w, int x, int y)
    {
        const uint32_t values[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(m_c);
    }

    // Asks the window manager to activate the window, as a pager does.
    void activate(xcb_window_t w) { message(w, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0}); }
    // Waits until the window manager has handled every event the server gave it so far (keys
    // typed or a button released through XTEST, say): it passes on a request to resize a window it does not manage
    // only after them (every window manager passes such requests on, as a program sizes its
    // window before showing it; fluxbox answers no request for the frame extents of such a
    // window). False when it does not pass it on.
    bool windowManagerCaughtUp()
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const uint32_t width = 11;
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_WIDTH, &width);
        xcb_flush(m_c);
        const bool answered = QTest::qWaitFor([&] {
            auto r = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
            return r && r->width == width;
        }, 20000);
        destroy(w);
        return answered;
    }
    // Asks for w to be activated once the window manager has taken it in; true once it is the
    // active window.
    bool activateWhenManaged(xcb_window_t w)
    {
        if (!QTest::qWaitFor([&] { return stacking().contains(w) || clientList().contains(w); }, 20000))
            return false;
        activate(w);
        return QTest::qWaitFor([&] { return activeWindow() == w; }, 20000);
    }

    // Names the active window on the root, as a window manager does; for a desktop without one.
    void announceActive(xcb_window_t w)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &w);
        xcb_flush(m_c);
    }
    void forgetActive()
    {
        xcb_delete_property(m_c, m_root, atom("_NET_ACTIVE_WINDOW"));
        xcb_flush(m_c);
    }
    // Raises the lowest of the root's children that another hides, or lowers the highest that
    // hides another (XCirculateSubwindows): a restack without a configure. A window manager
    // may take the request over.
    void circulate(xcb_circulate_t direction)
    {
        xcb_circulate_window(m_c, direction, m_root);
        xcb_flush(m_c);
    }

    // Asks the window manager for full screen (or its end), as an application does.
    void setFullScreen(xcb_window_t w, bool on)
    {
        message(w, atom("_NET_WM_STATE"), {on ? 1u : 0u, atom("_NET_WM_STATE_FULLSCREEN"), 0, 1, 0});
    }

    QList<quint32> windowList(const char* property)
    {
        auto r = reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, m_root, atom(property), XCB_ATOM_WINDOW, 0, 4096), nullptr));
        QList<quint32> out;
        if (!r || r->format != 32)
            return out;
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
        for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
            out.append(v[i]);
        return out;
    }
    // The managed windows, bottom to top.
    QList<quint32> stacking() { return windowList("_NET_CLIENT_LIST_STACKING"); }
    quint32 activeWindow()
    {
        const QList<quint32> v = windowList("_NET_ACTIVE_WINDOW");
        return v.isEmpty() ? 0 : v.first();
    }
    bool hasWindowManager() { return !windowList("_NET_SUPPORTING_WM_CHECK").isEmpty(); }
    // The windows the window manager manages, in the order it lists them.
    QList<quint32> clientList() { return windowList("_NET_CLIENT_LIST"); }

    // The button presses the server handed to a window of ours so far.
    int presses(xcb_window_t w)
    {
        readEvents();
        return m_presses.value(w);
    }
    // The keys pressed with Alt held that the server handed to a window of ours so far: chords
    // the window manager let through.
    int altKeysPassedOn()
    {
        readEvents();
        return m_altKeys;
    }

    // The root's children, bottom to top.
    QList<quint32> topLevels()
    {
        auto r = reply(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr));
        QList<quint32> out;
        if (!r)
            return out;
        const xcb_window_t* children = xcb_query_tree_children(r.get());
        for (int i = 0; i < xcb_query_tree_children_length(r.get()); ++i)
            out.append(children[i]);
        return out;
    }
    // Where the window's top-left corner is on the screen; (-1, -1) when it is gone.
    QPoint position(quint32 w)
    {
        auto r = reply(xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr));
        return r ? QPoint(r->dst_x, r->dst_y) : QPoint(-1, -1);
    }
    // The child of the root that holds the window: the window manager's frame around it, or
    // the window itself when it is not reparented. 0 when it is gone.
    quint32 topLevelOf(quint32 w)
    {
        for (int depth = 0; depth < 16; ++depth) {
            auto r = reply(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr));
            if (!r)
                return 0;
            if (r->parent == m_root)
                return w;
            w = r->parent;
        }
        return 0;
    }
    // The child of the root shown at a point of the screen (the topmost one there), 0 for none.
    quint32 topLevelAt(const QPoint& at)
    {
        auto r = reply(xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, m_root, m_root, qint16(at.x()), qint16(at.y())), nullptr));
        return r ? r->child : 0;
    }
    // Whether a's frame lies above b's.
    bool isAbove(quint32 a, quint32 b)
    {
        const QList<quint32> stack = topLevels();
        return stack.indexOf(topLevelOf(a)) > stack.indexOf(topLevelOf(b));
    }
    bool isViewable(quint32 w)
    {
        auto r = reply(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr));
        return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    bool isOverrideRedirect(quint32 w)
    {
        auto r = reply(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr));
        return r && r->override_redirect;
    }
    // The window that has the keyboard focus.
    quint32 inputFocus()
    {
        auto r = reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        return r ? r->focus : 0;
    }
    // The colour (0xRRGGBB) the screen shows at a point of a 24-bit screen, as read off the
    // root window: with a compositing manager, what it composed.
    std::optional<quint32> pixel(const QPoint& at)
    {
        auto r = reply(xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(at.x()), qint16(at.y()), 1, 1, ~0u),
            nullptr));
        if (!r || r->depth != 24 || xcb_get_image_data_length(r.get()) < 4)
            return std::nullopt;
        quint32 v = 0;
        std::memcpy(&v, xcb_get_image_data(r.get()), 4);
        return v & 0xffffff;
    }
    // Whether a compositing manager holds the screen's selection.
    bool compositing()
    {
        auto r = reply(xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, atom("_NET_WM_CM_S0")), nullptr));
        return r && r->owner != XCB_NONE;
    }

private:
    void message(xcb_window_t w, xcb_atom_t type, std::initializer_list<quint32> data)
    {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = type;
        int i = 0;
        for (quint32 d : data)
            ev.data.data32[i++] = d;
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(m_c);
    }

    void readEvents()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            const quint8 type = e->response_type & 0x7f;
            if (type == XCB_BUTTON_PRESS)
                ++m_presses[reinterpret_cast<xcb_button_press_event_t*>(e)->event];
            else if (type == XCB_KEY_PRESS && (reinterpret_cast<xcb_key_press_event_t*>(e)->state & XCB_MOD_MASK_1))
                ++m_altKeys;
            std::free(e);
        }
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    QHash<quint32, int> m_presses;
    int m_altKeys = 0;
};

// A program the test starts, ended by its own process id when the test is done with it.
class Helper : public QProcess {
public:
    ~Helper() override
    {
        if (state() == QProcess::NotRunning)
            return;
        terminate();
        if (!waitUntilFinished(10000))
            kill();
        waitForFinished(10000);
    }
    // Waits while this process goes on reading the X server: a window manager that ends hands
    // every window back and may wait for their clients, this one among them.
    // Each turn also waits a moment for it directly, which sees its end whether or not an event
    // loop watches it (none does for a process started before the application).
    bool waitUntilFinished(int ms)
    {
        return QTest::qWaitFor([this] { return state() == QProcess::NotRunning || waitForFinished(10); }, ms);
    }
};

// The window manager, started and stopped by the test.
class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() { stop(); }

    // Starts one (openbox, fluxbox, icewm or xfwm4) and waits until it manages windows; false
    // when it does not get there.
    bool start(Client& client, const QString& program = QStringLiteral("openbox"))
    {
        stop();
        m_process = launch(program, {});
        return m_process->waitForStarted(10000) && QTest::qWaitFor([&] { return client.hasWindowManager(); }, 60000)
            && waitUntilManaging(client);
    }
    // Starts another one (openbox or icewm) in place of the running one, as `--replace` does on
    // a desktop: the running one hands over and ends, the new one frames every window anew.
    // False unless the old one ends and the new one gives each of the windows a new frame.
    // (A window mapped while the new one takes the windows in may be taken twice: no probe.)
    bool replaceWith(Client& client, const QString& program, const QList<xcb_window_t>& windows)
    {
        QHash<xcb_window_t, quint32> frames;
        for (xcb_window_t w : windows)
            frames.insert(w, client.topLevelOf(w));
        std::unique_ptr<Helper> next = launch(program, {QStringLiteral("--replace")});
        if (!next->waitForStarted(10000) || (m_process && !m_process->waitUntilFinished(20000)))
            return false;
        m_process = std::move(next);
        return QTest::qWaitFor([&] {
            for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
                const quint32 frame = client.topLevelOf(it.key());
                if (frame == it.value() || frame == it.key() || !client.stacking().contains(it.key()))
                    return false;
            }
            return true;
        }, 20000);
    }
    // Ends it by its process id and waits until it is gone. Fluxbox is killed: it may hang for
    // good in its handler of SIGTERM.
    void stop()
    {
        if (m_process && m_process->program() == QLatin1String("fluxbox")) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
        m_process.reset();
        m_bus.reset();
    }
    QString program() const { return m_process ? m_process->program() : QString(); }

private:
    // xfwm4 reads its settings over a session bus: a private one, never the desktop's.
    QString sessionBus()
    {
        if (m_bus)
            return m_address;
        m_bus = std::make_unique<Helper>();
        m_bus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_bus->start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // Read directly too: no event loop reads it for a bus started before the application.
        const auto addressCame = [&] {
            return m_bus->canReadLine() || (m_bus->waitForReadyRead(10) && m_bus->canReadLine());
        };
        if (!m_bus->waitForStarted(10000) || !QTest::qWaitFor(addressCame, 20000))
            return {};
        m_address = QString::fromUtf8(m_bus->readLine().trimmed());
        return m_address;
    }

    std::unique_ptr<Helper> launch(const QString& program, QStringList arguments)
    {
        auto process = std::make_unique<Helper>();
        if (program == QLatin1String("openbox"))
            arguments.append(QStringLiteral("--sm-disable"));
        // Its own compositor off: the test's compositing manager comes and goes on its own.
        if (program == QLatin1String("xfwm4"))
            arguments.append(QStringLiteral("--compositor=off"));
        process->setProgram(program);
        process->setArguments(arguments);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        // Fluxbox's wallpaper helper finds a setter that does nothing instead of opening a window
        // to say it found none, and its note on every setting a fresh home lacks stays out of
        // the test's output.
        const bool fluxbox = program == QLatin1String("fluxbox");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (fluxbox)
            env.insert(QStringLiteral("wpsetters"), QStringLiteral("true"));
        if (program == QLatin1String("xfwm4")) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus());
            env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        }
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(fluxbox ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        process->setStandardErrorFile(fluxbox ? QProcess::nullDevice() : QString());
        process->start();
        return process;
    }
    // A window manager names itself before it handles requests, and drops a window mapped in
    // between: ready once a probe window, mapped again each second, is managed.
    static bool waitUntilManaging(Client& client)
    {
        const xcb_window_t probe =
            client.show(QRect(0, 0, 50, 50), QCoreApplication::applicationPid(), "Probe", "probe");
        // xfwm4 lists a window by its stacking only once it has stacked two.
        const auto listed = [&] { return client.stacking().contains(probe) || client.clientList().contains(probe); };
        bool managed = false;
        for (int i = 0; i < 60 && !managed; ++i) {
            managed = QTest::qWaitFor(listed, 1000);
            if (!managed)
                client.map(probe);
        }
        client.destroy(probe);
        return managed && QTest::qWaitFor([&] { return !listed(); }, 20000);
    }

    std::unique_ptr<Helper> m_process;
    std::unique_ptr<Helper> m_bus;
    QString m_address;
};

// A compositing manager (xcompmgr, or picom), started and stopped by the test.
class Compositor {
public:
    // Starts it and waits until it holds the compositing selection. picom runs without a
    // configuration file, drawing through XRender as on a server without OpenGL.
    bool start(Client& client, const QString& program = QStringLiteral("xcompmgr"))
    {
        m_process.setProgram(program);
        if (program == QLatin1String("picom"))
            m_process.setArguments({QStringLiteral("--config"), QStringLiteral("/dev/null"), QStringLiteral("--backend"),
                                    QStringLiteral("xrender")});
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted(10000) && QTest::qWaitFor([&] { return client.compositing(); }, 60000);
    }
    // Ends it by its process id and waits until the compositing selection is free.
    bool stop(Client& client)
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
        return QTest::qWaitFor([&] { return !client.compositing(); }, 60000);
    }

private:
    Helper m_process;
};

// Runs xdotool with these arguments (keys, clicks and the wheel go through XTEST); true when it
// did all it was asked.
inline bool xdotool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Presses a key chord (xdotool's names, e.g. "alt+Tab") on the X server through XTEST.
inline bool typeChord(const QString& chord)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), chord}) == 0;
}

// Whether a colour (0xRRGGBB) shown is the colour under black at a strength (0..1), a channel
// off by 3 at most.
inline bool dimmed(quint32 shown, quint32 colour, double strength)
{
    for (int shift : {0, 8, 16}) {
        const int expected = qRound(((colour >> shift) & 0xff) * (1.0 - strength));
        if (qAbs(int((shown >> shift) & 0xff) - expected) > 3)
            return false;
    }
    return true;
}

// A key (xdotool's names, e.g. "alt") held down through XTEST until this goes.
class HeldKey {
public:
    explicit HeldKey(const QString& key)
        : m_key(key)
        , m_held(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key}) == 0)
    {
    }
    ~HeldKey()
    {
        if (m_held)
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keyup"), m_key});
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    bool held() const { return m_held; }

private:
    QString m_key;
    bool m_held;
};

// The keys pressed with Alt held that the window system handed this process's own windows (the
// program in front, say) while it lives: chords the window manager let through to them.
class AltKeysHandedToUs : public QAbstractNativeEventFilter {
public:
    AltKeysHandedToUs() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~AltKeysHandedToUs() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    AltKeysHandedToUs(const AltKeysHandedToUs&) = delete;
    AltKeysHandedToUs& operator=(const AltKeysHandedToUs&) = delete;

    // Every key the server handed us before it answers a round trip, counted.
    int count()
    {
        if (xcb_connection_t* c = sysapi::x11::toolkitConnection())
            sysapi::x11::roundTrip(c);
        QCoreApplication::processEvents();
        return m_count;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_KEY_PRESS
            && (reinterpret_cast<const xcb_key_press_event_t*>(e)->state & XCB_MOD_MASK_1))
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Tab typed while Alt is held, for a window manager that cycles windows until Alt goes up
// (openbox): true once it has taken the Tab. One that passes it on to the window in front
// instead (openbox on a loaded machine may), the test's or the program's, gets it again, as a
// user would press it again.
inline bool typeTabTaken(Client& client)
{
    AltKeysHandedToUs program;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int passedOn = client.altKeysPassedOn() + program.count();
        if (!typeChord(QStringLiteral("Tab")) || !client.windowManagerCaughtUp())
            return false;
        if (client.altKeysPassedOn() + program.count() == passedOn)
            return true;
    }
    return false;
}

// Alt+Tab as a user types it under openbox: Alt held until the window manager took the Tab.
inline bool switchWindows(Client& client)
{
    HeldKey alt(QStringLiteral("alt"));
    return alt.held() && typeTabTaken(client);
}

// Another program's unmanaged window that keeps a place of its own in the stack, restacking it
// there each time it finds it elsewhere, on a connection of its own: a second dimmer kept
// directly below the front window's frame, say, or a window kept above all others.
class OtherUnmanagedWindow {
public:
    // Where the window should lie, asked of the stack as the test's client reads it: the
    // sibling (0: none) and stack mode of the restack that puts it there, nullopt while it lies
    // there.
    using Place = std::function<std::optional<std::pair<quint32, quint32>>(Client&, xcb_window_t)>;

    OtherUnmanagedWindow(Client& client, const QRect& geometry, Place place)
        : m_client(client)
        , m_place(std::move(place))
        , m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, root, XCB_CW_EVENT_MASK, &events);
        window = xcb_generate_id(m_c);
        const uint32_t values[] = {0x000000, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, root, qint16(geometry.x()), qint16(geometry.y()),
                          quint16(geometry.width()), quint16(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_c, window);
        xcb_flush(m_c);
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { pump(); });
        keepInPlace();
    }
    ~OtherUnmanagedWindow()
    {
        m_notifier.reset();
        xcb_disconnect(m_c);
    }
    OtherUnmanagedWindow(const OtherUnmanagedWindow&) = delete;
    OtherUnmanagedWindow& operator=(const OtherUnmanagedWindow&) = delete;

    // Reads what the server told it so far and acts on it.
    void pump()
    {
        sysapi::x11::roundTrip(m_c);
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            std::free(e);
        keepInPlace();
    }
    int restacks() const { return m_restacks; }

    xcb_window_t window = 0;

private:
    void keepInPlace()
    {
        const auto restack = m_place(m_client, window);
        if (!restack)
            return;
        const uint32_t values[] = {restack->first, restack->second};
        if (restack->first)
            xcb_configure_window(m_c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        else
            xcb_configure_window(m_c, window, XCB_CONFIG_WINDOW_STACK_MODE, &values[1]);
        sysapi::x11::roundTrip(m_c);
        ++m_restacks;
    }

    Client& m_client;
    Place m_place;
    xcb_connection_t* m_c;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_restacks = 0;
};

// A process of its own that a test window claims, so it is another application's window.
class StandInProcess {
public:
    StandInProcess()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        m_process.waitForStarted(10000);
    }
    ~StandInProcess()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace x11desktop
