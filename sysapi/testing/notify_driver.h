#pragma once
// Test driver for the notification centres. Post with sysapi::notify::post().

#include "sysapi/notify.h"

namespace sysapi::testing::notify {

using sysapi::notify::Center;

// Observers of a centre (for name; empty: all of them).
int observerCount(Center center, const QString& name = {});
// Makes the centre refuse new observers (addObserver answers 0).
void setRefuseObservers(Center center, bool refuse);

} // namespace sysapi::testing::notify
