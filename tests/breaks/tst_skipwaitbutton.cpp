// The hold-to-skip button, timed by the settable clock: the test advances the clock and calls the
// hold tick itself.

#include "breaks/skipwaitbutton.h"
#include "sysapi/testing/clock_driver.h"

#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QVariantAnimation>
#include <QTest>

namespace {

// The hold timer is reached as the QTimer child that findChild returns. The defaults test pins it
// to the 16 ms precise timer, and the other tests only read whether it runs.
QTimer* holdTimerOf(SkipWaitButton& b)
{
    return b.findChild<QTimer*>();
}

// The rollback animation is likewise the button's QVariantAnimation child. Tests read its start
// value, end value and state, and set its current time to sample the fill partway through.
QVariantAnimation* rollbackOf(SkipWaitButton& b)
{
    return b.findChild<QVariantAnimation*>();
}

// Sends one synthetic mouse event to the centre of the widget. When asked, it hands back whether
// the widget accepted the event, which is how the right-button test sees that the button ignored
// both the press and the release.
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, bool* accepted = nullptr)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    // On a release the held-buttons set is empty, because the released button is no longer down.
    // Press events carry the pressed button in both places.
    QMouseEvent e(type, local, w->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    if (accepted)
        *accepted = e.isAccepted();
}

void press(SkipWaitButton& b) { sendMouse(&b, QEvent::MouseButtonPress, Qt::LeftButton); }
void release(SkipWaitButton& b) { sendMouse(&b, QEvent::MouseButtonRelease, Qt::LeftButton); }

// Moves the clock on and runs the hold tick, as the 16 ms timer would.
void tickAfter(SkipWaitButton& b, qint64 ms)
{
    // The clock moves first so that the tick reads the new time. With a 3 s wait, press then
    // tickAfter(b, 1500) gives progress 1500 / 3000 = 0.5.
    sysapi::testing::clock::advance(ms);
    b.updateWaitingState();
}

// The press stamps the hold's start at the current clock, so the tick that follows measures
// exactly ms from it.
void holdFor(SkipWaitButton& b, qint64 ms)
{
    press(b);
    tickAfter(b, ms);
}

// Mean brightness of a column band, rendered over black.
double brightness(const QImage& image, int x0, int x1)
{
    double sum = 0;
    int n = 0;
    // Only the red channel is summed, over every column of the band and every row except a
    // 10-pixel margin at top and bottom. The band must hold at least one column and the image must
    // be taller than 20 pixels, or n stays 0.
    for (int x = x0; x < x1; ++x)
        for (int y = 10; y < image.height() - 10; ++y, ++n)
            sum += qRed(image.pixel(x, y));
    return sum / n;
}

