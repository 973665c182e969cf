// The mini window on a real X desktop (Xvfb under openbox, fluxbox, icewm or xfwm4, with and
// without xcompmgr), lying over the main window: after a click on the main window, another
// program's window activated over it, "Show window", Alt+Tab and a second start, it lies above
// every managed window as the server stacks them and never has the keyboard; and a right click
// on its countdown opens its menu, where "Take a break now" starts the break. Another program's
// window kept above all others stays there, without the two taking the top from each other.

#include "breaks/floatwindow.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/timer.h"
#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "shell/sidebar.h"
#include "sysapi/windows.h"
#include "tests/common/windowmanagerfirst.h"
#include "x11program.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {

using x11program::kWaitMs;
using x11program::Program;

// Chooses an entry of the next menu that opens by an XTEST click on it, from within the menu's
// own event loop (the menu holds the test's until it closes). A menu without the entry, or with
// it disabled, is closed.
class MenuChoice : public QObject {
public:
    explicit MenuChoice(const QString& entry)
        : m_entry(entry)
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, &MenuChoice::choose);
        m_poll.start();
    }
    bool opened() const { return m_opened; }
    bool chosen() const { return m_chosen; }

private:
    void choose()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed())
            return;
        m_poll.stop();
        m_opened = true;
        for (QAction* action : menu->actions()) {
            if (action->text() == m_entry && action->isEnabled()) {
                m_chosen = sysapi::testing::x11::click(menu->mapToGlobal(menu->actionGeometry(action).center()));
                return;
            }
        }
        menu->close();
    }

    QString m_entry;
    QTimer m_poll;
    bool m_opened = false;
    bool m_chosen = false;
};

bool breakShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<LockScreenWindow*>(w) && w->isVisible())
            return true;
    return false;
}

void closeBreakWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<LockScreenWindow*>(w))
            delete w;
}

} // namespace

class TestX11MiniWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        x11program::setUpApplication();
        x11program::setUpSettings();
        CSetting* settings = CSetting::GetInstance();
        settings->EnableRestTimer(true);
        settings->EnableFloatWnd(true);
        settings->EnableFloatProgress(false);   // the clock, whose countdown shows at all times
    }

    void staysAboveEveryWindow() { verifyStaysAboveEveryWindow(); }
    void staysAboveEveryWindowUnderACompositingManager()
    {
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        verifyStaysAboveEveryWindow();
    }

    // Another program keeps an unmanaged window of its own above all others: the mini window
    // goes above the main window's frame raised over both, below that window, and neither takes
    // the place from the other again and again.
    void anotherProgramsWindowKeptOnTopStaysAbove()
    {
        Program program;
        MainWindow& window = program.window;
        FloatWindow* mini = shownOver(program);
        QVERIFY(mini);
        const auto atTheTop = [](x11desktop::Client& desktop, xcb_window_t w) {
            return desktop.topLevels().constLast() == w
                ? std::nullopt
                : std::optional<std::pair<quint32, quint32>>({0, XCB_STACK_MODE_ABOVE});
        };
        x11desktop::OtherUnmanagedWindow onTop(client, QRect(mini->geometry().topRight(), QSize(60, 40)), atTheTop);

        QVERIFY(clickBesideTheSidebarButtons(window));
        // Settled: for rounds on end each side read what the other did and neither moved.
        const quint32 id = idOf(mini);
        const auto settled = [&] {
            const int before = onTop.restacks();
            for (int i = 0; i < 3; ++i) {
                onTop.pump();
                // A round trip on the program's connection to the stack, and what it read handled.
                sysapi::windows::copyWindowList(sysapi::windows::OnScreenOnly);
                QCoreApplication::processEvents();
            }
            return onTop.restacks() == before && client.topLevels().constLast() == onTop.window
                && framesAbove(id).isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(settled, kWaitMs),
                 qPrintable(QStringLiteral("the other window moved %1 times; %2")
                                .arg(onTop.restacks())
                                .arg(whatLiesAbove(id))));
    }

