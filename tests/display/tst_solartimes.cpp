/*
 * Tests the sunrise and sunset computation, the helpers for time zone offsets, and the packing of
 * times of day into a 32-bit value with the hour in the high 16 bits and the minute in the low 16.
 * The system zone is switched through TZ and `tzset`, and a clock driver fakes the local time.
 * `cleanup` undoes both after every test. Helpers convert between "hh:mm" text, `TimeSpan` and
 * packed values, and compare times of day with a two-minute tolerance across midnight. The night
 * tests read sunrise, sunset and the schedule switch from the shared settings object, and put back
 * what they changed.
 */
#include "display/solartimes.h"
#include "core/csetting.h"
#include "geoservices.h"
#include "sysapi/testing/clock_driver.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// Minutes since midnight, ignoring seconds: 06:30 gives 390.
int minutesOf(const SolarTimes::TimeSpan& t)
{
    return t.hour * 60 + t.minute;
}

// The hour is taken from the high 16 bits and may be 24 or more, so 24:29 gives 1469, past the end
// of a day.
int minutesOfPacked(quint32 packed)
{
    return static_cast<int>(packed >> 16) * 60 + static_cast<int>(packed & 0xFFFF);
}

// Assumes well-formed "hh:mm" text, as every data row gives.
int minutesOf(const QString& hhmm)
{
    const QTime t = QTime::fromString(hhmm, QStringLiteral("hh:mm"));
    return t.hour() * 60 + t.minute();
}

// Distance between two times of day, across midnight.
int minutesApart(int a, int b)
{
    // The modulo also folds values past a day, such as packed 25:30. Example: 23:55 (1435) and
    // 00:05 (5) give d = 1430, and the result is min(1430, 10) = 10.
    const int d = std::abs(a - b) % (24 * 60);
    return std::min(d, 24 * 60 - d);
}

// "hh:mm" packed as the settings keep it; the hour may be 24 or more.
quint32 packed(const QString& hhmm)
{
    // "24:29" gives 24 << 16 | 29; a missing part counts as 0.
    const QStringList parts = hhmm.split(QLatin1Char(':'));
    return parts.value(0).toUInt() << 16 | parts.value(1).toUInt();
}

QString packedText(quint32 packed)
{
    // Both fields are padded to two digits and the hour is not reduced, so packed 24:29 prints as
    // "24:29", matching the stored text in the data rows.
    return QStringLiteral("%1:%2").arg(packed >> 16, 2, 10, QLatin1Char('0')).arg(packed & 0xFFFF, 2, 10, QLatin1Char('0'));
}

bool isValid(const SolarTimes::TimeSpan& t)
{
    // Every field must lie within a clock day, so an hour of 24 is invalid here.
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

// `tzset` makes the C library reread TZ, so later local-time conversions use the new zone.
void useSystemZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestSolarTimes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void publishedTimes_data();
    void publishedTimes();
    void winterTimesAreClockTimes_data();
    void winterTimesAreClockTimes();
    void standardOffsetOfTheZone_data();
    void standardOffsetOfTheZone();
    void polarDayAndNight_data();
    void polarDayAndNight();
    void zoneFacts_data();
    void zoneFacts();
    void lookupGivesTodaysTimesInSystemZone_data();
    void lookupGivesTodaysTimesInSystemZone();
    void failedLookupLeavesTimes_data();
    void failedLookupLeavesTimes();
    void nonFiniteInputIsRefused_data();
    void nonFiniteInputIsRefused();
    void packTimeOfDay_data();
    void packTimeOfDay();
    void packSunTimes_data();
    void packSunTimes();
    void storedMinuteOfDay_data();
    void storedMinuteOfDay();
    void storedClockTime_data();
    void storedClockTime();
    void nightTest_data();
    void nightTest();
    void nightFromStoredTimesAndClock_data();
    void nightFromStoredTimesAndClock();

private:
    // TZ as it was before the test; `m_hadTz` tells an unset variable apart from an empty one.
    QByteArray m_savedTz;
    bool m_hadTz = false;
};

void TestSolarTimes::init()
{
    m_hadTz = qEnvironmentVariableIsSet("TZ");
    m_savedTz = qgetenv("TZ");
}

// `tzset` runs again after restoring TZ so the next test sees the restored zone, and the clock
// goes back to real time.
void TestSolarTimes::cleanup()
{
    if (m_hadTz)
        qputenv("TZ", m_savedTz);
    else
        qunsetenv("TZ");
    tzset();
    sysapi::testing::clock::useRealTime();
}

