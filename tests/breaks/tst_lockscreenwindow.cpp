// The break window on an offscreen layout of three screens (one at negative x), with the settable
// clock and the simulated session: covering each screen, ending once per break, the countdown,
// the wall clock, opacity and fade, the background picture and the lock button.

#include "breakwindowfixture.h"

#include "breaks/animatedtimelabel.h"
#include "breaks/gradientpresets.h"
#include "breaks/lockscreenwindow.h"
#include "breaks/paintedpushbutton.h"
#include "breaks/skipwaitbutton.h"
#include "sysapi/testing/ax_driver.h"
#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/testing/session_driver.h"
#include "tests/controls/test_translator.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace breakfixture;

namespace {

// Library path that lockFailureIsLoggedAndTheBreakGoesOn marks absent, so that the lock attempt
// cannot go through it and has to reach the Accessibility fallback, which is also refused.
const QString kLoginFramework = QStringLiteral("/System/Library/PrivateFrameworks/login.framework/Versions/Current/login");

// The smallest GIF there is: one red pixel.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");

// Searches all descendants by object name, not only direct children, and returns null when no
// label has that name.
QLabel* label(QWidget* w, const char* name)
{
    return w->findChild<QLabel*>(QString::fromLatin1(name));
}

// Lookup by both type and object name, so a plain QLabel named "countdownLabel" would not match.
AnimatedTimeLabel* countdownOf(QWidget* w)
{
    return w->findChild<AnimatedTimeLabel*>(QStringLiteral("countdownLabel"));
}

// "lockos_btn" is also the object name that lock_screen.qss targets in
// windowSheetsSetTheProperties, which is how the button gets its radius of 26.
PaintedPushButton* lockOf(QWidget* w)
{
    return w->findChild<PaintedPushButton*>(QStringLiteral("lockos_btn"));
}

// Matches on the platform screen name ("Main", "Wide", "Left" in this layout) and returns null for
// an unknown name; make() passes that null on as a window with no screen.
QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// With a null format, QImage::save picks the format from the suffix, which is why "red.dat" is
// written with an explicit "PNG". A failed save marks the test failed, but QVERIFY returns only
// from this helper.
void writeImage(const QString& path, const QColor& color, const char* format = nullptr, QSize size = {8, 8})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, format));
}

// Writes raw bytes, so a file can hold content that no image writer would produce, such as text or
// an undecodable picture.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Compares only the RGB channels and ignores alpha. For example, (253, 0, 2) against red with
// tolerance 3 gives differences of 2, 0 and 2, so it passes.
bool sameColor(QRgb a, const QColor& b, int tolerance)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

// Every window is held through a QPointer, so cleanup() can tell the windows still alive from
// those already deleted after close under WA_DeleteOnClose.
class TestLockScreenWindow : public QObject {
    Q_OBJECT

    QList<QPointer<LockScreenWindow>> m_windows;

    // The hold time is the skip button's wait in seconds; the default of 3 matches what
    // flagsAndForm expects. The windows have no parent, so only cleanup() or a close frees them.
    LockScreenWindow* make(QScreen* screen, int seconds, int hold = 3)
    {
        auto* w = new LockScreenWindow(screen, seconds, hold, nullptr);
        m_windows << w;
        return w;
    }
    // The "Wide" screen is 1920 x 1080, the size that the gradient and wallpaper tests read pixels
    // from.
    LockScreenWindow* makeOnWide(int seconds = 60) { return make(screenNamed(QStringLiteral("Wide")), seconds); }

private slots:
    void initTestCase()
    {
        // Later tests index screens 0 to 2 and look screens up by name, so the offscreen layout
        // must give exactly three.
        QCOMPARE(QGuiApplication::screens().size(), 3);
    }
    void init()
    {
        resetWorld();
        resetBreakSettings();
        // The once-per-break flag belongs to the class, not to a window. Without this reset, a
        // break ended in an earlier test would keep the next test's windows silent.
        LockScreenWindow::resetSignalSentFlag();
    }
    void cleanup()
    {
        // data() is null for a window that was already deleted, and deleting null does nothing, so
        // windows closed during the test are skipped.
        for (const QPointer<LockScreenWindow>& w : std::as_const(m_windows))
            delete w.data();
        m_windows.clear();
        // Puts the settable clock back to real time after the tests that call setLocalNow or
        // advance.
        sysapi::testing::clock::useRealTime();
    }

