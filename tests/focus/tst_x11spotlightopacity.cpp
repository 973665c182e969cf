// The spotlight's opacity changed on a real X11 desktop (Xvfb, openbox, xcompmgr or picom): three
// other programs' windows, the last one in front, while a thread of its own reads points of the
// screen every few milliseconds. The opacity is stepped down and up between 20 and 80 %: every
// read between two steps shows each point between how it looked before and how it looks after,
// and each point moves one way only, with the cross-fade off and on, with the step a little into
// a cross-fade a click started, and with steps a second apart (as the layer a step left clear is
// about to be unmapped).

#include "tests/focus/threewindows.h"

#include "sysapi/testing/x11server_driver.h"
#include "tests/focus/layerrecorder.h"
#include "tests/focus/screensampler.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVariantAnimation>

using namespace spotlightdesktop;

namespace {

// How far a channel read may stray from what the reads before and after span, or go back on its
// way; during a fade, whose steps a compositing manager may take in a frame apart.
constexpr int kTolerance = 4;
constexpr int kFadeTolerance = 10;

int channel(quint32 colour, int shift)
{
    return int((colour >> shift) & 0xff);
}

// The reads in which a point lies outside what `before` and `after` show there, or goes back
// the way it came, described.
QStringList outsideOrBack(const QList<QList<quint32>>& reads, const QList<quint32>& before,
                          const QList<quint32>& after, int tolerance)
{
    QStringList out;
    for (qsizetype p = 0; p < before.size(); ++p) {
        for (int shift : {0, 8, 16}) {
            const int from = channel(before[p], shift);
            const int to = channel(after.value(p), shift);
            int reached = from;
            for (qsizetype n = 0; n < reads.size(); ++n) {
                const int read = channel(reads[n].value(p), shift);
                const bool outside = read < qMin(from, to) - tolerance || read > qMax(from, to) + tolerance;
                const bool back = to >= from ? read < reached - tolerance : read > reached + tolerance;
                if (outside || back) {
                    out << QStringLiteral("read %1: point %2 at %3 (%4 to %5)")
                               .arg(n).arg(p).arg(hex(reads[n].value(p)), hex(before[p]), hex(after.value(p)));
                    break;
                }
                reached = to >= from ? qMax(reached, read) : qMin(reached, read);
            }
        }
    }
    return out;
}

} // namespace

class TestX11SpotlightOpacity : public QObject, protected ThreeWindows {
    Q_OBJECT