void TestSolarTimes::publishedTimes_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QByteArray>("zone");
    // Expected times come from published tables as local clock time, daylight saving included.
    QTest::addColumn<QString>("sunrise"); // published, local clock time
    QTest::addColumn<QString>("sunset");

    QTest::newRow("London, New Year") << 51.507f << -0.128f << QDate(2024, 1, 1) << QByteArray("Europe/London") << "08:06" << "16:02";
    QTest::newRow("New York, June solstice") << 40.713f << -74.006f << QDate(2024, 6, 21) << QByteArray("America/New_York") << "05:25" << "20:31";
    QTest::newRow("Beijing, December solstice") << 39.904f << 116.407f << QDate(2024, 12, 21) << QByteArray("Asia/Shanghai") << "07:33" << "16:53";
    QTest::newRow("Sydney, December solstice") << -33.869f << 151.209f << QDate(2024, 12, 21) << QByteArray("Australia/Sydney") << "05:41" << "20:05";
    QTest::newRow("Sydney, June solstice") << -33.869f << 151.209f << QDate(2024, 6, 21) << QByteArray("Australia/Sydney") << "07:00" << "16:54";
    QTest::newRow("New Delhi, June solstice") << 28.614f << 77.209f << QDate(2024, 6, 21) << QByteArray("Asia/Kolkata") << "05:24" << "19:22";
    QTest::newRow("New Delhi, December solstice") << 28.614f << 77.209f << QDate(2024, 12, 21) << QByteArray("Asia/Kolkata") << "07:10" << "17:29";
    QTest::newRow("Dublin, New Year") << 53.350f << -6.260f << QDate(2024, 1, 1) << QByteArray("Europe/Dublin") << "08:40" << "16:17";
    QTest::newRow("Dublin, June solstice") << 53.350f << -6.260f << QDate(2024, 6, 21) << QByteArray("Europe/Dublin") << "04:57" << "21:57";
}

void TestSolarTimes::winterTimesAreClockTimes_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("sunrise"); // published, local clock time
    QTest::addColumn<QString>("sunset");

    // Out of daylight saving the standard time is the clock: computed times need no shift.
    QTest::newRow("Dublin") << 53.350f << -6.260f << QDate(2024, 1, 1) << QByteArray("Europe/Dublin") << "08:40" << "16:17";
    // Each row is at a date when its zone keeps standard time.
    QTest::newRow("London") << 51.507f << -0.128f << QDate(2024, 1, 1) << QByteArray("Europe/London") << "08:06" << "16:02";
    QTest::newRow("Sydney") << -33.869f << 151.209f << QDate(2024, 6, 21) << QByteArray("Australia/Sydney") << "07:00" << "16:54";
    QTest::newRow("New Delhi") << 28.614f << 77.209f << QDate(2024, 6, 21) << QByteArray("Asia/Kolkata") << "05:24" << "19:22";
}

void TestSolarTimes::winterTimesAreClockTimes()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(QDate, date);
    QFETCH(QByteArray, zone);
    QFETCH(QString, sunrise);
    QFETCH(QString, sunset);

    // With the zone set and the clock at noon on the row's date, there must be no daylight shift,
    // so the computed times compare directly with the clock times.
    useSystemZone(zone);
    sysapi::testing::clock::setLocalNow(QDateTime(date, QTime(12, 0)));
    QCOMPARE(common_funs::CurrentDaylightShiftSeconds(), 0);
    QVERIFY(!common_funs::IsZoneInDaylight());
    SolarTimes::TimeSpan rise, set;
    // Within two minutes of the published time.
    QVERIFY(SolarTimes::ComputeSunriseSunset(date, latitude, longitude, QTimeZone(zone), rise, set));
    QVERIFY2(minutesApart(minutesOf(rise), minutesOf(sunrise)) <= 2,
             qPrintable(QStringLiteral("sunrise %1:%2").arg(rise.hour).arg(rise.minute)));
    QVERIFY2(minutesApart(minutesOf(set), minutesOf(sunset)) <= 2,
             qPrintable(QStringLiteral("sunset %1:%2").arg(set.hour).arg(set.minute)));
}

