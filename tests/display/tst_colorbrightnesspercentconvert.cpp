/*
 * Checks the static conversions in CColorBrightnessPercentConvert between slider positions 0 to
 * 100 and colour temperatures or brightness values. Each table-driven pair feeds rows into one
 * slot through QFETCH and passes the wider flag explicitly. The last slot instead calls the
 * overloads without that flag, which take it from the CSetting singleton, so it flips those
 * options. Because of that, cleanup turns both options off after every test, so each test starts
 * from the defaults.
 */
#include "display/colorbrightnesspercentconvert.h"
#include "core/csetting.h"

#include <QTest>

#include <limits>

using Convert = CColorBrightnessPercentConvert;

class TestColorBrightnessPercentConvert : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void positionToKelvin_data();
    void positionToKelvin();
    void kelvinToPosition_data();
    void kelvinToPosition();
    void everyPositionRoundTrips_data();
    void everyPositionRoundTrips();
    void brightness_data();
    void brightness();
    void optionsAreReadAtEveryCall();
    void cleanup();
};

void TestColorBrightnessPercentConvert::cleanup()
{
    CSetting::GetInstance()->EnableWiderColorTempRange(false);
    CSetting::GetInstance()->EnableWiderBrightnessRange(false);
}

void TestColorBrightnessPercentConvert::ranges_data()
{
    QTest::addColumn<bool>("wider");
    QTest::addColumn<int>("minKelvin");
    QTest::addColumn<int>("maxKelvin");
    QTest::addColumn<int>("minBrightness");

    // In the normal range the positions span 1500 to 6500 K, 50 K a step; the wider range spans 0
    // to 10000 K, 100 K a step.
    QTest::newRow("normal") << false << 1500 << 6500 << 10;
    QTest::newRow("wider") << true << 0 << 10000 << 0;
}

void TestColorBrightnessPercentConvert::ranges()
{
    QFETCH(bool, wider);
    QFETCH(int, minKelvin);
    QFETCH(int, maxKelvin);
    QFETCH(int, minBrightness);

    QCOMPARE(Convert::GetMinColorTemp(wider), minKelvin);
    QCOMPARE(Convert::GetMaxColorTemp(wider), maxKelvin);
    QCOMPARE(Convert::GetMinBrightness(wider), minBrightness);
    QCOMPARE(Convert::GetMaxBrightness(), 100);
}

void TestColorBrightnessPercentConvert::positionToKelvin_data()
{
    QTest::addColumn<bool>("wider");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("kelvin");

    QTest::newRow("normal 0") << false << 0 << 1500;
    // Position 1 is one step up, 1500 + 50 = 1550; position 50 gives 1500 + 50 * 50 = 4000.
    QTest::newRow("normal 1") << false << 1 << 1550;
    QTest::newRow("normal 50") << false << 50 << 4000;
    QTest::newRow("normal 100") << false << 100 << 6500;
    QTest::newRow("wider 0") << true << 0 << 0;
    // Sixty-five wide steps of 100 K give 6500.
    QTest::newRow("wider 65") << true << 65 << 6500;
    QTest::newRow("wider 100") << true << 100 << 10000;
    // Wild positions saturate instead of overflowing.
    const int intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();
    QTest::newRow("normal INT_MAX") << false << intMax << intMax;
    QTest::newRow("normal INT_MIN") << false << intMin << intMin;
    QTest::newRow("wider INT_MIN") << true << intMin << intMin;
    // int(UINT_MAX) is -1, which is not clamped: it maps one step below the minimum, 1500 - 50 =
    // 1450, while the int extremes saturate.
    QTest::newRow("normal UINT_MAX") << false << int(std::numeric_limits<unsigned>::max()) << 1450;
}

void TestColorBrightnessPercentConvert::positionToKelvin()
{
    QFETCH(bool, wider);
    QFETCH(int, position);
    QFETCH(int, kelvin);
    QCOMPARE(Convert::Percent2CorlorTemp(position, wider), kelvin);
}

