#pragma once
// Test driver for the hardware area.

#include "sysapi/hardware.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace sysapi::testing::hardware {

void setPlatformService(bool found);
// The raw registry text (any bytes, to test non-ASCII and over-long values); nullopt: no property.
void setPlatformUuid(const std::optional<QByteArray>& uuid);
void setOsVersion(int major, int minor = 0, int patch = 0);
void setArm64(bool arm64);
void setPreferredLanguages(const QStringList& languages);

} // namespace sysapi::testing::hardware