void TestSolarTimes::publishedTimes()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(QDate, date);
    QFETCH(QByteArray, zone);
    QFETCH(QString, sunrise);
    QFETCH(QString, sunset);

    const QTimeZone tz(zone);
    SolarTimes::TimeSpan rise, set;
    // `rise` and `set` start unset, so the validity checks also show that the call filled them in.
    SolarTimes::ComputeSunriseSunset(date, latitude, longitude, tz, rise, set);
    QVERIFY(isValid(rise));
    QVERIFY(isValid(set));

    // The computed times are standard time; tables give the clock, daylight saving included.
    const QDateTime noon(date, QTime(12, 0), tz);
    // The shift is in minutes. In a New York summer row it is 60, so the computed 04:25 plus 60
    // matches the published 05:25.
    const int shift = SolarTimes::DaylightShiftSeconds(tz, noon) / 60;
    QVERIFY2(minutesApart(minutesOf(rise) + shift, minutesOf(sunrise)) <= 2,
             qPrintable(QStringLiteral("sunrise %1:%2").arg(rise.hour).arg(rise.minute)));
    QVERIFY2(minutesApart(minutesOf(set) + shift, minutesOf(sunset)) <= 2,
             qPrintable(QStringLiteral("sunset %1:%2").arg(set.hour).arg(set.minute)));
}

void TestSolarTimes::standardOffsetOfTheZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("offsetMinutes"); // the zone's standard (winter) time, east of UTC

    // Standard offsets in minutes east of UTC: 330 is 5h30, 345 is 5h45, and St. John's is -210
    // (-3h30) even in summer, when its clock is at -2h30.
    QTest::newRow("half-hour zone") << QByteArray("Asia/Kolkata") << QDate(2024, 3, 1) << 330;
    QTest::newRow("three-quarter zone") << QByteArray("Asia/Kathmandu") << QDate(2024, 3, 1) << 345;
    QTest::newRow("negative half-hour, in daylight saving") << QByteArray("America/St_Johns") << QDate(2024, 7, 1) << -210;
    QTest::newRow("half-hour daylight saving, in force") << QByteArray("Australia/Lord_Howe") << QDate(2024, 1, 15) << 630;
    QTest::newRow("half-hour daylight saving, not in force") << QByteArray("Australia/Lord_Howe") << QDate(2024, 7, 15) << 630;
    // Dublin's standard offset is 0 in winter and in summer alike, although its summer clock runs
    // an hour ahead.
    QTest::newRow("Dublin, winter") << QByteArray("Europe/Dublin") << QDate(2024, 1, 15) << 0;
    QTest::newRow("Dublin, summer") << QByteArray("Europe/Dublin") << QDate(2024, 7, 15) << 0;
    QTest::newRow("Berlin, summer") << QByteArray("Europe/Berlin") << QDate(2024, 7, 15) << 60;
    QTest::newRow("west of UTC, summer") << QByteArray("America/Los_Angeles") << QDate(2024, 7, 1) << -480;
    QTest::newRow("without daylight saving") << QByteArray("Asia/Tokyo") << QDate(2024, 7, 1) << 540;
}

void TestSolarTimes::standardOffsetOfTheZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(int, offsetMinutes);

    // Same place and day in UTC and in the zone: the zone's answer is UTC plus exactly its
    // standard offset, whatever its daylight saving does on that day.
    const QTimeZone tz(zone);
    const QDateTime noon(date, QTime(12, 0), tz);
    QCOMPARE(SolarTimes::StandardOffsetSeconds(tz, noon), offsetMinutes * 60);
    // The daylight shift is the actual offset less the standard one. For Berlin in summer that is
    // 7200 - 3600 = 3600 seconds; for Lord Howe in its summer, 39600 - 37800 = 1800.
    QCOMPARE(SolarTimes::DaylightShiftSeconds(tz, noon), tz.offsetFromUtc(noon) - offsetMinutes * 60);
    // Never negative, Dublin's summer included.
    QVERIFY(SolarTimes::DaylightShiftSeconds(tz, noon) >= 0);
    SolarTimes::TimeSpan riseUtc, setUtc, rise, set;
    SolarTimes::ComputeSunriseSunset(date, 45.0f, 10.0f, QTimeZone::utc(), riseUtc, setUtc);
    SolarTimes::ComputeSunriseSunset(date, 45.0f, 10.0f, tz, rise, set);
    const int offset = offsetMinutes;
    // Adding a day before the modulo keeps negative sums in range: UTC 02:00 (120) with -480 gives
    // -360 + 1440 = 1080, which is 18:00.
    QCOMPARE((minutesOf(riseUtc) + offset + 24 * 60) % (24 * 60), minutesOf(rise));
    QCOMPARE((minutesOf(setUtc) + offset + 24 * 60) % (24 * 60), minutesOf(set));
}

