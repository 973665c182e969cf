// The order in which the spotlight's layers get their values, maps and pictures at a real X
// server (Xvfb, a window manager, a compositing manager), recorded as the server carries them
// out: a compositing manager draws a layer from what the server holds when it comes to it, so a
// value that overtakes a picture, or a map that overtakes a value, shows a frame outside both
// states. The toolkit sends the maps and pictures on its connection, the values go on another
// one; each must be at the server before what depends on it is sent. Layers built anew take over
// from those they replace in one write, so that no moment has both or neither.

#include "tests/focus/threewindows.h"

#include "sysapi/testing/x11server_driver.h"
#include "sysapi/windows.h"
#include "tests/focus/layerrecorder.h"
#include "tests/focus/screensampler.h"

#include <QTest>

#include <algorithm>

using namespace spotlightdesktop;

namespace {

// Less than this after a layer went clear, a compositing manager may still draw it at the value
// it had.
constexpr quint32 kClearTakenInMs = 100;

QList<quint32> numbers(const QList<FocusBlurWindow*>& layers)
{
    QList<quint32> out;
    for (FocusBlurWindow* layer : layers)
        out.append(quint32(layer->winId()));
    return out;
}

// Whether every layer of the set that is not in front is unmapped.
bool clearSetUnmapped()
{
    FocusBlurManager* engine = FocusBlurManager::instance();
    const QList<FocusBlurWindow*> clear = engine->frontSetIndex() == 0 ? engine->setB() : engine->setA();
    return std::none_of(clear.cbegin(), clear.cend(), [](FocusBlurWindow* l) { return l && l->isVisible(); });
}

} // namespace

class TestX11SpotlightOrder : public QObject, protected ThreeWindows {
    Q_OBJECT

