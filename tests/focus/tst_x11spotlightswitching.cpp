// The spotlight moving from window to window on a real X11 desktop (Xvfb, openbox or fluxbox,
// xcompmgr): three other programs' windows are clicked in turn while a thread of its own reads
// points of the screen every few milliseconds. Whatever is dimmed before and after a change (the window
// that is neither the old nor the new front one, and the desktop) never shows at its full colour
// in between, with the cross-fade off and on, and when the clicks come faster than the layer
// settles. With the cross-fade off the switch is immediate: every read shows each point as it
// was before the change or as it is after it, never dimmed twice over. With the cross-fade on
// every read shows each point between how it looked before and how it looks after: what stays
// dimmed stays as it is, and no point is ever dimmed more than one layer dims it.

#include "tests/focus/threewindows.h"

#include "sysapi/testing/x11server_driver.h"
#include "tests/focus/screensampler.h"

#include <QTest>

#include <algorithm>

using namespace spotlightdesktop;

namespace {

// How far a channel read may stray from the settled reads while a fade runs.
constexpr int kFadeTolerance = 10;

// The reads in which a point lies outside what the settled reads `states` show there, by more
// than kFadeTolerance levels in a channel, described.
QStringList outsideStates(const QList<QList<quint32>>& reads, const QList<QList<quint32>>& states)
{
    QStringList out;
    for (qsizetype n = 0; n < reads.size(); ++n) {
        for (qsizetype p = 0; p < reads[n].size(); ++p) {
            for (int shift : {0, 8, 16}) {
                const int read = int((reads[n][p] >> shift) & 0xff);
                int low = 255, high = 0;
                for (const QList<quint32>& state : states) {
                    const int c = int((state.value(p) >> shift) & 0xff);
                    low = qMin(low, c);
                    high = qMax(high, c);
                }
                if (read < low - kFadeTolerance || read > high + kFadeTolerance) {
                    QStringList expected;
                    for (const QList<quint32>& state : states)
                        expected << hex(state.value(p));
                    out << QStringLiteral("read %1: point %2 at %3, outside %4")
                               .arg(n).arg(p).arg(hex(reads[n][p]), expected.join(QLatin1String(" to ")));
                    break;
                }
            }
        }
    }
    return out;
}

// The reads in which a point shows neither what one of the settled reads `states` showed there,
// described.
QStringList neitherBeforeNorAfter(const QList<QList<quint32>>& reads, const QList<QList<quint32>>& states)
{
    QStringList out;
    for (qsizetype n = 0; n < reads.size(); ++n) {
        for (qsizetype p = 0; p < reads[n].size(); ++p) {
            const auto shown = [&](const QList<quint32>& state) { return sameColour(reads[n][p], state.value(p)); };
            if (std::none_of(states.cbegin(), states.cend(), shown)) {
                QStringList expected;
                for (const QList<quint32>& state : states)
                    expected << hex(state.value(p));
                out << QStringLiteral("read %1: point %2 at %3, not %4")
                           .arg(n).arg(p).arg(hex(reads[n][p]), expected.join(QLatin1String(" or ")));
            }
        }
    }
    return out;
}

} // namespace

class TestX11SpotlightSwitching : public QObject, protected ThreeWindows {
    Q_OBJECT

    // The reads in which a point that stays dimmed shows its full colour, described.
    QStringList undimmed(const QList<QList<quint32>>& reads, const QList<int>& lit) const
    {
        QStringList out;
        for (qsizetype n = 0; n < reads.size(); ++n) {
            QStringList seen;
            if (ThreeWindows::undimmed(reads[n], lit, &seen))
                out << QStringLiteral("read %1: %2").arg(n).arg(seen.join(QLatin1String(", ")));
        }
        return out;
    }