void TestSolarTimes::polarDayAndNight_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected"); // where the sun is highest or lowest, standard time

    // Times at which the sun is at its lowest (midnight sun) or highest (polar night), in standard
    // time.
    QTest::newRow("midnight sun") << QDate(2024, 6, 21) << "23:45";
    QTest::newRow("polar night") << QDate(2024, 12, 21) << "11:42";
}

void TestSolarTimes::polarDayAndNight()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    // Tromsø: the sun neither sets nor rises; both times fall together at the sun's extreme.
    SolarTimes::TimeSpan rise, set;
    SolarTimes::ComputeSunriseSunset(date, 69.65f, 18.96f, QTimeZone("Europe/Oslo"), rise, set);
    QVERIFY(isValid(rise));
    QVERIFY(isValid(set));
    // When the sun neither rises nor sets, both results fall within a minute of each other.
    QVERIFY(minutesApart(minutesOf(rise), minutesOf(set)) <= 1);
    QVERIFY2(minutesApart(minutesOf(rise), minutesOf(expected)) <= 2,
             qPrintable(QStringLiteral("%1:%2").arg(rise.hour).arg(rise.minute)));
}

void TestSolarTimes::zoneFacts_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("supportsDaylight");
    QTest::addColumn<bool>("inDaylightJanuary");
    QTest::addColumn<bool>("inDaylightJuly");
    QTest::addColumn<int>("shiftJanuary");
    QTest::addColumn<int>("shiftJuly");

    // The shift columns are in seconds; Lord Howe's daylight shift is half an hour, 1800.
    QTest::newRow("UTC") << QByteArray("UTC") << false << false << false << 0 << 0;
    QTest::newRow("Asia/Shanghai") << QByteArray("Asia/Shanghai") << false << false << false << 0 << 0;
    QTest::newRow("Asia/Kolkata") << QByteArray("Asia/Kolkata") << false << false << false << 0 << 0;
    QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << true << false << true << 0 << 3600;
    QTest::newRow("America/New_York") << QByteArray("America/New_York") << true << false << true << 0 << 3600;
    QTest::newRow("Australia/Sydney") << QByteArray("Australia/Sydney") << true << true << false << 3600 << 0;
    QTest::newRow("Australia/Lord_Howe") << QByteArray("Australia/Lord_Howe") << true << true << false << 1800 << 0;
    // The zone data call Irish summer time standard; the clock is still an hour ahead in summer.
    QTest::newRow("Europe/Dublin") << QByteArray("Europe/Dublin") << true << false << true << 0 << 3600;
}

void TestSolarTimes::zoneFacts()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, supportsDaylight);
    QFETCH(bool, inDaylightJanuary);
    QFETCH(bool, inDaylightJuly);
    QFETCH(int, shiftJanuary);
    QFETCH(int, shiftJuly);

    useSystemZone(zone);
    // The same zone is checked at a January noon and a July noon, so each hemisphere is seen both
    // in and out of daylight saving; supporting daylight saving does not depend on the date.
    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 1, 20), QTime(12, 0)));
    QCOMPARE(common_funs::IsZoneSupportDaylight(), supportsDaylight);
    QCOMPARE(common_funs::IsZoneInDaylight(), inDaylightJanuary);
    QCOMPARE(common_funs::CurrentDaylightShiftSeconds(), shiftJanuary);

    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 7, 20), QTime(12, 0)));
    QCOMPARE(common_funs::IsZoneSupportDaylight(), supportsDaylight);
    QCOMPARE(common_funs::IsZoneInDaylight(), inDaylightJuly);
    QCOMPARE(common_funs::CurrentDaylightShiftSeconds(), shiftJuly);
}

void TestSolarTimes::lookupGivesTodaysTimesInSystemZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("sunrise"); // published, local clock time
    QTest::addColumn<QString>("sunset");

    // Body given by the first fake geo service; the test reads its "lat" and "lon" fields as the
    // position.
    QTest::newRow("Sydney in summer time") << QByteArray("Australia/Sydney") << QDate(2024, 12, 21)
                                           << QByteArray(R"({"lat":-33.869,"lon":151.209})") << "05:41" << "20:05";
    QTest::newRow("New York in summer time") << QByteArray("America/New_York") << QDate(2024, 6, 21)
                                             << QByteArray(R"({"lat":40.713,"lon":-74.006})") << "05:25" << "20:31";
    QTest::newRow("New Delhi") << QByteArray("Asia/Kolkata") << QDate(2024, 6, 21)
                               << QByteArray(R"({"lat":28.614,"lon":77.209})") << "05:24" << "19:22";
    QTest::newRow("London in winter") << QByteArray("Europe/London") << QDate(2024, 1, 1)
                                      << QByteArray(R"({"lat":51.507,"lon":-0.128})") << "08:06" << "16:02";
}