private:
    // The steps, each followed by the check that the mini window lies above every managed window,
    // and last its menu.
    void verifyStaysAboveEveryWindow()
    {
        Program program;
        MainWindow& window = program.window;
        FloatWindow* mini = shownOver(program);
        QVERIFY(mini);

        QVERIFY(clickBesideTheSidebarButtons(window));
        verifyAboveEveryWindow(mini, "a click on the main window");
        if (QTest::currentTestFailed())
            return;

        // Closed, then shown by "Show window" in the mini window's menu.
        QVERIFY(closed(window));
        EventBus::instance()->post(Events::FloatLClick, QVariant());
        QVERIFY(activeAndPlaced(program));
        verifyAboveEveryWindow(mini, "Show window");
        if (QTest::currentTestFailed())
            return;

        {
            x11desktop::StandInProcess otherProgram;
            const xcb_window_t editor = client.show(QRect(mini->pos() - QPoint(150, 100), QSize(400, 300)),
                                                    otherProgram.pid(), "Editor", "editor");
            QVERIFY(client.activateWhenManaged(editor));
            QVERIFY(client.windowManagerCaughtUp());
            verifyAboveEveryWindow(mini, "another program's window activated");
            if (QTest::currentTestFailed())
                return;

            QVERIFY(x11desktop::switchWindows(client));
            QVERIFY(activeAndPlaced(program));
            // Raised as Alt goes up, maybe a moment later.
            QTRY_VERIFY_WITH_TIMEOUT(client.isAbove(quint32(window.winId()), editor), kWaitMs);
            QVERIFY(client.windowManagerCaughtUp());
            verifyAboveEveryWindow(mini, "Alt+Tab");
            if (QTest::currentTestFailed())
                return;
            client.destroy(editor);
        }

        // Closed, then shown by a second start of the program.
        QVERIFY(closed(window));
        window.ShowForegroundWindow();
        QVERIFY(activeAndPlaced(program));
        verifyAboveEveryWindow(mini, "a second start");
        if (QTest::currentTestFailed())
            return;

        // The right click reaches the mini window, not the main window under it.
        auto* countdown = mini->findChild<QLabel*>(QStringLiteral("timeLabel_w"));
        QVERIFY(countdown);
        MenuChoice choice(QStringLiteral("Take a break now"));
        QVERIFY(sysapi::testing::x11::click(countdown->mapToGlobal(countdown->rect().center()), 3));
        QVERIFY2(QTest::qWaitFor([&] { return choice.opened(); }, kWaitMs),
                 "a right click on the countdown opened no menu");
        QVERIFY2(choice.chosen(), "the mini window's menu offers no \"Take a break now\" to choose");
        QVERIFY2(QTest::qWaitFor(breakShown, kWaitMs), "\"Take a break now\" started no break");
        closeBreakWindows();
    }

    // The main window shown and active, and the mini window over its middle, where a click meant
    // for either reaches the other when they stand in the wrong order; nullptr when either is not
    // shown so.
    FloatWindow* shownOver(Program& program)
    {
        MainWindow& window = program.window;
        FloatWindow* mini = window.findChild<Timer*>()->floatingWindow();
        if (!activeAndPlaced(program) || !mini || !mini->isVisible())
            return nullptr;
        mini->move(window.geometry().center());
        const bool moved =
            QTest::qWaitFor([&] { return client.position(idOf(mini)) == window.geometry().center(); }, kWaitMs);
        return moved ? mini : nullptr;
    }

    static quint32 idOf(const QWidget* w) { return quint32(w->windowHandle()->winId()); }

    // Active to the window manager and the program, where the program holds it, and the window
    // manager done with what it was told.
    bool activeAndPlaced(Program& program) { return program.ready() && client.windowManagerCaughtUp(); }

    // Gone from the screen and from the window manager's list.
    bool closed(MainWindow& window)
    {
        window.close();
        return QTest::qWaitFor([&] { return !client.clientList().contains(quint32(window.winId())); }, kWaitMs);
    }

    // A click on a point of the main window that nothing there acts on (the sidebar below its
    // buttons), once the window manager has taken it.
    bool clickBesideTheSidebarButtons(MainWindow& window)
    {
        auto* sidebar = window.findChild<Sidebar*>();
        const QPoint at = sidebar->mapTo(&window, QPoint(sidebar->width() / 2, sidebar->height() - 12));
        QWidget* under = window.childAt(at);
        if (!under || qobject_cast<QAbstractButton*>(under) || under->focusPolicy() != Qt::NoFocus) {
            qWarning("the point to click on the main window lies on %s",
                     under ? under->metaObject()->className() : "nothing");
            return false;
        }
        return x11program::click(&window, at) && client.windowManagerCaughtUp();
    }

    // The managed windows whose frames the server stacks above the window.
    QStringList framesAbove(quint32 window)
    {
        const QList<quint32> stack = client.topLevels();
        const qsizetype at = stack.indexOf(window);
        QStringList out;
        // Every managed window: xfwm4 lists a window by its stacking only once it stacks two.
        for (quint32 managed : client.clientList()) {
            const quint32 frame = client.topLevelOf(managed);
            if (client.isViewable(frame) && stack.indexOf(frame) > at)
                out << QString::number(managed, 16);
        }
        return out;
    }

    QString whatLiesAbove(quint32 window)
    {
        const QStringList above = framesAbove(window);
        if (above.isEmpty())
            return QStringLiteral("no frame lies above the mini window");
        return QStringLiteral("the frames of 0x%1 lie above the mini window").arg(above.join(QLatin1String(", 0x")));
    }

    void verifyAboveEveryWindow(QWidget* mini, const char* after)
    {
        const quint32 id = idOf(mini);
        QVERIFY2(QTest::qWaitFor([&] { return client.isViewable(id) && framesAbove(id).isEmpty(); }, kWaitMs),
                 qPrintable(QStringLiteral("after %1: %2").arg(QLatin1String(after), whatLiesAbove(id))));
        QVERIFY2(client.inputFocus() != id && client.activeWindow() != id,
                 qPrintable(QStringLiteral("after %1 the mini window has the keyboard").arg(QLatin1String(after))));
    }

    x11desktop::Client client;
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11MiniWindow>(argc, argv);
}
#include "tst_x11miniwindow.moc"
