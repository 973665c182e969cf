#pragma once
// The machine's approximate position from its public IP address: a fixed, ordered list of
// public geolocation services, tried one after the other until one answers with a position.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;
struct cJSON;

class CGeoLocation
{
public:
    struct GeoValue
    {
        float latitude = 0;  // degrees, north positive
        float longitude = 0; // degrees, east positive
    };

    // Builds the network manager on the calling thread and registers the services.
    CGeoLocation();
    ~CGeoLocation();
    CGeoLocation(const CGeoLocation&) = delete;
    CGeoLocation& operator=(const CGeoLocation&) = delete;

    // Asks the services in order, each for at most 1500 ms, spinning a nested event loop on the
    // calling thread. True with value written by the first reply that parses; false, value
    // untouched, when none does or the application is shutting down.
    bool GetValue(GeoValue& value);

    // Registers the four services again, in their fixed order.
    void RegisterProc();

    // Reply parsers. Each answers false, leaving value unchanged, on a null root, a missing item,
    // an item of the wrong type, or a position that cannot be (not a finite number, latitude
    // beyond ±90 or longitude beyond ±180). Keys are matched regardless of letter case.
    bool Parser_IPAPI(cJSON* root, GeoValue& value) const;
    bool Parser_MYIP(cJSON* root, GeoValue& value) const;
    bool CommonParser(cJSON* root, GeoValue& value) const;
    bool Parser_IPFN(cJSON* root, GeoValue& value) const;

    // Test hooks. Origins ("http://127.0.0.1:port") replace the scheme, host and port of the
    // services in order (path and query stay); an empty list restores the built-in addresses.
    // A timeout of 0 or less restores 1500 ms. Both take effect for objects built afterwards.
    static void SetServiceOriginsForTesting(const QStringList& origins);
    static void SetTimeoutForTesting(int milliseconds);
    // The addresses the services are asked at, in order.
    QStringList ServiceUrls() const;

private:
    using Parser = bool (CGeoLocation::*)(cJSON*, GeoValue&) const;
    struct Service
    {
        QString url;
        Parser parser = nullptr;
    };

    QList<Service> m_services;
    std::unique_ptr<QNetworkAccessManager> m_manager; // destroyed before the list
    int m_timeoutMs = 1500;
};
