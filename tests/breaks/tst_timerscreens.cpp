// Screens that come and go during a break: the break windows are held through guarded pointers,
// so a window that Qt moves or that closes with its screen never leaves a dangling one.

#include "timerfixture.h"

#include "core/eventbus.h"
#include "core/eventnames.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

using namespace timerfixture;

namespace {

// A monitor plugged in while the program runs.
class ExtraScreen : public QPlatformScreen {
public:
    explicit ExtraScreen(const QRect& geometry)
        : m_geometry(geometry)
    {
    }
    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return QStringLiteral("Extra"); }
    QDpi logicalDpi() const override { return QDpi(96, 96); }

private:
    QRect m_geometry;
};

ExtraScreen* plugIn()
{
    auto* screen = new ExtraScreen(QRect(3360, 0, 1280, 1024));
    QWindowSystemInterface::handleScreenAdded(screen);
    return screen;
}

// Qt deletes the platform screen.
void unplug(ExtraScreen* screen)
{
    QWindowSystemInterface::handleScreenRemoved(screen);
}

} // namespace

class TestTimerScreens : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetAll();
        CSetting::GetInstance()->EnableRestTimer(true);
    }
    void cleanup()
    {
        closeLeftovers();
    }

    void screenRemovedDuringABreak()
    {
        ExtraScreen* extra = plugIn();
        QCOMPARE(QGuiApplication::screens().size(), 3);
        Timer t;
        EventBus::instance()->post(Events::TimerBreak);
        QList<QPointer<LockScreenWindow>> windows;
        for (LockScreenWindow* w : t.breakWindows())
            windows << w;
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows[2]->geometry(), QRect(3360, 0, 1280, 1024));

        unplug(extra);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCoreApplication::processEvents();
        // The window of the unplugged screen can still end the break, once for all.
        breakfixture::completeHold(windows[2]);
        QVERIFY(t.breakWindows().isEmpty());
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Running);
        breakfixture::flushDeletes();
        for (const QPointer<LockScreenWindow>& w : std::as_const(windows))
            QVERIFY(!w);
    }

    void screenAddedDuringABreak()
    {
        Timer t;
        EventBus::instance()->post(Events::TimerBreak);
        QCOMPARE(t.breakWindows().size(), 2);
        ExtraScreen* extra = plugIn();
        QCoreApplication::processEvents();
        QCOMPARE(t.breakWindows().size(), 2);
        // A window deleted behind the cycle's back is skipped when the break ends.
        delete t.breakWindows().value(0);
        runBreakOut(t);
        QVERIFY(t.breakWindows().isEmpty());
        QCOMPARE(t.countdownTimer()->status(), CountdownTimer::Running);
        // The next break covers the new screen as well.
        EventBus::instance()->post(Events::TimerBreak);
        QCOMPARE(t.breakWindows().size(), 3);
        runBreakOut(t);
        unplug(extra);
    }
};

QTEST_MAIN(TestTimerScreens)
#include "tst_timerscreens.moc"
