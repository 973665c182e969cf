#pragma once
// Internal state of the software-update area, shared with the test driver.

#include "updater.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>

namespace sysapi::updater::detail {

struct State {
    bool failCreation = false;
    std::optional<bool> canCheckOverride;
    QString feedOrigin;                    // test hook: replaces scheme, host and port
    std::optional<QUrl> feedUrlSet;        // set through Updater::setFeedURL
    int feedTimeoutMs = 30000;             // a feed silent this long fails the check

    // The one updater of the application (the latest controller's).
    bool started = false;
    bool checking = false;
    bool automatic = false;
    double interval = 86400;
    std::weak_ptr<UpdaterDelegate> updaterDelegate;
    std::weak_ptr<UserDriverDelegate> userDriverDelegate;
    QPointer<QTimer> scheduleTimer;

    quint64 generation = 0;   // a reply of an older generation tells nobody anything
    int controllersCreated = 0;
    int liveControllers = 0;
    int userInitiatedChecks = 0;
    int backgroundChecks = 0;
    int canCheckQueries = 0;
};

State& state();   // call with the world lock held

// The feed address the framework reads at build time.
QUrl builtInFeedUrl();

} // namespace sysapi::updater::detail