    // The reads in which a point shows darker than one layer makes it, described.
    QStringList dimmedTwice(const QList<QList<quint32>>& reads) const
    {
        QStringList out;
        for (qsizetype n = 0; n < reads.size(); ++n) {
            for (int p = 0; p <= kWindows; ++p) {
                const quint32 colour = p < kWindows ? kColours[p] : desktopColour;
                for (int shift : {0, 8, 16}) {
                    const int once = qRound(((colour >> shift) & 0xff) * (1.0 - kOpacity));
                    if (int((reads[n][p] >> shift) & 0xff) < once - kFadeTolerance) {
                        out << QStringLiteral("read %1: point %2 at %3, darker than %4 under one layer")
                                   .arg(n).arg(p).arg(hex(reads[n][p]), hex(colour));
                        break;
                    }
                }
            }
        }
        return out;
    }

    static void addRows(const QString& windowManager)
    {
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<bool>("fade");
        QTest::addColumn<bool>("rapid");
        QTest::addRow("%s, cross-fade off", qPrintable(windowManager)) << windowManager << false << false;
        QTest::addRow("%s, cross-fade on", qPrintable(windowManager)) << windowManager << true << false;
        QTest::addRow("%s, cross-fade off, clicks faster than the layer", qPrintable(windowManager))
            << windowManager << false << true;
        QTest::addRow("%s, cross-fade on, clicks faster than the layer", qPrintable(windowManager))
            << windowManager << true << true;
    }

    // Shows the three windows under the window manager, switches the spotlight on and clicks.
    void clickThrough()
    {
        QFETCH(QString, windowManager);
        QFETCH(bool, fade);
        QFETCH(bool, rapid);
        x11desktop::Compositor compositor;
        showThree(windowManager, compositor);
        if (QTest::currentTestFailed())
            return;
        int front = kWindows - 1;

        FocusBlur spotlight;
        switchOn(spotlight, fade);
        ScreenSampler sampler(points());
        QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), front), 20000);

        if (!rapid) {
            // Each click waits until the layer has settled below the window clicked.
            for (int click = 0; click < 10; ++click) {
                const int next = (front + 1 + click % 2) % kWindows;
                const QList<quint32> before = sampler.latest();
                const qsizetype first = sampler.count();
                QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
                QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), next), 20000);
                const QList<QList<quint32>> reads = sampler.since(first);
                QStringList seen = undimmed(reads, {front, next});
                seen += fade ? outsideStates(reads, {before, sampler.latest()})
                             : neitherBeforeNorAfter(reads, {before, sampler.latest()});
                QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("click %1 from window %2 to %3: %4")
                                                        .arg(click).arg(front).arg(next).arg(seen.mid(0, 12).join(", "))));
                front = next;
            }
            return;
        }
        // The clicks go back and forth between the first two windows, 40 ms apart and each once the
        // window manager has made its window the active one, faster than a fade; the third window
        // stays dimmed throughout.
        // What the screen shows with each of the two in front is read once it has settled.
        QList<QList<quint32>> states;
        for (int lit : {1, 0}) {
            QVERIFY(sysapi::testing::x11::click(kAreas[lit].center()));
            QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), lit), 20000);
            states.append(sampler.latest());
        }
        const qsizetype first = sampler.count();
        for (int click = 1; click <= 10; ++click) {
            front = click % 2;
            QVERIFY(sysapi::testing::x11::click(kAreas[front].center()));
            QTest::qWait(40);
            QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), windows[front], 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), front), 20000);
        const QList<QList<quint32>> reads = sampler.since(first);
        QStringList seen = undimmed(reads, {0, 1});
        seen += fade ? outsideStates(reads, states) + dimmedTwice(reads) : neitherBeforeNorAfter(reads, states);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.mid(0, 12).join(", ")));
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void noDimmedPointShowsItsFullColour_data() { addRows(QStringLiteral("openbox")); }
    void noDimmedPointShowsItsFullColour() { clickThrough(); }

    void noDimmedPointShowsItsFullColourUnderFluxbox_data() { addRows(QStringLiteral("fluxbox")); }
    void noDimmedPointShowsItsFullColourUnderFluxbox() { clickThrough(); }
};

QTEST_MAIN(TestX11SpotlightSwitching)
#include "tst_x11spotlightswitching.moc"
