#pragma once
// Stand-ins for the IP-geolocation services on 127.0.0.1: each can answer, fail or stay silent,
// and records the request targets it saw.

#include "display/geolocation.h"
#include "tests/common/localhttpserver.h"

#include <QStringList>

#include <array>

// One service: the shared local server.
using FakeGeoService = LocalHttpServer;

// The four services, in the order they are asked, hooked into the lookup while this lives.
struct FakeGeoServices
{
    std::array<FakeGeoService, 4> services;

    FakeGeoServices()
    {
        QStringList origins;
        for (const FakeGeoService& service : services)
            origins << service.origin();
        CGeoLocation::SetServiceOriginsForTesting(origins);
    }
    ~FakeGeoServices()
    {
        CGeoLocation::SetServiceOriginsForTesting({});
        CGeoLocation::SetTimeoutForTesting(0);
    }
    FakeGeoService& operator[](int index) { return services[static_cast<size_t>(index)]; }
};
