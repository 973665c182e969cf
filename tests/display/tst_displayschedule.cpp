// The display controller's day/night schedule on a set clock: interpolation around sunrise
// and sunset, the night state, the schedule against a dragged slider, the one-day preview and
// the storing of fetched sunrise and sunset times.

#include "displayctrlfixture.h"

#include "tests/core/settingsfixture.h"

#include <QScopeGuard>
#include <QTimeZone>

#include <atomic>
#include <cmath>
#include <limits>
#include <ctime>

namespace {

QDateTime at(int hour, int minute, QDate date = QDate(2024, 3, 12))
{
    // Builds a local date and time on one fixed day, 2024-03-12 unless a date is given, so that
    // the rows set the test clock only by hour and minute.
    return QDateTime(date, QTime(hour, minute));
}

// The Health values of the fixture: day 5000 K / 90 %, night 3700 K / 80 %.
constexpr int kDayT = 5000, kDayB = 90, kNightT = 3700, kNightB = 80;

// Minutes from a forward to b around the clock.
int minutesOnFrom(QTime a, QTime b)
{
    // secsTo is negative when b is earlier on the clock, so a whole day is added before the modulo
    // and the result always lies in 0..1439. For example, 18:00 to 06:00 gives -720 + 1440 = 720.
    return (a.secsTo(b) / 60 + 24 * 60) % (24 * 60);
}

// The same in seconds.
int secondsOnFrom(QTime a, QTime b)
{
    // Gives 0..86399. For example, 23:30 to 00:30 gives -82800 + 86400 = 3600.
    return (a.secsTo(b) + 24 * 3600) % (24 * 3600);
}

// The gradual change written out on clock times: night to day from the sunrise on, day to
// night up to the sunset, halves away from zero, counted on across midnight. Each window is
// at most half the day from sunrise to sunset (ending on a half minute where that day is an
// odd number of minutes), so longer windows meet at midday. Day between the windows, night
// from the sunset to the sunrise, both minutes included.
int clockValue(QTime sunrise, QTime sunset, int seconds, int day, int night, QTime time)
{
    // The seconds of the clock time are dropped, so 06:30:59 counts as 06:30, as the controller is
    // expected to do.
    const QTime now(time.hour(), time.minute());
    // This is the forward distance from sunrise to sunset, so a sunset earlier on the clock than
    // the sunrise still gives a day across midnight. Equal times give 0, and the first test below
    // then makes every minute night.
    const int daySeconds = secondsOnFrom(sunrise, sunset);
    // The window is capped at half the day. A day of 180 s gives a window of 90 s, so the two
    // windows meet at 10:01:30 for a day from 10:00 to 10:03.
    const int window = std::min(seconds, daySeconds / 2);
    const int fromSunrise = secondsOnFrom(sunrise, now);
    // The sunset window starts `window` seconds before the sunset, wrapped around the clock. With
    // a sunset at 00:30 and a one-hour window it starts at 23:30.
    const int fromSunsetWindow = secondsOnFrom(sunset.addSecs(-window), now);
    // The span is taken in double so that a difference such as INT_MIN minus INT_MAX does not
    // overflow an int.
    const double span = double(night) - day;
    // The sunrise minute itself counts as night, and so does every minute from the sunset on.
    // Because of this return, a window of 0 never reaches the divisions below.
    if (fromSunrise == 0 || fromSunrise >= daySeconds)
        return night;
    if (fromSunrise <= window)
        return int(night - std::round(span * fromSunrise / window));
    if (fromSunsetWindow <= window)
        return int(day + std::round(span * fromSunsetWindow / window));
    return day;
}

} // namespace

// Each test slot starts the controller from the fixture with a schedule that it set beforehand. It
// then checks the interpolated values, the night state, the screen targets and the stored settings
// against the simulated clock.
class TestDisplaySchedule : public QObject {
    Q_OBJECT

    DisplayCtrlFixture fx;

    // Writes the schedule through the settings singleton with the schedule switched on. The tests
    // call it before fx.start(). Later tests overwrite the sunrise and sunset after the start and
    // expect the next InterpolateValue call to follow them.
    void useSchedule(quint32 sunrise, quint32 sunset, quint32 duration)
    {
        CSetting* s = CSetting::GetInstance();
        s->SetEnableSunset(true);
        s->SetSunrise(sunrise);
        s->SetSunset(sunset);
        s->SetTransitionDuration(duration);
    }

private slots:
    void initTestCase()
    {
        // A zone with daylight saving time, for the stored sunrise and sunset.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library read TZ again, so the local time conversions after this point
        // use the new zone.
        tzset();
    }
    // Runs before every test function and every data row, so each row gets a fresh fixture.
    void init() { fx.setUp(); }
    // Drops the controller that the row started, so the next row's fx.start() builds a new one on
    // its own settings.
    void cleanup() { fx.ctrl.reset(); }

