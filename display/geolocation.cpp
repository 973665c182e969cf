/*
 * Finds an approximate position by asking geolocation services over HTTP, one at a time.
 * RegisterProc pairs each service address with the member parser for its JSON shape. GetValue
 * sends a request and waits for the reply in a nested event loop bounded by a timer. It then
 * parses the body into a cJSON tree and hands it to that service's parser, stopping at the first
 * position that passes the range check. Process-wide test overrides, guarded by a mutex, change
 * the addresses and the timeout that objects read when they are built.
 */
#include "geolocation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cjson/cJSON.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>

// The service addresses are build settings (see display/CMakeLists.txt).
#if !defined(SFL_GEO_SERVICE_1) || !defined(SFL_GEO_SERVICE_2) || !defined(SFL_GEO_SERVICE_3) \
    || !defined(SFL_GEO_SERVICE_4)
#error "the geolocation service addresses must be defined by the build"
#endif

namespace {

constexpr int kDefaultTimeoutMs = 1500;

// One instance is shared by all objects: the hooks write it and each constructor reads it, so
// every access takes the mutex.
struct TestOverrides
{
    QMutex mutex;
    QStringList origins;
    int timeoutMs = 0;
};

TestOverrides& overrides()
{
    static TestOverrides o;
    return o;
}

// Only services whose index has an override change. Example: with one origin given, service 0 is
// redirected and services 1 to 3 keep their built-in addresses. An origin without a port gives
// port -1, which clears the built-in port.
QString serviceUrl(qsizetype index, const char* builtIn)
{
    TestOverrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    if (index >= o.origins.size())
        return QString::fromUtf8(builtIn);
    QUrl url(QString::fromUtf8(builtIn), QUrl::TolerantMode);
    const QUrl origin(o.origins.at(index), QUrl::TolerantMode);
    url.setScheme(origin.scheme());
    url.setHost(origin.host());
    url.setPort(origin.port());
    return url.toString();
}

int timeoutMs()
{
    TestOverrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    return o.timeoutMs > 0 ? o.timeoutMs : kDefaultTimeoutMs;
}

// A position that can be: both values finite and on the globe.
bool isPosition(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0
           && std::abs(longitude) <= 180.0;
}

// Like atof (leading blanks skipped, trailing text ignored), but always with a dot as the
// decimal point: the process locale may use a comma. A text without a number gives nothing.
std::optional<double> parseDecimal(const char* text)
{
    // The locale is built once and kept. strtod_l then reads with the C locale's dot whatever
    // LC_NUMERIC says. Example: "48.85" gives 48.85, where plain strtod under a comma locale would
    // stop at the dot and give 48. "abc" leaves end at text and gives nothing.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(text, &end, cLocale);
    if (end == text)
        return std::nullopt;
    return value;
}

bool setPosition(double latitude, double longitude, CGeoLocation::GeoValue& value)
{
    // value is written only after the check passes, so a rejected position leaves the caller's
    // value as it was; the doubles are narrowed to float.
    if (!isPosition(latitude, longitude))
        return false;
    value.latitude = static_cast<float>(latitude);
    value.longitude = static_cast<float>(longitude);
    return true;
}

bool readNumbers(cJSON* object, const char* latKey, const char* lonKey, CGeoLocation::GeoValue& value)
{
    if (!object)
        return false;
    const cJSON* lat = cJSON_GetObjectItem(object, latKey);
    const cJSON* lon = cJSON_GetObjectItem(object, lonKey);
    // Coordinates sent as strings fail here; only Parser_MYIP reads string coordinates.
    if (!cJSON_IsNumber(lat) || !cJSON_IsNumber(lon))
        return false;
    return setPosition(lat->valuedouble, lon->valuedouble, value);
}

struct JsonTree
{
    cJSON* root;
    // cJSON_Parse needs NUL-terminated text, which QByteArray::constData provides. A body that is
    // not JSON leaves root null, and every parser answers false to a null root.
    explicit JsonTree(const QByteArray& body) : root(cJSON_Parse(body.constData())) {}
    ~JsonTree() { cJSON_Delete(root); }
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;
};

} // namespace