void TestSolarTimes::lookupGivesTodaysTimesInSystemZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, today);
    QFETCH(QByteArray, reply);
    QFETCH(QString, sunrise);
    QFETCH(QString, sunset);

    useSystemZone(zone);
    // `GetSunsetSunrise` works on the day of the faked local clock in the system zone set just
    // above.
    sysapi::testing::clock::setLocalNow(QDateTime(today, QTime(9, 0)));
    FakeGeoServices services;
    // Only the first service is given an answer here.
    services[0].answer(reply);

    SolarTimes::TimeSpan rise, set;
    QVERIFY(common_funs::GetSunsetSunrise(rise, set));
    QVERIFY(isValid(rise));
    QVERIFY(isValid(set));

    // Stored the way the schedule keeps them: shifted onto the local clock.
    const int shift = common_funs::CurrentDaylightShiftSeconds();
    QVERIFY(minutesApart(minutesOfPacked(SolarTimes::PackTimeOfDay(rise, shift)), minutesOf(sunrise)) <= 2);
    QVERIFY(minutesApart(minutesOfPacked(SolarTimes::PackTimeOfDay(set, shift)), minutesOf(sunset)) <= 2);
    // The computed times themselves are standard time.
    QVERIFY(minutesApart(minutesOf(rise) + shift / 60, minutesOf(sunrise)) <= 2);
}

void TestSolarTimes::failedLookupLeavesTimes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<QByteArray>>("bodies");   // one per service
    const QByteArray position = R"({"lat":1,"lon":2,"latitude":1,"longitude":2})";
    // A well-formed position in both key forms, but every one of the four services answers with
    // status 503.
    QTest::newRow("every service fails") << 503 << QList<QByteArray>(4, position);
    // Every service answers, none with a position that can be.
    QTest::newRow("no position can be")
        << 200
        << QList<QByteArray>{R"({"lat":1e999,"lon":0})", R"({"location":{"latitude":"nan","longitude":"0"}})",
                             R"({"latitude":91,"longitude":0})", R"({"latitude":0,"longitude":-1e999})"};
}

void TestSolarTimes::failedLookupLeavesTimes()
{
    QFETCH(int, status);
    QFETCH(QList<QByteArray>, bodies);
    FakeGeoServices services;
    for (int i = 0; i < 4; ++i)
        services[i].answer(bodies[i], status);

    // Fields in hour, minute, second order; a failed lookup must leave both arguments exactly as
    // given.
    SolarTimes::TimeSpan rise{6, 7, 8};
    SolarTimes::TimeSpan set{19, 20, 21};
    QVERIFY(!common_funs::GetSunsetSunrise(rise, set));
    QCOMPARE(rise, (SolarTimes::TimeSpan{6, 7, 8}));
    QCOMPARE(set, (SolarTimes::TimeSpan{19, 20, 21}));
}

void TestSolarTimes::nonFiniteInputIsRefused_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("latitude NaN") << nan << 0.0f;
    QTest::newRow("longitude NaN") << 10.0f << nan;
    QTest::newRow("latitude infinite") << inf << 0.0f;
    QTest::newRow("longitude minus infinite") << 10.0f << -inf;
}

void TestSolarTimes::nonFiniteInputIsRefused()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    SolarTimes::TimeSpan rise{6, 7, 8};
    SolarTimes::TimeSpan set{19, 20, 21};
    // Non-finite input is refused and leaves both outputs as they were.
    QVERIFY(!SolarTimes::ComputeSunriseSunset(QDate(2024, 6, 21), latitude, longitude, QTimeZone::utc(), rise, set));
    QCOMPARE(rise, (SolarTimes::TimeSpan{6, 7, 8}));
    QCOMPARE(set, (SolarTimes::TimeSpan{19, 20, 21}));
    QVERIFY(!SolarTimes::ComputeSunTime(172, latitude, longitude, true, SolarTimes::kZenith, 0));
    // Finite coordinates still succeed afterwards.
    QVERIFY(SolarTimes::ComputeSunriseSunset(QDate(2024, 6, 21), 10.0f, 20.0f, QTimeZone::utc(), rise, set));
}

