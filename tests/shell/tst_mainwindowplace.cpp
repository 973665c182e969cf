// The main window on an X desktop (Xvfb with openbox, fluxbox or icewm): moved, closed and shown
// again, it comes back where the user left it, not where the window manager places a new window;
// minimized and brought back, it shows in its normal state; under a break it takes no key.

#include "shell/mainwindow.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/timer.h"
#include "core/csetting.h"
#include "menu/contextmenumodel.h"
#include "shell/sidebar.h"
#include "tests/core/settingsfixture.h"
#include "sysapi/x11connection.h"
#include "tests/common/windowmanagerfirst.h"
#include "tests/common/localendpoints.h"
#include "tests/platform/x11desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

namespace xc = sysapi::x11;

namespace {

// The test's own X client: asks and tells what a pager or a user's input would.
class Desktop {
public:
    Desktop()
        : m_c(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_c.get())).data->root)
    {
    }

    // Where the window's top-left corner is on the screen.
    QPoint position(WId window) { return m_client.position(quint32(window)); }

    // Asks the window manager to close the window, as a pager or `wmctrl -c` does.
    void askToClose(WId window)
    {
        xc::Atoms atoms(m_c.get());
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = xcb_window_t(window);
        ev.type = atoms.get("_NET_CLOSE_WINDOW");
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = 2;   // from a pager
        xcb_send_event(m_c.get(), 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(m_c.get());
    }

    // Asks the window manager to bring the window to the front, as a pager or a task list does:
    // a minimized window comes back.
    void askToActivate(WId window) { m_client.activate(xcb_window_t(window)); }

    // The window's state as the window manager keeps it (WM_STATE): 1 normal, 3 minimized, 0
    // withdrawn or not told.
    quint32 wmState(WId window)
    {
        xc::Atoms atoms(m_c.get());
        const xcb_atom_t wmState = atoms.get("WM_STATE");
        const xc::Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            m_c.get(), xcb_get_property(m_c.get(), 0, xcb_window_t(window), wmState, wmState, 0, 2), nullptr));
        if (!r || xcb_get_property_value_length(r.get()) < 4)
            return 0;
        return *static_cast<const quint32*>(xcb_get_property_value(r.get()));
    }

    // The state the program asks its window to be mapped in (WM_HINTS initial_state): 1 normal,
    // 3 minimized, 0 when it asks for none.
    quint32 initialState(WId window)
    {
        constexpr quint32 kStateHint = 1u << 1;
        const xc::Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            m_c.get(), xcb_get_property(m_c.get(), 0, xcb_window_t(window), XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
            nullptr));
        if (!r || xcb_get_property_value_length(r.get()) < 12)
            return 0;
        const auto* hints = static_cast<const quint32*>(xcb_get_property_value(r.get()));
        return (hints[0] & kStateHint) ? hints[2] : 0;
    }

    // Whether the window manager has made the window its active one.
    bool active(WId window) { return m_client.activeWindow() == xcb_window_t(window); }

    // Mapped with every ancestor: the window manager shows it.
    bool viewable(WId window) { return m_client.isViewable(xcb_window_t(window)); }

    // Unmapped and let go by the window manager: only then may a window be mapped again, as a
    // window manager (icewm) still letting it go would not take the new map in.
    bool withdrawn(WId window) { return !viewable(window) && wmState(window) == 0; }

    // On screen in its normal state, as the window manager shows it.
    bool showsNormally(WId window) { return viewable(window) && wmState(window) == kNormalState; }

    static constexpr quint32 kNormalState = 1;
    static constexpr quint32 kIconicState = 3;

private:
    xc::ConnectionPtr m_c;
    xcb_window_t m_root;
    x11desktop::Client m_client;
};

// The window states the window system reported for a window, the last one first.
class ReportedStates : public QObject {
public:
    explicit ReportedStates(QWindow* window) { window->installEventFilter(this); }
    bool last(Qt::WindowStates state) const { return !m_states.isEmpty() && m_states.last() == state; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            m_states.append(static_cast<QWindow*>(watched)->windowStates());
        return false;
    }

private:
    QList<Qt::WindowStates> m_states;
};

// The key releases the window system hands a window, each once.
class KeyReleases : public QObject {
public:
    explicit KeyReleases(QWindow* window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyRelease)
            ++m_count;
        return false;
    }

private:
    QWindow* m_window;
    int m_count = 0;
};

using x11desktop::xdotool;

bool shown(QWidget& w)
{
    return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed();
}

} // namespace

