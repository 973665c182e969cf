#pragma once
// The activity report: once per start the program tells the maker's report endpoint that it
// runs, which version it is and on which system version, in the query of one GET. The reply is
// only checked for an error.

#include <QString>
#include <QUrl>
#include <QtGlobal>

class QObject;

namespace activityreport {

// The report's address: the endpoint with the query items in their fixed order.
QUrl reportUrl(const QString& uuid, qint64 msecsSinceEpoch);

// Sends one report and returns at once. The network manager is a child of owner, and the
// reply is handled only while owner lives. A server that stays silent ends the request after
// 30 s, like any other failure. A failure is one warning, which gives the address without its
// query.
void send(QObject* owner);

// Test hook: the silent-server time-out in milliseconds; 0 or less restores 30 s.
void setTimeoutForTesting(int milliseconds);

} // namespace activityreport
