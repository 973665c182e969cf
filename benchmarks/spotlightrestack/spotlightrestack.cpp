// What a window manager's own restacking uncovers while the spotlight follows the front window,
// and what a change of the front window costs in processor time. Run by spotlightrestack.sh
// (`measure`) and spotlightfade.sh (`processorTime`).
//
// measure: three windows under each window manager with xcompmgr, the spotlight on with its
// cross-fade off and on (200 ms); the front window goes back and forth between two of them by a
// click, by Alt+Tab typed at once, by Alt+Tab with Alt held 500 ms, and by another program
// asking for it (wmctrl, xdotool). A reader takes points of the screen every few milliseconds;
// each row gives how many changes showed the window that stays dimmed (or the desktop) at its
// full colour, and for how long, and how soon after a frame was stacked onto a layer the layer
// was stacked back (both as another client of the server sees them).
//
// processorTime: under openbox with xcompmgr, the processor time of this process (which runs
// the spotlight), of xcompmgr and of the X server from just before a click that changes the
// front window until 500 ms later, when any fade has ended; and the same 500 ms without a change.

#include "tests/common/x11otherclient.h"
#include "tests/focus/screensampler.h"
#include "tests/focus/threewindows.h"

#include "sysapi/testing/x11server_driver.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <xcb/xtest.h>

#include <algorithm>
#include <ctime>
#include <utility>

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

// Keys pressed and released through XTEST on a connection of its own, without waiting for
// anything: the program's event loop runs on while the window manager takes them, as it does
// while a user types.
class Keyboard {
    static constexpr xcb_keysym_t kAltL = 0xffe9;
    static constexpr xcb_keysym_t kTab = 0xff09;
    xcb_connection_t* m_c;

public:
    Keyboard()
        : m_c(xcb_connect(nullptr, nullptr))
        , alt(keycodeFor(m_c, kAltL))
        , tab(keycodeFor(m_c, kTab))
    {
    }
    ~Keyboard() { xcb_disconnect(m_c); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool ready() const { return alt && tab; }
    void press(xcb_keycode_t key) { fake(XCB_KEY_PRESS, key); }
    void release(xcb_keycode_t key) { fake(XCB_KEY_RELEASE, key); }

    const xcb_keycode_t alt;
    const xcb_keycode_t tab;

private:
    void fake(quint8 type, xcb_keycode_t key)
    {
        xcb_test_fake_input(m_c, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }
};

enum class Change { Click, AltTabQuick, AltTabHeld, Wmctrl, Xdotool };

const char* describe(Change change)
{
    switch (change) {
    case Change::Click:
        return "click";
    case Change::AltTabQuick:
        return "Alt+Tab at once";
    case Change::AltTabHeld:
        return "Alt+Tab, Alt held 500 ms";
    case Change::Wmctrl:
        return "wmctrl -i -a";
    case Change::Xdotool:
        return "xdotool windowactivate";
    }
    return "";
}

QString figures(QList<double> values, int decimals = 1)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.first(), 0, 'f', decimals)
        .arg(values[values.size() / 2], 0, 'f', decimals)
        .arg(values.last(), 0, 'f', decimals);
}

int trials(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SFL_BENCH_TRIALS", &ok);
    return ok && n > 0 ? n : fallback;
}

qint64 processCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Time another process has run, every thread of it, in nanoseconds (the scheduler's own count:
// /proc/PID/stat counts in clock ticks of 10 ms); -1 without it.
qint64 otherCpuNs(qint64 pid)
{
    if (pid <= 0)
        return -1;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    qint64 sum = 0;
    bool any = false;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        sum += f.readAll().split(' ').value(0).toLongLong();
        any = true;
    }
    return any ? sum : -1;
}

// This process's child running the program (xcompmgr started by the Compositor); 0 without one.
qint64 childNamed(const QByteArray& name)
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open || stat.mid(open + 1, close - open - 1) != name)
            continue;
        // After the name: state, then the parent's pid.
        if (stat.mid(close + 2).split(' ').value(1).toLongLong() == self)
            return pid;
    }
    return 0;
}

