/*
 * Tests the geolocation lookup, which asks four IP location services in a fixed order and takes
 * the first reply its parser accepts. While FakeGeoServices (and here ThreadedAnswer) exist, fake
 * local services replace the real hosts. Tests script each fake's status, body or silence, then
 * check the position returned, which services were asked under which paths, and how long time-outs
 * took. The parsers are also called directly on parsed JSON. This fixes which keys, value types
 * and ranges each accepts, and that a rejected reply leaves the value untouched.
 */
#include "display/geolocation.h"
#include "geoservices.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QTest>

#include <cjson/cJSON.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// Selects which of the four parser methods a parsers row calls.
enum ParserId { IpApi, MyIp, Common, IpFn };

// Starting value for latitude and longitude, so a test can tell that the code under test left a
// value alone.
constexpr float kUnset = -999.0f;

// A service on its own thread that answers one request at once, so it can answer while the
// thread doing the lookup is busy.
class ThreadedAnswer
{
public:
    explicit ThreadedAnswer(QByteArray body) : m_body(std::move(body))
    {
        // Binds a loopback socket to port 0 so the system picks a free port, which getsockname
        // then reads back for origin(). The serving thread starts only after the socket listens.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serveOne(); });
    }
    // Shutting the socket down before the join ends an accept that no client reached. serveOne
    // then returns with client < 0, and the join does not hang.
    ~ThreadedAnswer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    void serveOne()
    {
        // Serves one connection only. It reads until the blank line that ends the HTTP headers (or
        // until the peer stops), ignores what was asked, and sends a 200 JSON reply.
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0)
            return;
        QByteArray request;
        char buffer[1024];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        // Content-Length is the body's byte count, and Connection: close tells the client the
        // socket ends after this reply.
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                 + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
        (void)!::write(client, reply.constData(), static_cast<size_t>(reply.size()));
        ::close(client);
    }

    QByteArray m_body;
    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace

class TestGeoLocation : public QObject
{
    Q_OBJECT

private slots:
    void servicesKeepTheirPathsWhenPointedElsewhere();
    void parsers_data();
    void parsers();
    void lookup_data();
    void lookup();
    void silentServiceTimesOutAfterItsFullTime();
    void allSilentServicesChainAndFail();
    void answerThatArrivesWithTheTimeoutCounts();
};

void TestGeoLocation::servicesKeepTheirPathsWhenPointedElsewhere()
{
    {
        // Made inside a block so this instance exists before any fakes do.
        const CGeoLocation builtIn;
        const QStringList urls = builtIn.ServiceUrls();
        QCOMPARE(urls.size(), 4);
        // Order, schemes, paths and query are fixed; only the hosts are a build choice.
        QCOMPARE(QUrl(urls[0]).scheme(), QStringLiteral("http"));
        QCOMPARE(QUrl(urls[0]).path(), QStringLiteral("/json"));
        QCOMPARE(QUrl(urls[1]).scheme(), QStringLiteral("https"));
        QCOMPARE(QUrl(urls[1]).path(), QStringLiteral("/en"));
        QCOMPARE(QUrl(urls[1]).query(), QStringLiteral("json"));
        for (int i : {2, 3}) {
            QCOMPARE(QUrl(urls[i]).scheme(), QStringLiteral("https"));
            QCOMPARE(QUrl(urls[i]).path(), QStringLiteral("/json/"));
        }
    }
    FakeGeoServices fakes;
    const CGeoLocation hooked;
    const QStringList urls = hooked.ServiceUrls();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(QUrl(urls[i]).host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(QUrl(urls[i]).port(), QUrl(fakes[i].origin()).port());
    }
    QCOMPARE(QUrl(urls[1]).query(), QStringLiteral("json"));
}

