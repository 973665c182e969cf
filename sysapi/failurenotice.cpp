/*
 * Warns with a cause only when it differs from the last one told.
 */
#include "failurenotice.h"

#include <QDebug>

namespace sysapi {

bool FailureNotice::tell(const QString& cause)
{
    if (cause == m_told)
        return false;
    m_told = cause;
    qWarning().noquote() << cause;
    return true;
}

} // namespace sysapi