    void interpolate_data()
    {
        QTest::addColumn<quint32>("sunrise");
        QTest::addColumn<quint32>("sunset");
        QTest::addColumn<quint32>("duration");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("night");
        QTest::addColumn<int>("expected");
        // PackTimeOfDay packs an hour and a minute. The hour may exceed 23, and one hour used as
        // the transition duration gives a 60-minute window.
        const quint32 six = PackTimeOfDay(6, 0), six_pm = PackTimeOfDay(18, 0), hour = PackTimeOfDay(1, 0);
        QTest::newRow("05:59 night") << six << six_pm << hour << QTime(5, 59) << 5001 << 3700 << 3700;
        QTest::newRow("06:00 sunrise starts at night") << six << six_pm << hour << QTime(6, 0) << 5001 << 3700 << 3700;
        // The value 5001 makes the half-way point land on .5: half of -1301 is -650.5, which
        // rounds away from zero to -651, so the result is 3700 + 651.
        QTest::newRow("06:30 half way, away from zero") << six << six_pm << hour << QTime(6, 30) << 5001 << 3700 << 4351;
        // With the values swapped the span is +1301. Half of it rounds to 651, so the result is
        // 5001 - 651 = 4350, rounded away from zero in the other direction.
        QTest::newRow("06:30 rising half way") << six << six_pm << hour << QTime(6, 30) << 3700 << 5001 << 4350;
        // 90 and 80 half way give 85 only because the 59 seconds are ignored.
        QTest::newRow("06:30 seconds ignored") << six << six_pm << hour << QTime(6, 30, 59) << 90 << 80 << 85;
        QTest::newRow("07:00 day") << six << six_pm << hour << QTime(7, 0) << 5001 << 3700 << 5001;
        QTest::newRow("12:00 day") << six << six_pm << hour << QTime(12, 0) << 5001 << 3700 << 5001;
        QTest::newRow("17:00 sunset starts at day") << six << six_pm << hour << QTime(17, 0) << 5000 << 3700 << 5000;
        QTest::newRow("17:15 quarter") << six << six_pm << hour << QTime(17, 15) << 5000 << 3700 << 4675;
        QTest::newRow("18:00 night") << six << six_pm << hour << QTime(18, 0) << 5000 << 3700 << 3700;
        QTest::newRow("23:00 night") << six << six_pm << hour << QTime(23, 0) << 5000 << 3700 << 3700;
        // A sunset window across midnight runs across it, worked by hand: 6500 K less 3100 K
        // times the quarters of the hour gone, in either stored form.
        for (const quint32 set : {PackTimeOfDay(0, 30), PackTimeOfDay(24, 30)}) {
            // PackedHour gives 0 or 24 here, so the two stored forms get different row names.
            const QByteArray stored = "sunset " + QByteArray::number(PackedHour(set)) + ":30 at ";
            QTest::newRow((stored + "23:15").constData()) << six << set << hour << QTime(23, 15) << 5000 << 3700 << 5000;
            QTest::newRow((stored + "23:29").constData()) << six << set << hour << QTime(23, 29) << 6500 << 3400 << 6500;
            QTest::newRow((stored + "23:30").constData()) << six << set << hour << QTime(23, 30) << 6500 << 3400 << 6500;
            // Fifteen minutes into the window that starts at 23:30: 6500 - 3100/4 = 5725. At 00:00
            // the value is half way, 4950, and at 00:15, with 5000/3700, it is 5000 - 975 = 4025.
            QTest::newRow((stored + "23:45").constData()) << six << set << hour << QTime(23, 45) << 6500 << 3400 << 5725;
            QTest::newRow((stored + "00:00").constData()) << six << set << hour << QTime(0, 0) << 6500 << 3400 << 4950;
            QTest::newRow((stored + "00:15").constData()) << six << set << hour << QTime(0, 15) << 5000 << 3700 << 4025;
            QTest::newRow((stored + "00:30").constData()) << six << set << hour << QTime(0, 30) << 6500 << 3400 << 3400;
            QTest::newRow((stored + "00:31").constData()) << six << set << hour << QTime(0, 31) << 6500 << 3400 << 3400;
        }
        // A sunrise window across midnight (the night from 12:00 to 23:30) runs across it too.
        const quint32 lateRise = PackTimeOfDay(23, 30), noon = PackTimeOfDay(12, 0);
        // The night runs from 12:00 to the 23:30 sunrise, and the sunrise minute is still night.
        // From then on the value rises: 3400 + 775 = 4175 at 23:45, and 6500 from 00:30.
        QTest::newRow("sunrise 23:30 at 23:29") << lateRise << noon << hour << QTime(23, 29) << 6500 << 3400 << 3400;
        QTest::newRow("sunrise 23:30 at 23:30") << lateRise << noon << hour << QTime(23, 30) << 6500 << 3400 << 3400;
        QTest::newRow("sunrise 23:30 at 23:45") << lateRise << noon << hour << QTime(23, 45) << 6500 << 3400 << 4175;
        QTest::newRow("sunrise 23:30 at 00:00") << lateRise << noon << hour << QTime(0, 0) << 6500 << 3400 << 4950;
        QTest::newRow("sunrise 23:30 at 00:30") << lateRise << noon << hour << QTime(0, 30) << 6500 << 3400 << 6500;
        QTest::newRow("sunrise 23:30 at 06:00") << lateRise << noon << hour << QTime(6, 0) << 6500 << 3400 << 6500;
        // Windows longer than the day between them overlap and leave no plain day: the night
        // test's night from 23:00 to 22:00 is night outside them.
        const quint32 ten_pm = PackTimeOfDay(22, 0), eleven_pm = PackTimeOfDay(23, 0), three = PackTimeOfDay(3, 0);
        // The day lasts 60 minutes, so the 3-hour windows are cut to 30 minutes each. 22:30 is the
        // single peak, and both 22:15 and 22:45 are half way at 4350.
        QTest::newRow("1 h day, 3 h windows, at 12:00") << ten_pm << eleven_pm << three << QTime(12, 0) << 5000 << 3700 << 3700;
        QTest::newRow("1 h day, 3 h windows, at 01:01") << ten_pm << eleven_pm << three << QTime(1, 1) << 5000 << 3700 << 3700;
        // There each window is half the day, worked by hand: a quarter hour is half way.
        QTest::newRow("1 h day, 3 h windows, at 22:15") << ten_pm << eleven_pm << three << QTime(22, 15) << 5000 << 3700 << 4350;
        QTest::newRow("1 h day, 3 h windows, at 22:30") << ten_pm << eleven_pm << three << QTime(22, 30) << 5000 << 3700 << 5000;
        QTest::newRow("1 h day, 3 h windows, at 22:45") << ten_pm << eleven_pm << three << QTime(22, 45) << 5000 << 3700 << 4350;
        QTest::newRow("1 h day, 3 h windows, at 23:00") << ten_pm << eleven_pm << three << QTime(23, 0) << 5000 << 3700 << 3700;
        // A day of three minutes: the windows meet half a minute after the second minute, so the
        // second and the third minute are both two thirds of the way from the night value.
        const quint32 ten = PackTimeOfDay(10, 0), threePast = PackTimeOfDay(10, 3);
        // A 90-second window: at 10:01, 3100·60/90 = 2066.7 rounds to 2067, so 3400 + 2067 = 5467.
        // At 10:02, which is 30 s into the sunset window that starts at 10:01:30, 6500 - 1033 =
        // 5467.
        QTest::newRow("3 min day at 10:01") << ten << threePast << hour << QTime(10, 1) << 6500 << 3400 << 5467;
        QTest::newRow("3 min day at 10:02") << ten << threePast << hour << QTime(10, 2) << 6500 << 3400 << 5467;
        QTest::newRow("3 min day at 10:03") << ten << threePast << hour << QTime(10, 3) << 6500 << 3400 << 3400;
        const quint32 none = PackTimeOfDay(0, 0);
        // With a duration of 0 there is no window at all. Only the sunrise minute and the sunset
        // minute are night at their edges, and 06:01 to 17:59 is plain day.
        QTest::newRow("no transition, sunrise minute") << six << six_pm << none << QTime(6, 0) << 5000 << 3700 << 3700;
        QTest::newRow("no transition, after sunrise") << six << six_pm << none << QTime(6, 1) << 5000 << 3700 << 5000;
        QTest::newRow("no transition, sunset minute") << six << six_pm << none << QTime(18, 0) << 5000 << 3700 << 3700;
        QTest::newRow("no transition, before sunset") << six << six_pm << none << QTime(17, 59) << 5000 << 3700 << 5000;
        // 21 of 120 minutes times -1300 is exactly -227.5. It rounds to -228, which gives 3928.
        QTest::newRow("an exact half, 21 of 120 minutes") << six << six_pm << PackTimeOfDay(2, 0) << QTime(6, 21) << 5000
                                                         << 3700 << 3928;
        // A 90-minute window. At 06:45 it is half way from 3800 to 5000, so the value is 4400.
        QTest::newRow("90 minutes") << six << six_pm << PackTimeOfDay(1, 30) << QTime(6, 45) << 5000 << 3800 << 4400;
        // A sunset kept past midnight has the windows of its clock time.
        const quint32 tenPastMidnight = PackTimeOfDay(0, 10), ten24 = PackTimeOfDay(24, 10);
        // A sunset at 00:10, stored either as 0:10 or as 24:10, gives a sunset window from 23:10.
        // So 23:40 is half way, the same as 03:30 is in the sunrise window.
        QTest::newRow("sunset 00:10 at 03:30") << three << tenPastMidnight << hour << QTime(3, 30) << 5000 << 3700 << 4350;
        QTest::newRow("sunset 24:10 at 03:30") << three << ten24 << hour << QTime(3, 30) << 5000 << 3700 << 4350;
        QTest::newRow("sunset 00:10 at 23:40") << three << tenPastMidnight << hour << QTime(23, 40) << 5000 << 3700 << 4350;
        QTest::newRow("sunset 24:10 at 23:40") << three << ten24 << hour << QTime(23, 40) << 5000 << 3700 << 4350;
        // Hour 25 counts as 01:30 on the clock. 01:00 is half way through the window from 00:30.
        QTest::newRow("sunset 25:30 at 01:00") << three << PackTimeOfDay(25, 30) << hour << QTime(1, 0) << 5000 << 3700 << 4350;
        // A sunset window wholly after midnight: the day runs across midnight up to it.
        const quint32 nuukRise = PackTimeOfDay(3, 53);
        for (const quint32 set : {PackTimeOfDay(1, 3), PackTimeOfDay(25, 3)}) {
            const QByteArray stored = "sunset " + QByteArray::number(PackedHour(set)) + ":03 at ";
            // The sunset at 01:03, stored as 1:03 or 25:03, has its window from 00:03. So 00:02 is
            // still day, 00:33 is half way, and the night lasts until the 03:53 sunrise. After
            // that sunrise's window, 04:54 is day again.
            QTest::newRow((stored + "12:00").constData()) << nuukRise << set << hour << QTime(12, 0) << 5000 << 3700 << 5000;
            QTest::newRow((stored + "23:59").constData()) << nuukRise << set << hour << QTime(23, 59) << 5000 << 3700 << 5000;
            QTest::newRow((stored + "00:02").constData()) << nuukRise << set << hour << QTime(0, 2) << 5000 << 3700 << 5000;
            QTest::newRow((stored + "00:33").constData()) << nuukRise << set << hour << QTime(0, 33) << 5000 << 3700 << 4350;
            QTest::newRow((stored + "01:03").constData()) << nuukRise << set << hour << QTime(1, 3) << 5000 << 3700 << 3700;
            QTest::newRow((stored + "03:00").constData()) << nuukRise << set << hour << QTime(3, 0) << 5000 << 3700 << 3700;
            QTest::newRow((stored + "04:54").constData()) << nuukRise << set << hour << QTime(4, 54) << 5000 << 3700 << 5000;
        }
        // Hand-edited times are counted from midnight in their hours and minutes.
        QTest::newRow("sunrise hour 30 is 06:00") << PackTimeOfDay(30, 0) << six_pm << hour << QTime(6, 30) << 5001 << 3700 << 4351;
        // 18·60 + 99 = 1179 minutes, which is 19:39. 19:09 is 30 minutes into its window, so the
        // value is half way.
        QTest::newRow("sunset minute 99 is 19:39") << six << PackTimeOfDay(18, 99) << hour << QTime(19, 9) << 5000 << 3700 << 4350;
        // Sunrise and sunset are the same value here, so the day is empty and every minute is
        // night.
        QTest::newRow("all bits set is 22:59, no day") << 0xffffffffu << 0xffffffffu << hour << QTime(12, 0) << 5000 << 3700 << 3700;
        // A length that is no length of time: the plain day/night rule.
        QTest::newRow("duration minute 90") << six << six_pm << PackTimeOfDay(0, 90) << QTime(6, 10) << 5000 << 3700 << 5000;
        // Stored values at the edges of int: the distance between them does not fit an int.
        const int intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();
        const int uintMax = int(std::numeric_limits<unsigned>::max());
        // The span is -4294967295, and half of it rounds to -2147483648. INT_MIN minus that is
        // exactly 0, which an int subtraction could not reach.
        QTest::newRow("INT_MAX day, INT_MIN night, half way") << six << six_pm << hour << QTime(6, 30) << intMax << intMin << 0;
        // A quarter of +4294967295 is 1073741823.75, which rounds to 1073741824. INT_MIN plus that
        // is -1073741824.
        QTest::newRow("INT_MIN day, INT_MAX night, quarter") << six << six_pm << hour << QTime(17, 15) << intMin << intMax
                                                             << -1073741824;
        // UINT_MAX converted to int is -1. The span is then -5001, and half of it rounds to -2501,
        // so the result is -1 + 2501 = 2500.
        QTest::newRow("UINT_MAX night, half way") << six << six_pm << hour << QTime(6, 30) << 5000 << uintMax << 2500;
        // A night value at night is returned as it is, even at the bottom of the int range.
        QTest::newRow("INT_MIN night at night") << six << six_pm << hour << QTime(23, 0) << 5000 << intMin << intMin;
    }
    void interpolate()
    {
        QFETCH(quint32, sunrise);
        QFETCH(quint32, sunset);
        QFETCH(quint32, duration);
        QFETCH(QTime, time);
        QFETCH(int, day);
        QFETCH(int, night);
        QFETCH(int, expected);
        useSchedule(sunrise, sunset, duration);
        DisplayCtrl& c = fx.start();
        // The row's time, seconds included, is put on the fixed day. The schedule comes from the
        // settings written before the start.
        QCOMPARE(c.InterpolateValue(day, night, QDateTime(QDate(2024, 3, 12), time)), expected);
    }

