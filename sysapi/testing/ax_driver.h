#pragma once
// Test driver for accessibility: trust, focused windows, failures and observer notifications.

#include "sysapi/ax.h"

#include <QStringList>
#include <QVariantMap>

namespace sysapi::testing::ax {

using sysapi::apps::Pid;

void setTrusted(bool trusted);
int promptCount();

// The focused window of a process, as attributes (kMinimized, kPosition, kSize, kTitle...).
void setFocusedWindow(Pid pid, const QVariantMap& attributes);
void clearFocusedWindow(Pid pid);
// The windows of a process (kWindows).
void setWindows(Pid pid, const QList<QVariantMap>& windows);

void setCreateApplicationFails(bool fails);
void setCreateObserverFails(bool fails);
void setAddNotificationFails(const QString& notification, bool fails);

// Sends a notification of the process to its observers registered for it whose source is on
// the main run loop (on the GUI thread). Answers how many callbacks ran.
int postNotification(Pid pid, const QString& notification);

int liveObservers();
int liveElements();
// The notifications registered on the observers of a process.
QStringList registeredNotifications(Pid pid);

} // namespace sysapi::testing::ax