CGeoLocation::CGeoLocation()
    : m_manager(std::make_unique<QNetworkAccessManager>()), m_timeoutMs(timeoutMs())
{
    RegisterProc();
}

CGeoLocation::~CGeoLocation() = default;

void CGeoLocation::RegisterProc()
{
    m_services = {
        {serviceUrl(0, SFL_GEO_SERVICE_1), &CGeoLocation::Parser_IPAPI},
        {serviceUrl(1, SFL_GEO_SERVICE_2), &CGeoLocation::Parser_MYIP},
        {serviceUrl(2, SFL_GEO_SERVICE_3), &CGeoLocation::CommonParser},
        {serviceUrl(3, SFL_GEO_SERVICE_4), &CGeoLocation::CommonParser},
    };
}

QStringList CGeoLocation::ServiceUrls() const
{
    QStringList urls;
    for (const Service& service : m_services)
        urls << service.url;
    return urls;
}

bool CGeoLocation::GetValue(GeoValue& value)
{
    for (const Service& service : std::as_const(m_services)) {
        if (QCoreApplication::closingDown())
            return false;

        // Each service gets its own loop and timer. The request is started before the timer, and
        // the loop runs only when the reply has not already finished.
        const QNetworkRequest request(QUrl(service.url, QUrl::TolerantMode));
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QNetworkReply* reply = m_manager->get(request);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(m_timeoutMs);
        if (!reply->isFinished())
            loop.exec();
        timer.stop();

        // Only a finished reply counts as an answer: the loop may also have been left because
        // the time ran out or because the application asked every loop to quit.
        if (!reply->isFinished()) {
            // deleteLater frees the reply only once control returns to an event loop, not here.
            reply->abort();
            reply->deleteLater();
            continue;
        }
        if (reply->error() != QNetworkReply::NoError) {
            reply->deleteLater();
            continue;
        }
        // The body is read before deleteLater. The tree owns the parsed JSON until the end of this
        // pass.
        const QByteArray body = reply->readAll();
        reply->deleteLater();

        const JsonTree tree(body);
        GeoValue found;
        // The parser writes into found, which is copied to value only on success, so value stays
        // untouched across failed services.
        if ((this->*service.parser)(tree.root, found)) {
            value = found;
            return true;
        }
    }
    return false;
}

bool CGeoLocation::Parser_IPAPI(cJSON* root, GeoValue& value) const
{
    return readNumbers(root, "lat", "lon", value);
}

bool CGeoLocation::Parser_MYIP(cJSON* root, GeoValue& value) const
{
    if (!root)
        return false;
    // The position must sit inside a "location" object, with both coordinates as strings that are
    // parsed with a dot as decimal point.
    const cJSON* location = cJSON_GetObjectItem(root, "location");
    if (!cJSON_IsObject(location))
        return false;
    const cJSON* lat = cJSON_GetObjectItem(location, "latitude");
    const cJSON* lon = cJSON_GetObjectItem(location, "longitude");
    if (!cJSON_IsString(lat) || !cJSON_IsString(lon))
        return false;
    const std::optional<double> latitude = parseDecimal(lat->valuestring);
    const std::optional<double> longitude = parseDecimal(lon->valuestring);
    return latitude && longitude && setPosition(*latitude, *longitude, value);
}

bool CGeoLocation::CommonParser(cJSON* root, GeoValue& value) const
{
    return readNumbers(root, "latitude", "longitude", value);
}

bool CGeoLocation::Parser_IPFN(cJSON* root, GeoValue& value) const
{
    if (!root)
        return false;
    // Reads latitude and longitude as numbers from a nested "ip" object.
    cJSON* ip = cJSON_GetObjectItem(root, "ip");
    if (!cJSON_IsObject(ip))
        return false;
    return readNumbers(ip, "latitude", "longitude", value);
}

void CGeoLocation::SetServiceOriginsForTesting(const QStringList& origins)
{
    TestOverrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.origins = origins;
}

void CGeoLocation::SetTimeoutForTesting(int milliseconds)
{
    TestOverrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.timeoutMs = milliseconds;
}