    // The window list and the window switcher name the break window, in the user's language.
    void titleNamesTheBreak()
    {
        // With no translator installed, the source text "Break" is shown as is.
        QCOMPARE(makeOnWide()->windowTitle(), QStringLiteral("Break"));
        MapTranslator german;
        german.add("LockScreenWindow", "Break", QStringLiteral("Pause"));
        QCoreApplication::installTranslator(&german);
        LockScreenWindow* w = makeOnWide();
        // The translator is removed before the check, yet the title stays "Pause": the title is
        // resolved when the window is built.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pause"));
    }

    void oneWindowCoversEachScreen()
    {
        for (QScreen* s : QGuiApplication::screens()) {
            LockScreenWindow* w = make(s, 60);
            w->show();
            QCOMPARE(w->geometry(), s->geometry());
            // The window is frameless, so its frame geometry equals its client geometry and both
            // cover the screen exactly.
            QCOMPARE(w->frameGeometry(), s->geometry());
            // Maps the window's centre back to its screen, which also covers the Left screen at
            // negative x.
            QCOMPARE(QGuiApplication::screenAt(w->geometry().center()), s);
        }
        QCOMPARE(m_windows.size(), 3);
        QCOMPARE(screenNamed(QStringLiteral("Main"))->geometry(), QRect(0, 0, 1440, 900));
        // Fixes the negative-x screen: it spans x = -1280 through -1, to the left of Main.
        QCOMPARE(screenNamed(QStringLiteral("Left"))->geometry(), QRect(-1280, 0, 1280, 1024));
    }

    void flagsAndForm()
    {
        LockScreenWindow* w = makeOnWide();
        // The window type must be ToolTip, not only carry some flags.
        QCOMPARE(w->windowType(), Qt::ToolTip);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // Showing without activation leaves keyboard focus in the covered window, which
        // keysReachOnlyTheBreakWindowsWhileOneShows relies on.
        QVERIFY(w->testAttribute(Qt::WA_ShowWithoutActivating));
        // Closing the window deletes it, so any holder must use a guarded pointer.
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(w->styleSheet().contains(QStringLiteral("QLabel#break_title")));
        QCOMPARE(label(w, "break_title")->text(), QStringLiteral("Time to relax your eyes"));
        QCOMPARE(label(w, "break_subtitle")->text(), QStringLiteral("Look at something 20 feet away"));
        QCOMPARE(skipOf(w)->size(), QSize(200, 52));
        QCOMPARE(skipOf(w)->waitSeconds(), 3);
        QCOMPARE(skipOf(w)->property("class").toString(), QString());
        QCOMPARE(lockOf(w)->text(), QStringLiteral("Lock Screen"));
        lockOf(w)->ensurePolished();
        // Polishing first applies the style sheet's property values. Before that, borderRadius()
        // would still report the button default of -1.
        QCOMPARE(lockOf(w)->borderRadius(), 26.0);
        QCOMPARE(countdownOf(w)->width(), 260);
        // The countdown ticks once every 1000 ms and is already running once the constructor
        // returns.
        QCOMPARE(countdownTimerOf(w)->interval(), 1000);
        QVERIFY(countdownTimerOf(w)->isActive());
    }

