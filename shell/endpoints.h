#pragma once
// The maker's web addresses: the activity report, the feedback form and the product's home
// page. Each is a build setting (shell/CMakeLists.txt).

#include <QString>
#include <QUrl>

namespace endpoints {

enum class Endpoint { Report, Feedback, Homepage };

QUrl url(Endpoint endpoint);

// Test hook: "http://127.0.0.1:port" replaces the scheme, host and port of that address (path
// and query stay); an empty origin restores the built-in one.
void setOriginForTesting(Endpoint endpoint, const QString& origin);

} // namespace endpoints
