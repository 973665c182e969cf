// What a window manager's own restacking uncovers while the spotlight follows the front window:
// three windows under each window manager with xcompmgr, the spotlight on without its
// cross-fade, the front window changed ten times by a click and ten times by Alt+Tab (Alt held
// 300 ms). A reader takes points of the screen every few milliseconds; for each way it prints
// how many changes showed the window that stays dimmed (or the desktop) at its full colour, and
// for how long, and how soon after a frame was stacked onto a layer the layer was stacked back
// (both as another client of the server sees them). Run by spotlightrestack.sh.

#include "tests/focus/screensampler.h"
#include "tests/focus/threewindows.h"

#include "sysapi/testing/x11server_driver.h"

#include <QTest>

#include <algorithm>

#include <sys/socket.h>

using namespace spotlightdesktop;

namespace {

// The root's children restacked, as another client of the server is told, each with the time
// it was told.
class StackWatcher {
public:
    struct Restack {
        qint64 ns;
        xcb_window_t window;
        xcb_window_t above;   // the window it now lies directly on
    };

    StackWatcher()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_thread = std::thread([this] { run(); });
    }
    ~StackWatcher()
    {
        m_stop = true;
        wake();
        m_thread.join();
        xcb_disconnect(m_c);
    }
    StackWatcher(const StackWatcher&) = delete;
    StackWatcher& operator=(const StackWatcher&) = delete;

    QList<Restack> since(qint64 ns) const
    {
        const std::lock_guard lock(m_mutex);
        QList<Restack> out;
        for (const Restack& r : m_restacks)
            if (r.ns >= ns)
                out.append(r);
        return out;
    }

private:
    // The thread waiting for an event is woken by the connection's end.
    void wake() { ::shutdown(xcb_get_file_descriptor(m_c), SHUT_RDWR); }
    void run()
    {
        while (!m_stop) {
            xcb_generic_event_t* e = xcb_wait_for_event(m_c);
            if (!e)
                return;
            const auto event = x11desktop::reply(e);
            if ((e->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
                continue;
            const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            const std::lock_guard lock(m_mutex);
            m_restacks.append({ScreenSampler::nowNs(), c->window, c->above_sibling});
        }
    }

    xcb_connection_t* m_c;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    QList<Restack> m_restacks;
    std::thread m_thread;
};

QString figures(QList<double> values)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.first(), 0, 'f', 1)
        .arg(values[values.size() / 2], 0, 'f', 1)
        .arg(values.last(), 0, 'f', 1);
}

} // namespace

class SpotlightRestack : public QObject, protected ThreeWindows {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUp();
        qInfo("| window manager | change | changes that uncovered | uncovered, ms (min / median / max) "
              "| layer back after a frame, ms (min / median / max) |");
    }
    void cleanup() { tearDown(); }

    void measure_data()
    {
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<bool>("altTab");
        for (const char* wm : {"openbox", "fluxbox", "icewm", "xfwm4"}) {
            QTest::addRow("%s, click", wm) << QString::fromLatin1(wm) << false;
            QTest::addRow("%s, Alt+Tab", wm) << QString::fromLatin1(wm) << true;
        }
    }
    void measure()
    {
        QFETCH(QString, windowManager);
        QFETCH(bool, altTab);
        x11desktop::Compositor compositor;
        showThree(windowManager, compositor);
        if (QTest::currentTestFailed())
            return;
        FocusBlur spotlight;
        switchOn(spotlight);
        ScreenSampler sampler(points());
        StackWatcher watcher;
        // The changes go back and forth between the first two windows (Alt+Tab goes back to the
        // window in front before); the third stays dimmed throughout.
        for (int lit : {0, 1}) {
            QVERIFY(sysapi::testing::x11::click(kAreas[lit].center()));
            QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), lit), 20000);
        }
        QSet<xcb_window_t> ours;
        for (FocusBlurWindow* layer : layers())
            ours.insert(xcb_window_t(layer->winId()));
        int front = 1;
        int uncovering = 0;
        QList<double> uncovered, reactions;
        for (int change = 0; change < 10; ++change) {
            const int next = 1 - front;
            const qsizetype first = sampler.count();
            const qint64 start = ScreenSampler::nowNs();
            if (altTab) {
                x11desktop::HeldKey alt(QStringLiteral("alt"));
                QVERIFY(x11desktop::typeChord(QStringLiteral("Tab")));
                QTest::qWait(300);
            } else {
                QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
            }
            QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), next), 20000);
            QTest::qWait(200);   // what a late restack does
            const QList<QList<quint32>> reads = sampler.since(first);
            const QList<qint64> times = sampler.timesSince(first);
            qint64 since = -1;
            bool any = false;
            for (qsizetype n = 0; n < reads.size(); ++n) {
                const bool lit = undimmed(reads[n], {0, 1});
                if (lit && since < 0)
                    since = times[n];
                if (!lit && since >= 0) {
                    uncovered.append((times[n] - since) / 1e6);
                    since = -1;
                    any = true;
                }
            }
            uncovering += any;
            const QList<StackWatcher::Restack> restacks = watcher.since(start);
            for (qsizetype i = 0; i < restacks.size(); ++i) {
                if (!ours.contains(restacks[i].above) || ours.contains(restacks[i].window))
                    continue;
                const auto back = std::find_if(restacks.cbegin() + i, restacks.cend(),
                                               [&](const StackWatcher::Restack& r) { return ours.contains(r.window); });
                if (back != restacks.cend())
                    reactions.append((back->ns - restacks[i].ns) / 1e6);
            }
            front = next;
        }
        qInfo("| %s | %s | %d of 10 | %s | %s |", qPrintable(windowManager), altTab ? "Alt+Tab" : "click", uncovering,
              qPrintable(figures(uncovered)), qPrintable(figures(reactions)));
    }
};

QTEST_MAIN(SpotlightRestack)
#include "spotlightrestack.moc"
