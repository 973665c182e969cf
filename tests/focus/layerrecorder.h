#pragma once
// What every client asks of windows that decides what the screen shows of them, recorded in the
// order the X server carries it out, with the server's time (through the RECORD extension, on
// connections and a thread of its own): opacity hints written, maps and unmaps, pictures drawn
// into a window (PutImage, MIT-SHM's PutImage, CopyArea onto it), and grabs of the server, while
// which it carries out one client's requests alone. A test reads from it in which order the
// spotlight's layers got their values and their pictures at the server, which reading the screen
// shows only now and then.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <xcb/record.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

class LayerRecorder {
public:
    enum class Kind { Opacity, Map, Unmap, Picture, Grab, Ungrab };
    struct Entry {
        Kind kind;
        quint32 window;
        double opacity;   // Opacity: the hint, 0..1
        quint32 timeMs;   // the server's time as it carried the request out
    };

    LayerRecorder()
    {
        m_control = xcb_connect(nullptr, nullptr);
        m_data = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_control) || xcb_connection_has_error(m_data))
            return;
        const auto* record = xcb_get_extension_data(m_control, &xcb_record_id);
        if (!record || !record->present)
            return;
        free(xcb_record_query_version_reply(m_control, xcb_record_query_version(m_control, 1, 13), nullptr));
        const char name[] = "_NET_WM_WINDOW_OPACITY";
        if (auto* a = xcb_intern_atom_reply(m_control, xcb_intern_atom(m_control, 0, sizeof name - 1, name), nullptr)) {
            m_opacityAtom = a->atom;
            free(a);
        }
        const char shm[] = "MIT-SHM";
        const xcb_query_extension_cookie_t asked = xcb_query_extension(m_control, sizeof shm - 1, shm);
        if (auto* q = xcb_query_extension_reply(m_control, asked, nullptr)) {
            m_shm = q->present ? q->major_opcode : 0;
            free(q);
        }
        m_context = xcb_generate_id(m_control);
        QList<xcb_record_range_t> ranges(6);
        for (xcb_record_range_t& r : ranges)
            std::memset(&r, 0, sizeof r);
        ranges[0].core_requests = {XCB_MAP_WINDOW, XCB_UNMAP_WINDOW};
        ranges[1].core_requests = {XCB_CHANGE_PROPERTY, XCB_CHANGE_PROPERTY};
        ranges[2].core_requests = {XCB_COPY_AREA, XCB_COPY_AREA};
        ranges[3].core_requests = {XCB_PUT_IMAGE, XCB_PUT_IMAGE};
        ranges[4].core_requests = {XCB_GRAB_SERVER, XCB_UNGRAB_SERVER};
        if (m_shm)
            ranges[5].ext_requests = {{m_shm, m_shm}, {kShmPutImage, kShmPutImage}};
        else
            ranges.removeLast();
        const xcb_record_client_spec_t everyone = XCB_RECORD_CS_ALL_CLIENTS;
        // Each request recorded comes after the server's time.
        const quint8 fromClientTime = 2;
        xcb_generic_error_t* error = xcb_request_check(
            m_control, xcb_record_create_context_checked(m_control, m_context, fromClientTime, 1,
                                                         quint32(ranges.size()), &everyone, ranges.constData()));
        if (error) {
            free(error);
            return;
        }
        m_cookie = xcb_record_enable_context(m_data, m_context);
        auto* start = xcb_record_enable_context_reply(m_data, m_cookie, nullptr);
        const bool started = start && start->category == kStartOfData;
        free(start);
        if (!started)
            return;
        m_enabled = true;
        m_reader = std::thread([this] { read(); });
        m_mark = xcb_generate_id(m_control);
        xcb_create_window(m_control, XCB_COPY_FROM_PARENT, m_mark,
                          xcb_setup_roots_iterator(xcb_get_setup(m_control)).data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(m_control);
    }
    ~LayerRecorder()
    {
        if (m_enabled) {
            free(xcb_request_check(m_control, xcb_record_disable_context_checked(m_control, m_context)));
            m_reader.join();
        }
        if (m_context)
            free(xcb_request_check(m_control, xcb_record_free_context_checked(m_control, m_context)));
        xcb_disconnect(m_control);
        xcb_disconnect(m_data);
    }
    LayerRecorder(const LayerRecorder&) = delete;
    LayerRecorder& operator=(const LayerRecorder&) = delete;

    // False without the RECORD extension: nothing is recorded.
    bool recording() const { return m_enabled; }

    // What was recorded so far, oldest first; of the windows given only (and the grabs), unless
    // that is empty.
    QList<Entry> entries(const QList<quint32>& windows = {}) const
    {
        const std::lock_guard lock(m_mutex);
        if (windows.isEmpty())
            return m_entries;
        QList<Entry> out;
        for (const Entry& e : m_entries)
            if (windows.contains(e.window) || e.kind == Kind::Grab || e.kind == Kind::Ungrab)
                out.append(e);
        return out;
    }
    qsizetype count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries.size();
    }

    // Waits until what the server carried out before this call is recorded: a value written now
    // on a window of the recorder's own is recorded after it. False when it never is.
    bool catchUp()
    {
        if (!m_enabled)
            return false;
        const quint32 hint = ++m_marks;
        xcb_change_property(m_control, XCB_PROP_MODE_REPLACE, m_mark, m_opacityAtom, XCB_ATOM_CARDINAL, 32, 1, &hint);
        return QTest::qWaitFor([&] {
            // The server hands on what it recorded when it next sends some client anything: a
            // reply to us, here.
            free(xcb_get_input_focus_reply(m_control, xcb_get_input_focus(m_control), nullptr));
            const std::lock_guard lock(m_mutex);
            return std::any_of(m_entries.crbegin(), m_entries.crend(), [&](const Entry& e) {
                return e.window == m_mark && e.opacity == hint / double(0xffffffffu);
            });
        }, 20000);
    }

    // The values above 0 a window was given after it was mapped and before any picture of it
    // reached the server since, described: a compositing manager would draw it at that value
    // from whatever the server held, or not at all.
    static QStringList valuesBeforeAPicture(const QList<Entry>& entries)
    {
        QStringList out;
        QHash<quint32, bool> owes;   // mapped, with no picture since
        for (const Entry& e : entries) {
            switch (e.kind) {
            case Kind::Map:
                owes[e.window] = true;
                break;
            case Kind::Unmap:
            case Kind::Picture:
                owes[e.window] = false;
                break;
            case Kind::Opacity:
                if (owes.value(e.window) && e.opacity > 0.0)
                    out << QStringLiteral("window %1 given %2 at %3 ms, before its picture")
                               .arg(e.window).arg(e.opacity).arg(e.timeMs);
                break;
            case Kind::Grab:
            case Kind::Ungrab:
                break;
            }
        }
        return out;
    }

    // The pictures that reached a mapped window less than `ms` after it went clear, described: a
    // compositing manager still drawing it at its old value would draw the new picture so.
    static QStringList picturesSoonAfterAClear(const QList<Entry>& entries, quint32 ms)
    {
        QStringList out;
        QHash<quint32, double> value;      // the last value given; 1 before any
        QHash<quint32, quint32> clearAt;   // mapped, gone clear then
        QHash<quint32, bool> mapped;
        for (const Entry& e : entries) {
            switch (e.kind) {
            case Kind::Map:
                mapped[e.window] = true;
                clearAt.remove(e.window);
                break;
            case Kind::Unmap:
                mapped[e.window] = false;
                clearAt.remove(e.window);
                break;
            case Kind::Opacity:
                if (e.opacity == 0.0 && value.value(e.window, 1.0) > 0.0 && mapped.value(e.window))
                    clearAt[e.window] = e.timeMs;
                else if (e.opacity > 0.0)
                    clearAt.remove(e.window);
                value[e.window] = e.opacity;
                break;
            case Kind::Picture:
                if (clearAt.contains(e.window) && e.timeMs - clearAt.value(e.window) < ms)
                    out << QStringLiteral("window %1 painted %2 ms after it went clear")
                               .arg(e.window).arg(e.timeMs - clearAt.value(e.window));
                break;
            case Kind::Grab:
            case Kind::Ungrab:
                break;
            }
        }
        return out;
    }

    // One area's layers: those of the build that covered it, and those of the build in their place.
    struct Builds {
        QList<quint32> before;
        QList<quint32> after;
    };

    // The moments at which an area was under a layer of each build, or, once one had covered it,
    // under none, described. A layer covers its area while it is mapped, has had a picture since
    // and has a value above 0; what the server carried out during a grab counts as one moment.
    static QStringList bothOrNeither(const QList<Entry>& entries, const QList<Builds>& areas)
    {
        QStringList out;
        QHash<quint32, bool> mapped, pictured;
        QHash<quint32, double> value;   // no hint: opaque
        const auto covers = [&](const QList<quint32>& layers) {
            return std::any_of(layers.cbegin(), layers.cend(), [&](quint32 w) {
                return mapped.value(w) && pictured.value(w) && value.value(w, 1.0) > 0.0;
            });
        };
        QList<bool> covered(areas.size(), false);
        int grabs = 0;
        for (const Entry& e : entries) {
            switch (e.kind) {
            case Kind::Map:
                mapped[e.window] = true;
                pictured[e.window] = false;
                break;
            case Kind::Unmap:
                mapped[e.window] = false;
                break;
            case Kind::Picture:
                pictured[e.window] = mapped.value(e.window);
                break;
            case Kind::Opacity:
                value[e.window] = e.opacity;
                break;
            case Kind::Grab:
                ++grabs;
                break;
            case Kind::Ungrab:
                grabs = qMax(0, grabs - 1);
                break;
            }
            if (grabs > 0)
                continue;
            for (qsizetype a = 0; a < areas.size(); ++a) {
                const bool before = covers(areas[a].before);
                const bool after = covers(areas[a].after);
                if (before && after)
                    out << QStringLiteral("area %1 under both builds at %2 ms").arg(a).arg(e.timeMs);
                else if (!before && !after && covered[a])
                    out << QStringLiteral("area %1 under neither build at %2 ms").arg(a).arg(e.timeMs);
                covered[a] = covered[a] || before || after;
            }
        }
        return out;
    }

    // The unmaps among the entries, described.
    static QStringList unmaps(const QList<Entry>& entries)
    {
        QStringList out;
        for (const Entry& e : entries)
            if (e.kind == Kind::Unmap)
                out << QStringLiteral("window %1 unmapped at %2 ms").arg(e.window).arg(e.timeMs);
        return out;
    }