    // Through a whole day, a minute at a time, for windows on either side of midnight and across
    // it, and windows that would overlap: the value follows the worked-out change and agrees with
    // the night test, the night value exactly while it says night (night from the sunset on to
    // the sunrise, both minutes included). A sunset after midnight kept past it (hour 24 or 25) gives
    // what its clock time gives.
    void throughTheDay_data()
    {
        QTest::addColumn<QTime>("sunrise");
        QTest::addColumn<QTime>("sunset");
        QTest::addColumn<int>("hours");
        QTest::newRow("06:00, 18:00, 1 h") << QTime(6, 0) << QTime(18, 0) << 1;
        QTest::newRow("04:00, 23:59, 5 h") << QTime(4, 0) << QTime(23, 59) << 5;
        QTest::newRow("03:00, 00:10, 1 h") << QTime(3, 0) << QTime(0, 10) << 1;
        QTest::newRow("03:00, 01:30, 1 h") << QTime(3, 0) << QTime(1, 30) << 1;
        QTest::newRow("02:45, 00:29, 2 h") << QTime(2, 45) << QTime(0, 29) << 2;
        QTest::newRow("04:00, 00:00, 1 h") << QTime(4, 0) << QTime(0, 0) << 1;
        QTest::newRow("03:00, 00:10, 5 h") << QTime(3, 0) << QTime(0, 10) << 5;
        QTest::newRow("00:30, 00:10, 1 h") << QTime(0, 30) << QTime(0, 10) << 1;
        QTest::newRow("05:00, 01:59, 3 h") << QTime(5, 0) << QTime(1, 59) << 3;
        QTest::newRow("03:53, 01:03, 1 h") << QTime(3, 53) << QTime(1, 3) << 1;
        QTest::newRow("06:00, 00:30, 1 h") << QTime(6, 0) << QTime(0, 30) << 1;
        QTest::newRow("05:00, 02:00, 5 h") << QTime(5, 0) << QTime(2, 0) << 5;
        QTest::newRow("05:00, 00:00, 2 h") << QTime(5, 0) << QTime(0, 0) << 2;
        QTest::newRow("sunrise window across midnight, 23:30, 12:00, 1 h") << QTime(23, 30) << QTime(12, 0) << 1;
        QTest::newRow("sunrise window across midnight, 22:00, 10:00, 3 h") << QTime(22, 0) << QTime(10, 0) << 3;
        QTest::newRow("sunrise window from midnight, 00:00, 20:00, 1 h") << QTime(0, 0) << QTime(20, 0) << 1;
        // Windows longer than half the day between sunrise and sunset.
        QTest::newRow("overlapping, 06:00, 08:00, 5 h") << QTime(6, 0) << QTime(8, 0) << 5;
        QTest::newRow("overlapping, 11:19, 14:31, 2 h") << QTime(11, 19) << QTime(14, 31) << 2;
        QTest::newRow("overlapping, 09:00, 15:00, 4 h") << QTime(9, 0) << QTime(15, 0) << 4;
        QTest::newRow("overlapping, 10:00, 13:00, 3 h") << QTime(10, 0) << QTime(13, 0) << 3;
        QTest::newRow("overlapping, 22:00, 23:00, 3 h") << QTime(22, 0) << QTime(23, 0) << 3;
        QTest::newRow("overlapping, odd day, 10:00, 12:01, 2 h") << QTime(10, 0) << QTime(12, 1) << 2;
        QTest::newRow("overlapping across midnight, 23:00, 01:01, 2 h") << QTime(23, 0) << QTime(1, 1) << 2;
        QTest::newRow("overlapping, sunset after midnight, 22:30, 00:30, 5 h") << QTime(22, 30) << QTime(0, 30) << 5;
        QTest::newRow("overlapping, one minute of day, 12:00, 12:01, 1 h") << QTime(12, 0) << QTime(12, 1) << 1;
        QTest::newRow("overlapping, two minutes of day, 12:00, 12:02, 1 h") << QTime(12, 0) << QTime(12, 2) << 1;
    }
    void throughTheDay()
    {
        QFETCH(QTime, sunrise);
        QFETCH(QTime, sunset);
        QFETCH(int, hours);
        const quint32 rise = PackTimeOfDay(sunrise.hour(), sunrise.minute());
        // Every sunset is tried in its clock form. One that is earlier on the clock than the
        // sunrise falls after midnight, so it is also tried with 24 added to its hour.
        QList<quint32> forms {PackTimeOfDay(sunset.hour(), sunset.minute())};
        if (sunset < sunrise)
            forms << PackTimeOfDay(sunset.hour() + 24, sunset.minute());   // kept past midnight
        // The controller starts with the first form. The second form is written into the settings
        // at the loop below, without a restart.
        useSchedule(rise, forms.first(), PackTimeOfDay(hours, 0));
        DisplayCtrl& c = fx.start();
        CSetting* s = CSetting::GetInstance();
        for (const quint32 form : std::as_const(forms)) {
            s->SetSunset(form);
            QStringList wrong;
            int nightMinutes = 0;
            // Walks all 1440 minutes of the fixed day, comparing each one with clockValue on the
            // clock times. The two stored forms must therefore give identical values.
            for (int minute = 0; minute < 24 * 60; ++minute) {
                const QTime now = QTime(0, 0).addSecs(minute * 60);
                const int expected = clockValue(sunrise, sunset, hours * 3600, kDayT, kNightT, now);
                const int seen = c.InterpolateValue(kDayT, kNightT, QDateTime(QDate(2024, 3, 12), now));
                const bool night = dayTimeUtils::IsNightAt(rise, form, now);
                // Seeing exactly the night value is taken as the controller's night. It has to
                // coincide with IsNightAt, and every mismatch is collected rather than failing at
                // the first one.
                if (seen != expected || (seen == kNightT) != night)
                    wrong << QStringLiteral("%1: %2 K wanted, %3 K seen, night %4")
                                 .arg(now.toString("hh:mm"))
                                 .arg(expected)
                                 .arg(seen)
                                 .arg(night);
                nightMinutes += night ? 1 : 0;
            }
            // Only the first four differences are printed, together with the total and the sunset
            // hour of the form in use.
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("sunset hour %1: %2 minutes differ: ")
                                                     .arg(PackedHour(form))
                                                     .arg(wrong.size())
                                                 + wrong.mid(0, 4).join(QStringLiteral("; "))));
            // Both the sunset minute and the sunrise minute are night, hence the +1. For example,
            // 18:00 to 06:00 gives 720 + 1 = 721 night minutes.
            QCOMPARE(nightMinutes, minutesOnFrom(sunset, sunrise) + 1);
        }
    }

    // Every sunrise, day length and stored length on a grid, walked minute by minute with the
    // midnight step included: the value never moves by more than one minute's share of the
    // change over a window of at most half the day, stays between the night and the day value,
    // is the night value wherever the night test says night, is the day value where both
    // windows are further than the transition, and comes within one minute's share of the day
    // value at midday.
    void everyScheduleChangesSmoothly_data()
    {
        QTest::addColumn<quint32>("duration");
        QTest::newRow("none") << PackTimeOfDay(0, 0);
        QTest::newRow("1 min") << PackTimeOfDay(0, 1);
        QTest::newRow("7 min") << PackTimeOfDay(0, 7);
        QTest::newRow("1 h") << PackTimeOfDay(1, 0);
        QTest::newRow("2 h 30 min") << PackTimeOfDay(2, 30);
        QTest::newRow("3 h") << PackTimeOfDay(3, 0);
        QTest::newRow("5 h") << PackTimeOfDay(5, 0);
        QTest::newRow("8 h, hand-edited") << PackTimeOfDay(8, 0);
        QTest::newRow("24 h, hand-edited") << PackTimeOfDay(24, 0);
        QTest::newRow("minute 90, hand-edited") << PackTimeOfDay(0, 90);
        QTest::newRow("more than a day, hand-edited") << PackTimeOfDay(30, 0);
    }
    void everyScheduleChangesSmoothly()
    {
        QFETCH(quint32, duration);
        constexpr int kDay = 6500, kNight = 3400, kMinutes = 24 * 60;
        // Sunrises in minutes after midnight: 00:00, 00:01, 11:19, 19:59, 22:30 and 23:59. The day
        // lengths below range from none to 1439 minutes.
        const QList<int> sunrises {0, 1, 679, 1199, 1350, 1439};
        const QList<int> dayLengths {0,   1,   2,   3,   4,   59,  60,  61,  119, 120,  121,  179,  191,  192,
                                     299, 300, 301, 359, 360, 361, 599, 600, 601, 721, 1079, 1199, 1438, 1439};
        // This schedule only exists for the start. Each grid point below writes its own sunrise
        // and sunset into the settings.
        useSchedule(PackTimeOfDay(6, 0), PackTimeOfDay(18, 0), duration);
        DisplayCtrl& c = fx.start();
        CSetting* s = CSetting::GetInstance();
        // The length every reader of the setting is given.
        const quint32 length = s->GetTransitionDuration();
        // Converts the packed length to minutes: 2:30 gives 150 and 24:00 gives 1440. The cap at
        // half the day is applied below.
        const int transition = int(PackedHour(length) * 60 + PackedMinute(length));
        const QDate date(2024, 3, 12);
        QStringList wrong;
        // The walk stops once more than four faults are listed, because only four are printed.
        for (int i = 0; i < sunrises.size() && wrong.size() <= 4; ++i) {
            const int sunrise = sunrises[i];
            for (const int dayLength : dayLengths) {
                // A sunset may reach or pass 1440 minutes. Sunrises at even indices wrap it to its
                // clock time, while odd ones keep an hour of 24 or more. For example, 1199 + 601 =
                // 1800 is stored as hour 30.
                int sunset = sunrise + dayLength;
                // Every other sunrise keeps a sunset after midnight past it, as computed ones are.
                if (sunset >= kMinutes && i % 2 == 0)
                    sunset -= kMinutes;
                const quint32 rise = PackTimeOfDay(sunrise / 60, sunrise % 60);
                const quint32 set = PackTimeOfDay(sunset / 60, sunset % 60);
                s->SetSunrise(rise);
                s->SetSunset(set);
                // Half a minute is possible here. A 60-minute length on a 61-minute day gives a
                // window of 30.5 minutes and a share of about 101.6 per minute.
                const double window = std::min(double(transition), dayLength / 2.0);
                // With no window, the whole change of 3100 in one minute is allowed, since the
                // plain day/night rule jumps at once.
                const double share = std::abs(kNight - kDay) / (window > 0 ? window : 1.0);
                const auto fault = [&](int minute, const QString& what) {
                    wrong << QStringLiteral("sunrise %1 + %2 min, at %3: %4")
                                 .arg(QTime(0, 0).addSecs(sunrise * 60).toString("hh:mm"))
                                 .arg(dayLength)
                                 .arg(QTime(0, 0).addSecs(minute * 60).toString("hh:mm"), what);
                };
                const auto valueAt = [&](int minute) {
                    return c.InterpolateValue(kDay, kNight, QDateTime(date, QTime(0, 0).addSecs(minute * 60)));
                };
                // Starts from 23:59, so the step across midnight into 00:00 is checked like every
                // other step.
                int previous = valueAt(kMinutes - 1);
                for (int minute = 0; minute < kMinutes; ++minute) {
                    const int value = valueAt(minute);
                    // Minutes since the sunrise, in the range 0..1439. For night minutes it
                    // reaches or passes dayLength, which makes dayLength - fromSunrise negative
                    // there.
                    const int fromSunrise = (minute - sunrise + kMinutes) % kMinutes;
                    const bool night = dayTimeUtils::IsNightAt(rise, set, QTime(0, 0).addSecs(minute * 60));
                    // Both ends are rounded to whole numbers: one more.
                    if (std::abs(value - previous) > share + 1)
                        fault(minute, QStringLiteral("%1 after %2").arg(value).arg(previous));
                    if (value < kNight || value > kDay)
                        fault(minute, QStringLiteral("%1 out of range").arg(value));
                    if (night && value != kNight)
                        fault(minute, QStringLiteral("%1 at night").arg(value));
                    // Only minutes more than the transition away from both the sunrise and the
                    // sunset must show the plain day value.
                    if (fromSunrise > transition && dayLength - fromSunrise > transition && value != kDay)
                        fault(minute, QStringLiteral("%1 between the windows").arg(value));
                    // Midday is any minute within half a minute of half the day. A 3-minute day
                    // has two such minutes, 1 and 2, and even lengths have one.
                    if (dayLength >= 2 && std::abs(fromSunrise - dayLength / 2.0) <= 0.5 && kDay - value > share)
                        fault(minute, QStringLiteral("%1 at midday").arg(value));
                    previous = value;
                }
                // Leaves the day-length loop as well, so the outer loop's condition stops the
                // walk.
                if (wrong.size() > 4)
                    break;
            }
        }
        // The message names the length as read back, in minutes, followed by the first four
        // faults.
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("length %1 min: ").arg(transition)
                                             + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }

    void transitionWindows()
    {
        useSchedule(PackTimeOfDay(6, 0), PackTimeOfDay(18, 0), PackTimeOfDay(1, 30));
        DisplayCtrl& c = fx.start();
        QTime begin, end;
        // The sunrise window starts at the sunrise and lasts the full 90 minutes, so it ends at
        // 07:30. The sunset window ends at the sunset, so it runs from 16:30 to 18:00.
        c.GetSunriseBeginEnd(begin, end);
        QCOMPARE(begin, QTime(6, 0));
        QCOMPARE(end, QTime(7, 30));
        c.GetSunsetBeginEnd(begin, end);
        QCOMPARE(begin, QTime(16, 30));
        QCOMPARE(end, QTime(18, 0));
    }

    void transitionWindowsOfASunsetKeptPastMidnight()
    {
        useSchedule(PackTimeOfDay(3, 0), PackTimeOfDay(24, 10), PackTimeOfDay(1, 0));
        DisplayCtrl& c = fx.start();
        QTime begin, end;
        // The sunset at 24:10 is 00:10 on the clock, so the window's begin time of 23:10 is later
        // on the clock than its end.
        c.GetSunsetBeginEnd(begin, end);
        QCOMPARE(begin, QTime(23, 10));
        QCOMPARE(end, QTime(0, 10));
    }

    void targetsFollowTheClock_data()
    {
        QTest::addColumn<quint32>("sunrise");
        QTest::addColumn<quint32>("sunset");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("transition");
        QTest::addColumn<bool>("night");
        QTest::addColumn<int>("kelvin");
        QTest::addColumn<int>("brightness");
        const quint32 six = PackTimeOfDay(6, 0), six_pm = PackTimeOfDay(18, 0);
        QTest::newRow("05:59") << six << six_pm << at(5, 59) << true << true << kNightT << kNightB;
        // Half way through the sunrise window, both values move together: 4350 K and (90 + 80) / 2
        // = 85 %.
        QTest::newRow("06:30") << six << six_pm << at(6, 30) << true << false << 4350 << 85;
        QTest::newRow("07:00") << six << six_pm << at(7, 0) << true << false << kDayT << kDayB;
        QTest::newRow("06:30 without transition") << six << six_pm << at(6, 30) << false << false << kDayT << kDayB;
        QTest::newRow("17:30 without transition") << six << six_pm << at(17, 30) << false << false << kDayT << kDayB;
        // Without a transition the sunset minute is already night.
        QTest::newRow("18:00 without transition") << six << six_pm << at(18, 0) << false << true << kNightT << kNightB;
        // Sunrise 03:00, the sunset after midnight stored either way: the same day.
        const quint32 three = PackTimeOfDay(3, 0);
        for (const quint32 sunset : {PackTimeOfDay(0, 10), PackTimeOfDay(24, 10)}) {
            const QByteArray stored = QByteArray::number(PackedHour(sunset)) + ":10";
            // Each row name starts with the stored form, 0:10 or 24:10, so the rows of both loop
            // passes stay unique.
            const auto row = [&](const char* what) -> QTestData& { return QTest::newRow((stored + ", " + what).constData()); };
            row("03:30") << three << sunset << at(3, 30) << true << false << 4350 << 85;
            row("12:00") << three << sunset << at(12, 0) << true << false << kDayT << kDayB;
            // 23:40 is 30 minutes into the sunset window that starts at 23:10, in both stored
            // forms.
            row("23:40") << three << sunset << at(23, 40) << true << false << 4350 << 85;
            row("00:05 without transition") << three << sunset << at(0, 5) << false << false << kDayT << kDayB;
            row("00:10 without transition") << three << sunset << at(0, 10) << false << true << kNightT << kNightB;
            row("03:01 without transition") << three << sunset << at(3, 1) << false << false << kDayT << kDayB;
        }
    }
    void targetsFollowTheClock()
    {
        QFETCH(quint32, sunrise);
        QFETCH(quint32, sunset);
        QFETCH(QDateTime, now);
        QFETCH(bool, transition);
        QFETCH(bool, night);
        QFETCH(int, kelvin);
        QFETCH(int, brightness);
        useSchedule(sunrise, sunset, PackTimeOfDay(1, 0));
        // Transition and smoothing are set before the start, together with the clock, so the
        // controller's first evaluation already sees this row's settings and time.
        CSetting::GetInstance()->EnableTransition(transition);
        CSetting::GetInstance()->EnableSmooth(false);
        sysapi::testing::clock::setLocalNow(now);
        DisplayCtrl& c = fx.start();
        QCOMPARE(c.IsNight(), night);
        // Marks the gamma for the next step. SETTLE then waits for the fixture's steps, after
        // which every screen must carry the scheduled value in Health mode.
        c.SetGammaDirty(true);
        SETTLE(fx);
        for (const QString& id : std::as_const(fx.screenIds)) {
            const ScreenValue t = fx.target(id);
            QCOMPARE(t.colorTemp, double(kelvin));
            QCOMPARE(t.brightness, double(brightness));
            QCOMPARE(int(t.mode), int(DM_Health));
        }
        // Besides the targets, the tables written for the first display must equal the ones the
        // fixture computes for the same kelvin and brightness.
        QVERIFY(fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(kelvin, brightness)));
    }

    void nightComesWhileASliderIsDragged()
    {
        useSchedule(PackTimeOfDay(6, 0), PackTimeOfDay(18, 0), PackTimeOfDay(1, 0));
        DisplayCtrl& c = fx.start();
        std::atomic<int> panels {0};
        // The handler runs as the signal is sent. An automatic update adds 1 and any other adds
        // 100, so a final count of exactly 1 rules out a non-automatic update.
        connect(&c, &DisplayCtrl::notifyUpdatePanel, &c, [&](bool automatic) { panels += automatic ? 1 : 100; },
                Qt::DirectConnection);
        // The settings and the controller are both pointed at the first screen, so the slider call
        // acts on that screen.
        CSetting::GetInstance()->SetCurrentScreenId(fx.screenIds[0]);
        c.SetCurrentScreenId(fx.screenIds[0]);
        // The true here holds the slider. The same call with false further down releases it.
        c.OnSliderColorTempPos(20, true, false);   // 2500 K
        fx.passBarrier();
        QCOMPARE(fx.target(fx.screenIds[0]).colorTemp, 2500.0);

        // Moving the clock to 20:00 crosses the 18:00 sunset. The barrier lets the controller's
        // step see the new time.
        sysapi::testing::clock::setLocalNow(at(20, 0));
        fx.passBarrier();
        QCOMPARE(panels.load(), 1);
        QVERIFY(c.IsNight());
        // While the slider is held, neither screen is moved to the night value, yet the night
        // state and one automatic update are reported.
        QCOMPARE(fx.target(fx.screenIds[0]).colorTemp, 2500.0);   // not re-targeted
        QCOMPARE(fx.target(fx.screenIds[1]).colorTemp, 6500.0);

        c.OnSliderColorTempPos(20, false, false);
        fx.passBarrier();
        // Released: the schedule takes over again, with the night values.
        QTRY_COMPARE(fx.target(fx.screenIds[0]).colorTemp, double(kNightT));
        QTRY_COMPARE(fx.target(fx.screenIds[1]).colorTemp, double(kNightT));
        // The release itself adds no further panel update.
        QCOMPARE(panels.load(), 1);
    }

    // With the schedule off no time of day is night: switched off at night, the day is in force
    // at once, its values become every screen's target at the next step, and the change is
    // announced once. Until it is on again the steps leave the targets to whoever set them,
    // whatever the clock says; on again at night, the night is back.
    void scheduleOffIsDayAndLeavesTargets()
    {
        useSchedule(PackTimeOfDay(6, 0), PackTimeOfDay(18, 0), PackTimeOfDay(1, 0));
        // The clock is set to 22:00 before the start, so the controller starts at night and the
        // first barrier gives every screen the night targets.
        sysapi::testing::clock::setLocalNow(at(22, 0));
        DisplayCtrl& c = fx.start();
        QVERIFY(c.IsNight());
        fx.passBarrier();
        for (const QString& id : std::as_const(fx.screenIds))
            QCOMPARE(fx.target(id).colorTemp, double(kNightT));
        std::atomic<int> panels {0};
        // Connected only after the night targets are in place, so only the announcements caused by
        // the switch are counted.
        connect(&c, &DisplayCtrl::notifyUpdatePanel, &c, [&](bool) { ++panels; }, Qt::DirectConnection);

        CSetting::GetInstance()->SetEnableSunset(false);
        // IsNight follows the setting at once, before any step has run.
        QVERIFY(!c.IsNight());
        fx.passBarrier();
        QCOMPARE(panels.load(), 1);
        for (const QString& id : std::as_const(fx.screenIds)) {
            QCOMPARE(fx.target(id).colorTemp, double(kDayT));
            QCOMPARE(fx.target(id).brightness, double(kDayB));
        }

        // A target is set by hand on the first screen. The steps at noon and at 23:00 must leave
        // it alone while the schedule is off.
        fx.setTarget(fx.screenIds[0], 4444, 44, DM_Office);
        for (const QDateTime& now : {at(12, 0), at(23, 0)}) {
            sysapi::testing::clock::setLocalNow(now);
            fx.passBarrier();
            QVERIFY(!c.IsNight());
            QCOMPARE(fx.target(fx.screenIds[0]).colorTemp, 4444.0);
            QCOMPARE(fx.target(fx.screenIds[1]).colorTemp, double(kDayT));
        }
        QCOMPARE(panels.load(), 1);

        CSetting::GetInstance()->SetEnableSunset(true);
        // Switched back on at the clock's 23:00, the night state returns at once. The next step
        // announces it (count 2) and sets the night targets again.
        QVERIFY(c.IsNight());
        fx.passBarrier();
        QCOMPARE(panels.load(), 2);
        for (const QString& id : std::as_const(fx.screenIds))
            QCOMPARE(fx.target(id).colorTemp, double(kNightT));
    }

    void previewRunsOneDay_data()
    {
        QTest::addColumn<bool>("transition");
        QTest::newRow("gradual") << true;
        QTest::newRow("without transition") << false;
    }
    void previewRunsOneDay()
    {
        QFETCH(bool, transition);
        useSchedule(PackTimeOfDay(6, 0), PackTimeOfDay(18, 0), PackTimeOfDay(1, 0));
        CSetting::GetInstance()->EnableTransition(transition);
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        // Settling first makes the day values the starting targets, so the preview's change can be
        // measured against them.
        c.SetGammaDirty(true);
        SETTLE(fx);
        QCOMPARE(fx.target(fx.screenIds[0]).colorTemp, double(kDayT));

        std::atomic<int> coldest {kDayT};
        std::atomic<int> stopped {0};
        connect(&c, &DisplayCtrl::UpdateDisplayTips, &c, [&] {
            // At each tips update, the lowest colour temperature of the first screen is recorded
            // from the controller's last values.
            const int t = int(fx.ctrl->GetLastScreenValue().value(fx.screenIds[0]).colorTemp);
            if (t < coldest)
                coldest = t;
        }, Qt::DirectConnection);
        connect(&c, &DisplayCtrl::notifyTransitionPreviewStopped, &c, [&] { ++stopped; }, Qt::DirectConnection);
        c.TransitionPreviewSlots(true);
        // Waits for up to 60 seconds for the preview to stop by itself after running through its
        // simulated day.
        QTRY_COMPARE_WITH_TIMEOUT(stopped.load(), 1, 60000);
        // The simulated day went through the night; without the gradual transition it changed nothing.
        QCOMPARE(coldest.load(), transition ? kNightT : kDayT);
        SETTLE(fx);
        // After the preview, the settled target returns to the day value of the real clock.
        QCOMPARE(fx.target(fx.screenIds[0]).colorTemp, double(kDayT));
        fx.passBarrier();
        // The extra barrier shows that no second stop signal follows.
        QCOMPARE(stopped.load(), 1);
    }

    void previewStoppedEarly()
    {
        useSchedule(PackTimeOfDay(6, 0), PackTimeOfDay(18, 0), PackTimeOfDay(1, 0));
        DisplayCtrl& c = fx.start();
        std::atomic<int> stopped {0};
        connect(&c, &DisplayCtrl::notifyTransitionPreviewStopped, &c, [&] { ++stopped; }, Qt::DirectConnection);
        c.TransitionPreviewSlots(true);
        fx.passBarrier();
        // A preview stopped by the caller sends no stop signal, and the day values are back after
        // settling.
        c.TransitionPreviewSlots(false);
        c.SetGammaDirty(true);
        SETTLE(fx);
        QCOMPARE(fx.target(fx.screenIds[0]).colorTemp, double(kDayT));
        QCOMPARE(stopped.load(), 0);
    }

    void fetchedTimesAreStored_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("autoLocation");
        QTest::addColumn<bool>("autoDst");
        QTest::addColumn<int>("sunsetHour");
        QTest::addColumn<quint32>("sunrise");
        QTest::addColumn<quint32>("sunset");
        const QDate winter(2024, 1, 15), summer(2024, 7, 15);
        const quint32 unchangedRise = PackTimeOfDay(6, 0), unchangedSet = PackTimeOfDay(18, 0);
        // The fetched times are 07:05:59 and the given hour with :40:10. Only hours and minutes
        // are stored, and the seconds do not round the minute up, so winter without a shift gives
        // 07:05 and 16:40.
        QTest::newRow("winter") << winter << true << true << true << 16 << PackTimeOfDay(7, 5) << PackTimeOfDay(16, 40);
        // In summer, with the automatic daylight option, one hour is added: 08:05 and 21:40.
        QTest::newRow("summer") << summer << true << true << true << 20 << PackTimeOfDay(8, 5) << PackTimeOfDay(21, 40);
        // 23:40 plus the daylight hour is kept as 24:40 instead of wrapping to 00:40.
        QTest::newRow("summer past midnight") << summer << true << true << true << 23 << PackTimeOfDay(8, 5)
                                              << PackTimeOfDay(24, 40);
        QTest::newRow("summer, option off") << summer << true << true << false << 20 << PackTimeOfDay(7, 5)
                                            << PackTimeOfDay(20, 40);
        // With the schedule off or the location set by hand, the fetch must leave the settings at
        // the 06:00 and 18:00 this row expects.
        QTest::newRow("schedule off") << summer << false << true << true << 20 << unchangedRise << unchangedSet;
        QTest::newRow("manual location") << summer << true << false << true << 20 << unchangedRise << unchangedSet;
    }
    void fetchedTimesAreStored()
    {
        QFETCH(QDate, date);
        QFETCH(bool, schedule);
        QFETCH(bool, autoLocation);
        QFETCH(bool, autoDst);
        QFETCH(int, sunsetHour);
        QFETCH(quint32, sunrise);
        QFETCH(quint32, sunset);
        CSetting* s = CSetting::GetInstance();
        s->SetEnableSunset(schedule);
        s->EnableAutoLocation(autoLocation);
        s->EnableAutoDaylightSavingTime(autoDst);
        sysapi::testing::clock::setLocalNow(QDateTime(date, QTime(12, 0)));
        DisplayCtrl& c = fx.start();
        // The fetched sunrise and sunset are handed to the running controller, which decides
        // whether and how to store them.
        c.FetchSunriseSunsetCompleted({7, 5, 59}, {sunsetHour, 40, 10});
        QCOMPARE(s->GetSunrise(), sunrise);
        QCOMPARE(s->GetSunset(), sunset);
        // Only when the fetch is stored is the file checked, for the packed sunset as a decimal
        // string.
        if (schedule && autoLocation)
            QCOMPARE(fileValue(QStringLiteral("screen"), QStringLiteral("new_sunset2")), QString::number(sunset));
    }

    // Times computed in standard time are stored with the zone's real daylight shift while
    // the option is on, and saved.
    void storedWithTheRealDaylightShift_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("option");
        QTest::addColumn<int>("sunsetHour");
        QTest::addColumn<quint32>("sunrise");
        QTest::addColumn<quint32>("sunset");
        // January is summer at Lord Howe, so that row uses a January date.
        const QDate berlinSummer(2024, 7, 15), berlinWinter(2024, 1, 15), howeSummer(2024, 1, 15);
        // The times are computed without daylight saving, and Berlin's summer hour moves them to
        // 06:05 and 21:40. With the option off, or in winter, they stay at 05:05 and 20:40.
        QTest::newRow("summer") << QByteArray("Europe/Berlin") << berlinSummer << true << 20 << PackTimeOfDay(6, 5)
                                << PackTimeOfDay(21, 40);
        QTest::newRow("summer, option off") << QByteArray("Europe/Berlin") << berlinSummer << false << 20
                                            << PackTimeOfDay(5, 5) << PackTimeOfDay(20, 40);
        QTest::newRow("winter") << QByteArray("Europe/Berlin") << berlinWinter << true << 20 << PackTimeOfDay(5, 5)
                                << PackTimeOfDay(20, 40);
        QTest::newRow("summer, past midnight") << QByteArray("Europe/Berlin") << berlinSummer << true << 23
                                               << PackTimeOfDay(6, 5) << PackTimeOfDay(24, 40);
        // Lord Howe shifts by half an hour: 05:05 becomes 05:35, and 23:40 becomes 24:10.
        QTest::newRow("half-hour shift") << QByteArray("Australia/Lord_Howe") << howeSummer << true << 23
                                         << PackTimeOfDay(5, 35) << PackTimeOfDay(24, 10);
    }
    void storedWithTheRealDaylightShift()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(bool, option);
        QFETCH(int, sunsetHour);
        QFETCH(quint32, sunrise);
        QFETCH(quint32, sunset);
        qputenv("TZ", zone);
        tzset();
        // Puts the zone back to Berlin when the function returns, including a return caused by a
        // failed QCOMPARE, so the later tests keep their zone.
        const auto restoreZone = qScopeGuard([] {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        });
        CSetting* s = CSetting::GetInstance();
        s->EnableAutoDaylightSavingTime(option);
        sysapi::testing::clock::setLocalNow(QDateTime(date, QTime(12, 0)));
        // Called directly, without starting the controller. The settings and the file have to hold
        // the shifted values afterwards.
        common_funs::StoreSunriseSunset({5, 5, 59}, {sunsetHour, 40, 10});
        QCOMPARE(s->GetSunrise(), sunrise);
        QCOMPARE(s->GetSunset(), sunset);
        QCOMPARE(fileValue(QStringLiteral("screen"), QStringLiteral("new_sunrise2")), QString::number(sunrise));
        QCOMPARE(fileValue(QStringLiteral("screen"), QStringLiteral("new_sunset2")), QString::number(sunset));
    }

    // Far north in summer the daylight hour pushes the sunset past midnight: it is stored with
    // hour 24, and the day still runs from sunrise to that sunset.
    void sunsetPastMidnightKeepsTheDay_data()
    {
        QTest::addColumn<float>("latitude");
        QTest::addColumn<float>("longitude");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("zone");
        // These are clock times as stored. A sunset past midnight carries hour 24 or 25.
        QTest::addColumn<QString>("sunrise");   // clock time stored
        QTest::addColumn<QString>("sunset");
        const QDate solstice(2024, 6, 21);
        QTest::newRow("Oulu") << 65.012f << 25.465f << solstice << QByteArray("Europe/Helsinki") << "02:18" << "24:21";
        QTest::newRow("Fairbanks") << 64.838f << -147.716f << solstice << QByteArray("America/Anchorage") << "02:57" << "24:47";
        QTest::newRow("Nuuk") << 64.181f << -51.694f << solstice << QByteArray("America/Nuuk") << "03:53" << "25:03";
        QTest::newRow("Berlin") << 52.520f << 13.405f << solstice << QByteArray("Europe/Berlin") << "04:43" << "21:33";
        QTest::newRow("Dublin") << 53.350f << -6.260f << solstice << QByteArray("Europe/Dublin") << "04:56" << "21:57";
    }
    void sunsetPastMidnightKeepsTheDay()
    {
        QFETCH(float, latitude);
        QFETCH(float, longitude);
        QFETCH(QDate, date);
        QFETCH(QByteArray, zone);
        QFETCH(QString, sunrise);
        QFETCH(QString, sunset);
        qputenv("TZ", zone);
        tzset();
        const auto restoreZone = qScopeGuard([] {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        });
        CSetting* s = CSetting::GetInstance();
        s->SetEnableSunset(true);
        s->EnableAutoLocation(true);
        s->EnableAutoDaylightSavingTime(true);
        s->SetTransitionDuration(PackTimeOfDay(1, 0));
        sysapi::testing::clock::setLocalNow(QDateTime(date, QTime(12, 0)));
        SolarTimes::TimeSpan rise, set;
        // The times are computed for the zone just set through TZ and then passed to the
        // controller as if they had been fetched.
        QVERIFY(SolarTimes::ComputeSunriseSunset(date, latitude, longitude, QTimeZone::systemTimeZone(), rise, set));
        DisplayCtrl& c = fx.start();
        c.FetchSunriseSunsetCompleted(rise, set);

        // Parses "hh:mm" into minutes, allowing hours above 23: "25:03" gives 1503.
        const auto minutesOf = [](const QString& hhmm) {
            const QStringList parts = hhmm.split(':');
            return parts[0].toInt() * 60 + parts[1].toInt();
        };
        const int storedRise = int(PackedHour(s->GetSunrise()) * 60 + PackedMinute(s->GetSunrise()));
        const int storedSet = int(PackedHour(s->GetSunset()) * 60 + PackedMinute(s->GetSunset()));
        // Up to 3 minutes of difference from the listed time is accepted.
        QVERIFY2(std::abs(storedRise - minutesOf(sunrise)) <= 3, qPrintable(QString::number(storedRise)));
        QVERIFY2(std::abs(storedSet - minutesOf(sunset)) <= 3, qPrintable(QString::number(storedSet)));

        // Day and night around the stored times, on the clock of the same day.
        const QDateTime midnight(date, QTime(0, 0));
        const auto isNightAt = [&](int minuteOfDay) {
            // The minute count is wrapped to the clock, so a stored 24:21 plus 15 minutes, which
            // is 1476, is tested at 00:36 of the same date.
            sysapi::testing::clock::setLocalNow(midnight.addSecs(qint64(minuteOfDay % (24 * 60)) * 60));
            return dayTimeUtils::CurrentIsNightTime();
        };
        QVERIFY(!isNightAt(12 * 60));
        QVERIFY(!isNightAt(storedSet - 15));
        QVERIFY(isNightAt(storedSet + 15));
        QVERIFY(isNightAt(storedRise - 15));
        QVERIFY(!isNightAt(storedRise + 15));
        // The gradual change around the stored times: half way half an hour into either window,
        // a sunset window across midnight too.
        const auto valueAt = [&](int minuteOfDay) {
            return c.InterpolateValue(kDayT, kNightT, midnight.addSecs(qint64(minuteOfDay % (24 * 60)) * 60));
        };
        // (5000 + 3700 + 1) / 2 = 4350. This is the half way point that clockValue's rounding
        // gives for these values.
        const int halfWay = (kDayT + kNightT + 1) / 2;
        QCOMPARE(valueAt(12 * 60), kDayT);
        QCOMPARE(valueAt(storedRise + 30), halfWay);
        // With a sunset at 24:47, 30 minutes earlier is 00:17 on the clock, half way through a
        // sunset window that crosses midnight.
        QCOMPARE(valueAt(storedSet - 30), halfWay);
        QCOMPARE(valueAt(storedSet + 15), kNightT);
    }
};

// Creates the application object and runs every private slot of the test class, each data row
// separately.
QTEST_MAIN(TestDisplaySchedule)
#include "tst_displayschedule.moc"