// The event loop run for a time, sleeping between events: QTest::qWait wakes every 10 ms, which
// costs the measured process more than an idle spotlight does.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class SpotlightRestack : public QObject, protected ThreeWindows {
    Q_OBJECT

    // What the screen shows at the points now, read by the test's own client.
    QList<quint32> readNow()
    {
        QList<quint32> out;
        for (const QPoint& p : points())
            out.append(client.pixel(p).value_or(0));
        return out;
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void measure_data()
    {
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("fade");
        for (const char* wm : {"openbox", "fluxbox", "icewm", "xfwm4"})
            for (bool fade : {false, true})
                for (Change change :
                     {Change::Click, Change::AltTabQuick, Change::AltTabHeld, Change::Wmctrl, Change::Xdotool})
                    QTest::addRow("%s, %s, cross-fade %s", wm, describe(change), fade ? "on" : "off")
                        << QString::fromLatin1(wm) << int(change) << fade;
    }
    void measure()
    {
        QFETCH(QString, windowManager);
        QFETCH(int, change);
        QFETCH(bool, fade);
        const auto how = Change(change);
        static bool headed = false;
        if (!std::exchange(headed, true))
            qInfo("| window manager | change | cross-fade | changes that uncovered | uncovered, ms (min / median / max) "
                  "| layer back after a frame, ms (min / median / max) | reads apart, ms (median) |");
        const int n = trials(10);
        Keyboard keys;
        QVERIFY(keys.ready());
        x11desktop::Compositor compositor;
        showThree(windowManager, compositor);
        if (QTest::currentTestFailed())
            return;
        FocusBlur spotlight;
        switchOn(spotlight, fade);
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
        int uncovering = 0, changed = 0;
        QMap<QString, int> notTaken;
        QList<double> uncovered, reactions, apart;
        for (int trial = 0; trial < n; ++trial) {
            const int next = 1 - front;
            const qsizetype first = sampler.count();
            const qint64 start = ScreenSampler::nowNs();
            const int passedOn = client.altKeysPassedOn();
            // Another program runs while the event loop goes on, as it would on a desktop.
            QProcess other;
            other.setStandardOutputFile(QProcess::nullDevice());
            other.setStandardErrorFile(QProcess::nullDevice());
            switch (how) {
            case Change::Click:
                QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
                break;
            case Change::AltTabQuick:
                // 10 ms apart, as quick fingers type them: sent with no time between them,
                // openbox switched at none.
                keys.press(keys.alt);
                QTest::qWait(10);
                keys.press(keys.tab);
                QTest::qWait(10);
                keys.release(keys.tab);
                QTest::qWait(10);
                keys.release(keys.alt);
                break;
            case Change::AltTabHeld:
                keys.press(keys.alt);
                keys.press(keys.tab);
                keys.release(keys.tab);
                QTest::qWait(500);
                keys.release(keys.alt);
                break;
            case Change::Wmctrl:
                other.start(QStringLiteral("wmctrl"),
                            {QStringLiteral("-i"), QStringLiteral("-a"), QString::number(windows[next])});
                break;
            case Change::Xdotool:
                other.start(QStringLiteral("xdotool"),
                            {QStringLiteral("windowactivate"), QString::number(windows[next])});
                break;
            }
            const bool done = QTest::qWaitFor([&] { return settled(sampler.latest(), next); }, 5000);
            QTest::qWait(200);   // what a late restack does
            if (other.state() != QProcess::NotRunning)
                QVERIFY(other.waitForFinished(10000));
            if (!done) {
                // Not taken as asked (a key the window manager let through, another window
                // activated): not counted, and the next change starts from the window asked for.
                const quint32 active = client.activeWindow();
                if (client.altKeysPassedOn() > passedOn)
                    ++notTaken[QStringLiteral("Tab let through")];
                else if (active == windows[next])
                    ++notTaken[QStringLiteral("active, not settled")];
                else if (active == windows[front])
                    ++notTaken[QStringLiteral("stayed")];
                else
                    ++notTaken[active == windows[2] ? QStringLiteral("third window") : QStringLiteral("other")];
                QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
                QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), next), 20000);
                QTest::qWait(200);
                front = next;
                continue;
            }
            ++changed;
            const QList<QList<quint32>> reads = sampler.since(first);
            const QList<qint64> times = sampler.timesSince(first);
            qint64 since = -1;
            bool any = false;
            for (qsizetype i = 0; i < reads.size(); ++i) {
                if (i > 0)
                    apart.append((times[i] - times[i - 1]) / 1e6);
                const bool lit = undimmed(reads[i], {0, 1});
                if (lit && since < 0)
                    since = times[i];
                if (!lit && since >= 0) {
                    uncovered.append((times[i] - since) / 1e6);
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
        QStringList why;
        for (auto it = notTaken.cbegin(); it != notTaken.cend(); ++it)
            why << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        const QString missed = changed < n ? QStringLiteral(" (not taken: %1)").arg(why.join(QLatin1String(", "))) : QString();
        std::sort(apart.begin(), apart.end());
        qInfo("| %s | %s | %s | %d of %d%s | %s | %s | %.1f |", qPrintable(windowManager), describe(how),
              fade ? "on" : "off", uncovering, changed, qPrintable(missed), qPrintable(figures(uncovered)),
              qPrintable(figures(reactions)), apart.isEmpty() ? 0.0 : apart[apart.size() / 2]);
    }

    void processorTime_data()
    {
        QTest::addColumn<int>("fade");   // -1: no change at all
        QTest::addRow("no change") << -1;
        QTest::addRow("cross-fade off") << 0;
        QTest::addRow("cross-fade on") << 1;
    }
    void processorTime()
    {
        QFETCH(int, fade);
        const int n = trials(30);
        static bool headed = false;
        if (!std::exchange(headed, true))
            qInfo("| row | changes | this process, ms (min / median / max) | xcompmgr, ms | X server, ms | "
                  "all three, ms |");
        x11desktop::Compositor compositor;
        showThree(QStringLiteral("openbox"), compositor);
        if (QTest::currentTestFailed())
            return;
        const qint64 compositorPid = childNamed("xcompmgr");
        const qint64 serverPid = qEnvironmentVariableIntValue("SFL_BENCH_XSERVER_PID");
        QVERIFY(compositorPid > 0);
        FocusBlur spotlight;
        switchOn(spotlight, fade > 0);
        for (int lit : {0, 1}) {
            QVERIFY(sysapi::testing::x11::click(kAreas[lit].center()));
            QTRY_VERIFY_WITH_TIMEOUT(settled(readNow(), lit), 20000);
        }
        runFor(500);
        int front = 1;
        int unsettled = 0;
        QList<double> own, compositing, server, all;
        for (int trial = 0; trial < n; ++trial) {
            const int next = fade < 0 ? front : 1 - front;
            const qint64 own0 = processCpuNs();
            const qint64 compositor0 = otherCpuNs(compositorPid);
            const qint64 server0 = otherCpuNs(serverPid);
            if (fade >= 0)
                QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
            runFor(500);
            const qint64 own1 = processCpuNs();
            const qint64 compositor1 = otherCpuNs(compositorPid);
            const qint64 server1 = otherCpuNs(serverPid);
            // Read after the measured time: a change not settled by then is measured again.
            if (!settled(readNow(), next)) {
                ++unsettled;
                QTRY_VERIFY_WITH_TIMEOUT(settled(readNow(), next), 20000);
                runFor(500);
                --trial;
                front = next;
                QVERIFY(unsettled < n);
                continue;
            }
            own.append((own1 - own0) / 1e6);
            compositing.append((compositor1 - compositor0) / 1e6);
            if (server0 >= 0 && server1 >= 0)
                server.append((server1 - server0) / 1e6);
            all.append(own.last() + compositing.last() + (server.isEmpty() ? 0 : server.last()));
            front = next;
        }
        const QString late = unsettled ? QStringLiteral(" (%1 more not settled in 500 ms)").arg(unsettled) : QString();
        qInfo("| %s | %d%s | %s | %s | %s | %s |", QTest::currentDataTag(), n, qPrintable(late), qPrintable(figures(own)),
              qPrintable(figures(compositing)), qPrintable(figures(server)), qPrintable(figures(all)));
    }
};

QTEST_MAIN(SpotlightRestack)
#include "spotlightrestack.moc"