void TestColorBrightnessPercentConvert::kelvinToPosition_data()
{
    QTest::addColumn<bool>("wider");
    QTest::addColumn<int>("kelvin");
    QTest::addColumn<int>("position");

    QTest::newRow("normal top") << false << 6500 << 100;
    // The inverse truncates to the lower step: 1549 is 49 K above 1500, less than one 50 K step,
    // so position 0; 4024 gives 2524 / 50 = 50.48, hence 50.
    QTest::newRow("normal just below a step") << false << 1549 << 0;
    QTest::newRow("normal on a step") << false << 1550 << 1;
    QTest::newRow("normal truncates") << false << 4024 << 50;
    // Temperatures outside the range clamp to 0 or 100 rather than running past the slider.
    QTest::newRow("normal below range") << false << 1000 << 0;
    QTest::newRow("normal above range") << false << 9000 << 100;
    QTest::newRow("wider truncates") << true << 6599 << 65;
    QTest::newRow("wider bottom") << true << 0 << 0;
    QTest::newRow("wider above range") << true << 12000 << 100;
    QTest::newRow("wider negative") << true << -150 << 0;
    // Any stored number, the edges of int included.
    const int intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();
    QTest::newRow("normal INT_MIN") << false << intMin << 0;
    QTest::newRow("wider INT_MIN") << true << intMin << 0;
    QTest::newRow("normal INT_MAX") << false << intMax << 100;
    QTest::newRow("wider INT_MAX") << true << intMax << 100;
    // Here -1 lies below every range, so it clamps to 0, unlike the forward direction.
    QTest::newRow("normal UINT_MAX") << false << int(std::numeric_limits<unsigned>::max()) << 0;
}

void TestColorBrightnessPercentConvert::kelvinToPosition()
{
    QFETCH(bool, wider);
    QFETCH(int, kelvin);
    QFETCH(int, position);
    QCOMPARE(Convert::CorlorTemp2Percent(kelvin, wider), position);
}

void TestColorBrightnessPercentConvert::everyPositionRoundTrips_data()
{
    QTest::addColumn<bool>("wider");
    QTest::newRow("normal") << false;
    QTest::newRow("wider") << true;
}

void TestColorBrightnessPercentConvert::everyPositionRoundTrips()
{
    QFETCH(bool, wider);
    // All 101 positions must land inside the range and come back to themselves exactly, so
    // truncation in the inverse never loses a step.
    for (int position = 0; position <= 100; ++position) {
        const int kelvin = Convert::Percent2CorlorTemp(position, wider);
        QVERIFY(kelvin >= Convert::GetMinColorTemp(wider) && kelvin <= Convert::GetMaxColorTemp(wider));
        QCOMPARE(Convert::CorlorTemp2Percent(kelvin, wider), position);
    }
}

void TestColorBrightnessPercentConvert::brightness_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("position");

    // Any negative stored brightness shows at position 90; non-negative values pass through
    // unchanged, with no upper clamp.
    QTest::newRow("unset shows 90") << -1 << 90;
    QTest::newRow("very negative shows 90") << -500 << 90;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("middle") << 55 << 55;
    QTest::newRow("above 100 passes") << 150 << 150;
    QTest::newRow("INT_MIN shows 90") << std::numeric_limits<int>::min() << 90;
    QTest::newRow("INT_MAX passes") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
}

void TestColorBrightnessPercentConvert::brightness()
{
    QFETCH(int, brightness);
    QFETCH(int, position);
    QCOMPARE(Convert::Brightness2Percent(brightness), position);
    // The inverse is checked only for non-negative inputs, since every negative row collapses to
    // 90 and cannot round-trip.
    if (brightness >= 0)
        QCOMPARE(Convert::Percent2Brightness(position), brightness);
}

void TestColorBrightnessPercentConvert::optionsAreReadAtEveryCall()
{
    CSetting* settings = CSetting::GetInstance();
    // The overloads without the flag read the options on each call, so toggling them changes the
    // very next result; position 65 gives 1500 + 65 * 50 = 4750 normally and 6500 once the wider
    // range is on.
    QVERIFY(!settings->IsEnableWiderColorTempRange()); // the default
    QCOMPARE(Convert::Percent2CorlorTemp(65), 4750);
    QCOMPARE(Convert::CorlorTemp2Percent(6500), 100);
    QCOMPARE(Convert::GetMinColorTemp(), 1500);
    QCOMPARE(Convert::GetMaxColorTemp(), 6500);
    QCOMPARE(Convert::GetMinBrightness(), 10);

    settings->EnableWiderColorTempRange(true);
    QCOMPARE(Convert::Percent2CorlorTemp(65), 6500);
    QCOMPARE(Convert::CorlorTemp2Percent(6500), 65);
    QCOMPARE(Convert::GetMinColorTemp(), 0);
    QCOMPARE(Convert::GetMaxColorTemp(), 10000);
    QCOMPARE(Convert::GetMinBrightness(), 10); // the brightness range has its own option

    settings->EnableWiderBrightnessRange(true);
    QCOMPARE(Convert::GetMinBrightness(), 0);
    QCOMPARE(Convert::GetMaxBrightness(), 100);
    settings->EnableWiderColorTempRange(false);
    QCOMPARE(Convert::GetMinColorTemp(), 1500); // and the colour range does not follow it
    QCOMPARE(Convert::Percent2CorlorTemp(0), 1500);
}

QTEST_GUILESS_MAIN(TestColorBrightnessPercentConvert)
#include "tst_colorbrightnesspercentconvert.moc"