private:
    static constexpr quint8 kShmPutImage = 3;
    static constexpr quint8 kFromClient = 1;
    static constexpr quint8 kStartOfData = 4;
    static constexpr quint8 kEndOfData = 5;

    template <typename T>
    static T at(const quint8* p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    void read()
    {
        for (;;) {
            auto* r = xcb_record_enable_context_reply(m_data, m_cookie, nullptr);
            if (!r)
                return;
            const bool end = r->category == kEndOfData;
            if (r->category == kFromClient)
                parse(xcb_record_enable_context_data(r), xcb_record_enable_context_data_length(r));
            free(r);
            if (end)
                return;
        }
    }

    // The requests of one recorded batch, each after the server's time.
    void parse(const quint8* p, qsizetype left)
    {
        QList<Entry> found;
        while (left >= 8) {
            const quint32 time = at<quint32>(p);
            p += 4;
            left -= 4;
            // The length in units of 4 bytes; 0 is a big request, whose length follows.
            qsizetype header = 4;
            qsizetype bytes = qsizetype(at<quint16>(p + 2)) * 4;
            if (bytes == 0 && left >= 8) {
                header = 8;
                bytes = qsizetype(at<quint32>(p + 4)) * 4;
            }
            if (bytes < header || bytes > left)
                break;
            const quint8* body = p + header;
            const qsizetype size = bytes - header;
            switch (p[0]) {
            case XCB_MAP_WINDOW:
            case XCB_UNMAP_WINDOW:
                if (size >= 4)
                    found.append({p[0] == XCB_MAP_WINDOW ? Kind::Map : Kind::Unmap, at<quint32>(body), 0.0, time});
                break;
            case XCB_CHANGE_PROPERTY:
                // window, property, type, format, 3 unused, length, data
                if (size >= 24 && at<quint32>(body + 4) == m_opacityAtom && body[12] == 32)
                    found.append(
                        {Kind::Opacity, at<quint32>(body), at<quint32>(body + 20) / double(0xffffffffu), time});
                break;
            case XCB_COPY_AREA:   // source, destination, ...
                if (size >= 8)
                    found.append({Kind::Picture, at<quint32>(body + 4), 0.0, time});
                break;
            case XCB_PUT_IMAGE:   // drawable, ...
                if (size >= 4)
                    found.append({Kind::Picture, at<quint32>(body), 0.0, time});
                break;
            case XCB_GRAB_SERVER:
            case XCB_UNGRAB_SERVER:
                found.append({p[0] == XCB_GRAB_SERVER ? Kind::Grab : Kind::Ungrab, 0, 0.0, time});
                break;
            default:
                if (m_shm && p[0] == m_shm && p[1] == kShmPutImage && size >= 4)
                    found.append({Kind::Picture, at<quint32>(body), 0.0, time});
                break;
            }
            p += bytes;
            left -= bytes;
        }
        const std::lock_guard lock(m_mutex);
        m_entries.append(found);
    }

    xcb_connection_t* m_control = nullptr;
    xcb_connection_t* m_data = nullptr;   // receives the recorded requests, on the reader thread
    xcb_record_context_t m_context = 0;
    xcb_record_enable_context_cookie_t m_cookie{};
    xcb_atom_t m_opacityAtom = XCB_ATOM_NONE;
    xcb_window_t m_mark = 0;   // ours, to mark where the recording has got to
    quint32 m_marks = 0;
    quint8 m_shm = 0;
    bool m_enabled = false;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
};
