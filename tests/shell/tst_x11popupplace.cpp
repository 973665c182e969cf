// Lists, popups and tips opened on an X desktop (Xvfb with openbox, fluxbox, icewm or xfwm4) in
// the program's windows after each was shown, moved, closed and shown again: each opens at its
// box, as the X server shows box and popup. Also when the window manager placed the window
// after the program last heard where it was, moved its frame without telling the window, or told
// the window a place its frame had left.

#include "controls/colorslider.h"
#include "breaks/floatwindow.h"
#include "breaks/prebreakreminder.h"
#include "core/csetting.h"
#include "display/display.h"
#include "display/sunrisesunset.h"
#include "options/options.h"
#include "options/optionstimer.h"
#include "shell/feedback.h"
#include "shell/mainwindow.h"
#include "shell/sidebar.h"
#include "sysapi/x11connection.h"
#include "tests/common/localendpoints.h"
#include "tests/common/windowmanagerfirst.h"
#include "tests/platform/x11desktop.h"
#include "x11program.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace xc = sysapi::x11;

namespace {

// How many times the schedule dialog opens anew: under openbox one opening in ten to thirty
// came with the position from before the window manager placed it.
constexpr int kOpenings = 30;
// How many times the main window is closed and shown again.
constexpr int kRounds = 3;

// The test's own X client: where the server shows our windows, and a window manager's moves.
class Desktop {
public:
    Desktop()
        : m_c(xcb_connect(nullptr, nullptr))
    {
    }

    // Where the window's top-left corner is on the screen.
    QPoint position(WId window) { return m_client.position(quint32(window)); }
    // Where a widget shows on the screen: its window's place on the server, not the program's.
    QRect shown(const QWidget* widget)
    {
        return QRect(position(widget->window()->winId()) + widget->mapTo(widget->window(), QPoint(0, 0)),
                     widget->size());
    }
    bool viewable(WId window) { return m_client.isViewable(xcb_window_t(window)); }
    bool withdrawn(WId window) { return !viewable(window) && !m_client.clientList().contains(quint32(window)); }

    // Moves the frame around the window by (dx, dy) as a window manager placing a window late
    // does, without telling the window. The frame is set aside from the window manager for the
    // move, or the move would be handed to it as a request.
    bool moveFrameUntold(WId window, const QPoint& by)
    {
        const xcb_window_t frame = m_client.topLevelOf(quint32(window));
        if (!frame || frame == xcb_window_t(window))
            return false;
        const xc::Reply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(m_c.get(), xcb_get_geometry(m_c.get(), frame), nullptr));
        if (!g)
            return false;
        const QPoint before = position(window);
        uint32_t aside = 1;
        xcb_change_window_attributes(m_c.get(), frame, XCB_CW_OVERRIDE_REDIRECT, &aside);
        const uint32_t to[] = {uint32_t(g->x + by.x()), uint32_t(g->y + by.y())};
        xcb_configure_window(m_c.get(), frame, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, to);
        aside = 0;
        xcb_change_window_attributes(m_c.get(), frame, XCB_CW_OVERRIDE_REDIRECT, &aside);
        // Carried out before the position is asked on the shared client's connection.
        const xc::Reply<xcb_get_input_focus_reply_t> done(
            xcb_get_input_focus_reply(m_c.get(), xcb_get_input_focus(m_c.get()), nullptr));
        return position(window) == before + by;
    }

