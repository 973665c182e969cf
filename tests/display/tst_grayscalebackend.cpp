/*
 * Tests the grayscale display control against a fake system switch that records each set and query
 * call, with the fake world reset before each test. The control accepts only an effect set of
 * grayscale alone. It switches the filter on when applying and off when restoring. It queries the
 * switch before and after a set and reports failure when the state did not change. When the filter
 * is already in the wanted state, it writes nothing.
 */
#include "display/macgrayscaledisplaycontrol.h"
#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/testing/grayscale_driver.h"
#include "sysapi/world.h"

#include <QTest>

namespace gray = sysapi::testing::grayscale;

namespace {
constexpr DisplayEffect B = DisplayEffect::Brightness;
constexpr DisplayEffect T = DisplayEffect::Temperature;
constexpr DisplayEffect G = DisplayEffect::Grayscale;
const DisplayTarget kTarget{"screen_703aff59", "1"};
} // namespace

class TestGrayscaleBackend : public QObject {
    Q_OBJECT
private slots:
    // Resetting the world clears the switch state and the call counters, so each test's setCalls
    // and queryCalls start from zero.
    void init() { sysapi::World::instance().reset(); }

    void eligibility_data()
    {
        QTest::addColumn<int>("effects");
        QTest::addColumn<bool>("eligible");
        // Only Grayscale on its own is eligible; adding Brightness or Temperature, or leaving
        // Grayscale out, makes both probe and apply decline.
        QTest::newRow("grayscale") << int(G) << true;
        QTest::newRow("with brightness") << int(G | B) << false;
        QTest::newRow("with temperature") << int(G | T) << false;
        QTest::newRow("brightness") << int(B) << false;
        QTest::newRow("empty") << 0 << false;
    }
    void eligibility()
    {
        QFETCH(int, effects);
        QFETCH(bool, eligible);
        MacGrayscaleDisplayControl c;
        QCOMPARE(c.probeEligibility(kTarget, DisplayEffects::fromInt(effects)), eligible);
        // Probing only reads, so no set reaches the switch even for an eligible set.
        QCOMPARE(gray::setCalls(), 0);
        // apply takes the same effect sets; anything else leaves the switch alone.
        QCOMPARE(c.apply(kTarget, DisplayRequest{}, DisplayEffects::fromInt(effects)), eligible);
        QCOMPARE(gray::enabled(), eligible);
    }

    void applySwitchesOnOnceAndRestoreSwitchesOff()
    {
        MacGrayscaleDisplayControl c;
        QVERIFY(c.apply(kTarget, DisplayRequest{}, G));
        QVERIFY(gray::enabled());
        QCOMPARE(gray::setCalls(), 1);
        // Already on: verified by a query, no second set.
        QVERIFY(c.apply({"screen_362ee038", "2"}, DisplayRequest{}, G));
        QCOMPARE(gray::setCalls(), 1);
        QVERIFY(!c.IsVaild());   // bound only during the call
        // restore ignores the effect set it is given.
        QVERIFY(c.restore(kTarget, B));
        QVERIFY(!gray::enabled());
        QCOMPARE(gray::setCalls(), 2);
        // The filter is already off, so restore succeeds without a further set and the count stays
        // at 2.
        QVERIFY(c.restore(kTarget, {}));
        QCOMPARE(gray::setCalls(), 2);
    }

    void directOperations()
    {
        MacGrayscaleDisplayControl c;
        QVERIFY(c.Init(nullptr));
        QVERIFY(c.IsVaild());
        // Once Init has bound the control, the direct entry point turns the filter on.
        QVERIFY(c.SetTemperatureBrightness(10, 1500, DM_Reading));
        QVERIFY(gray::enabled());
        QVERIFY(c.Restore());
        QVERIFY(!gray::enabled());
        QVERIFY(c.UnInit());
        QVERIFY(!c.IsVaild());
    }

    void ignoredSetIsReported_data()
    {
        QTest::addColumn<bool>("startOn");
        QTest::addColumn<bool>("want");
        QTest::newRow("on refused") << false << true;
        QTest::newRow("off refused") << true << false;
    }
    void ignoredSetIsReported()
    {
        QFETCH(bool, startOn);
        QFETCH(bool, want);
        gray::setEnabled(startOn);
        // The switch takes the set call but keeps its old state, so the follow-up query sees no
        // change and the call returns false.
        gray::setIgnoreSets(true);
        QVERIFY(!MacGrayscaleDisplayControl::SetSystemGrayscale(want));
        QCOMPARE(gray::setCalls(), 1);
        QCOMPARE(gray::queryCalls(), 2);   // before and after the set
        QCOMPARE(gray::enabled(), startOn);
    }

    void userSwitchIsRespected()
    {
        // The user turned the filter on: switching on writes nothing, switching off does.
        gray::setEnabled(true);
        QVERIFY(MacGrayscaleDisplayControl::SetSystemGrayscale(true));
        QCOMPARE(gray::setCalls(), 0);
        QVERIFY(MacGrayscaleDisplayControl::SetSystemGrayscale(false));
        QCOMPARE(gray::setCalls(), 1);
        // The recorded detail of the single set call shows which way the switch was written.
        QCOMPARE(sysapi::World::instance().calls("grayscale.set").first().detail, QString("off"));
    }
};

QTEST_GUILESS_MAIN(TestGrayscaleBackend)
#include "tst_grayscalebackend.moc"
