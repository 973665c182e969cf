/*
 * Builds each maker address from its build-time string and, where a test origin is set for it,
 * swaps in that origin's scheme, host and port; both functions share one lazily built,
 * mutex-guarded table of origins.
 */
#include "endpoints.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>

#if !defined(SFL_REPORT_URL) || !defined(SFL_FEEDBACK_URL) || !defined(SFL_HOMEPAGE_URL)
#error "the report, feedback and homepage addresses must be defined by the build"
#endif

namespace endpoints {

namespace {

struct Origins
{
    QMutex mutex;
    // One slot per Endpoint value, indexed by its number; an empty slot means no override.
    std::array<QString, 3> origins;
};

Origins& testOrigins()
{
    static Origins o;
    return o;
}

const char* builtIn(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Report: return SFL_REPORT_URL;
    case Endpoint::Feedback: return SFL_FEEDBACK_URL;
    case Endpoint::Homepage: return SFL_HOMEPAGE_URL;
    }
    return "";
}

} // namespace

QUrl url(Endpoint endpoint)
{
    QUrl address(QString::fromUtf8(builtIn(endpoint)));
    Origins& o = testOrigins();
    QMutexLocker lock(&o.mutex);
    const QString& origin = o.origins[size_t(endpoint)];
    if (!origin.isEmpty()) {
        const QUrl replacement(origin);
        address.setScheme(replacement.scheme());
        address.setHost(replacement.host());
        // An origin with no port gives -1 here, which removes any built-in port.
        address.setPort(replacement.port());
    }
    return address;
}

void setOriginForTesting(Endpoint endpoint, const QString& origin)
{
    Origins& o = testOrigins();
    QMutexLocker lock(&o.mutex);
    o.origins[size_t(endpoint)] = origin;
}

} // namespace endpoints