void TestGeoLocation::parsers_data()
{
    QTest::addColumn<int>("parser");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");

    // IpApi takes numeric lat/lon and matches the keys regardless of case. Texts, a missing key,
    // non-JSON and an empty body all fail.
    QTest::newRow("lat/lon numbers") << int(IpApi) << QByteArray(R"({"lat":52.52,"lon":13.40})") << true << 52.52f << 13.4f;
    QTest::newRow("lat/lon in capitals") << int(IpApi) << QByteArray(R"({"LAT":-1.5,"Lon":-2.25})") << true << -1.5f << -2.25f;
    QTest::newRow("lat/lon as texts") << int(IpApi) << QByteArray(R"({"lat":"52.5","lon":"13.4"})") << false << kUnset << kUnset;
    QTest::newRow("lon missing") << int(IpApi) << QByteArray(R"({"lat":52.5})") << false << kUnset << kUnset;
    QTest::newRow("not JSON") << int(IpApi) << QByteArray("<html>busy</html>") << false << kUnset << kUnset;
    QTest::newRow("empty body") << int(IpApi) << QByteArray() << false << kUnset << kUnset;

    // MyIp wants a location object whose latitude and longitude are texts. Spaces before and words
    // after the number are accepted, so " 48.1 N" reads as 48.1. Numbers or top-level keys fail.
    QTest::newRow("location texts") << int(MyIp) << QByteArray(R"({"location":{"latitude":"52.5","longitude":"-13.25"}})") << true << 52.5f << -13.25f;
    QTest::newRow("location texts with trailing words")
        << int(MyIp) << QByteArray(R"({"Location":{"LATITUDE":" 48.1 N","longitude":"13.4 E"}})") << true << 48.1f << 13.4f;
    QTest::newRow("location numbers") << int(MyIp) << QByteArray(R"({"location":{"latitude":52.5,"longitude":13.4}})") << false << kUnset << kUnset;
    QTest::newRow("location not an object") << int(MyIp) << QByteArray(R"({"location":"Berlin"})") << false << kUnset << kUnset;
    QTest::newRow("top-level texts only") << int(MyIp) << QByteArray(R"({"latitude":"52.5","longitude":"13.4"})") << false << kUnset << kUnset;

    // Common takes only numeric latitude and longitude keys; null or lat/lon keys fail.
    QTest::newRow("latitude/longitude numbers") << int(Common) << QByteArray(R"({"latitude":-33.87,"longitude":151.21})") << true << -33.87f << 151.21f;
    QTest::newRow("lat/lon keys for common") << int(Common) << QByteArray(R"({"lat":1,"lon":2})") << false << kUnset << kUnset;
    QTest::newRow("latitude null") << int(Common) << QByteArray(R"({"latitude":null,"longitude":2})") << false << kUnset << kUnset;

    // IpFn reads the coordinates inside an ip object.
    QTest::newRow("ip object") << int(IpFn) << QByteArray(R"({"ip":{"latitude":1.25,"longitude":2.5}})") << true << 1.25f << 2.5f;
    // Positions that cannot be: a value that is no number at all, not finite, or off the globe.
    QTest::newRow("latitude overflows to infinity") << int(IpApi) << QByteArray(R"({"lat":1e999,"lon":0})") << false << kUnset << kUnset;
    QTest::newRow("longitude overflows to minus infinity") << int(IpApi) << QByteArray(R"({"lat":0,"lon":-1e999})") << false << kUnset << kUnset;
    QTest::newRow("latitude 91") << int(IpApi) << QByteArray(R"({"lat":91,"lon":0})") << false << kUnset << kUnset;
    QTest::newRow("longitude 180.5") << int(IpApi) << QByteArray(R"({"lat":0,"lon":180.5})") << false << kUnset << kUnset;
    // Ranges are inclusive: latitude -90..90 and longitude -180..180. So -90 and 180 pass, while
    // 91, -90.01 and 180.5 fail.
    QTest::newRow("the poles and the date line") << int(IpApi) << QByteArray(R"({"lat":-90,"lon":180})") << true << -90.0f << 180.0f;
    QTest::newRow("latitude text nan") << int(MyIp) << QByteArray(R"({"location":{"latitude":"nan","longitude":"0"}})") << false << kUnset << kUnset;
    QTest::newRow("longitude text inf") << int(MyIp) << QByteArray(R"({"location":{"latitude":"1","longitude":"inf"}})") << false << kUnset << kUnset;
    // 6e895 overflows a double to infinity, so it is rejected just like "inf".
    QTest::newRow("longitude text 6e895") << int(MyIp) << QByteArray(R"({"location":{"latitude":"1","longitude":"6e895"}})") << false << kUnset << kUnset;
    QTest::newRow("latitude text -90.01") << int(MyIp) << QByteArray(R"({"location":{"latitude":"-90.01","longitude":"0"}})") << false << kUnset << kUnset;
    QTest::newRow("empty texts") << int(MyIp) << QByteArray(R"({"location":{"latitude":"","longitude":""}})") << false << kUnset << kUnset;
    QTest::newRow("longitude text without a number") << int(MyIp) << QByteArray(R"({"location":{"latitude":"48.1","longitude":"no number"}})") << false << kUnset << kUnset;
    QTest::newRow("common latitude 1e300") << int(Common) << QByteArray(R"({"latitude":1e300,"longitude":0})") << false << kUnset << kUnset;
    QTest::newRow("ip latitude -91") << int(IpFn) << QByteArray(R"({"ip":{"latitude":-91,"longitude":0}})") << false << kUnset << kUnset;

    // When ip is a text, the top-level numbers are not read.
    QTest::newRow("ip as text") << int(IpFn) << QByteArray(R"({"ip":"1.2.3.4","latitude":1,"longitude":2})") << false << kUnset << kUnset;
}

