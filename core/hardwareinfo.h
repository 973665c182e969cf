#pragma once
// The machine's hardware UUID, the preferred source of the install identifier.

#include <QString>

namespace hardware_info {

// raw = the platform UUID text exactly as the system reports it; true when it is not empty.
bool GetRawMachineId(QString& raw);
// id = lower-case hexadecimal MD5 of the raw UUID text; false (id unchanged) when unreadable.
bool GetPlatformUUID(QString& id);

} // namespace hardware_info
