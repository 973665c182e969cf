/*
 * Reads the platform UUID text and derives the install identifier from it as an MD5 hex digest.
 * GetPlatformUUID goes through GetRawMachineId and fails whenever it does.
 */
#include "hardwareinfo.h"

#include "sysapi/hardware.h"

#include <QCryptographicHash>
#include <cstring>

namespace hardware_info {

bool GetRawMachineId(QString& raw)
{
    raw.clear();
    char buffer[128] = {};
    if (sysapi::hardware::copyPlatformUuid(buffer, sizeof buffer) != sysapi::hardware::UuidResult::Ok)
        return false;
    // strnlen bounds the length by the buffer size, so the text ends at the first zero byte or
    // after 128 characters, whichever comes first.
    raw = QString::fromLatin1(buffer, qsizetype(strnlen(buffer, sizeof buffer)));
    return !raw.isEmpty();
}

bool GetPlatformUUID(QString& id)
{
    QString raw;
    if (!GetRawMachineId(raw))
        return false;
    id = QString::fromLatin1(QCryptographicHash::hash(raw.toLatin1(), QCryptographicHash::Md5).toHex());
    return true;
}

} // namespace hardware_info
