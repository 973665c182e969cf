#pragma once
// Internal state of the applications area, shared with the test driver.

#include "apps.h"

#include <QList>
#include <optional>

namespace sysapi::apps::detail {

struct State {
    QString ownName = QStringLiteral("Soflumina");
    QString ownBundleId = QStringLiteral("app.soflumina.Soflumina");
    QList<RunningApp> others;
    std::optional<Pid> front;   // our own pid in the default world; nullopt: no front application
    bool frontSet = false;      // false: the front is our own application
    ActivationPolicy policy = ActivationPolicy::Regular;
    ApplicationDelegate* delegate = nullptr;
};

State& state();   // call with the world lock held

} // namespace sysapi::apps::detail
