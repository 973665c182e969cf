// The main window's start-up work that depends on the zone and the network: the one-shot
// sunrise/sunset thread and the daylight-saving option, each case in its own time zone.

#include "shell/mainwindow.h"

#include "core/csetting.h"
#include "display/solartimes.h"
#include "sysapi/testing/clock_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/core/settingsfixture.h"

#include <QTimeZone>
#include <QTest>

#include <ctime>

namespace {

// A position west of its zone, where the summer sunset falls after 23:00 standard time.
constexpr double kLatitude = 55.0;
// With the Europe/Berlin zone used below, this position lies far west of the zone's own meridian,
// so the June sunset computed here falls at 23:xx standard time, which the first test row checks.
constexpr double kLongitude = -22.0;
// Stored by init before each test. A test that still reads these afterwards knows the window
// stored no times of its own.
const PackedTimeOfDay kSentinelSunrise = PackTimeOfDay(7, 7);
const PackedTimeOfDay kSentinelSunset = PackTimeOfDay(19, 19);

// tzset makes the C library's local-time functions read the new TZ value. cleanup puts the
// previous value back and calls tzset again.
void useSystemZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestMainWindowStartup : public QObject {
    Q_OBJECT
private:
    // qgetenv gives an empty value both for an unset TZ and for one set to empty, so hadTz is what
    // tells cleanup whether to restore the value or unset it.
    QByteArray savedTz;
    bool hadTz = false;

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }

    // Every test starts with the schedule and automatic location on and with the sentinel times
    // stored. Any other time found later was written by the window.
    void init()
    {
        hadTz = qEnvironmentVariableIsSet("TZ");
        savedTz = qgetenv("TZ");
        CSetting* settings = CSetting::GetInstance();
        settings->EnableAutoUpdate(false);
        settings->SetEnableSunset(true);
        settings->EnableAutoLocation(true);
        settings->SetSunrise(kSentinelSunrise);
        settings->SetSunset(kSentinelSunset);
    }

    void cleanup()
    {
        if (hadTz)
            qputenv("TZ", savedTz);
        else
            qunsetenv("TZ");
        tzset();
        // Undoes the fixed local time set by sunriseAndSunsetStoredAtStart, so later tests run on
        // the real clock.
        sysapi::testing::clock::useRealTime();
    }

