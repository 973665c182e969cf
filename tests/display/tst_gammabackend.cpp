/*
 * Tests the gamma-table display backend against a scripted display driver. It covers converting
 * colour temperature to channels, the linear ramps apply() writes for each brightness, mode and
 * effect mix, and saving and restoring the tables found before the first apply. It also covers
 * eligibility probing, parsing display ids, the bound Init/Restore interface and concurrent use.
 * Each test starts from a reset world and a fresh 256-entry display, and the driver lets the test
 * read and script tables, write counts and write results. Most tests apply first, then check what
 * restore() puts back and how many writes that took.
 */
#include "display/macgammadisplaycontrol.h"
#include "sysapi/displays.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QTest>
#include <cmath>

namespace drv = sysapi::testing::displays;

namespace {
// Short aliases for the effect flags, combined with | into the effect sets passed to apply,
// restore and probeEligibility.
constexpr DisplayEffect B = DisplayEffect::Brightness;
constexpr DisplayEffect T = DisplayEffect::Temperature;
constexpr DisplayEffect I = DisplayEffect::Invert;
constexpr DisplayEffect G = DisplayEffect::Grayscale;
// Smallest value the backend leaves in a ramp's last entry: a zero end (brightness 0, or the foot
// of an inverted ramp) is raised to 1/4096.
constexpr float kFloor = 1.0f / 4096.0f;

// Builds a request from a kelvin value and a brightness percentage; the mode defaults to office.
DisplayRequest request(double temperature, double brightness, EnumDisplayMode mode = DM_Office)
{
    DisplayRequest r;
    r.temperature = temperature;
    r.brightness = brightness;
    r.mode = mode;
    return r;
}

// A curve unlike anything the backend writes, to tell the saved tables apart.
drv::Tables curve(int n)
{
    drv::Tables t;
    for (int i = 0; i < n; ++i) {
        // x runs from 0 at the first entry to 1 at the last, so n must be at least 2.
        const float x = float(i) / float(n - 1);
        t.red << std::pow(x, 2.2f);
        t.green << std::pow(x, 1.8f) * 0.9f;
        t.blue << std::sqrt(x);
    }
    return t;
}

// The ramp the backend should write: a straight line to factor, the last entry kept in range.
void verifyLine(const QVector<float>& ramp, int n, float factor, bool inverted = false)
{
    QCOMPARE(ramp.size(), n);
    for (int i = 0; i < n; ++i) {
        const float x = float(i) / float(n - 1);
        // Inverted ramps fall from factor at entry 0 to 0 at the last; normal ones rise from 0 to
        // factor, capped at 1. For example, n = 256 and factor 0.5 give entry 128 the value 0.5 *
        // 128 / 255 ≈ 0.251.
        float expected = inverted ? factor * (1.0f - x) : std::min(1.0f, factor * x);
        // Only the last entry is clamped into [kFloor, 1], so a zero end reads 1/4096 while every
        // other entry keeps its exact value.
        if (i == n - 1)
            expected = std::clamp(expected, kFloor, 1.0f);
        if (std::abs(ramp[i] - expected) > 1e-6f)
            QFAIL(qPrintable(QString("entry %1: %2, expected %3").arg(i).arg(ramp[i]).arg(expected)));
    }
}
} // namespace

// m_display and m_target always name the display most recently made by useDisplay.
class TestGammaBackend : public QObject {
    Q_OBJECT

    quint32 m_display = 0;
    DisplayTarget m_target;

    // Adds a display with the given ramp capacity and points m_target at it. The target's display
    // id is the driver's number as decimal text, which the backend parses back (see
    // displayIdText).
    void useDisplay(quint32 capacity)
    {
        drv::DisplaySpec spec;
        spec.capacity = capacity;
        m_display = drv::addDisplay(spec);
        m_target = {"screen_0badf00d", QString::number(m_display)};
    }

private slots:
    void init()
    {
        // The call log and the driver state are both wiped before each test, so write counts and
        // call lists start from zero.
        sysapi::World::instance().reset();
        drv::clear();
        useDisplay(256);
    }

