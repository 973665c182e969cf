// The main window dragged by its header on an X desktop (Xvfb with openbox, fluxbox, icewm or
// xfwm4), pressed, moved and released through XTEST as a user's drag: its frame moves by exactly
// the pointer's way, before any dialog and after the schedule or feedback dialog was opened and
// closed.

#include "core/csetting.h"
#include "shell/sidebar.h"
#include "tests/common/windowmanagerfirst.h"
#include "x11program.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace x11 = sysapi::testing::x11;

namespace {

QString text(const QPoint& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// The presses the window system handed any of the program's windows (a widget with a native
// window of its own takes those on it).
class Presses : public QObject {
public:
    Presses() { QCoreApplication::instance()->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType())
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// The left button held through XTEST while this lives.
class HeldButton {
public:
    explicit HeldButton(const QPoint& at) : m_held(x11::press(at)) {}
    ~HeldButton()
    {
        if (m_held)
            x11::release();
    }
    HeldButton(const HeldButton&) = delete;
    HeldButton& operator=(const HeldButton&) = delete;
    bool held() const { return m_held; }

private:
    bool m_held;
};

} // namespace

class TestX11HeaderDrag : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        x11program::setUpApplication();
        x11program::setUpSettings();
        // The schedule's gear shows on the Display page.
        CSetting::GetInstance()->SetEnableSunset(true);
    }

    void aDragMovesTheWindowByThePointersWay_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("before any dialog") << QString();
        QTest::newRow("after the schedule dialog") << QStringLiteral("schedule");
        QTest::newRow("after the feedback dialog") << QStringLiteral("feedback");
    }
    // The dialog is opened and closed by clicks, as a user does; then a drag one way and back.
    void aDragMovesTheWindowByThePointersWay()
    {
        QFETCH(QString, opened);
        x11program::Program program;
        QVERIFY(program.ready());
        MainWindow& window = program.window;
        auto* header = window.findChild<QWidget*>(QStringLiteral("header"));
        QVERIFY(header);
        auto* sidebar = window.findChild<Sidebar*>();
        QVERIFY(sidebar);
        if (opened == QLatin1String("schedule")) {
            sidebar->SwitchPage(Sidebar::Display);
            openAndClose(window.findChild<QAbstractButton*>(QStringLiteral("config_btn")));
        } else if (opened == QLatin1String("feedback")) {
            sidebar->SwitchPage(Sidebar::About);
            openAndClose(window.findChild<QAbstractButton*>(QStringLiteral("toolButtonFeedback")));
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(settled(window));
        verifyDrag(window, header, QPoint(140, 60));
        if (QTest::currentTestFailed())
            return;
        verifyDrag(window, header, QPoint(-90, -45));
    }

private:
    // Shown by the window manager, and the program told where.
    bool settled(QWidget& window)
    {
        return QTest::qWaitFor([&] {
            return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed()
                && client.isViewable(quint32(window.winId()))
                && window.mapToGlobal(QPoint(0, 0)) == client.position(quint32(window.winId()));
        }, 20000);
    }

    QPoint shownCentre(const QWidget* widget)
    {
        return x11program::shownAt(client, widget) + QPoint(widget->width() / 2, widget->height() / 2);
    }

    // Clicks the button that opens a modal dialog; within the dialog's own loop its close button
    // is clicked once it shows.
    void openAndClose(QAbstractButton* opener)
    {
        QVERIFY(opener && opener->isVisible());
        bool shown = false;
        bool closed = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            watch.stop();
            shown = settled(*dialog);
            auto* close = dialog->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
            if (shown && close && x11::click(shownCentre(close)))
                closed = QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 20000);
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
        watch.start();
        QVERIFY(x11::click(shownCentre(opener)));
        QVERIFY2(QTest::qWaitFor([&] { return !watch.isActive() && !QApplication::activeModalWidget(); }, 30000),
                 "the dialog never opened, or never closed");
        QVERIFY2(shown, "the dialog never showed");
        QVERIFY2(closed, "the dialog's close button did not close it");
    }

    // Presses in the header, moves the pointer by way in steps and releases: the frame has moved
    // by way.
    void verifyDrag(QWidget& window, QWidget* header, const QPoint& way)
    {
        const quint32 frame = client.topLevelOf(quint32(window.winId()));
        const QPoint before = client.position(frame);
        // A spot of the header that takes no click itself.
        const QPoint grip = shownCentre(header) - QPoint(header->width() / 4, 0);
        QVERIFY(!qobject_cast<QAbstractButton*>(header->childAt(header->mapFromGlobal(grip))));
        // Nothing lies over the spot on the screen any longer (a dialog the program has closed may
        // still be shown until the server has carried out its unmapping).
        QVERIFY2(QTest::qWaitFor([&] { return client.topLevelAt(grip) == frame; }, 20000),
                 qPrintable(QStringLiteral("another window lies over %1").arg(text(grip))));
        Presses presses;
        {
            HeldButton button(grip);
            QVERIFY(button.held());
            QVERIFY2(QTest::qWaitFor([&] { return presses.count() > 0; }, 20000), "the press never came");
            // The window manager takes the pointer a moment later: the pointer goes back and
            // forth by a pixel until the frame follows it.
            const QPoint first = grip + way / 4;
            bool followed = false;
            for (int attempt = 0; attempt < 100 && !followed; ++attempt) {
                QVERIFY(x11::moveTo(first + QPoint(0, 1)) && x11::moveTo(first));
                followed = QTest::qWaitFor([&] { return client.position(frame) != before; }, 200);
            }
            QVERIFY2(followed, "the window never followed the pointer");
            QVERIFY(x11::moveTo(grip + way / 2));
            QVERIFY(x11::moveTo(grip + way));
        }
        // Every move before the release carried out.
        QVERIFY(client.windowManagerCaughtUp());
        const QPoint moved = client.position(frame) - before;
        QVERIFY2(moved == way, qPrintable(QStringLiteral("dragged by %1 from %2, the window moved by %3")
                                              .arg(text(way), text(grip), text(moved))));
    }

    x11desktop::Client client;
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11HeaderDrag>(argc, argv);
}
#include "tst_x11headerdrag.moc"