    // Steps the opacity while the reader runs; with duringAFade each step comes up to half way into
    // a cross-fade a click started, held there until the screen shows it (a compositing manager
    // draws the values written a moment later), so that the read before the step is what the
    // screen showed at it.
    void stepThrough(bool fade, bool duringAFade, const QString& compositingManager = QStringLiteral("xcompmgr"))
    {
        x11desktop::Compositor compositor;
        showThree(QStringLiteral("openbox"), compositor, compositingManager);
        if (QTest::currentTestFailed())
            return;
        int front = kWindows - 1;
        FocusBlur spotlight;
        switchOn(spotlight, fade);
        ScreenSampler sampler(points());
        QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), front, kOpacity), 20000);

        int percent = int(kOpacity * 100);
        // A frame outside shows only now and then: the steps go round twice (once during fades,
        // each of which takes longer).
        const int steps[] = {40, 60, 80, 60, 20, 80, 40, 60, 30, 70, 50, 60};
        const int count = (duringAFade ? 1 : 2) * int(std::size(steps));
        for (int step = 0; step < count; ++step) {
            const int to = steps[step % std::size(steps)];
            if (duringAFade) {
                // A long fade, so that it is caught running however busy the machine; the step
                // carries it on as one of 200 ms.
                spotlight.setAnimationDuration(10000);
                front = (front + 1 + step % 2) % kWindows;
                QSignalSpy reports(AppActivationMonitor::instance(), &AppActivationMonitor::appActivated);
                QVERIFY(sysapi::testing::x11::click(kAreas[front].center()));
                QTRY_VERIFY_WITH_TIMEOUT(
                    lastReported(reports, windows[front]) && FocusBlurManager::instance()->runningAnimation(), 20000);
                QVariantAnimation* running = FocusBlurManager::instance()->runningAnimation();
                running->pause();
                // 0 % (the incoming layer still clear), 10, 30 or 50 % in.
                const int tenths[] = {0, 1, 3, 5};
                running->setCurrentTime(running->duration() * tenths[step % 4] / 10);
                spotlight.setAnimationDuration(200);
                QTRY_VERIFY_WITH_TIMEOUT(sameColours(sampler.latest(), expectedRead()), 20000);
            }
            const qsizetype first = sampler.count();
            const QList<quint32> before = sampler.latest();
            spotlight.setOpacity(to);
            QTRY_VERIFY_WITH_TIMEOUT(idle() && settled(sampler.latest(), front, to / 100.0), 20000);
            const QStringList seen = outsideOrBack(sampler.since(first), before, sampler.latest(),
                                                   duringAFade ? kFadeTolerance : kTolerance);
            QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("%1 to %2 %: %3")
                                                    .arg(percent).arg(to).arg(seen.mid(0, 12).join(", "))));
            percent = to;
        }
    }

    // Steps the opacity a second after the last step each time.
    void stepASecondApart(const QString& compositingManager)
    {
        x11desktop::Compositor compositor;
        showThree(QStringLiteral("openbox"), compositor, compositingManager);
        if (QTest::currentTestFailed())
            return;
        const int front = kWindows - 1;
        FocusBlur spotlight;
        switchOn(spotlight, false);
        ScreenSampler sampler(points());
        QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), front, kOpacity), 20000);
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        int percent = int(kOpacity * 100);
        for (int to : {40, 70, 50}) {
            // The layer the last step left clear went clear as the engine came to rest; a second
            // on, with the event loop held, its time at 0 is up as this step places it again.
            // There is none before the first step, and a busy machine may hold the test past that
            // second before the loop is held: a step in between then leaves one clear to try
            // again.
            QList<quint32> placedAgain;
            for (int attempt = 0;; ++attempt) {
                QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
                QThread::msleep(1100);
                placedAgain = clearButMapped();
                if (!placedAgain.isEmpty())
                    break;
                QVERIFY2(attempt < 5, "the machine never held the test within a layer's second at 0");
                percent += percent < 90 ? 1 : -1;
                spotlight.setOpacity(percent);
                QTRY_VERIFY_WITH_TIMEOUT(idle() && settled(sampler.latest(), front, percent / 100.0), 20000);
            }
            QVERIFY(recorder.catchUp());
            const qsizetype recorded = recorder.entries(placedAgain).size();
            const qsizetype first = sampler.count();
            const QList<quint32> before = sampler.latest();
            spotlight.setOpacity(to);
            QTRY_VERIFY_WITH_TIMEOUT(idle() && settled(sampler.latest(), front, to / 100.0), 20000);
            QVERIFY(recorder.catchUp());
            QStringList seen = outsideOrBack(sampler.since(first), before, sampler.latest(), kTolerance);
            // The layer this step leaves clear has its own second, which a busy machine may see
            // run out before the step has settled: only the one placed again must stay.
            seen += LayerRecorder::unmaps(recorder.entries(placedAgain).mid(recorded));
            QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("%1 to %2 %: %3")
                                                    .arg(percent).arg(to).arg(seen.mid(0, 12).join(", "))));
            percent = to;
        }
    }

    // The layers that are clear but still mapped, by window number.
    static QList<quint32> clearButMapped()
    {
        QList<quint32> out;
        for (FocusBlurWindow* layer : layers())
            if (layer->isVisible() && layer->immediateOpacity() == 0.0)
                out.append(quint32(layer->winId()));
        return out;
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void everyReadLiesBetweenTheOpacitiesBeforeAndAfter_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::newRow("cross-fade off") << false;
        QTest::newRow("cross-fade on") << true;
    }
    void everyReadLiesBetweenTheOpacitiesBeforeAndAfter()
    {
        QFETCH(bool, fade);
        stepThrough(fade, false);
    }

    void aStepDuringAFadeLiesBetweenTheStatesBeforeAndAfter() { stepThrough(true, true); }
    // picom takes a new alpha value in only as it draws its next frame, and draws a window from
    // the picture the server holds then.
    void aStepDuringAFadeLiesBetweenTheStatesBeforeAndAfterUnderPicom()
    {
        stepThrough(true, true, QStringLiteral("picom"));
    }

    // A step a second after the last one: the layer that step left clear is about to be
    // unmapped as this one places it again to take over. It stays mapped, and the step shows
    // at once, every read between the opacities before and after.
    void stepsASecondApart() { stepASecondApart(QStringLiteral("xcompmgr")); }
    void stepsASecondApartUnderPicom() { stepASecondApart(QStringLiteral("picom")); }
};

QTEST_MAIN(TestX11SpotlightOpacity)
#include "tst_x11spotlightopacity.moc"
