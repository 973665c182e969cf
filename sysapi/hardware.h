#pragma once
// Facts about the machine: the platform UUID of the I/O registry, processor family,
// OS version and the user's preferred UI languages.

#include <QString>
#include <QStringList>
#include <cstddef>

namespace sysapi::hardware {

enum class UuidResult { Ok, NoService, NoProperty, ConversionFailed };

// Copies the platform UUID as ASCII with a terminating zero into buffer (like a C-string
// conversion of the registry property): fails when the service or property is missing, the
// text is not ASCII, or it does not fit with its zero in bufferSize bytes.
UuidResult copyPlatformUuid(char* buffer, std::size_t bufferSize);

struct OsVersion {
    int major = 14;
    int minor = 0;
    int patch = 0;
};
OsVersion osVersion();

// "hw.optional.arm64": true on Apple silicon.
bool isArm64();

// The system's preferred UI languages, most preferred first (e.g. "de-DE", "zh-Hans-CN").
QStringList preferredLanguages();

} // namespace sysapi::hardware