    void channelValues_data()
    {
        QTest::addColumn<double>("kelvin");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        // 6600 K is white on all three channels, and lower temperatures drop blue, then green.
        // Zero, negative and NaN inputs all give pure red (255, 0, 0).
        QTest::newRow("6500") << 6500.0 << 255 << 254 << 250;
        QTest::newRow("6600") << 6600.0 << 255 << 255 << 255;
        QTest::newRow("3400") << 3400.0 << 255 << 190 << 135;
        QTest::newRow("1900") << 1900.0 << 255 << 132 << 0;
        QTest::newRow("10000") << 10000.0 << 202 << 218 << 255;
        QTest::newRow("0") << 0.0 << 255 << 0 << 0;
        QTest::newRow("negative") << -100.0 << 255 << 0 << 0;
        QTest::newRow("not a number") << std::nan("") << 255 << 0 << 0;
    }
    void channelValues()
    {
        QFETCH(double, kelvin);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const ChannelValues c = ColorTemperatureToChannels(kelvin);
        QCOMPARE(c.red, red);
        QCOMPARE(c.green, green);
        QCOMPARE(c.blue, blue);
    }

    void warmerJustAboveTheBranchPoint()
    {
        // At 6600 K green comes from the logarithm (clamped to 255); just above it from the power
        // curve, which starts lower: the colour jumps there.
        const auto at = ColorTemperatureToChannels(6600);
        const auto above = ColorTemperatureToChannels(6601);
        QCOMPARE(at.green, 255);
        QVERIFY(above.green < at.green);
        QCOMPARE(above.blue, 255);
        // Below the branch point blue comes from its own curve and stays under 255.
        const auto below = ColorTemperatureToChannels(6599);
        QVERIFY(below.blue < 255);
    }