void TestSolarTimes::packTimeOfDay_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("packedHour");
    QTest::addColumn<int>("packedMinute");

    // Seconds are dropped, and the result is reduced to a clock day: 23:45 plus an hour wraps to
    // 00:45, 5:45 plus half an hour carries to 6:15, and 00:20 less an hour goes back to 23:20.
    QTest::newRow("unshifted") << 6 << 30 << 0 << 6 << 30;
    QTest::newRow("one hour later") << 19 << 30 << 3600 << 20 << 30;
    QTest::newRow("past midnight wraps to hour 0") << 23 << 45 << 3600 << 0 << 45;
    QTest::newRow("exactly midnight") << 23 << 0 << 3600 << 0 << 0;
    QTest::newRow("half-hour shift carries the hour") << 5 << 45 << 1800 << 6 << 15;
    QTest::newRow("backwards before midnight") << 0 << 20 << -3600 << 23 << 20;
}

void TestSolarTimes::packTimeOfDay()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, shift);
    QFETCH(int, packedHour);
    QFETCH(int, packedMinute);

    const quint32 packed = SolarTimes::PackTimeOfDay(SolarTimes::TimeSpan{hour, minute, 59}, shift);
    // Expected as hour << 16 | minute.
    QCOMPARE(packed, static_cast<quint32>(packedHour) << 16 | static_cast<quint32>(packedMinute));
}

void TestSolarTimes::packSunTimes_data()
{
    QTest::addColumn<QString>("sunrise"); // computed, standard time
    QTest::addColumn<QString>("sunset");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("storedSunrise");
    QTest::addColumn<QString>("storedSunset");

    // Unlike `PackTimeOfDay`, a sunset pushed past midnight keeps counting hours: 23:29 plus an
    // hour is stored as 24:29, and a sunset already at 00:30, before its 02:00 sunrise, becomes
    // 25:30. A sunrise past midnight still wraps to 00:30.
    QTest::newRow("plain day") << "06:10" << "21:05" << 3600 << "07:10" << "22:05";
    QTest::newRow("late sunset unshifted") << "06:00" << "23:30" << 0 << "06:00" << "23:30";
    QTest::newRow("shift pushes the sunset to hour 24") << "02:45" << "23:29" << 3600 << "03:45" << "24:29";
    QTest::newRow("sunset exactly at midnight") << "04:00" << "23:00" << 3600 << "05:00" << "24:00";
    QTest::newRow("sunset after midnight already") << "02:00" << "00:30" << 3600 << "03:00" << "25:30";
    QTest::newRow("half-hour shift") << "05:45" << "23:40" << 1800 << "06:15" << "24:10";
    QTest::newRow("sunrise past midnight wraps") << "23:30" << "23:45" << 3600 << "00:30" << "00:45";
    QTest::newRow("equal times stay equal") << "11:42" << "11:42" << 3600 << "12:42" << "12:42";
}

void TestSolarTimes::packSunTimes()
{
    QFETCH(QString, sunrise);
    QFETCH(QString, sunset);
    QFETCH(int, shift);
    QFETCH(QString, storedSunrise);
    QFETCH(QString, storedSunset);

    const auto span = [](const QString& hhmm) {
        const quint32 p = packed(hhmm);
        // Every span gets 30 seconds, so the seconds cannot change a stored minute.
        return SolarTimes::TimeSpan{int(p >> 16), int(p & 0xFFFF), 30};
    };
    const SolarTimes::PackedSunTimes stored = SolarTimes::PackSunTimes(span(sunrise), span(sunset), shift);
    QCOMPARE(packedText(stored.sunrise), storedSunrise);
    QCOMPARE(packedText(stored.sunset), storedSunset);
    // Packing the stored clock times again, unshifted, keeps them.
    const auto clock = [](quint32 p) { return SolarTimes::TimeSpan{int(p >> 16) % 24, int(p & 0xFFFF), 0}; };
    const SolarTimes::PackedSunTimes again = SolarTimes::PackSunTimes(clock(stored.sunrise), clock(stored.sunset));
    QCOMPARE(packedText(again.sunrise), storedSunrise);
    QCOMPARE(packedText(again.sunset), storedSunset);
}