void TestGeoLocation::parsers()
{
    QFETCH(int, parser);
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(float, latitude);
    QFETCH(float, longitude);

    const CGeoLocation location;
    // cJSON_Parse returns null for the non-JSON and empty rows, so the parser is handed a null
    // root there.
    cJSON* root = cJSON_Parse(json.constData());
    CGeoLocation::GeoValue value;
    value.latitude = kUnset;
    value.longitude = kUnset;
    bool result = false;
    switch (parser) {
    case IpApi: result = location.Parser_IPAPI(root, value); break;
    case MyIp: result = location.Parser_MYIP(root, value); break;
    case Common: result = location.CommonParser(root, value); break;
    case IpFn: result = location.Parser_IPFN(root, value); break;
    }
    // root is freed before the checks, because a failing QCOMPARE returns from the test early.
    cJSON_Delete(root);

    QCOMPARE(result, ok);
    // A rejected reply leaves the value as it was.
    QCOMPARE(value.latitude, latitude);
    QCOMPARE(value.longitude, longitude);
}

// Registers QList<int> with the meta-type system so it can serve as a test column.
Q_DECLARE_METATYPE(QList<int>)

void TestGeoLocation::lookup_data()
{
    QTest::addColumn<QList<int>>("statuses"); // per service: 200/500 answer, 0 closes the connection
    QTest::addColumn<QList<QByteArray>>("bodies");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<QList<int>>("asked");

    // Each body is shaped for one service's parser: first for service 0, second for service 1,
    // common for services 2 and 3.
    const QByteArray first = R"({"lat":52.52,"lon":13.40})";
    const QByteArray second = R"({"location":{"latitude":"48.2","longitude":"16.37"}})";
    const QByteArray secondAsNumbers = R"({"location":{"latitude":48.2,"longitude":16.37}})";
    const QByteArray common = R"({"latitude":-33.87,"longitude":151.21})";
    const QByteArray junk = "Service Unavailable";

    // asked counts the requests each fake must see. The lookup stops at the first accepted reply,
    // so later services stay at 0.
    QTest::newRow("first answers, nobody else asked")
        << QList<int>{200, 200, 200, 200} << QList<QByteArray>{first, second, common, common}
        << true << 52.52f << 13.4f << QList<int>{1, 0, 0, 0};
    QTest::newRow("capital keys accepted")
        << QList<int>{200, 200, 200, 200} << QList<QByteArray>{R"({"LAT":40.5,"LON":-74.25})", second, common, common}
        << true << 40.5f << -74.25f << QList<int>{1, 0, 0, 0};
    // A non-200 status is skipped even when its body holds a valid position.
    QTest::newRow("HTTP error skipped even with a position in it")
        << QList<int>{500, 200, 200, 200} << QList<QByteArray>{first, second, common, common}
        << true << 48.2f << 16.37f << QList<int>{1, 1, 0, 0};
    QTest::newRow("connection dropped, then texts")
        << QList<int>{0, 200, 200, 200} << QList<QByteArray>{first, second, common, common}
        << true << 48.2f << 16.37f << QList<int>{-1, 1, 0, 0};
    // junk fails the first parser and numeric location values fail the second. The third accepts,
    // so the fourth is never asked.
    QTest::newRow("numbers where texts belong are rejected")
        << QList<int>{200, 200, 200, 200} << QList<QByteArray>{junk, secondAsNumbers, common, first}
        << true << -33.87f << 151.21f << QList<int>{1, 1, 1, 0};
    QTest::newRow("only the last one answers")
        << QList<int>{200, 404, 200, 200} << QList<QByteArray>{"{}", second, first, common}
        << true << -33.87f << 151.21f << QList<int>{1, 1, 1, 1};
    // An impossible position is no answer: the next service is asked.
    QTest::newRow("infinite latitude, then texts")
        << QList<int>{200, 200, 200, 200} << QList<QByteArray>{R"({"lat":1e999,"lon":0})", second, common, common}
        << true << 48.2f << 16.37f << QList<int>{1, 1, 0, 0};
    QTest::newRow("latitude 91, then NaN texts, then common")
        << QList<int>{200, 200, 200, 200}
        << QList<QByteArray>{R"({"lat":91,"lon":0})", R"({"location":{"latitude":"nan","longitude":"0"}})", common, first}
        << true << -33.87f << 151.21f << QList<int>{1, 1, 1, 0};
    // The third body has a text longitude, which its parser rejects, so only the fourth service
    // gives a position.
    QTest::newRow("empty texts are no position")
        << QList<int>{503, 200, 200, 200}
        << QList<QByteArray>{first, R"({"location":{"latitude":"","longitude":""}})", R"({"latitude":0,"longitude":"6e895"})", common}
        << true << -33.87f << 151.21f << QList<int>{1, 1, 1, 1};
    // When no reply is accepted, GetValue returns false and the value stays unset.
    QTest::newRow("none answers usefully")
        << QList<int>{500, 200, 200, 503} << QList<QByteArray>{first, junk, first, common}
        << false << kUnset << kUnset << QList<int>{1, 1, 1, 1};
}