    void sunriseAndSunsetStoredAtStart_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("autoDaylight");
        QTest::addColumn<int>("shiftHours");
        // shiftHours is 1 only for summer with the daylight option on. A 23:xx standard-time
        // sunset is then expected as hour 24 on the clock.
        QTest::newRow("summer, daylight option on: 23:xx reaches hour 24") << QDate(2025, 6, 21) << true << 1;
        QTest::newRow("summer, daylight option off") << QDate(2025, 6, 21) << false << 0;
        QTest::newRow("winter, daylight option on") << QDate(2025, 1, 15) << true << 0;
    }

    void sunriseAndSunsetStoredAtStart()
    {
        QFETCH(QDate, date);
        QFETCH(bool, autoDaylight);
        QFETCH(int, shiftHours);
        useSystemZone("Europe/Berlin");
        sysapi::testing::clock::setLocalNow(QDateTime(date, QTime(12, 0)));
        CSetting::GetInstance()->EnableAutoDaylightSavingTime(autoDaylight);
        LocalEndpoints servers;
        servers.answerGeo(kLatitude, kLongitude);

        SolarTimes::TimeSpan sunrise, sunset;
        // These are the reference times, before any daylight shift, that the values stored by the
        // window are checked against.
        SolarTimes::ComputeSunriseSunset(date, float(kLatitude), float(kLongitude), QTimeZone::systemTimeZone(),
                                         sunrise, sunset);
        if (date.month() == 6)
            QCOMPARE(sunset.hour, 23);   // the row really crosses midnight with the shift

        { MainWindow window; }   // the destructor waits for the start-up thread
        CSetting* settings = CSetting::GetInstance();
        // The first geo service, which answers with kLatitude/kLongitude, must have been asked.
        // The stored times therefore rest on that position.
        QVERIFY(!servers.geo[0].records().isEmpty());
        // The sunset keeps its hour past midnight: 23:xx standard time is 24:xx on the clock.
        const auto expected = [shiftHours](const SolarTimes::TimeSpan& t) {
            // For example, a sunset of 23:10 with a shift of 1 packs as PackTimeOfDay(24, 10). The
            // hour goes past 23 instead of wrapping to 0.
            return PackTimeOfDay(quint32(t.hour + shiftHours), quint32(t.minute));
        };
        QCOMPARE(settings->GetSunrise(), expected(sunrise));
        QCOMPARE(settings->GetSunset(), expected(sunset));
        if (shiftHours == 1)
            QCOMPARE(PackedHour(settings->GetSunset()), 24u);
        // The saved file holds the packed number itself, written out in decimal.
        QCOMPARE(fileValue("screen", "new_sunset2"), QString::number(expected(sunset)));
    }

    void nothingStoredWithoutAPosition_data()
    {
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("autoLocation");
        QTest::addColumn<int>("geoMode");   // LocalHttpServer::Mode of every service
        // lookups is the number of geo services that got a request. It is 0 when no lookup is made
        // at all, and 4 when every service fails and each is tried in turn.
        QTest::addColumn<int>("lookups");
        QTest::newRow("schedule off") << false << true << int(LocalHttpServer::Mode::Answer) << 0;
        QTest::newRow("automatic location off") << true << false << int(LocalHttpServer::Mode::Answer) << 0;
        QTest::newRow("no service answers") << true << true << int(LocalHttpServer::Mode::Close) << 4;
        QTest::newRow("silent services time out") << true << true << int(LocalHttpServer::Mode::Silent) << 4;
    }

    void nothingStoredWithoutAPosition()
    {
        QFETCH(bool, schedule);
        QFETCH(bool, autoLocation);
        QFETCH(int, geoMode);
        QFETCH(int, lookups);
        useSystemZone("Europe/Berlin");
        CSetting* settings = CSetting::GetInstance();
        settings->SetEnableSunset(schedule);
        settings->EnableAutoLocation(autoLocation);
        LocalEndpoints servers;
        for (LocalHttpServer& service : servers.geo) {
            if (LocalHttpServer::Mode(geoMode) == LocalHttpServer::Mode::Answer)
                service.answer(R"({"lat": 50, "lon": 8, "latitude": 50, "longitude": 8})");
            else
                service.setMode(LocalHttpServer::Mode(geoMode));
        }
        if (LocalHttpServer::Mode(geoMode) == LocalHttpServer::Mode::Silent)
            CGeoLocation::SetTimeoutForTesting(300);   // four services waited for in turn
        { MainWindow window; }
        int asked = 0;
        // A service counts once if it recorded any request, however many it got.
        for (const LocalHttpServer& service : servers.geo)
            asked += service.records().isEmpty() ? 0 : 1;
        QCOMPARE(asked, lookups);
        // The sentinels are still there, so a failed or skipped lookup stored no sunrise or
        // sunset.
        QCOMPARE(settings->GetSunrise(), kSentinelSunrise);
        QCOMPARE(settings->GetSunset(), kSentinelSunset);
    }

    // A zone without daylight saving switches the option off and saves, at every start.
    void daylightOptionFollowsTheZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Asia/Tokyo") << QByteArray("Asia/Tokyo") << false;
        QTest::newRow("UTC") << QByteArray("UTC") << false;
        QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << true;
        QTest::newRow("Australia/Sydney") << QByteArray("Australia/Sydney") << true;
    }

    void daylightOptionFollowsTheZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, kept);
        useSystemZone(zone);
        CSetting* settings = CSetting::GetInstance();
        settings->SetEnableSunset(false);
        // The option is switched on again before each of two starts. The second start shows that
        // the zone check runs at every start, not only the first.
        for (int start = 0; start < 2; ++start) {
            settings->EnableAutoDaylightSavingTime(true);
            LocalEndpoints servers;
            MainWindow window;
            QCOMPARE(settings->IsEnableAutoDaylightSavingTime(), kept);
            // Only a zone without daylight saving turns the option off, so only then is the saved
            // value checked.
            if (!kept)
                QCOMPARE(fileValue("screen", "daylight_saving_time"), QString("0"));
        }
    }
};

QTEST_MAIN(TestMainWindowStartup)
#include "tst_mainwindowstartup.moc"