void TestSolarTimes::storedMinuteOfDay_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<int>("minute");

    QTest::newRow("06:00") << PackTimeOfDay(6, 0) << 360;
    QTest::newRow("23:59") << PackTimeOfDay(23, 59) << 1439;
    QTest::newRow("00:00") << PackTimeOfDay(0, 0) << 0;
    // Stored hours of 24 and above fold onto the clock: 25:30 is 1530 minutes, which is 90 after
    // subtracting a day.
    QTest::newRow("24:00 is midnight") << PackTimeOfDay(24, 0) << 0;
    QTest::newRow("24:10 is 00:10") << PackTimeOfDay(24, 10) << 10;
    QTest::newRow("25:30 is 01:30") << PackTimeOfDay(25, 30) << 90;
    QTest::newRow("47:59 is 23:59") << PackTimeOfDay(47, 59) << 1439;
    // Hand edits: hours and minutes counted from midnight, modulo a day.
    QTest::newRow("18:99 is 19:39") << PackTimeOfDay(18, 99) << 1179;
    QTest::newRow("hour 48 is 00:00") << PackTimeOfDay(48, 0) << 0;
    // The two halves are read as signed: hour -1 and minute -1 give -61 minutes, which is 1379
    // after adding a day.
    QTest::newRow("all bits set, -1:-1, is 22:59") << 0xffffffffu << 1379;
    // 32767 * 60 + 32767 = 1998787 minutes; modulo 1440 that leaves 67, which is 01:07.
    QTest::newRow("largest hour and minute") << 0x7fff7fffu << int((32767LL * 60 + 32767) % 1440);
}

void TestSolarTimes::storedMinuteOfDay()
{
    QFETCH(quint32, stored);
    QFETCH(int, minute);

    QCOMPARE(SolarTimes::StoredMinuteOfDay(stored), minute);
    // The clock time matches the same minute of the day.
    QCOMPARE(SolarTimes::StoredClockTime(stored), QTime(minute / 60, minute % 60));
}

void TestSolarTimes::storedClockTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QTime>("clock");

    // The shift in seconds is added to the stored time, and the result is reduced to a clock day:
    // 00:30 less an hour is -30, which becomes 23:30. 25:10 less half an hour is 1480, which
    // becomes 00:40.
    QTest::newRow("less the daylight hour") << "21:00" << -3600 << QTime(20, 0);
    QTest::newRow("24:30 less an hour is 23:30") << "24:30" << -3600 << QTime(23, 30);
    QTest::newRow("00:30 less an hour is 23:30") << "00:30" << -3600 << QTime(23, 30);
    QTest::newRow("25:10 less half an hour is 00:40") << "25:10" << -1800 << QTime(0, 40);
    QTest::newRow("23:30 and an hour is 00:30") << "23:30" << 3600 << QTime(0, 30);
    // A shift of 59 seconds is less than a minute and is dropped.
    QTest::newRow("seconds of a shift are dropped") << "06:00" << 59 << QTime(6, 0);
}

void TestSolarTimes::storedClockTime()
{
    QFETCH(QString, stored);
    QFETCH(int, shift);
    QFETCH(QTime, clock);

    QCOMPARE(SolarTimes::StoredClockTime(packed(stored), shift), clock);
}

