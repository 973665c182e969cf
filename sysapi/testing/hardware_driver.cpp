/*
 * Sets the platform facts the hardware layer reports: whether the platform service is found, the
 * raw UUID bytes, the OS version, the processor architecture and the preferred languages, each
 * replaced whole under the World lock.
 */
#include "hardware_driver.h"

#include "sysapi/hardware_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::hardware {

using sysapi::hardware::detail::state;

void setPlatformService(bool found)
{
    auto g = World::instance().lock();
    state().serviceFound = found;
}

void setPlatformUuid(const std::optional<QByteArray>& uuid)
{
    auto g = World::instance().lock();
    state().uuid = uuid;
}

void setOsVersion(int major, int minor, int patch)
{
    auto g = World::instance().lock();
    state().os = {major, minor, patch};
}

void setArm64(bool arm64)
{
    auto g = World::instance().lock();
    state().arm64 = arm64;
}

void setPreferredLanguages(const QStringList& languages)
{
    auto g = World::instance().lock();
    state().languages = languages;
}

} // namespace sysapi::testing::hardware
