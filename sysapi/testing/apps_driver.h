#pragma once
// Test driver for running applications, the front application and the Dock icon.

#include "sysapi/apps.h"

#include <optional>

namespace sysapi::testing::apps {

using sysapi::apps::Pid;

void setOwnApp(const QString& name, const QString& bundleId);
// Adds (or replaces) a running application. A null name or bundle id stands for none.
void addApp(Pid pid, const QString& name, const QString& bundleId = {});
void removeApp(Pid pid);
// Brings an application to the front as a click would: posts the workspace activation
// notification, and our application's became/resigned-active notifications when they apply.
void activate(Pid pid);
// Changes the front application without any notification (nullopt: none in front).
void setFrontmost(std::optional<Pid> pid);
// A click on the Dock icon while we run. Answers whether the system went on with its own
// reopen handling (the delegate answered true, or there is no delegate that handles it).
bool clickDockIcon(bool hasVisibleWindows);
// Sends another delegate message; answers whether the delegate responded to it.
bool sendDelegateMessage(const QString& message);

} // namespace sysapi::testing::apps
