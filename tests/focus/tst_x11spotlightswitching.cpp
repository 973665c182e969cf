// The spotlight moving from window to window on a real X11 desktop (Xvfb, openbox or fluxbox,
// xcompmgr): three other programs' windows are clicked in turn while a thread of its own reads
// points of the screen every few milliseconds. Whatever is dimmed before and after a change (the window
// that is neither the old nor the new front one, and the desktop) never shows at its full colour
// in between, with the cross-fade off and on, and when the clicks come faster than the layer
// settles. With the cross-fade off the switch is immediate: every read shows each point as it
// was before the change or as it is after it, never dimmed twice over.

#include "tests/focus/spotlightdesktop.h"

#include "sysapi/testing/x11server_driver.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace spotlightdesktop;

namespace {

// Reads points of the screen off the root window, one read after another, on a connection and
// a thread of its own, so it sees what the screen showed while the test's thread waits.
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
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        xcb_disconnect(c);
    }

    const QList<QPoint> m_points;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    QList<QList<quint32>> m_samples;
    std::thread m_thread;
};

bool fullColour(quint32 shown, quint32 colour)
{
    return x11desktop::dimmed(shown, colour, 0.0);
}

QString hex(quint32 c)
{
    return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0'));
}

// Whether two colours read differ by a few levels per channel at most.
bool sameColour(quint32 a, quint32 b)
{
    for (int shift : {0, 8, 16})
        if (qAbs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 4)
            return false;
    return true;
}

// The reads in which a point shows neither what one of the settled reads `states` showed there,
// described.
QStringList neitherBeforeNorAfter(const QList<QList<quint32>>& reads, const QList<QList<quint32>>& states)
{
    QStringList out;
    for (qsizetype n = 0; n < reads.size(); ++n) {
        for (qsizetype p = 0; p < reads[n].size(); ++p) {
            const auto shown = [&](const QList<quint32>& state) { return sameColour(reads[n][p], state.value(p)); };
            if (std::none_of(states.cbegin(), states.cend(), shown)) {
                QStringList expected;
                for (const QList<quint32>& state : states)
                    expected << hex(state.value(p));
                out << QStringLiteral("read %1: point %2 at %3, not %4")
                           .arg(n).arg(p).arg(hex(reads[n][p]), expected.join(QLatin1String(" or ")));
            }
        }
    }
    return out;
}

} // namespace

class TestX11SpotlightSwitching : public QObject, protected EditorAndViewer {
    Q_OBJECT

    static constexpr int kWindows = 3;
    static inline const QRect kAreas[kWindows] = {{100, 150, 400, 300}, {760, 150, 400, 300}, {1420, 150, 400, 300}};
    static constexpr quint32 kColours[kWindows] = {0xd04040, 0x40c040, 0x4060e0};
    static inline const QPoint kDesktop{960, 800};

    x11desktop::StandInProcess thirdProcess;
    xcb_window_t windows[kWindows] = {};
    quint32 desktopColour = 0;

    // The points read: the windows' centres, then the desktop.
    static QList<QPoint> points()
    {
        QList<QPoint> out;
        for (const QRect& area : kAreas)
            out.append(area.center());
        out.append(kDesktop);
        return out;
    }
    // Whether a read shows window `front` lit and every other point dimmed.
    bool settled(const QList<quint32>& read, int front) const
    {
        if (read.size() != kWindows + 1 || !fullColour(read[front], kColours[front]))
            return false;
        for (int i = 0; i < kWindows; ++i)
            if (i != front && !dimmed(read[i], kColours[i]))
                return false;
        return dimmed(read[kWindows], desktopColour);
    }
    // The reads in which a point that stays dimmed (every window but those in `lit`, and the
    // desktop) shows its full colour, described.
    QStringList undimmed(const QList<QList<quint32>>& reads, const QList<int>& lit) const
    {
        QStringList out;
        for (qsizetype n = 0; n < reads.size(); ++n) {
            const QList<quint32>& read = reads[n];
            for (int i = 0; i < kWindows; ++i)
                if (!lit.contains(i) && fullColour(read[i], kColours[i]))
                    out << QStringLiteral("read %1: window %2 at %3").arg(n).arg(i).arg(hex(read[i]));
            if (fullColour(read[kWindows], desktopColour))
                out << QStringLiteral("read %1: the desktop at %2").arg(n).arg(hex(read[kWindows]));
        }
        return out;
    }