    // The hold is clamped into 0 to 30 seconds: -4 becomes 0 and 31 becomes 30.
    void holdSecondsAreClamped_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("held");
        QTest::newRow("negative") << -4 << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("thirty") << 30 << 30;
        QTest::newRow("above") << 31 << 30;
    }
    void holdSecondsAreClamped()
    {
        QFETCH(int, given);
        QFETCH(int, held);
        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), 60, given);
        QCOMPARE(w->skipWaitSeconds(), held);
        QCOMPARE(skipOf(w)->waitSeconds(), held);
        // The setter clamps the same way. For example, a given of 30 sets 31 and gets 30, and a
        // given of -4 sets -3 and gets 0.
        w->setSkipWaitSeconds(given + 1);
        QCOMPARE(skipOf(w)->waitSeconds(), std::clamp(given + 1, 0, 30));
    }

    // Two windows run out while a hold completes on the third: the break ends once.
    void endsOncePerBreak()
    {
        const auto screens = QGuiApplication::screens();
        // Windows a and b start at zero seconds, so a single tick ends each of them; c has 60
        // seconds and can end only through a completed hold.
        LockScreenWindow* a = make(screens.at(0), 0);
        LockScreenWindow* b = make(screens.at(1), 0);
        LockScreenWindow* c = make(screens.at(2), 60);
        QSignalSpy sa(a, &LockScreenWindow::notifyCloseLockScreen);
        QSignalSpy sb(b, &LockScreenWindow::notifyCloseLockScreen);
        QSignalSpy sc(c, &LockScreenWindow::notifyCloseLockScreen);
        // a ends first and emits the signal; the completed hold on c and the tick on b then find
        // the break already reported.
        a->updateCountdown();
        completeHold(c);
        b->updateCountdown();
        QCOMPARE(sa.size() + sb.size() + sc.size(), 1);
        QCOMPARE(sa.size(), 1);
        // Each window still stops its timer and fades out; only the signal is suppressed.
        for (LockScreenWindow* w : {a, b, c}) {
            QVERIFY(!countdownTimerOf(w)->isActive());
            QCOMPARE(animation(w, "fadeOut")->state(), QAbstractAnimation::Running);
        }

        // The next break reports again, once.
        LockScreenWindow::resetSignalSentFlag();
        LockScreenWindow* d = make(screens.at(1), 0);
        QSignalSpy sd(d, &LockScreenWindow::notifyCloseLockScreen);
        d->updateCountdown();
        // d's second tick comes while it is fading and must not emit again.
        d->updateCountdown();
        // Although the flag was reset, b had already ended and stays silent, so sb remains at 0.
        b->updateCountdown();
        QCOMPARE(sd.size(), 1);
        QCOMPARE(sb.size(), 0);
    }

    void aReceiverMayResetTheFlagWhileItIsTold()
    {
        LockScreenWindow* a = make(screenNamed(QStringLiteral("Main")), 0);
        LockScreenWindow* b = make(screenNamed(QStringLiteral("Wide")), 0);
        int told = 0;
        auto handler = [&told] {
            ++told;
            LockScreenWindow::resetSignalSentFlag();   // must not wait for a lock held by the emitter
        };
        // Both windows share one handler, which resets the flag from inside the emission.
        connect(a, &LockScreenWindow::notifyCloseLockScreen, this, handler);
        connect(b, &LockScreenWindow::notifyCloseLockScreen, this, handler);
        a->updateCountdown();
        QCOMPARE(told, 1);
        // Because the handler reset the flag during a's emission, b's end counts as a new report,
        // so told reaches 2.
        b->updateCountdown();
        QCOMPARE(told, 2);
    }

    void aReceiverMayCloseTheWindowsWhileItIsTold()
    {
        LockScreenWindow* a = make(screenNamed(QStringLiteral("Main")), 0);
        LockScreenWindow* b = make(screenNamed(QStringLiteral("Wide")), 60);
        a->show();
        b->show();
        // Closes every window, including b, which is still counting, from inside the emitter's own
        // signal.
        connect(a, &LockScreenWindow::notifyCloseLockScreen, this, [&] {
            for (const QPointer<LockScreenWindow>& w : std::as_const(m_windows))
                if (w)
                    w->close();
        });
        // Guarded pointers are used because both windows are deleted while the test still holds
        // them.
        const QPointer<LockScreenWindow> pa(a), pb(b);
        a->updateCountdown();
        flushDeletes();
        // Both windows are gone once deferred deletions run, including the emitter that was
        // running its handler.
        QVERIFY(pa.isNull());
        QVERIFY(pb.isNull());
    }

    void countdown_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("ticksToEnd");
        QTest::newRow("0 s") << 0 << "00:00" << 1;
        QTest::newRow("3 s") << 3 << "00:03" << 4;
        QTest::newRow("75 s") << 75 << "01:15" << 76;
        QTest::newRow("90 min") << 5400 << "90:00" << 5401;
        QTest::newRow("negative") << -5 << "00:00" << 1;
    }
    void countdown()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QFETCH(int, ticksToEnd);
        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), seconds);
        QSignalSpy ended(w, &LockScreenWindow::notifyCloseLockScreen);
        QCOMPARE(countdownOf(w)->timeText(), shown);
        // Runs ticksToEnd - 1 ticks, the last ones before the end.
        for (int i = 1; i < ticksToEnd; ++i)
            w->updateCountdown();
        QCOMPARE(ended.size(), 0);
        QCOMPARE(countdownOf(w)->timeText(), QStringLiteral("00:00"));
        // The display reads 00:00 while the timer is still active; the break ends only on the next
        // tick.
        QVERIFY(countdownTimerOf(w)->isActive());
        w->updateCountdown();
        QCOMPARE(ended.size(), 1);
        QVERIFY(!countdownTimerOf(w)->isActive());
    }

    void countdownRollsEachSecond()
    {
        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), 61);
        w->updateCountdown();
        // The first tick of 61 seconds leaves 60, which is shown as "01:00".
        QCOMPARE(countdownOf(w)->timeText(), QStringLiteral("01:00"));
        w->updateCountdown();
        QCOMPARE(countdownOf(w)->timeText(), QStringLiteral("00:59"));
        QCOMPARE(w->remainingSeconds(), 59);
    }

    void clockText_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("hours24");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        const QDate d(2026, 1, 5);
        QTest::newRow("12:30 24h") << QDateTime(d, QTime(12, 30)) << true << "12:30" << "2026/1/5";
        QTest::newRow("12:30 12h") << QDateTime(d, QTime(12, 30)) << false << "00:30" << "2026/1/5";
        QTest::newRow("23:59 24h") << QDateTime(d, QTime(23, 59)) << true << "23:59" << "2026/1/5";
        QTest::newRow("23:59 12h") << QDateTime(d, QTime(23, 59)) << false << "11:59" << "2026/1/5";
        QTest::newRow("00:05 24h") << QDateTime(d, QTime(0, 5)) << true << "00:05" << "2026/1/5";
        QTest::newRow("00:05 12h") << QDateTime(d, QTime(0, 5)) << false << "00:05" << "2026/1/5";
        QTest::newRow("two-digit date") << QDateTime(QDate(2025, 12, 31), QTime(7, 3)) << false << "07:03" << "2025/12/31";
    }
    void clockText()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, hours24);
        QFETCH(QString, time);
        QFETCH(QString, date);
        CSetting::GetInstance()->Enable24Format(hours24);
        // The setting and the clock are set before construction because the labels are compared
        // without any tick, so they must be filled when the window is built.
        sysapi::testing::clock::setLocalNow(now);
        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), 60);
        QCOMPARE(label(w, "timeLabel")->text(), time);
        QCOMPARE(label(w, "dateLabel")->text(), date);
    }

    void clockFollowsTheWallTimeEachSecond()
    {
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)));
        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), 60);
        QCOMPARE(label(w, "timeLabel")->text(), QStringLiteral("23:59"));
        // 23:59:59 plus 1000 ms is 00:00:00 on the next day, and the tick refreshes both labels,
        // so the date rolls to 2026/3/2.
        sysapi::testing::clock::advance(1000);
        w->updateCountdown();
        QCOMPARE(label(w, "timeLabel")->text(), QStringLiteral("00:00"));
        QCOMPARE(label(w, "dateLabel")->text(), QStringLiteral("2026/3/2"));
    }

    void opacityAndFade_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("fade");
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("opacity");   // at once
        QTest::addColumn<int>("fadeMs");       // 0: no fade
        QTest::addColumn<double>("fadeTo");
        QTest::newRow("60 without fade") << true << 60 << false << 3 << 0.6 << 0 << 0.0;
        QTest::newRow("above 100") << true << 150 << false << 3 << 1.0 << 0 << 0.0;
        QTest::newRow("speed 0") << true << 100 << true << 0 << 0.0 << 1000 << 1.0;
        QTest::newRow("speed 1") << true << 80 << true << 1 << 0.0 << 2000 << 0.8;
        QTest::newRow("speed 2") << true << 100 << true << 2 << 0.0 << 1000 << 1.0;
        QTest::newRow("speed 3") << true << 100 << true << 3 << 0.0 << 500 << 1.0;
        QTest::newRow("speed 4") << true << 100 << true << 4 << 0.0 << 250 << 1.0;
        QTest::newRow("speed 5") << true << 100 << true << 5 << 0.0 << 1000 << 1.0;
        QTest::newRow("opaque, fade on") << false << 60 << true << 3 << 1.0 << 0 << 0.0;
        QTest::newRow("opaque, fade off") << false << 60 << false << 3 << 1.0 << 0 << 0.0;
    }
    void opacityAndFade()
    {
        QFETCH(bool, translucent);
        QFETCH(int, alpha);
        QFETCH(bool, fade);
        QFETCH(int, speed);
        QFETCH(double, opacity);
        QFETCH(int, fadeMs);
        QFETCH(double, fadeTo);
        CSetting* s = CSetting::GetInstance();
        s->EnableLockAlpha(translucent);
        s->SetLockAlpha(alpha);
        s->EnableLockFade(fade);
        // Casts the raw integer to the enum, so each of the six speeds in the table is tried.
        s->SetLockFadeSpeed(EnumLockFadeSpeed(speed));

        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), 60);
        QPropertyAnimation* in = animation(w, "fadeIn");
        // Opacity is read straight after construction, before the fade-in has moved.
        QCOMPARE(w->windowOpacity(), opacity);
        // The easing curve is InOutQuad even when the animation never runs.
        QCOMPARE(in->easingCurve().type(), QEasingCurve::InOutQuad);
        if (fadeMs == 0) {
            QCOMPARE(in->state(), QAbstractAnimation::Stopped);
            return;
        }
        QCOMPARE(in->state(), QAbstractAnimation::Running);
        QCOMPARE(in->duration(), fadeMs);
        QCOMPARE(in->startValue().toDouble(), 0.0);
        QCOMPARE(in->endValue().toDouble(), fadeTo);
        finish(in);
        QCOMPARE(w->windowOpacity(), fadeTo);
    }

    // The end of the break fades the window out and closes it; the holder's pointer turns null.
    void fadeOutClosesAndDeletes()
    {
        // Starts at zero seconds, so the first tick ends the break.
        LockScreenWindow* w = make(screenNamed(QStringLiteral("Main")), 0);
        w->show();
        const QPointer<LockScreenWindow> held(w);
        w->updateCountdown();
        QPropertyAnimation* out = animation(w, "fadeOut");
        QCOMPARE(out->state(), QAbstractAnimation::Running);
        // The fade-out runs from 1.0 to 0.0 over 200 ms with an InQuad curve.
        QCOMPARE(out->duration(), 200);
        QCOMPARE(out->startValue().toDouble(), 1.0);
        QCOMPARE(out->endValue().toDouble(), 0.0);
        QCOMPARE(out->easingCurve().type(), QEasingCurve::InQuad);
        w->updateCountdown();   // a second end while fading changes nothing
        QCOMPARE(out->state(), QAbstractAnimation::Running);
        finish(out);
        QVERIFY(!held.isNull());   // deleted on a later turn
        flushDeletes();
        QVERIFY(held.isNull());
    }

    void strictModeHidesOnlyTheSkipButton_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::newRow("flexible") << false;
        QTest::newRow("strict") << true;
    }
    void strictModeHidesOnlyTheSkipButton()
    {
        QFETCH(bool, strict);
        // Strict mode is set before the window is built, so the window shows in that mode from the
        // start.
        CSetting::GetInstance()->EnableForceRest(strict);
        LockScreenWindow* w = makeOnWide();
        w->show();
        QCOMPARE(skipOf(w)->isVisible(), !strict);
        QVERIFY(lockOf(w)->isVisible());
        // The skip button shows the same idle text in both modes.
        QCOMPARE(skipOf(w)->text(), QStringLiteral("Hold to skip"));
        if (strict)
            return;
        SkipWaitButton* skip = skipOf(w);
        const QPointF at(10, 10);
        // A left press inside the skip button switches its text to "Keep holding".
        QMouseEvent press(QEvent::MouseButtonPress, at, skip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(skip, &press);
        QCOMPARE(skip->text(), QStringLiteral("Keep holding"));
    }

    void escapeIsSwallowedAndClicksDoNothing()
    {
        LockScreenWindow* w = makeOnWide();
        w->show();
        // Escape is accepted by the window and goes no further; any other key is left unaccepted.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &escape);
        QVERIFY(escape.isAccepted());
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(w, &other);
        QVERIFY(!other.isAccepted());   // left to the default handling

        const QPointF at(5, 5);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove}) {
            QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // Events are constructed accepted, so clearing the flag first is what lets
            // isAccepted() prove that the window took each mouse event.
            e.ignore();
            QApplication::sendEvent(w, &e);
            QVERIFY(e.isAccepted());
        }
        QVERIFY(w->isVisible());
        QVERIFY(countdownTimerOf(w)->isActive());
    }

    // The break windows cover every other window and never take the keyboard: while one shows,
    // no key acts on a covered window, where the focus stays. A break window's own controls take
    // their keys.
    void keysReachOnlyTheBreakWindowsWhileOneShows()
    {
        QWidget covered;
        auto* field = new QLineEdit(&covered);
        auto* next = new QLineEdit(&covered);
        covered.show();
        covered.activateWindow();
        // The covered window must be active before the break, so focus starts in the field and the
        // later checks test only the break windows.
        QVERIFY(QTest::qWaitForWindowActive(&covered));
        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("a"));
        QCOMPARE(field->text(), QStringLiteral("a"));

        LockScreenWindow* first = makeOnWide();
        LockScreenWindow* second = make(screenNamed(QStringLiteral("Left")), 60);
        first->show();
        second->show();
        // Keys sent at the field, a Tab and keys sent at the second field all have no effect while
        // a break window shows.
        QTest::keyClicks(field, QStringLiteral("bc"));
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClicks(next, QStringLiteral("d"));
        QCOMPARE(field->text(), QStringLiteral("a"));
        QVERIFY(next->text().isEmpty());
        QVERIFY(field->hasFocus());
        // The break window's own lock button still takes Space and sends exactly one lock request.
        QTest::keyClick(lockOf(second), Qt::Key_Space);
        QCOMPARE(sysapi::testing::session::lockRequests(), 1);

        first->close();
        QTest::keyClicks(field, QStringLiteral("e"));
        // With one break window still shown, keys are still blocked.
        QCOMPARE(field->text(), QStringLiteral("a"));
        second->close();
        QTest::keyClicks(field, QStringLiteral("f"));
        // Once the last break window closes, typing reaches the field again, giving "af".
        QCOMPARE(field->text(), QStringLiteral("af"));
    }

    void lockButtonLocksTheSession()
    {
        LockScreenWindow* w = makeOnWide();
        w->show();
        lockOf(w)->click();
        QCOMPARE(sysapi::testing::session::lockRequests(), 1);
        // Locking does not end the break: the window stays visible and the countdown keeps
        // running.
        QVERIFY(w->isVisible());
        QVERIFY(countdownTimerOf(w)->isActive());
    }

    void lockFailureIsLoggedAndTheBreakGoesOn()
    {
        sysapi::testing::frameworks::setLibraryPresent(kLoginFramework, false);
        // With both the framework and Accessibility refused, no route to locking is left.
        sysapi::testing::ax::setTrusted(false);
        LockScreenWindow* w = makeOnWide(10);
        w->show();
        QSignalSpy ended(w, &LockScreenWindow::notifyCloseLockScreen);
        // Each of these five warnings must be emitted, or the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to open login.framework")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Accessibility permission not granted")));
        QTest::ignoreMessage(QtWarningMsg, "macOS lock screen fallback requires Accessibility permission.");
        QTest::ignoreMessage(QtWarningMsg, "Failed to lock macOS session.");
        QTest::ignoreMessage(QtWarningMsg, "Failed to lock macOS session from lock screen button.");
        lockOf(w)->click();
        QCOMPARE(sysapi::testing::session::lockRequests(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(countdownTimerOf(w)->isActive());
        w->updateCountdown();
        // The countdown goes on after the failure, from 10 seconds to "00:09".
        QCOMPARE(countdownOf(w)->timeText(), QStringLiteral("00:09"));
        QCOMPARE(ended.size(), 0);
    }

    // The gradient preset fills the window: its middle stop sits at the centre.
    void gradientWithoutPicture_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("row");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("15") << 15 << 15;
        QTest::newRow("20") << 20 << 20;
        QTest::newRow("0 reads row 1") << 0 << 1;
        QTest::newRow("21 reads row 1") << 21 << 1;
        QTest::newRow("-3 reads row 1") << -3 << 1;
    }
    void gradientWithoutPicture()
    {
        QFETCH(int, style);
        QFETCH(int, row);
        LockScreenWindow* w = makeOnWide();
        QCOMPARE(w->size(), QSize(1920, 1080));
        CSetting::GetInstance()->SetLockBgStyle(style);   // read at each paint
        // grab() renders the window without showing it.
        const QImage shot = w->grab().toImage();
        const QColor middle = gradientPreset(row).stops[1].color;
        QVERIFY2(sameColor(shot.pixel(960, 540), middle, 3),
                 qPrintable(QColor(shot.pixel(960, 540)).name() + " vs " + middle.name()));
        // A pixel near the corner must match the first stop, so the gradient really spans the
        // window.
        QVERIFY(sameColor(shot.pixel(1, 1), gradientPreset(row).stops[0].color, 6));
    }

    void wallpaper_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("loads");
        QTest::newRow("a PNG file") << "file:red.png" << true;
        QTest::newRow("PNG content under another name") << "file:red.dat" << true;
        QTest::newRow("GIF file named directly") << "file:one.gif" << true;
        QTest::newRow("custom picture off") << "off:red.png" << false;
        QTest::newRow("empty path") << "empty" << false;
        QTest::newRow("missing path") << "file:nothing.png" << false;
        QTest::newRow("text file") << "file:notes.txt" << false;
        QTest::newRow("corrupt JPEG file") << "file:broken.jpg" << false;
        QTest::newRow("folder: upper-case PNG") << "folder:upper" << true;
        QTest::newRow("folder: JPEG and BMP") << "folder:jpegbmp" << true;
        QTest::newRow("folder: GIF and text only") << "folder:gif" << false;
        QTest::newRow("folder: corrupt JPEG only") << "folder:corrupt" << false;
        QTest::newRow("folder: hidden PNG only") << "folder:hidden" << false;
        QTest::newRow("folder: subfolder named like a PNG") << "folder:subfolder" << false;
        QTest::newRow("folder: empty") << "folder:empty" << false;
    }
    void wallpaper()
    {
        QFETCH(QString, setup);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        writeImage(root + "/red.png", Qt::red, "PNG");
        writeImage(root + "/red.dat", Qt::red, "PNG");
        writeBytes(root + "/one.gif", kGif);
        QVERIFY(!QImage(root + "/one.gif").isNull());   // a good picture, only of a kind not listed
        writeBytes(root + "/notes.txt", "not a picture\n");
        writeBytes(root + "/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 truncated", 15));
        for (const char* sub : {"upper", "jpegbmp", "gif", "corrupt", "hidden", "subfolder", "empty"})
            QVERIFY(QDir(root).mkdir(QString::fromLatin1(sub)));
        writeImage(root + "/upper/PICTURE.PNG", Qt::red, "PNG");
        writeImage(root + "/jpegbmp/a.JPEG", Qt::red, "JPEG");
        writeImage(root + "/jpegbmp/b.bmp", Qt::red, "BMP");
        writeBytes(root + "/gif/one.gif", kGif);
        writeBytes(root + "/gif/readme.txt", "text");
        writeBytes(root + "/corrupt/photo.jpg", QByteArray("\xFF\xD8\xFF\xE0 truncated", 15));
        writeImage(root + "/hidden/.secret.png", Qt::red, "PNG");
        // A directory named inner.png must not be taken for a picture.
        QVERIFY(QDir(root + "/subfolder").mkdir(QStringLiteral("inner.png")));

        CSetting* s = CSetting::GetInstance();
        // "empty" has no colon, so its name section is empty, and the path set below is null.
        const QString kind = setup.section(':', 0, 0);
        const QString name = setup.section(':', 1);
        // Only the "off" kind turns the custom picture off; "empty" leaves it on but gives no
        // path.
        s->EnableCustomWallpaper(kind != QLatin1String("off"));
        s->SetLockWallpaperPath(kind == QLatin1String("empty") ? QString() : root + '/' + name);
        // Style 4 makes a failed load show preset 4's gradient, which the else branch reads.
        s->SetLockBgStyle(4);

        LockScreenWindow* w = makeOnWide();
        QCOMPARE(w->wallpaper().isNull(), !loads);
        const QImage shot = w->grab().toImage();
        if (loads) {
            // The picture is scaled to the window's 1920 x 1080 whatever the size of the 8 x 8
            // source.
            QCOMPARE(w->wallpaper().size(), QSize(1920, 1080));
            // The wide tolerance allows for lossy JPEG in the jpegbmp folder.
            QVERIFY(sameColor(shot.pixel(960, 540), Qt::red, 40));
        } else {
            QVERIFY(sameColor(shot.pixel(960, 540), gradientPreset(4).stops[1].color, 3));
        }
    }

    void pictureOverTheAllocationLimitShowsTheGradient()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.png"));
        // At 4 bytes per pixel, 1200 x 1200 comes to 5,760,000 bytes, above the 2 MB limit set
        // below.
        writeImage(path, Qt::red, "PNG", QSize(1200, 1200));   // about 5.5 MB decoded
        CSetting::GetInstance()->EnableCustomWallpaper(true);
        CSetting::GetInstance()->SetLockWallpaperPath(path);
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(2);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("allocation limit")));
        LockScreenWindow* w = makeOnWide();
        // The limit is restored right after construction, because the picture has already been
        // loaded by then and later tests need the default.
        QImageReader::setAllocationLimit(limit);
        QVERIFY(w->wallpaper().isNull());
    }

    // Each load picks again from the folder, and every resize loads: screens may differ.
    void folderPictureIsPickedAtEveryLoad()
    {
        QTemporaryDir dir;
        writeImage(dir.filePath(QStringLiteral("red.png")), Qt::red, "PNG");
        writeImage(dir.filePath(QStringLiteral("blue.jpg")), Qt::blue, "JPEG");
        CSetting::GetInstance()->EnableCustomWallpaper(true);
        CSetting::GetInstance()->SetLockWallpaperPath(dir.path());
        // No screen is given, so the only size the window gets comes from these resizes.
        LockScreenWindow* w = make(nullptr, 60);
        QSet<QString> seen;
        // Resizes at most 64 times, stopping as soon as both pictures have been seen.
        for (int i = 0; i < 64 && seen.size() < 2; ++i) {
            w->resize(1000 + i, 700);
            QResizeEvent e(w->size(), QSize());   // a hidden window gets its resize when shown
            QApplication::sendEvent(w, &e);
            // Each resize yields a picture of the new size, for example 1003 x 700 on the fourth
            // pass.
            QCOMPARE(w->wallpaper().size(), QSize(1000 + i, 700));
            const QColor c = w->wallpaper().toImage().pixelColor(500, 350);
            seen << (c.blue() > c.red() ? QStringLiteral("blue") : QStringLiteral("red"));
        }
        QCOMPARE(seen.size(), 2);
    }

    void noScreenKeepsTheFormSize()
    {
        LockScreenWindow* w = make(nullptr, 60);
        // Without a screen the window keeps its 800 x 500 form size, and updateGeometry(nullptr)
        // does not change it.
        QCOMPARE(w->size(), QSize(800, 500));
        w->updateGeometry(nullptr);
        QCOMPARE(w->size(), QSize(800, 500));
        w->updateGeometry(screenNamed(QStringLiteral("Left")));
        // Given a screen, the window takes that screen's full geometry, including the negative x.
        QCOMPARE(w->geometry(), QRect(-1280, 0, 1280, 1024));
    }
};

QTEST_MAIN(TestLockScreenWindow)
#include "tst_lockscreenwindow.moc"