    void ramps_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<double>("kelvin");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("effects");
        QTest::addColumn<double>("scale");   // brightness the ramps should show, 0..1
        QTest::addColumn<double>("rampKelvin");
        QTest::addColumn<bool>("inverted");
        const int bt = int(B | T);
        QTest::newRow("identity") << 256 << 6600.0 << 100.0 << 3 << bt << 1.0 << 6600.0 << false;
        QTest::newRow("3400 K half") << 256 << 3400.0 << 50.0 << 3 << bt << 0.5 << 3400.0 << false;
        QTest::newRow("brightness 0") << 256 << 6600.0 << 0.0 << 3 << bt << 0.0 << 6600.0 << false;
        QTest::newRow("brightness 150") << 256 << 6600.0 << 150.0 << 3 << bt << 1.0 << 6600.0 << false;
        QTest::newRow("brightness -5") << 256 << 6600.0 << -5.0 << 3 << bt << 0.0 << 6600.0 << false;
        QTest::newRow("1024 entries") << 1024 << 4500.0 << 80.0 << 9 << bt << 0.8 << 4500.0 << false;
        QTest::newRow("editing") << 256 << 6600.0 << 100.0 << 7 << int(B | T | I) << 1.0 << 6600.0 << true;
        QTest::newRow("editing without invert flag") << 256 << 5000.0 << 85.0 << 7 << bt << 0.85 << 5000.0 << true;
        QTest::newRow("invert flag outside editing") << 256 << 5000.0 << 85.0 << 3 << int(B | T | I) << 0.85 << 5000.0
                                                     << false;
        QTest::newRow("temperature only") << 256 << 3400.0 << 40.0 << 3 << int(T) << 1.0 << 3400.0 << false;
        QTest::newRow("temperature only in editing") << 256 << 3400.0 << 40.0 << 7 << int(T) << 1.0 << 3400.0
                                                     << false;
        // Mode 0 at 0 K still writes: the ramps use the pure red that
        // ColorTemperatureToChannels(0) returns.
        QTest::newRow("0 K") << 256 << 0.0 << 100.0 << 0 << bt << 1.0 << 0.0 << false;
    }
    void ramps()
    {
        QFETCH(int, capacity);
        QFETCH(double, kelvin);
        QFETCH(double, brightness);
        QFETCH(int, mode);
        QFETCH(int, effects);
        QFETCH(double, scale);
        QFETCH(double, rampKelvin);
        QFETCH(bool, inverted);
        // init already made a 256-entry display; any other capacity gets a fresh one that replaces
        // m_display and m_target.
        if (capacity != 256)
            useDisplay(quint32(capacity));
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(kelvin, brightness, EnumDisplayMode(mode)),
                            DisplayEffects::fromInt(effects)));
        const auto t = drv::tables(m_display);
        const auto c = ColorTemperatureToChannels(rampKelvin);
        const float s = float(scale);
        // Each channel's ramp ends at its channel value / 255 times the scale. For example, 3400 K
        // at half brightness ends green at 190 / 255 * 0.5.
        verifyLine(t.red, capacity, float(c.red) / 255.0f * s, inverted);
        verifyLine(t.green, capacity, float(c.green) / 255.0f * s, inverted);
        verifyLine(t.blue, capacity, float(c.blue) / 255.0f * s, inverted);
    }

    void workedValues()
    {
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(6600, 100), B | T));
        auto t = drv::tables(m_display);
        // At 6600 K and full brightness the ramp is the identity: entry i holds i / 255.
        for (int i : {0, 1, 128, 255})
            QCOMPARE(t.green[i], float(i) / 255.0f);
        QVERIFY(gamma.apply(m_target, request(3400, 50), B | T));
        t = drv::tables(m_display);
        // At 3400 K and 50 % every ramp starts at 0. Red ends at 255 / 255 * 0.5 = 0.5, green at
        // 190 / 255 * 0.5 ≈ 0.3725 and blue at 135 / 255 * 0.5 ≈ 0.2647.
        QCOMPARE(t.red.first(), 0.0f);
        QVERIFY(std::abs(t.red.last() - 0.5f) < 1e-6f);
        QVERIFY(std::abs(t.green.last() - 0.3725f) < 1e-4f);
        QVERIFY(std::abs(t.blue.last() - 0.2647f) < 1e-4f);
        QVERIFY(gamma.apply(m_target, request(6600, 0), B | T));
        t = drv::tables(m_display);
        // Brightness 0 zeroes the whole ramp; only the last entry is lifted to kFloor, so entry
        // 254 stays 0.
        QCOMPARE(t.red.last(), kFloor);
        QCOMPARE(t.red[254], 0.0f);
        QVERIFY(gamma.apply(m_target, request(6600, 100, DM_Editing), B | T | I));
        t = drv::tables(m_display);
        // Editing mode at full brightness runs the ramp down from 1, with its zero end lifted to
        // kFloor.
        QCOMPARE(t.blue.first(), 1.0f);
        QCOMPARE(t.blue.last(), kFloor);
    }

    void capacityLargerThanSamples()
    {
        // The display has capacity 1024 but reports 256 samples. The backend writes the reported
        // count, as both the stored table size and the logged call detail show.
        drv::clear();
        useDisplay(1024);
        drv::setReportedSamples(m_display, 256u);
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(5000, 90), B | T));
        QCOMPARE(drv::tables(m_display).red.size(), 256);
        QCOMPARE(sysapi::World::instance().calls("displays.setTransferTables").last().detail,
                 QString("%1 n=256").arg(m_display));
    }

    void restoreWritesTheTablesFromBeforeTheFirstApply()
    {
        // The tables on the display before the first apply are the ones saved. The second apply
        // must not replace that save with the first apply's ramps.
        const auto original = curve(256);
        drv::setTables(m_display, original);
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(3400, 80), B | T));
        QVERIFY(gamma.apply(m_target, request(2000, 60), B | T));
        QVERIFY(drv::tables(m_display).red != original.red);
        QVERIFY(gamma.restore(m_target, B | T));
        const auto back = drv::tables(m_display);
        QCOMPARE(back.red, original.red);
        QCOMPARE(back.green, original.green);
        QCOMPARE(back.blue, original.blue);
        // A successful restore drops the save, so a second restore still returns true but writes
        // nothing.
        const int writes = drv::writes(m_display);
        QVERIFY(gamma.restore(m_target, B | T));   // nothing saved any more
        QCOMPARE(drv::writes(m_display), writes);
    }

    // The display's capacity shrank after the first apply (a new mode): the restore puts the
    // saved tables back at the capacity it has now. From 256 to 86 entries every third is kept.
    void restoreAfterTheCapacityShrank()
    {
        const auto original = curve(256);
        drv::setTables(m_display, original);
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(3400, 80), B | T));
        // 3 * 85 = 255, so the last restored entry is the saved last entry.
        drv::setCapacity(m_display, 86);
        QVERIFY(gamma.restore(m_target, B | T));
        const auto back = drv::tables(m_display);
        QCOMPARE(back.red.size(), 86);
        for (int j = 0; j < 86; ++j) {
            QCOMPARE(back.red[j], original.red[3 * j]);
            QCOMPARE(back.green[j], original.green[3 * j]);
            QCOMPARE(back.blue[j], original.blue[3 * j]);
        }
    }

    void restoreOfOtherEffectsTouchesNothing()
    {
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(3400, 80), B | T));
        const int writes = drv::writes(m_display);
        // G and the empty set hold no gamma effect, so restore reports success without writing. T
        // alone is enough to write the saved tables back.
        QVERIFY(gamma.restore(m_target, G));
        QVERIFY(gamma.restore(m_target, {}));
        QCOMPARE(drv::writes(m_display), writes);
        QVERIFY(gamma.restore(m_target, T));   // any of the gamma effects restores
        QCOMPARE(drv::writes(m_display), writes + 1);
    }

    void failedWriteSavesNothing()
    {
        MacGammaDisplayControl gamma;
        // A failed apply returns false and leaves no save. The next successful apply therefore
        // saves whatever is on the display at that moment.
        drv::setWriteResult(m_display, sysapi::displays::Failure);
        QVERIFY(!gamma.apply(m_target, request(3400, 80), B | T));
        drv::setWriteResult(m_display, sysapi::displays::Success);
        // Someone else changed the tables meanwhile: those are the ones saved by the next apply.
        const auto other = curve(256);
        drv::setTables(m_display, other);
        QVERIFY(gamma.apply(m_target, request(3400, 80), B | T));
        // B alone is enough to restore.
        QVERIFY(gamma.restore(m_target, B));
        QCOMPARE(drv::tables(m_display).red, other.red);
    }

    void failedRestoreKeepsTheSavedTables()
    {
        const auto original = curve(256);
        drv::setTables(m_display, original);
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(3400, 80), B | T));
        drv::setWriteResult(m_display, sysapi::displays::Failure);
        // A restore whose write fails returns false but keeps the save, so a retry can still put
        // the originals back.
        QVERIFY(!gamma.restore(m_target, B | T));
        drv::setWriteResult(m_display, sysapi::displays::Success);
        QVERIFY(gamma.restore(m_target, B | T));
        QCOMPARE(drv::tables(m_display).blue, original.blue);
    }

    void resetForgetsWithoutTouchingTheDisplay()
    {
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(m_target, request(3400, 80), B | T));
        const auto applied = drv::tables(m_display);
        const int writes = drv::writes(m_display);
        // resetRuntimeState drops the save without writing. The display keeps the applied ramps,
        // and a later restore has nothing to write.
        gamma.resetRuntimeState(m_target);
        QCOMPARE(drv::writes(m_display), writes);
        QVERIFY(gamma.restore(m_target, B | T));
        QCOMPARE(drv::writes(m_display), writes);
        QCOMPARE(drv::tables(m_display).red, applied.red);
    }

    void eachDisplayKeepsItsOwnTables()
    {
        // A second, 512-entry display is added. The backend keeps a separate save per target, and
        // restoring one leaves the other's applied ramps in place until its own restore.
        const auto first = m_display;
        const auto firstTarget = m_target;
        useDisplay(512);
        const auto firstCurve = curve(256);
        const auto secondCurve = curve(512);
        drv::setTables(first, firstCurve);
        drv::setTables(m_display, secondCurve);
        MacGammaDisplayControl gamma;
        QVERIFY(gamma.apply(firstTarget, request(3000, 70), B | T));
        QVERIFY(gamma.apply(m_target, request(3000, 70), B | T));
        QVERIFY(gamma.restore(firstTarget, B | T));
        QCOMPARE(drv::tables(first).red, firstCurve.red);
        QVERIFY(drv::tables(m_display).red != secondCurve.red);
        QVERIFY(gamma.restore(m_target, B | T));
        QCOMPARE(drv::tables(m_display).red, secondCurve.red);
    }

    void eligibility_data()
    {
        QTest::addColumn<QString>("displayId");   // "*": the test display
        QTest::addColumn<int>("effects");
        QTest::addColumn<int>("samples");         // -1: as the display has them
        QTest::addColumn<bool>("eligible");
        // Sets with a gamma effect and no grayscale qualify. Fewer than 2 reported samples, or a
        // display id that is not a known positive 32-bit decimal, make the target ineligible.
        QTest::newRow("B|T") << "*" << int(B | T) << -1 << true;
        QTest::newRow("B|T|I") << "*" << int(B | T | I) << -1 << true;
        QTest::newRow("empty") << "*" << 0 << -1 << false;
        QTest::newRow("grayscale") << "*" << int(G) << -1 << false;
        QTest::newRow("B|G") << "*" << int(B | G) << -1 << false;
        QTest::newRow("no samples") << "*" << int(B | T) << 0 << false;
        QTest::newRow("one sample") << "*" << int(B | T) << 1 << false;
        QTest::newRow("unknown display") << "77" << int(B) << -1 << false;
        QTest::newRow("zero") << "0" << int(B) << -1 << false;
        QTest::newRow("not a number") << "abc" << int(B) << -1 << false;
        QTest::newRow("empty text") << "" << int(B) << -1 << false;
        QTest::newRow("too large") << "4294967296" << int(B) << -1 << false;
        QTest::newRow("signed") << "-1" << int(B) << -1 << false;
    }
    void eligibility()
    {
        QFETCH(QString, displayId);
        QFETCH(int, effects);
        QFETCH(int, samples);
        QFETCH(bool, eligible);
        if (samples >= 0)
            drv::setReportedSamples(m_display, quint32(samples));
        const DisplayTarget target{m_target.screenId, displayId == "*" ? m_target.displayId : displayId};
        MacGammaDisplayControl gamma;
        QCOMPARE(gamma.probeEligibility(target, DisplayEffects::fromInt(effects)), eligible);
        // Probing never writes to the display.
        QCOMPARE(drv::writes(m_display), 0);
        // The apply and restore checks run only for rows whose effect set is exactly B|T.
        if (DisplayEffects::fromInt(effects) != DisplayEffects(B | T))
            return;
        // What cannot be probed cannot be applied either, and saves nothing.
        QCOMPARE(gamma.apply(target, request(3400, 80), B | T), eligible);
        // An ineligible target saved nothing, so restore has nothing to write and reports success.
        if (!eligible)
            QVERIFY(gamma.restore(target, B | T));
    }

    void displayIdText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("id");
        // Accepted text is plain decimal digits for 1..4294967295, with leading zeros allowed.
        // Zero, overflow, blanks and hex all fail.
        QTest::newRow("one") << "1" << true << 1u;
        QTest::newRow("max") << "4294967295" << true << 4294967295u;
        QTest::newRow("leading zeros") << "0007" << true << 7u;
        QTest::newRow("long zero padding") << "000000000000042" << true << 42u;
        QTest::newRow("too long for any integer") << "123456789012345678901234" << false << 0u;
        QTest::newRow("zero") << "0" << false << 0u;
        QTest::newRow("over") << "4294967296" << false << 0u;
        QTest::newRow("blank") << " 5" << false << 0u;
        QTest::newRow("hex") << "0x10" << false << 0u;
    }
    void displayIdText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(uint, id);
        // out starts at 99, so the failing rows show that a failed parse sets it to 0 rather than
        // leaving it unchanged.
        unsigned out = 99;
        QCOMPARE(MacGammaDisplayControl::ResolveTargetDisplayId(text, out), ok);
        QCOMPARE(out, id);
    }

    void bindingOperations()
    {
        const auto original = curve(256);
        drv::setTables(m_display, original);
        MacGammaDisplayControl gamma;
        // Before Init binds a display, validity, setting and Restore all fail. Init takes a
        // pointer to the display id text and rejects null.
        QVERIFY(!gamma.Init(nullptr));
        QVERIFY(!gamma.IsVaild());
        QVERIFY(!gamma.SetTemperatureBrightness(80, 3400, DM_Office));
        QVERIFY(!gamma.Restore());
        QVERIFY(gamma.Init(&m_target.displayId));
        QVERIFY(gamma.IsVaild());
        // Brightness comes first, then kelvin, then mode.
        QVERIFY(gamma.SetTemperatureBrightness(80, 3400, DM_Office));
        QVERIFY(drv::tables(m_display).red != original.red);
        QVERIFY(gamma.Restore());   // the tables read when it was bound
        QCOMPARE(drv::tables(m_display).green, original.green);
        QVERIFY(gamma.UnInit());
        QVERIFY(!gamma.IsVaild());
        // Binding saves nothing for restore().
        const int writes = drv::writes(m_display);
        QVERIFY(gamma.restore(m_target, B | T));
        QCOMPARE(drv::writes(m_display), writes);
    }

    void clampOnlyTouchesEqualRamps()
    {
        // r ends at 0 and becomes kFloor, g ends at 2 and becomes 1, and b's 0.5 stays. When the
        // sizes differ, as with r2 beside a one-entry green, nothing is clamped.
        QVector<float> r{0.f, 0.f}, g{0.f, 2.f}, b{0.f, 0.5f};
        MacGammaDisplayControl::ClampGammaTableEnds(r, g, b);
        QCOMPARE(r.last(), kFloor);
        QCOMPARE(g.last(), 1.0f);
        QCOMPARE(b.last(), 0.5f);
        QVector<float> shorter{0.f};
        QVector<float> r2{0.f, 0.f};
        MacGammaDisplayControl::ClampGammaTableEnds(r2, shorter, b);
        QCOMPARE(r2.last(), 0.0f);
    }

    void appliesFromAnotherThreadWhileResetting()
    {
        // A worker applies 200 different temperatures while this thread resets the same target 200
        // times. No apply may fail, each must reach the driver exactly once, and the writes must
        // happen on the worker.
        MacGammaDisplayControl gamma;
        std::atomic<int> failures{0};
        QThread* t = QThread::create([&] {
            for (int i = 0; i < 200; ++i)
                if (!gamma.apply(m_target, request(2000 + i * 10, 80), B | T))
                    ++failures;
        });
        t->start();
        for (int i = 0; i < 200; ++i)
            gamma.resetRuntimeState(m_target);
        t->wait();
        delete t;
        QCOMPARE(failures.load(), 0);
        const auto calls = sysapi::World::instance().calls("displays.setTransferTables");
        QCOMPARE(calls.size(), 200);
        QVERIFY(!calls.last().onGuiThread);
    }
};

// Builds main, which runs every private slot and calls init before each one.
QTEST_MAIN(TestGammaBackend)
#include "tst_gammabackend.moc"