    static void addRows(const QString& windowManager)
    {
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<bool>("fade");
        QTest::addColumn<bool>("rapid");
        QTest::addRow("%s, cross-fade off", qPrintable(windowManager)) << windowManager << false << false;
        QTest::addRow("%s, cross-fade on", qPrintable(windowManager)) << windowManager << true << false;
        QTest::addRow("%s, cross-fade off, clicks faster than the layer", qPrintable(windowManager))
            << windowManager << false << true;
        QTest::addRow("%s, cross-fade on, clicks faster than the layer", qPrintable(windowManager))
            << windowManager << true << true;
    }

    // Shows the three windows under the window manager, switches the spotlight on and clicks.
    void clickThrough()
    {
        QFETCH(QString, windowManager);
        QFETCH(bool, fade);
        QFETCH(bool, rapid);
        QVERIFY(useWindowManager(windowManager));
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        const qint64 pids[kWindows] = {editorProcess.pid(), viewerProcess.pid(), thirdProcess.pid()};
        for (int i = 0; i < kWindows; ++i) {
            windows[i] = showAndActivate(kAreas[i], pids[i], "Window" + QByteArray::number(i), kColours[i]);
            QVERIFY(windows[i]);
        }
        int front = kWindows - 1;
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(), windows[front],
                                  20000);
        for (int i = 0; i < kWindows; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(client.pixel(kAreas[i].center()).value_or(0), kColours[i], 20000);
        desktopColour = client.pixel(kDesktop).value_or(0);

        FocusBlur spotlight;
        spotlight.setAnimationEnabled(fade);
        spotlight.setAnimationDuration(200);
        spotlight.setOpacity(int(kOpacity * 100));
        spotlight.setEnabled(true);
        ScreenSampler sampler(points());
        QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), front), 20000);

        if (!rapid) {
            // Each click waits until the layer has settled below the window clicked.
            for (int click = 0; click < 10; ++click) {
                const int next = (front + 1 + click % 2) % kWindows;
                const QList<quint32> before = sampler.latest();
                const qsizetype first = sampler.count();
                QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
                QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), next), 20000);
                const QList<QList<quint32>> reads = sampler.since(first);
                QStringList seen = undimmed(reads, {front, next});
                if (!fade)
                    seen += neitherBeforeNorAfter(reads, {before, sampler.latest()});
                QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("click %1 from window %2 to %3: %4")
                                                        .arg(click).arg(front).arg(next).arg(seen.mid(0, 12).join(", "))));
                front = next;
            }
            return;
        }
        // The clicks go back and forth between the first two windows, each as soon as the window
        // manager has made its window the active one; the third window stays dimmed throughout.
        // What the screen shows with each of the two in front is read once it has settled.
        QList<QList<quint32>> states;
        for (int lit : {1, 0}) {
            QVERIFY(sysapi::testing::x11::click(kAreas[lit].center()));
            QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), lit), 20000);
            states.append(sampler.latest());
        }
        const qsizetype first = sampler.count();
        for (int click = 1; click <= 10; ++click) {
            front = click % 2;
            QVERIFY(sysapi::testing::x11::click(kAreas[front].center()));
            QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), windows[front], 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), front), 20000);
        const QList<QList<quint32>> reads = sampler.since(first);
        QStringList seen = undimmed(reads, {0, 1});
        if (!fade)
            seen += neitherBeforeNorAfter(reads, states);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.mid(0, 12).join(", ")));
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void noDimmedPointShowsItsFullColour_data() { addRows(QStringLiteral("openbox")); }
    void noDimmedPointShowsItsFullColour() { clickThrough(); }

    void noDimmedPointShowsItsFullColourUnderFluxbox_data() { addRows(QStringLiteral("fluxbox")); }
    void noDimmedPointShowsItsFullColourUnderFluxbox() { clickThrough(); }
};

QTEST_MAIN(TestX11SpotlightSwitching)
#include "tst_x11spotlightswitching.moc"
