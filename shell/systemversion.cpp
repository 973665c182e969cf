/*
 * Formats the system version from the hardware query: 14.2.1 gives "14.2.1" and 14.0.0 gives
 * "14.0".
 */
#include "systemversion.h"

#include "sysapi/hardware.h"

namespace systemversion {

QString productVersion()
{
    const sysapi::hardware::OsVersion v = sysapi::hardware::osVersion();
    QString text = QStringLiteral("%1.%2").arg(v.major).arg(v.minor);
    if (v.patch != 0)
        text += QStringLiteral(".%1").arg(v.patch);
    return text;
}

int majorVersion()
{
    return sysapi::hardware::osVersion().major;
}

} // namespace systemversion