    // Switches the spotlight on and clicks another window, a few times over, reading the screen.
    void firstFadesAfterSwitchingOn(const QString& compositingManager)
    {
        x11desktop::Compositor compositor;
        showThree(QStringLiteral("fluxbox"), compositor, compositingManager);
        if (QTest::currentTestFailed())
            return;
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        ScreenSampler sampler(points());
        QList<quint32> layerNumbers;
        int front = kWindows - 1;
        for (int round = 0; round < 3; ++round) {
            FocusBlur spotlight;
            switchOn(spotlight, true);
            QTRY_VERIFY_WITH_TIMEOUT(idle() && settled(sampler.latest(), front), 20000);
            layerNumbers += numbers(layers());
            const int next = (front + 1 + round % 2) % kWindows;
            const qsizetype first = sampler.count();
            QVERIFY(sysapi::testing::x11::click(kAreas[next].center()));
            QTRY_VERIFY_WITH_TIMEOUT(settled(sampler.latest(), next), 20000);
            const QList<QList<quint32>> reads = sampler.since(first);
            QStringList seen;
            for (qsizetype r = 0; r < reads.size(); ++r) {
                QStringList points;
                if (undimmed(reads[r], {front, next}, &points))
                    seen << QStringLiteral("read %1: %2").arg(r).arg(points.join(QLatin1String(", ")));
            }
            const QString described = seen.mid(0, 8).join(QLatin1String("; "));
            QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(described)));
            front = next;
            spotlight.setEnabled(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Off on the screen too, before the next round reads it: a compositing manager draws
            // the layers' going a moment later.
            QTRY_VERIFY_WITH_TIMEOUT(nothingDimmed(sampler.latest()), 20000);
        }
        QVERIFY(recorder.catchUp());
        const QStringList seen = LayerRecorder::valuesBeforeAPicture(recorder.entries(layerNumbers));
        QVERIFY2(seen.isEmpty(), qPrintable(seen.mid(0, 8).join(", ")));
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    // A layer to show at a value is given it before it maps, in one call: mapped first, a
    // compositing manager would draw it at the value it had.
    void aValueReachesTheServerBeforeTheLayerMaps()
    {
        x11desktop::Compositor compositor;
        QVERIFY(compositor.start(client));
        QTRY_VERIFY_WITH_TIMEOUT(sysapi::windows::blendsTranslucentWindows(), 20000);
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        FocusBlurWindow layer(QGuiApplication::primaryScreen());
        layer.setFullOpacity(0.8);
        const quint32 n = quint32(layer.winId());
        const QList<double> values = {0.2, 0.8, 0.5, 0.4};
        for (double v : values) {
            layer.show();   // to show, at 0: not mapped
            QVERIFY(!layer.isVisible());
            layer.setImmediateOpacity(v);   // its value, then mapped
            QTRY_VERIFY_WITH_TIMEOUT(layer.isPresented(), 20000);
            layer.hide();
            layer.setImmediateOpacity(0.0);
        }
        QVERIFY(recorder.catchUp());
        QStringList seen;
        double last = -1.0;
        qsizetype maps = 0;
        for (const LayerRecorder::Entry& e : recorder.entries({n})) {
            if (e.kind == LayerRecorder::Kind::Opacity)
                last = e.opacity;
            if (e.kind != LayerRecorder::Kind::Map)
                continue;
            const double expected = values.value(maps++) / 0.8;
            if (qAbs(last - expected) > 0.001)
                seen << QStringLiteral("map %1 at the value %2, not %3").arg(maps).arg(last).arg(expected);
        }
        QCOMPARE(maps, values.size());
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1String(", "))));
    }

    // The first fade after switching on brings in a layer mapped for the first time: it starts
    // only once that layer's picture is at the server, so a compositing manager never draws the
    // layer it takes over from going while the incoming one shows nothing. Switched on and off
    // again, each time with the first click, read pixel by pixel.
    void theFirstFadeAfterSwitchingOnWaitsForItsPicture() { firstFadesAfterSwitchingOn(QStringLiteral("xcompmgr")); }
    void theFirstFadeAfterSwitchingOnWaitsForItsPictureUnderPicom()
    {
        firstFadesAfterSwitchingOn(QStringLiteral("picom"));
    }

    // A layer that goes clear while mapped (the one a trade of sets or a fade leaves) is painted
    // at a new opacity only once a compositing manager has surely taken the clear in; and a
    // layer mapped anew is given a value only once its picture is there. Steps of the opacity,
    // alone and during fades, and steps more than a second apart (the layer taking over has been
    // unmapped meanwhile).
    void aLayerIsPaintedAnewOnlyOnceItsClearIsTakenIn()
    {
        x11desktop::Compositor compositor;
        showThree(QStringLiteral("openbox"), compositor);
        if (QTest::currentTestFailed())
            return;
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        FocusBlur spotlight;
        switchOn(spotlight, true);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 20000);
        const QList<quint32> layerNumbers = numbers(layers());
        int front = kWindows - 1;
        const int steps[] = {40, 70, 30, 60, 80, 50};
        for (int i = 0; i < int(std::size(steps)); ++i) {
            if (i % 2) {
                // A click starts a fade, and the step comes during it.
                front = (front + 1) % kWindows;
                QVERIFY(sysapi::testing::x11::click(kAreas[front].center()));
                QTRY_VERIFY_WITH_TIMEOUT(FocusBlurManager::instance()->isFading(), 20000);
                QTest::qWait(30);
            } else if (i == 4) {
                // The clear set's layer has been unmapped.
                QTRY_VERIFY_WITH_TIMEOUT(clearSetUnmapped(), 20000);
            }
            spotlight.setOpacity(steps[i]);
            QTRY_VERIFY_WITH_TIMEOUT(idle() && settled(readNow(), front, steps[i] / 100.0), 20000);
        }
        QVERIFY(recorder.catchUp());
        const QList<LayerRecorder::Entry> entries = recorder.entries(layerNumbers);
        const QStringList seen = LayerRecorder::picturesSoonAfterAClear(entries, kClearTakenInMs)
            + LayerRecorder::valuesBeforeAPicture(entries);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.mid(0, 8).join(", ")));
    }

    // Layers built anew (the current-monitor option switched, as the Focus page does, on the one
    // monitor there is) take over from those they replace in one write: at the server no moment
    // has a layer of each build covering the screen, nor none, no layer gets a value before its
    // picture, and every read of the screen shows it as it was.
    void aRebuildShowsOneBuildOrTheOther_data()
    {
        QTest::addColumn<QString>("compositingManager");
        QTest::newRow("xcompmgr") << QStringLiteral("xcompmgr");
        QTest::newRow("picom") << QStringLiteral("picom");
    }
    void aRebuildShowsOneBuildOrTheOther()
    {
        QFETCH(QString, compositingManager);
        x11desktop::Compositor compositor;
        showThree(QStringLiteral("openbox"), compositor, compositingManager);
        if (QTest::currentTestFailed())
            return;
        LayerRecorder recorder;
        QVERIFY(recorder.recording());
        ScreenSampler sampler(points());
        FocusBlur spotlight;
        switchOn(spotlight);
        const int front = kWindows - 1;
        QTRY_VERIFY_WITH_TIMEOUT(idle() && settled(sampler.latest(), front), 20000);
        CSetting* settings = CSetting::GetInstance();
        // Switched on and off twice, back to how it was.
        for (int round = 0; round < 4; ++round) {
            const QList<quint32> before = numbers(layers());
            const LayersNow built;
            const qsizetype first = sampler.count();
            settings->EnableFocusBlurCurrentMonitor(!settings->IsFocusBlurCurrentMonitor());
            FocusBlurManager::instance()->refreshScreens();
            QTRY_VERIFY_WITH_TIMEOUT(built.gone() && idle() && settled(sampler.latest(), front), 20000);
            const QList<quint32> after = numbers(layers());
            QStringList seen;
            const QList<QList<quint32>> reads = sampler.since(first);
            for (qsizetype r = 0; r < reads.size(); ++r) {
                if (settled(reads[r], front))
                    continue;
                QStringList points;
                for (quint32 c : reads[r])
                    points << hex(c);
                seen << QStringLiteral("read %1: %2").arg(r).arg(points.join(QLatin1Char(' ')));
            }
            QVERIFY(recorder.catchUp());
            const QList<LayerRecorder::Entry> entries = recorder.entries(before + after);
            seen += LayerRecorder::bothOrNeither(entries, {{before, after}})
                + LayerRecorder::valuesBeforeAPicture(entries);
            QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(seen.mid(0, 8).join(", "))));
        }
    }
};

QTEST_MAIN(TestX11SpotlightOrder)
#include "tst_x11spotlightorder.moc"