void TestGeoLocation::lookup()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(bool, ok);
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(QList<int>, asked);

    // The fakes live only for this scope, and while they exist the service URLs point at them.
    FakeGeoServices fakes;
    for (int i = 0; i < 4; ++i) {
        // Status 0 makes a fake close the connection instead of answering.
        if (statuses[i] == 0)
            fakes[i].setMode(FakeGeoService::Mode::Close);
        else
            fakes[i].answer(bodies[i], statuses[i]);
    }

    CGeoLocation location;
    CGeoLocation::GeoValue value;
    value.latitude = kUnset;
    value.longitude = kUnset;
    QCOMPARE(location.GetValue(value), ok);
    QCOMPARE(value.latitude, latitude);
    QCOMPARE(value.longitude, longitude);

    // Paths each fake must have seen; the second service's includes its query.
    const QStringList paths = {QStringLiteral("/json"), QStringLiteral("/en?json"),
                               QStringLiteral("/json/"), QStringLiteral("/json/")};
    for (int i = 0; i < 4; ++i) {
        const QStringList& seen = fakes[i].requests();
        if (asked[i] < 0) // a dropped connection may be retried once by the network stack
            QVERIFY2(!seen.isEmpty(), qPrintable(QString::number(i)));
        else
            QCOMPARE(seen.size(), asked[i]);
        for (const QString& path : seen)
            QCOMPARE(path, paths[i]);
    }
}

// Service 0 never answers, so the lookup waits out its full time-out before moving to service 1.
// Service 2 is never reached.
void TestGeoLocation::silentServiceTimesOutAfterItsFullTime()
{
    FakeGeoServices fakes;
    fakes[0].setMode(FakeGeoService::Mode::Silent);
    fakes[1].answer(R"({"location":{"latitude":"1.5","longitude":"2.5"}})");

    CGeoLocation location;
    CGeoLocation::GeoValue value;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(location.GetValue(value));
    const qint64 ms = elapsed.elapsed();
    QCOMPARE(value.latitude, 1.5f);
    // Timers may fire up to 5 % early.
    QVERIFY2(ms >= 1400 && ms < 3000, qPrintable(QString::number(ms)));
    QCOMPARE(fakes[0].requests().size(), 1);
    QCOMPARE(fakes[2].requests().size(), 0);
}

void TestGeoLocation::allSilentServicesChainAndFail()
{
    FakeGeoServices fakes;
    // Fakes with nothing scripted stay silent. With a 150 ms time-out the four waits chain, taking
    // at least 4 × 140 ms (150 less the 5 % early margin, rounded down) before failing, and each
    // fake gets one request.
    CGeoLocation::SetTimeoutForTesting(150);
    CGeoLocation location;
    CGeoLocation::GeoValue value;
    value.latitude = kUnset;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!location.GetValue(value));
    const qint64 ms = elapsed.elapsed();
    QVERIFY2(ms >= 4 * 140 && ms < 2000, qPrintable(QString::number(ms)));
    // A failed lookup leaves latitude unset.
    QCOMPARE(value.latitude, kUnset);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fakes[i].requests().size(), 1);
}

void TestGeoLocation::answerThatArrivesWithTheTimeoutCounts()
{
    // The lookup thread is busy past the time-out while the answer arrives, so the answer and the
    // time-out are handled in the same turn of its loop. A finished reply is an answer, whatever
    // the timer did meanwhile.
    const ThreadedAnswer answer(R"({"lat":10.5,"lon":20.25})");
    FakeGeoServices others;
    // The first service is the ThreadedAnswer, which replies from its own thread. The other three
    // are fakes that must not be asked.
    CGeoLocation::SetServiceOriginsForTesting(
        {answer.origin(), others[1].origin(), others[2].origin(), others[3].origin()});
    CGeoLocation::SetTimeoutForTesting(100);
    CGeoLocation location;

    // Queued on this thread's event loop, the 400 ms sleep blocks it past the 100 ms time-out
    // while the reply arrives. Both are then pending when the loop runs again.
    QTimer::singleShot(0, [] { QThread::msleep(400); });
    CGeoLocation::GeoValue value;
    QVERIFY(location.GetValue(value));
    QCOMPARE(value.latitude, 10.5f);
    QCOMPARE(value.longitude, 20.25f);
    QCOMPARE(others[1].requests().size(), 0);
}

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestGeoLocation)
#include "tst_geolocation.moc"