    // Tells the window it stands at `at`, as a window manager tells a window where it believes
    // the window stands (a synthetic ConfigureNotify).
    void tellPlace(WId window, const QPoint& at, const QSize& size)
    {
        xcb_configure_notify_event_t ev{};
        ev.response_type = XCB_CONFIGURE_NOTIFY;
        ev.event = xcb_window_t(window);
        ev.window = xcb_window_t(window);
        ev.x = qint16(at.x());
        ev.y = qint16(at.y());
        ev.width = quint16(size.width());
        ev.height = quint16(size.height());
        xcb_send_event(m_c.get(), 0, xcb_window_t(window), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(m_c.get());
    }

private:
    xc::ConnectionPtr m_c;
    x11desktop::Client m_client;
};

// The events of a type about one window the program is handed, counted as they come, before
// the program handles them; act, when given, runs at each.
class HandedEvents : public QAbstractNativeEventFilter {
public:
    HandedEvents(quint8 type, WId window, std::function<void(const xcb_generic_event_t&)> act = {})
        : m_type(type)
        , m_window(xcb_window_t(window))
        , m_act(std::move(act))
    {
        // Installed last, asked first: before the program's own filters and handling.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~HandedEvents() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    HandedEvents(const HandedEvents&) = delete;
    HandedEvents& operator=(const HandedEvents&) = delete;
    int count() const { return m_count; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (eventType != "xcb_generic_event_t" || (e->response_type & 0x7f) != m_type)
            return false;
        // Configure and reparent notifications both start with the window whose mask matched
        // and the window.
        const auto* about = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (about->event == m_window && about->window == m_window) {
            ++m_count;
            if (m_act)
                m_act(*e);
        }
        return false;
    }

private:
    quint8 m_type;
    xcb_window_t m_window;
    std::function<void(const xcb_generic_event_t&)> m_act;
    int m_count = 0;
};

using x11desktop::xdotool;

QString text(const QRect& r)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y());
}

} // namespace