class TestMainWindowPlace : public QObject {
    Q_OBJECT

private slots:
    // Closing hides the window; the program keeps running, as the application object does.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableClose2Tray(true);
        settings->EnableAutoUpdate(false);
    }

    void comesBackWhereItWasLeft_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("the window manager's close") << QStringLiteral("window manager");
        QTest::newRow("Alt+F4") << QStringLiteral("alt+F4");
        QTest::newRow("its own close button") << QStringLiteral("button");
    }
    void comesBackWhereItWasLeft()
    {
        QFETCH(QString, close);
        LocalEndpoints servers;
        Desktop desktop;
        MainWindow window;
        window.ShowForegroundWindow();
        QTRY_VERIFY_WITH_TIMEOUT(shown(window), 20000);
        const QPoint placed = desktop.position(window.winId());

        // Moved by the user (the window manager moves it; the program is not asked).
        const QPoint left(placed.x() > 200 ? 37 : 401, 53);
        QVERIFY(xdotool({"windowmove", QString::number(window.winId()), QString::number(left.x()),
                         QString::number(left.y())}));
        QVERIFY(QTest::qWaitFor([&] { return desktop.position(window.winId()) == left; }, 20000));
        QTRY_COMPARE_WITH_TIMEOUT(window.pos(), left, 20000);

        if (close == QLatin1String("window manager")) {
            desktop.askToClose(window.winId());
        } else if (close == QLatin1String("alt+F4")) {
            QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 20000);
            QVERIFY(xdotool({"key", "alt+F4"}));
        } else {
            auto* button = window.findChild<QPushButton*>(QStringLiteral("closeButton"));
            QVERIFY(button && button->isVisible());
            const QPoint at = button->mapToGlobal(button->rect().center());
            QVERIFY(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 20000);
        QVERIFY2(QTest::qWaitFor([&] { return desktop.withdrawn(window.winId()); }, 20000),
                 "closed, the window was never let go by the window manager");

        window.ShowForegroundWindow();
        QTRY_VERIFY_WITH_TIMEOUT(shown(window), 20000);
        QVERIFY(QTest::qWaitFor([&] { return desktop.position(window.winId()) == left; }, 20000));
        // The program hears of the window manager's last move (fluxbox: out of the frame's title
        // bar) only after the server shows it.
        QTRY_COMPARE_WITH_TIMEOUT(window.pos(), left, 20000);
    }

    void showsNormallyAfterAMinimize_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("a second start") << false;
        QTest::newRow("the menu's Show window") << true;
    }
    // Minimized by its own button, brought back by the window manager and closed: shown again
    // (a second start, the menu's "Show window"), it is on screen in its normal state and no
    // longer asks to be mapped minimized. So is a window shown while it is minimized.
    void showsNormallyAfterAMinimize()
    {
        QFETCH(bool, fromMenu);
        LocalEndpoints servers;
        Desktop desktop;
        MainWindow window;
        window.ShowForegroundWindow();
        QTRY_VERIFY_WITH_TIMEOUT(shown(window), 20000);
        const WId id = window.winId();
        QVERIFY(QTest::qWaitFor([&] { return desktop.showsNormally(id); }, 20000));
        const ReportedStates reported(window.windowHandle());

        auto* minimize = window.findChild<QPushButton*>(QStringLiteral("minButton"));
        QVERIFY(minimize && minimize->isVisible());
        minimize->click();
        // Brought back only once the program knows, as by a user.
        QVERIFY2(QTest::qWaitFor([&] { return reported.last(Qt::WindowMinimized); }, 20000),
                 "the window manager never minimized the window");

        desktop.askToActivate(id);
        QVERIFY2(QTest::qWaitFor([&] { return desktop.showsNormally(id); }, 20000),
                 "the window manager never brought the window back");
        QVERIFY2(QTest::qWaitFor([&] { return reported.last(Qt::WindowNoState); }, 20000),
                 "the window manager's restore never reached the program");

        auto* close = window.findChild<QPushButton*>(QStringLiteral("closeButton"));
        QVERIFY(close);
        close->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 20000);
        QVERIFY2(QTest::qWaitFor([&] { return desktop.withdrawn(id); }, 20000),
                 "closed, the window was never let go by the window manager");
        // Qt holds a closed window as the focus window a moment; shown again within it, as no
        // user is that quick, the window would never become the application's active one.
        QVERIFY2(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() != window.windowHandle(); }, 20000),
                 "closed, the window kept the focus");

        const auto showAgain = [&] {
            if (fromMenu)
                ContextMenuModel::Dispatch({ContextMenuModel::ShowWindow});
            else
                window.ShowForegroundWindow();   // what a second start asks of the running copy
        };
        showAgain();
        QVERIFY2(QTest::qWaitFor([&] { return desktop.showsNormally(id); }, 10000),
                 qPrintable(QStringLiteral("shown again, the window is %1 with WM_STATE %2")
                                .arg(desktop.viewable(id) ? "viewable" : "not viewable")
                                .arg(desktop.wmState(id))));
        // A window asking to start minimized is mapped minimized; some window managers (fluxbox)
        // then bring it back on the activation that follows, a moment later. The hint the
        // program leaves is what every one of them acts on at the next map.
        QVERIFY2(desktop.initialState(id) != Desktop::kIconicState,
                 "shown again, the window still asks the window manager to map it minimized");
        QVERIFY(!window.isMinimized());

        // Minimized once the window manager has made the window active: some (icewm) carry out an
        // activation a moment after it came, which would bring back a window minimized meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(shown(window), 20000);
        QVERIFY2(QTest::qWaitFor([&] { return desktop.active(id) && window.isActiveWindow(); }, 20000),
                 qPrintable(QStringLiteral("shown again, the window is %1 to the window manager and %2 to the program")
                                .arg(desktop.active(id) ? "active" : "not active")
                                .arg(window.isActiveWindow() ? "active" : "not active")));
        minimize->click();
        QVERIFY2(QTest::qWaitFor([&] { return desktop.wmState(id) == Desktop::kIconicState; }, 20000),
                 qPrintable(QStringLiteral("minimized again, the window is %1 with WM_STATE %2")
                                .arg(desktop.viewable(id) ? "viewable" : "not viewable")
                                .arg(desktop.wmState(id))));
        showAgain();
        QVERIFY2(QTest::qWaitFor([&] { return desktop.showsNormally(id); }, 10000),
                 "shown while minimized, the window stays minimized");
    }

    // A break covers the window without taking the keyboard, so keys still come to the window,
    // where the focus stays: none of them changes anything there while the break shows. Once it
    // is over they act again, on the control that had the focus.
    void keysDuringABreakChangeNothingUnderIt()
    {
        LocalEndpoints servers;
        CSetting* settings = CSetting::GetInstance();
        settings->EnablePomodoro(false);
        QVERIFY(saveAndWait(*settings));
        const QString pomodoroSaved = QStringLiteral("enable_pomodoro");
        MainWindow window;
        window.ShowForegroundWindow();
        QTRY_VERIFY_WITH_TIMEOUT(shown(window) && window.isActiveWindow(), 20000);
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Timer);
        auto* timer = window.findChild<Timer*>();
        auto* pomodoro = timer->findChild<QAbstractButton*>(QStringLiteral("mode_btn"));
        QVERIFY(pomodoro && pomodoro->isVisible() && !pomodoro->isChecked());
        pomodoro->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(pomodoro->hasFocus(), 20000);
        // The window takes the keys: Space turns the switch on.
        QVERIFY(xdotool({"key", "space"}));
        QTRY_COMPARE_WITH_TIMEOUT(fileValue("rest", pomodoroSaved), QStringLiteral("1"), 20000);

        timer->OnTimerFinished();
        QList<QPointer<LockScreenWindow>> breakWindows;
        for (LockScreenWindow* breakWindow : timer->breakWindows())
            breakWindows.append(breakWindow);
        QVERIFY(!breakWindows.isEmpty());
        for (const QPointer<LockScreenWindow>& breakWindow : breakWindows)
            QTRY_VERIFY_WITH_TIMEOUT(breakWindow->windowHandle() && breakWindow->windowHandle()->isExposed(), 20000);
        // A click on the break window, away from its buttons, gives it no keyboard either.
        const QPoint corner = breakWindows.first()->mapToGlobal(QPoint(10, 10));
        QVERIFY(xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y()), "click", "1"}));
        const KeyReleases reached(window.windowHandle());
        QVERIFY(xdotool({"key", "space", "Tab", "space", "Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(reached.count(), 4, 20000);
        QVERIFY(pomodoro->isChecked());
        QCOMPARE(QApplication::focusWidget(), pomodoro);
        QCOMPARE(fileValue("rest", pomodoroSaved), QStringLiteral("1"));

        timer->CloseAllLockScreen();
        for (const QPointer<LockScreenWindow>& breakWindow : breakWindows)
            QTRY_VERIFY_WITH_TIMEOUT(!breakWindow, 20000);
        QVERIFY(xdotool({"key", "space"}));
        QTRY_COMPARE_WITH_TIMEOUT(fileValue("rest", pomodoroSaved), QStringLiteral("0"), 20000);
    }
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestMainWindowPlace>(argc, argv);
}
#include "tst_mainwindowplace.moc"
