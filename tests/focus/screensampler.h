#pragma once
// Reads points of the screen off the root window, one read after another, on a connection and
// a thread of its own, so it sees what the screen showed while the caller's thread waits. Each
// read keeps the time it was taken, for measurements.

#include "tests/platform/x11desktop.h"

#include <QList>
#include <QPoint>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

class ScreenSampler {
public:
    explicit ScreenSampler(QList<QPoint> points)
        : m_points(std::move(points))
        , m_thread([this] { run(); })
    {
    }
    ~ScreenSampler()
    {
        m_stop = true;
        m_thread.join();
    }
    ScreenSampler(const ScreenSampler&) = delete;
    ScreenSampler& operator=(const ScreenSampler&) = delete;

    qsizetype count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_samples.size();
    }
    // The colours (0xRRGGBB) read at the points, one list per read, from one read on.
    QList<QList<quint32>> since(qsizetype first) const
    {
        const std::lock_guard lock(m_mutex);
        return m_samples.mid(first);
    }
    // When those reads were taken, in nanoseconds of the monotonic clock.
    QList<qint64> timesSince(qsizetype first) const
    {
        const std::lock_guard lock(m_mutex);
        return m_times.mid(first);
    }
    // The monotonic clock the reads are timed by, in nanoseconds.
    static qint64 nowNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // The last read; empty before the first.
    QList<quint32> latest() const
    {
        const std::lock_guard lock(m_mutex);
        return m_samples.isEmpty() ? QList<quint32>() : m_samples.last();
    }

private:
    void run()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        while (!m_stop && !xcb_connection_has_error(c)) {
            // Every point asked at once: one wait for the whole read.
            QList<xcb_get_image_cookie_t> cookies;
            for (const QPoint& p : std::as_const(m_points))
                cookies.append(
                    xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, qint16(p.x()), qint16(p.y()), 1, 1, ~0u));
            QList<quint32> read;
            for (const xcb_get_image_cookie_t& cookie : std::as_const(cookies)) {
                const auto r = x11desktop::reply(xcb_get_image_reply(c, cookie, nullptr));
                quint32 v = 0;
                if (r && xcb_get_image_data_length(r.get()) >= 4)
                    std::memcpy(&v, xcb_get_image_data(r.get()), 4);
                read.append(v & 0xffffff);
            }
            {
                const std::lock_guard lock(m_mutex);
                m_samples.append(read);
                m_times.append(nowNs());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        xcb_disconnect(c);
    }

    const QList<QPoint> m_points;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    QList<QList<quint32>> m_samples;
    QList<qint64> m_times;
    std::thread m_thread;
};