class TestX11PopupPlace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        x11program::setUpApplication();
        x11program::setUpSettings();
    }

    // Opened anew each time, as the Display page opens it, and moved: its list opens at its box.
    void scheduleListOpensAtItsBox()
    {
        LocalEndpoints servers;
        MainWindow window;
        QVERIFY(showMain(window));
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Display);
        auto* page = window.findChild<Display*>();
        QVERIFY(page);
        for (int i = 0; i < kOpenings; ++i) {
            QPointer<SunriseSunset> dialog = new SunriseSunset(page);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->show();
            QVERIFY(settled(*dialog));
            auto* hours = dialog->findChild<QComboBox*>(QStringLiteral("hoursComboBox"));
            QVERIFY(hours);
            verifyListAtBox(hours, QStringLiteral("opening %1").arg(i + 1));
            if (QTest::currentTestFailed())
                return;
            if (i % 3 == 0) {
                QVERIFY(moveBy(*dialog, QPoint(i % 2 ? -40 : 60, 30)));
                verifyListAtBox(hours, QStringLiteral("opening %1, moved").arg(i + 1));
                if (QTest::currentTestFailed())
                    return;
            }
            dialog->close();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, 20000);
        }
    }

    // Shown, moved, closed and shown again: the lists of its pages, the gradient picker and the
    // preview tip open at their boxes every time.
    void mainWindowPopupsOpenAtTheirBoxes()
    {
        LocalEndpoints servers;
        MainWindow window;
        QVERIFY(showMain(window));
        for (int round = 0; round < kRounds; ++round) {
            const QString when = QStringLiteral("round %1").arg(round + 1);
            verifyMainWindowPopups(window, when + QLatin1String(round ? ", shown again" : ", shown"));
            if (QTest::currentTestFailed())
                return;
            QVERIFY(moveBy(window, QPoint(round % 2 ? -70 : 90, round % 2 ? -20 : 40)));
            verifyMainWindowPopups(window, when + QStringLiteral(", moved"));
            if (QTest::currentTestFailed())
                return;

            auto* close = window.findChild<QPushButton*>(QStringLiteral("closeButton"));
            QVERIFY(close);
            close->click();
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 20000);
            QVERIFY2(QTest::qWaitFor([&] { return desktop.withdrawn(window.winId()); }, 20000),
                     "closed, the window was never let go by the window manager");
            QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() != window.windowHandle(); }, 20000));
            QVERIFY(showMain(window));
        }
    }

    // The feedback dialog shown, moved, closed and shown again: its tip stands above Submit.
    void feedbackTipStandsAtSubmit()
    {
        LocalEndpoints servers;
        MainWindow window;
        QVERIFY(showMain(window));
        Feedback dialog(&window);
        auto* submit = dialog.findChild<QPushButton*>(QStringLiteral("submitButton"));
        QVERIFY(submit);
        for (int round = 0; round < kRounds; ++round) {
            dialog.show();
            QVERIFY(settled(dialog));
            QMetaObject::invokeMethod(&dialog, "ShowTip", Q_ARG(QString, QStringLiteral("Sent")));
            verifyOpenAtBox(submit, visibleTip(dialog), QStringLiteral("round %1, shown").arg(round + 1), 4);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(moveBy(dialog, QPoint(round % 2 ? -50 : 70, 25)));
            QMetaObject::invokeMethod(&dialog, "ShowTip", Q_ARG(QString, QStringLiteral("Sent")));
            verifyOpenAtBox(submit, visibleTip(dialog), QStringLiteral("round %1, moved").arg(round + 1), 4);
            if (QTest::currentTestFailed())
                return;
            dialog.close();
            QVERIFY(QTest::qWaitFor([&] { return desktop.withdrawn(dialog.winId()); }, 20000));
        }
    }

    // A window manager that places a window late, or moves its frame, without telling the
    // window: lists and tips still open at their boxes.
    void popupsFollowAFrameMovedUntold()
    {
        LocalEndpoints servers;
        MainWindow window;
        QVERIFY(showMain(window));
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Display);
        auto* page = window.findChild<Display*>();
        QVERIFY(page);
        QVERIFY(desktop.moveFrameUntold(window.winId(), QPoint(57, 33)));
        waitForRecord(window);
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Options);
        verifyListAtBox(window.findChild<QComboBox*>(QStringLiteral("comboLanguage")), QStringLiteral("main window"));
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Display);

        QPointer<SunriseSunset> dialog = new SunriseSunset(page);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
        QVERIFY(settled(*dialog));
        QVERIFY(desktop.moveFrameUntold(dialog->winId(), QPoint(-61, 47)));
        waitForRecord(*dialog);
        verifyListAtBox(dialog->findChild<QComboBox*>(QStringLiteral("hoursComboBox")),
                        QStringLiteral("schedule dialog"));
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 20000);
    }

    // A window manager that places a new window's frame after framing it, before the program
    // heard of the frame, and tells the window nothing (openbox): its list opens at its box.
    void aListFollowsAFramePlacedAsTheWindowIsFramed()
    {
        if (qEnvironmentVariable("SFL_TEST_WM", QStringLiteral("openbox")) != QLatin1String("openbox"))
            QSKIP("fluxbox, icewm and xfwm4 tell a window they framed where it stands, which Qt takes in itself");
        LocalEndpoints servers;
        MainWindow window;
        QVERIFY(showMain(window));
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Display);
        QPointer<SunriseSunset> dialog = new SunriseSunset(window.findChild<Display*>());
        dialog->setWindowModality(Qt::WindowModal);
        // Where it opens is set, and heard back, before it is shown: the window manager honours
        // it, and its framing is all that follows the show.
        dialog->setAttribute(Qt::WA_Moved);
        {
            HandedEvents configured(XCB_CONFIGURE_NOTIFY, dialog->winId());
            dialog->windowHandle()->setPosition(window.pos() + QPoint(120, 80));
            QVERIFY2(QTest::qWaitFor([&] { return configured.count() > 0; }, 20000), "the place was never heard back");
            QCoreApplication::sendPostedEvents();
        }
        bool placed = false;
        {
            // Once the window manager has placed and shown the frame, before the program hears
            // of it (nothing of the program runs meanwhile).
            HandedEvents framed(XCB_REPARENT_NOTIFY, dialog->winId(), [&](const xcb_generic_event_t&) {
                QDeadlineTimer deadline(20000);
                while (!desktop.viewable(dialog->winId()) && !deadline.hasExpired())
                    QThread::msleep(5);
                placed = placed || desktop.moveFrameUntold(dialog->winId(), QPoint(57, 33));
            });
            dialog->show();
            QVERIFY(settled(*dialog));
        }
        QVERIFY2(placed, "the dialog was never framed");
        verifyListAtBox(dialog->findChild<QComboBox*>(QStringLiteral("hoursComboBox")), QStringLiteral("framed"));
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 20000);
    }

    // A window manager that tells a window the place its frame had before another client moved it
    // (fluxbox, when a dialog of the window opens): the window's lists still open at their boxes.
    void aListFollowsAWindowToldAPlaceItLeft()
    {
        LocalEndpoints servers;
        MainWindow window;
        QVERIFY(showMain(window));
        window.findChild<Sidebar*>()->SwitchPage(Sidebar::Options);
        const QPoint left = desktop.position(window.winId());
        QVERIFY(desktop.moveFrameUntold(window.winId(), QPoint(57, 33)));
        waitForRecord(window);
        bool heard = false;
        HandedEvents told(XCB_CONFIGURE_NOTIFY, window.winId(), [&](const xcb_generic_event_t& e) {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
            heard = heard || QPoint(configure.x, configure.y) == left;
        });
        desktop.tellPlace(window.winId(), left, window.size());
        QVERIFY2(QTest::qWaitFor([&] { return heard; }, 20000), "the program was never told");
        waitForRecord(window);
        verifyListAtBox(window.findChild<QComboBox*>(QStringLiteral("comboLanguage")), QStringLiteral("told"));
    }

    void selfPlacedWindowsKnowWhereTheyStand_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("break notice") << QStringLiteral("notice");
        QTest::newRow("mini window, progress") << QStringLiteral("progress");
        QTest::newRow("mini window, clock") << QStringLiteral("clock");
    }
    // The break notice and the mini window place themselves, past the window manager: shown,
    // moved, hidden and shown again, the program still knows where they stand, as whatever
    // opens from them is placed from that.
    void selfPlacedWindowsKnowWhereTheyStand()
    {
        QFETCH(QString, kind);
        std::unique_ptr<QWidget> window;
        if (kind == QLatin1String("notice"))
            window = std::make_unique<PreBreakReminder>(nullptr, false, true);
        else
            window = std::make_unique<FloatWindow>(
                nullptr, kind == QLatin1String("clock") ? FloatWindow::ClockMode : FloatWindow::ProgressMode);
        for (int round = 0; round < kRounds; ++round) {
            window->show();
            QVERIFY(QTest::qWaitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); },
                                    20000));
            const WId id = window->windowHandle()->winId();
            QVERIFY(QTest::qWaitFor([&] { return desktop.viewable(id); }, 20000));
            const QPoint to = desktop.position(id) + QPoint(round % 2 ? -30 : 45, round % 2 ? 25 : -15);
            QVERIFY(xdotool({QStringLiteral("windowmove"), QString::number(id), QString::number(to.x()),
                             QString::number(to.y())}));
            QVERIFY(QTest::qWaitFor([&] { return desktop.position(id) == to; }, 20000));
            QVERIFY2(QTest::qWaitFor([&] { return recordHolds(*window); }, 20000),
                     qPrintable(QStringLiteral("round %1: shown at %2, the program holds %3")
                                    .arg(round + 1)
                                    .arg(text(QRect(desktop.position(id), window->size())),
                                         text(QRect(window->mapToGlobal(QPoint(0, 0)), window->size())))));
            window->hide();
            QVERIFY(QTest::qWaitFor([&] { return !desktop.viewable(id); }, 20000));
        }
    }

