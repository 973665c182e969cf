#pragma once
// Every web address the program reaches, pointed at local servers on 127.0.0.1 while this
// lives: the activity report, the feedback form, the home page, the update feed and the four
// geolocation services. Build it before any main window. By default the report and feedback
// servers accept, the feed offers the running version (no update) and the geolocation services
// refuse at once, so a start-up lookup ends quickly without a position. A service that answers
// is waited for as long as a busy machine may take to serve a local request.

#include "tests/common/localhttpserver.h"

#include "display/geolocation.h"
#include "shell/endpoints.h"
#include "sysapi/testing/updater_driver.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

struct LocalEndpoints
{
    LocalHttpServer report;
    LocalHttpServer feedback;
    LocalHttpServer homepage;
    LocalHttpServer feed;
    std::array<LocalHttpServer, 4> geo;

    LocalEndpoints()
    {
        report.answer("ok", 200, "text/plain");
        feedback.answer("ok", 200, "text/plain");
        homepage.answer("<html></html>", 200, "text/html");
        answerFeed(QCoreApplication::applicationVersion());
        QStringList geoOrigins;
        for (LocalHttpServer& service : geo) {
            service.setMode(LocalHttpServer::Mode::Close);
            geoOrigins << service.origin();
        }

        endpoints::setOriginForTesting(endpoints::Endpoint::Report, report.origin());
        endpoints::setOriginForTesting(endpoints::Endpoint::Feedback, feedback.origin());
        endpoints::setOriginForTesting(endpoints::Endpoint::Homepage, homepage.origin());
        sysapi::testing::updater::setFeedOrigin(feed.origin());
        CGeoLocation::SetServiceOriginsForTesting(geoOrigins);
        CGeoLocation::SetTimeoutForTesting(5000);
    }

    ~LocalEndpoints()
    {
        endpoints::setOriginForTesting(endpoints::Endpoint::Report, {});
        endpoints::setOriginForTesting(endpoints::Endpoint::Feedback, {});
        endpoints::setOriginForTesting(endpoints::Endpoint::Homepage, {});
        sysapi::testing::updater::setFeedOrigin({});
        CGeoLocation::SetServiceOriginsForTesting({});
        CGeoLocation::SetTimeoutForTesting(0);
    }

    LocalEndpoints(const LocalEndpoints&) = delete;
    LocalEndpoints& operator=(const LocalEndpoints&) = delete;

    // The feed offers this version, with every optional field filled.
    void answerFeed(const QString& version)
    {
        feed.answer(QStringLiteral(R"({"version": "%1", "title": "Soflumina %1",
            "releaseNotesURL": "https://example.invalid/notes/%1.html",
            "fileURL": "https://example.invalid/Soflumina-%1.zip",
            "contentLength": 1048576, "date": "2025-01-15"})").arg(version).toUtf8());
    }

    // The geolocation services answer with a position (the first one does).
    void answerGeo(double latitude, double longitude)
    {
        geo[0].answer(QStringLiteral(R"({"lat": %1, "lon": %2})").arg(latitude).arg(longitude).toUtf8());
    }
};