QImage render(SkipWaitButton& b)
{
    // Drawing into a black RGB32 image with DrawChildren but without DrawWindowBackground keeps
    // only what the button paints itself, so brighter pixels come from its background or its fill.
    QImage image(b.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    b.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Each slot builds its own button. init pins the settable monotonic clock before every test, and
// cleanup, which QtTest runs after failures too, hands timing back to the real clock.
class TestSkipWaitButton : public QObject {
    Q_OBJECT
private slots:
    void init() { sysapi::testing::clock::setMonotonic(500000); }
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    void defaults()
    {
        SkipWaitButton b;
        QCOMPARE(b.waitSeconds(), 10);
        QCOMPARE(b.text(), QStringLiteral("Hold to skip"));
        QCOMPARE(b.sizeHint(), QSize(280, 52));
        QCOMPARE(b.minimumSizeHint(), QSize(280, 52));
        QCOMPARE(b.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(b.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(b.testAttribute(Qt::WA_Hover));
        QVERIFY(b.hasMouseTracking());
        // The hold is sampled every 16 ms by a precise timer, and the timer stays idle until a
        // press.
        QCOMPARE(holdTimerOf(b)->interval(), 16);
        QCOMPARE(holdTimerOf(b)->timerType(), Qt::PreciseTimer);
        QVERIFY(!holdTimerOf(b)->isActive());
        // An early release winds the fill back over 240 ms on an OutBack curve with an overshoot
        // of 0.35.
        QCOMPARE(rollbackOf(b)->duration(), 240);
        QCOMPARE(rollbackOf(b)->easingCurve().type(), QEasingCurve::OutBack);
        QCOMPARE(rollbackOf(b)->easingCurve().overshoot(), 0.35);
    }

    // Worked numbers for a 3 s wait: 1500 ms gives 0.5, 2999 ms in total still gives no click, and
    // the 3000th millisecond emits clicked once while the mouse is still down.
    void heldToTheEndEmitsWhileStillHeld()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        press(b);
        QVERIFY(b.isHolding());
        QVERIFY(b.isDown());
        QVERIFY(holdTimerOf(b)->isActive());
        QCOMPARE(b.text(), QStringLiteral("Keep holding"));

        tickAfter(b, 1500);
        QCOMPARE(b.progress(), 0.5);
        tickAfter(b, 1499);
        QCOMPARE(clicked.size(), 0);
        tickAfter(b, 1);
        QCOMPARE(clicked.size(), 1);
        // The emitted checked flag is false, as for a button that is not checkable.
        QCOMPARE(clicked.at(0).at(0).toBool(), false);
        // Completion clears the down state and stops the timer on its own, and the text goes back
        // to the ready text.
        QVERIFY(b.isCompleted());
        QVERIFY(!b.isHolding());
        QVERIFY(!b.isDown());
        QCOMPARE(b.progress(), 1.0);
        QCOMPARE(b.text(), QStringLiteral("Hold to skip"));
        QVERIFY(!holdTimerOf(b)->isActive());

        // Later ticks and the release change nothing more.
        tickAfter(b, 1000);
        release(b);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(b.progress(), 1.0);
        QVERIFY(!b.isRollingBack());
    }

    // One tick at 60 s into a 3 s hold completes it. The extra tick after completion must not emit
    // a second click.
    void aLateTickStillEmitsOnce()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        holdFor(b, 60000);
        b.updateWaitingState();
        QCOMPARE(clicked.size(), 1);
    }

    // No tick is called here. After the press the clock moves 1000 ms, and QTRY_COMPARE spins the
    // event loop so that the button's own 16 ms timer fires and reads the advanced clock.
    void realTimerDrivesTheHold()
    {
        SkipWaitButton b;
        b.setWaitSeconds(1);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        press(b);
        sysapi::testing::clock::advance(1000);
        QTRY_COMPARE(clicked.size(), 1);
    }

    // A release at 1500 ms of 3000 ms leaves progress at 0.5, which becomes the rollback's start
    // value.
    void earlyReleaseRollsBack()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        holdFor(b, 1500);
        release(b);
        QCOMPARE(clicked.size(), 0);
        QVERIFY(!b.isHolding());
        QVERIFY(!b.isDown());
        QVERIFY(!holdTimerOf(b)->isActive());
        QCOMPARE(b.text(), QStringLiteral("Hold to skip"));
        QVERIFY(b.isRollingBack());
        QVariantAnimation* rollback = rollbackOf(b);
        QCOMPARE(rollback->state(), QAbstractAnimation::Running);
        QCOMPARE(rollback->startValue().toDouble(), 0.5);
        QCOMPARE(rollback->endValue().toDouble(), 0.0);
        // OutBack overshoots below zero at the end; the fill never shows less than empty.
        for (int t : {0, 60, 120, 200, 230}) {
            // The animation is stepped by hand to sample progress. The check keeps progress
            // between 0 and the start value even where the OutBack curve dips below its end value.
            rollback->setCurrentTime(t);
            QVERIFY(b.progress() >= 0.0 && b.progress() <= 0.5);
        }
        // Waits for the real 240 ms animation to run out on the event loop.
        QTRY_VERIFY(!b.isRollingBack());
        QCOMPARE(b.progress(), 0.0);
        QCOMPARE(clicked.size(), 0);
    }

    // With no progress to wind back, the release leaves the animation stopped.
    void releaseWithoutProgressNeedsNoRollback()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        press(b);
        release(b);
        QVERIFY(!b.isRollingBack());
        QCOMPARE(rollbackOf(b)->state(), QAbstractAnimation::Stopped);
        QCOMPARE(b.progress(), 0.0);
    }

    // A press during the rollback stops the animation and drops the half-wound progress to 0.
    void pressDuringRollbackStartsAfresh()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        holdFor(b, 1500);
        release(b);
        QVERIFY(b.isRollingBack());
        press(b);
        QCOMPARE(rollbackOf(b)->state(), QAbstractAnimation::Stopped);
        QVERIFY(!b.isRollingBack());
        QVERIFY(b.isHolding());
        QCOMPARE(b.progress(), 0.0);
        QCOMPARE(b.text(), QStringLiteral("Keep holding"));
        // The new hold counts from the new press.
        tickAfter(b, 2999);
        // 2999 ms after the new press is not enough and 3000 ms is, so the 1500 ms of the earlier
        // hold is not counted.
        QCOMPARE(clicked.size(), 0);
        tickAfter(b, 1);
        QCOMPARE(clicked.size(), 1);
    }

    // Two rows: the holding mode with a 3 s wait and the plain mode with 0. The right button must
    // be ignored in both.
    void otherButtonsAreNotAccepted_data()
    {
        QTest::addColumn<int>("wait");
        QTest::newRow("with a wait") << 3;
        QTest::newRow("without a wait") << 0;
    }
    void otherButtonsAreNotAccepted()
    {
        QFETCH(int, wait);
        SkipWaitButton b;
        b.setWaitSeconds(wait);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        // Starts as true, so the check can pass only if the button ignored the event.
        bool accepted = true;
        sendMouse(&b, QEvent::MouseButtonPress, Qt::RightButton, &accepted);
        QVERIFY(!accepted);
        QVERIFY(!b.isHolding());
        QVERIFY(!b.isDown());
        QVERIFY(!holdTimerOf(b)->isActive());
        sendMouse(&b, QEvent::MouseButtonRelease, Qt::RightButton, &accepted);
        QVERIFY(!accepted);
        QCOMPARE(clicked.size(), 0);
    }

    void noWaitIsAPlainButton()
    {
        SkipWaitButton b;
        b.setWaitSeconds(0);
        // Sized to its 280 by 52 hint, so the click that QTest sends at the widget's centre lands
        // on the button.
        b.resize(b.sizeHint());
        QSignalSpy clicked(&b, &QPushButton::clicked);
        // With no wait, a plain press and release clicks the button, and so does Space.
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(!b.isHolding());
        QCOMPARE(b.progress(), 0.0);
        QCOMPARE(b.text(), QStringLiteral("Hold to skip"));
        QTest::keyClick(&b, Qt::Key_Space);
        QCOMPARE(clicked.size(), 2);
    }

    void keysCannotSkipAHold()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        QSignalSpy clicked(&b, &QPushButton::clicked);
        // The Space press is accepted, so it does not travel on to a parent. Even so, Space,
        // Return and Enter never click or press the button while a wait is set.
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&b, &space);
        QVERIFY(space.isAccepted());
        QTest::keyClick(&b, Qt::Key_Space);
        QTest::keyClick(&b, Qt::Key_Return);
        QTest::keyClick(&b, Qt::Key_Enter);
        QCOMPARE(clicked.size(), 0);
        QVERIFY(!b.isDown());
        QVERIFY(!b.isHolding());
    }

    void waitSeconds_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("stored");
        QTest::newRow("45 -> 30") << 45 << 30;
        QTest::newRow("30") << 30 << 30;
        QTest::newRow("-1 -> 0") << -1 << 0;
        QTest::newRow("3") << 3 << 3;
    }
    // Stored seconds stay within 0 to 30, as the rows show: 45 gives 30 and -1 gives 0. The static
    // clampedWaitSeconds applies the same rule without a button.
    void waitSeconds()
    {
        QFETCH(int, set);
        QFETCH(int, stored);
        SkipWaitButton b;
        b.setWaitSeconds(set);
        QCOMPARE(b.waitSeconds(), stored);
        QCOMPARE(SkipWaitButton::clampedWaitSeconds(set), stored);
    }

    void sameWaitKeepsTheHold()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        holdFor(b, 1500);
        // Setting the same value again keeps the hold. 3000 clamps to 30, which differs from the
        // stored 3, so the hold resets.
        b.setWaitSeconds(3);
        b.setWaitSeconds(3000);   // clamps to 30, which differs: resets
        QVERIFY(!b.isHolding());
        QCOMPARE(b.progress(), 0.0);

        b.setWaitSeconds(30);
        holdFor(b, 1500);
        // 1500 ms of a 30 s wait is 0.05. 45 clamps to the stored 30, so nothing resets.
        b.setWaitSeconds(45);     // clamps to the stored 30: the hold goes on
        QVERIFY(b.isHolding());
        QVERIFY(b.isDown());
        QCOMPARE(b.progress(), 0.05);
        QVERIFY(holdTimerOf(b)->isActive());
    }

    void resetFromAnyState()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        holdFor(b, 1500);
        // startWaiting resets a running hold to the ready state, and resetWaiting below does the
        // same to a rollback.
        b.startWaiting();
        QVERIFY(!b.isHolding());
        QVERIFY(!b.isDown());
        QVERIFY(!holdTimerOf(b)->isActive());
        QCOMPARE(b.progress(), 0.0);
        QCOMPARE(b.text(), QStringLiteral("Hold to skip"));

        holdFor(b, 1500);
        release(b);
        QVERIFY(b.isRollingBack());
        b.resetWaiting();
        QVERIFY(!b.isRollingBack());
        QCOMPARE(rollbackOf(b)->state(), QAbstractAnimation::Stopped);
        QCOMPARE(b.progress(), 0.0);
    }

    void ownTexts()
    {
        SkipWaitButton b;
        b.setWaitSeconds(3);
        b.setReadyText(QStringLiteral("Ready"));
        QCOMPARE(b.text(), QStringLiteral("Ready"));
        press(b);
        // A text set while holding shows at once, and the ready text set earlier comes back on
        // release.
        b.setHoldingText(QStringLiteral("Holding"));
        QCOMPARE(b.text(), QStringLiteral("Holding"));
        release(b);
        QCOMPARE(b.text(), QStringLiteral("Ready"));
    }

    void translatedTexts()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/sfl_de_DE.qm")));
        // The translator is installed before the button is built, so the button's first text is
        // already translated; it is removed at the end.
        QCoreApplication::installTranslator(&german);
        SkipWaitButton b;
        b.setWaitSeconds(3);
        QCOMPARE(b.text(), QStringLiteral("Halten: skippen"));
        press(b);
        QCOMPARE(b.text(), QStringLiteral("Weiter halten"));
        QCoreApplication::removeTranslator(&german);
    }

    void fillGrowsFromTheLeft()
    {
        SkipWaitButton b;
        b.resize(b.sizeHint());
        b.setWaitSeconds(4);
        const QImage idle = render(b);
        // 2000 ms of a 4 s wait is progress 0.5. On the 280-pixel button, a fill from the left
        // edge reaches about x = 140, which covers the 20–60 band but not the 220–260 band.
        holdFor(b, 2000);
        const QImage half = render(b);
        // Bands clear of the centred text: idle, both ends are equally dark.
        QVERIFY(qAbs(brightness(idle, 20, 60) - brightness(idle, 220, 260)) < 1.0);
        // Half held: the left end is filled, the right end only has the pressed background.
        QVERIFY(brightness(half, 20, 60) > brightness(half, 220, 260) + 20);
        // The right band is still brighter than when idle, because the pressed background is
        // lighter.
        QVERIFY(brightness(half, 220, 260) > brightness(idle, 220, 260));
    }

    void noFillWithoutWait()
    {
        SkipWaitButton b;
        b.resize(b.sizeHint());
        b.setWaitSeconds(0);
        const QImage before = render(b);
        // setDown alone stands in for a pressed plain button, with no hold running.
        b.setDown(true);
        const QImage down = render(b);
        // Pressed only brightens the background evenly; there is no fill.
        QVERIFY(qAbs(brightness(down, 20, 60) - brightness(down, 220, 260)) < 1.0);
        QVERIFY(brightness(down, 20, 60) > brightness(before, 20, 60));
    }
};

QTEST_MAIN(TestSkipWaitButton)
#include "tst_skipwaitbutton.moc"