private:
    // The preview tip, the lists of the general and break pages and the gradient picker.
    void verifyMainWindowPopups(MainWindow& window, const QString& when)
    {
        auto* sidebar = window.findChild<Sidebar*>();
        auto* display = window.findChild<Display*>();
        auto* options = window.findChild<Options*>();
        auto* timer = window.findChild<OptionsTimer*>();
        QVERIFY(sidebar && display && options && timer);
        sidebar->SwitchPage(Sidebar::Display);
        auto* slider = display->findChild<ColorSlider*>(QStringLiteral("colortemp_slider"));
        QVERIFY(slider);
        display->ShowPreviewPop(*slider);
        verifyOpenAtBox(slider, visibleTip(window), when + QStringLiteral(", preview tip"), 40);
        sidebar->SwitchPage(Sidebar::Options);
        int lists = 0;
        for (int page = 0; page < 2; ++page) {
            options->switchPage(page);
            for (QComboBox* list : options->findChildren<QComboBox*>()) {
                if (list->isVisible() && list->window() == &window) {
                    verifyListAtBox(list, when);
                    ++lists;
                }
            }
        }
        // The language list and the break page's lists.
        QVERIFY2(lists >= 3, qPrintable(QStringLiteral("only %1 lists shown").arg(lists)));
        options->switchPage(1);
        auto* pickerButton = timer->findChild<QPushButton*>(QStringLiteral("gradientPickerBtn"));
        auto* card = timer->findChild<QPushButton*>(QStringLiteral("gradientCard"));
        QVERIFY(pickerButton && card);
        pickerButton->click();
        QWidget* picker = visiblePopup(window, card);
        verifyOpenAtBox(card, picker, when + QStringLiteral(", gradient picker"), 4);
        if (picker)
            picker->hide();
    }

    bool showMain(MainWindow& window)
    {
        window.ShowForegroundWindow();
        return settled(window);
    }

    // Shown by the window manager.
    bool settled(QWidget& window)
    {
        if (!QTest::qWaitFor([&] {
                return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed()
                    && desktop.viewable(window.winId());
            }, 20000))
            return false;
        // What the window manager tells the window once it has taken it in (fluxbox: a move out
        // of the frame's title bar) may come after the window shows.
        waitForRecord(window);
        return true;
    }

    // Waits a while for the program's record of where the window is to match the server's; a
    // record that never does shows in the checks that follow.
    void waitForRecord(QWidget& window)
    {
        static_cast<void>(QTest::qWaitFor([&] { return recordHolds(window); }, 3000));
    }
    bool recordHolds(QWidget& window)
    {
        return window.mapToGlobal(QPoint(0, 0)) == desktop.position(window.windowHandle()->winId());
    }

    // Moved by the user through the window manager (the program is not asked).
    bool moveBy(QWidget& window, const QPoint& by)
    {
        const QPoint to = desktop.position(window.winId()) + by;
        if (!xdotool({QStringLiteral("windowmove"), QString::number(window.winId()), QString::number(to.x()),
                      QString::number(to.y())}))
            return false;
        if (!QTest::qWaitFor([&] { return desktop.position(window.winId()) == to; }, 20000))
            return false;
        return settled(window);
    }

    // The tip shown over the window.
    static QWidget* visibleTip(QWidget& window)
    {
        QWidget* shown = nullptr;
        const bool found = QTest::qWaitFor([&] {
            for (QWidget* w : window.findChildren<QWidget*>())
                if (w->isWindow() && w->windowType() == Qt::ToolTip && w->isVisible() && w->inherits("TipLabel"))
                    shown = w;
            return shown != nullptr;
        }, 20000);
        return found ? shown : nullptr;
    }

    // The popup window opened from the box.
    static QWidget* visiblePopup(QWidget& window, QWidget* box)
    {
        QWidget* shown = nullptr;
        const bool found = QTest::qWaitFor([&] {
            for (QWidget* w : window.findChildren<QWidget*>())
                if (w->isWindow() && w != box->window() && w->isVisible() && !w->inherits("TipLabel"))
                    shown = w;
            return shown != nullptr;
        }, 20000);
        return found ? shown : nullptr;
    }

    void verifyListAtBox(QComboBox* list, const QString& when)
    {
        QVERIFY(list);
        list->showPopup();
        verifyOpenAtBox(list, list->view()->window(), when + QStringLiteral(", list ") + list->objectName(), 4);
        list->hidePopup();
        QTRY_VERIFY_WITH_TIMEOUT(!list->view()->window()->isVisible(), 20000);
    }

    // The popup shows on the screen where the program put it beside the box: as far from the
    // box as the program meant, and within reach pixels of it.
    void verifyOpenAtBox(QWidget* box, QWidget* popup, const QString& what, int reach)
    {
        QVERIFY2(popup, qPrintable(what + QStringLiteral(": nothing opened")));
        // Its native window, which Qt makes anew when the widget becomes a tip (the widget's own
        // number may still name the one it had before).
        const auto native = [popup] { return popup->windowHandle() ? popup->windowHandle()->winId() : WId(0); };
        QVERIFY2(QTest::qWaitFor([&] { return popup->isVisible() && desktop.viewable(native()); }, 20000),
                 qPrintable(what + QStringLiteral(": never shown")));
        // A popup already open, moved by the program, is moved on the server a moment later.
        static_cast<void>(
            QTest::qWaitFor([&] { return desktop.position(native()) == popup->geometry().topLeft(); }, 5000));
        const QRect boxShown = desktop.shown(box);
        const QRect popupShown(desktop.position(native()), popup->size());
        const QPoint meant = popup->geometry().topLeft() - box->mapToGlobal(QPoint(0, 0));
        const QPoint off = popupShown.topLeft() - boxShown.topLeft() - meant;
        QVERIFY2(off.manhattanLength() <= 2 && popupShown.adjusted(-reach, -reach, reach, reach).intersects(boxShown),
                 qPrintable(QStringLiteral("%1: the popup shows at %2, its box at %3: %4, %5 away from where it "
                                           "was meant to be")
                                .arg(what, text(popupShown), text(boxShown))
                                .arg(off.x())
                                .arg(off.y())));
    }

    Desktop desktop;
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11PopupPlace>(argc, argv);
}
#include "tst_x11popupplace.moc"