void TestSolarTimes::nightTest_data()
{
    QTest::addColumn<QString>("sunrise");
    QTest::addColumn<QString>("sunset");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("night");

    // Both the sunrise minute and the sunset minute count as night, so the day runs from the
    // minute after sunrise to the minute before sunset.
    QTest::newRow("sunrise minute is night") << "06:30" << "18:00" << QTime(6, 30, 59) << true;
    QTest::newRow("minute after sunrise is day") << "06:30" << "18:00" << QTime(6, 31) << false;
    QTest::newRow("noon is day") << "06:30" << "18:00" << QTime(12, 0) << false;
    QTest::newRow("minute before sunset is day") << "06:30" << "18:00" << QTime(17, 59, 59) << false;
    QTest::newRow("sunset minute is night") << "06:30" << "18:00" << QTime(18, 0) << true;
    QTest::newRow("midnight is night") << "06:30" << "18:00" << QTime(0, 0) << true;
    // With the sunrise after the sunset, the day runs from sunset to sunrise instead, and equal
    // times leave no day at all.
    QTest::newRow("sunrise after sunset: noon is night") << "18:00" << "06:00" << QTime(12, 0) << true;
    QTest::newRow("sunrise equal to sunset: any minute is night") << "12:00" << "12:00" << QTime(3, 0) << true;
    // A sunset stored past midnight: yesterday's day lasts into the early hours.
    QTest::newRow("sunset 24:29: noon is day") << "02:45" << "24:29" << QTime(12, 0) << false;
    QTest::newRow("sunset 24:29: 23:59 is day") << "02:45" << "24:29" << QTime(23, 59) << false;
    QTest::newRow("sunset 24:29: midnight is day") << "02:45" << "24:29" << QTime(0, 0) << false;
    QTest::newRow("sunset 24:29: 00:28 is day") << "02:45" << "24:29" << QTime(0, 28, 59) << false;
    QTest::newRow("sunset 24:29: its minute is night") << "02:45" << "24:29" << QTime(0, 29) << true;
    QTest::newRow("sunset 24:29: 01:30 is night") << "02:45" << "24:29" << QTime(1, 30) << true;
    QTest::newRow("sunset 24:29: sunrise minute is night") << "02:45" << "24:29" << QTime(2, 45) << true;
    QTest::newRow("sunset 24:29: after sunrise is day") << "02:45" << "24:29" << QTime(2, 46) << false;
    QTest::newRow("sunset 25:30: 01:00 is day") << "03:00" << "25:30" << QTime(1, 0) << false;
    QTest::newRow("sunset 25:30: 02:00 is night") << "03:00" << "25:30" << QTime(2, 0) << true;
    QTest::newRow("both past midnight, equal: night") << "24:45" << "24:45" << QTime(12, 0) << true;
    // The same clock times stored within the day: the same night.
    QTest::newRow("sunset 00:29: noon is day") << "02:45" << "00:29" << QTime(12, 0) << false;
    QTest::newRow("sunset 00:29: midnight is day") << "02:45" << "00:29" << QTime(0, 0) << false;
    QTest::newRow("sunset 00:29: its minute is night") << "02:45" << "00:29" << QTime(0, 29) << true;
    QTest::newRow("sunset 00:29: sunrise minute is night") << "02:45" << "00:29" << QTime(2, 45) << true;
    QTest::newRow("sunset 00:29: after sunrise is day") << "02:45" << "00:29" << QTime(2, 46) << false;
    QTest::newRow("sunrise after sunset: 03:00 is day") << "18:00" << "06:00" << QTime(3, 0) << false;
    // A sunset stored a day on that falls after its sunrise on the clock: that clock's day.
    QTest::newRow("sunset 24:45 after sunrise 00:30: 00:40 is day") << "00:30" << "24:45" << QTime(0, 40) << false;
    QTest::newRow("sunset 24:45 after sunrise 00:30: noon is night") << "00:30" << "24:45" << QTime(12, 0) << true;
}

void TestSolarTimes::nightTest()
{
    QFETCH(QString, sunrise);
    QFETCH(QString, sunset);
    QFETCH(QTime, now);
    QFETCH(bool, night);

    // Takes the packed sunrise and sunset as stored and a clock time.
    QCOMPARE(dayTimeUtils::IsNightAt(packed(sunrise), packed(sunset), now), night);
}

void TestSolarTimes::nightFromStoredTimesAndClock_data()
{
    QTest::addColumn<bool>("schedule");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("sunsetTest");
    QTest::addColumn<bool>("nightTime");

    // Stored sunrise 05:40 and sunset 20:05. The sunset test follows those times whether the
    // schedule is on or off, but night time is only reported while the schedule is on.
    QTest::newRow("schedule on, evening") << true << QTime(21, 15) << true << true;
    QTest::newRow("schedule on, sunrise minute") << true << QTime(5, 40, 30) << true << true;
    QTest::newRow("schedule on, afternoon") << true << QTime(15, 0) << false << false;
    QTest::newRow("schedule off, evening") << false << QTime(21, 15) << true << false;
    QTest::newRow("schedule off, afternoon") << false << QTime(15, 0) << false << false;
}

void TestSolarTimes::nightFromStoredTimesAndClock()
{
    QFETCH(bool, schedule);
    QFETCH(QTime, now);
    QFETCH(bool, sunsetTest);
    QFETCH(bool, nightTime);

    // The settings object is shared by the whole process, so its values are saved first.
    CSetting* settings = CSetting::GetInstance();
    const PackedTimeOfDay savedRise = settings->GetSunrise();
    const PackedTimeOfDay savedSet = settings->GetSunset();
    const bool savedSchedule = settings->IsEnableSunset();
    settings->SetSunrise(PackTimeOfDay(5, 40));
    settings->SetSunset(PackTimeOfDay(20, 5));
    settings->SetEnableSunset(schedule);
    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 5, 2), now));

    const bool sunset = dayTimeUtils::CurrentIsSunset();
    const bool night = dayTimeUtils::CurrentIsNightTime();
    // Put back before comparing, because a failed comparison returns from the test and would
    // otherwise leave the changed settings behind.
    settings->SetSunrise(savedRise);
    settings->SetSunset(savedSet);
    settings->SetEnableSunset(savedSchedule);
    QCOMPARE(sunset, sunsetTest);
    QCOMPARE(night, nightTime);
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSolarTimes)
#include "tst_solartimes.moc"
