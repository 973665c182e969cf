/*
 * Answers machine queries from the hardware area's state under the world lock. Languages fall back
 * to the system locale when a test did not set them.
 */
#include "hardware.h"
#include "hardware_state.h"
#include "world.h"

#include <QLocale>

#include <cstring>

namespace sysapi::hardware {

namespace detail {
State& state()
{
    return areaState<State>();
}
} // namespace detail

UuidResult copyPlatformUuid(char* buffer, std::size_t bufferSize)
{
    auto g = World::instance().lock();
    const auto& s = detail::state();
    if (!s.serviceFound)
        return UuidResult::NoService;
    if (!s.uuid)
        return UuidResult::NoProperty;
    const QByteArray& text = *s.uuid;
    // A non-ASCII byte fails before the size check, so it is reported as ConversionFailed even
    // with a large buffer.
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7f)
            return UuidResult::ConversionFailed;
    // The text needs its size plus one bytes: a 5-byte text needs a buffer of at least 6.
    if (!buffer || std::size_t(text.size()) + 1 > bufferSize)
        return UuidResult::ConversionFailed;
    std::memcpy(buffer, text.constData(), std::size_t(text.size()));
    buffer[text.size()] = '\0';
    return UuidResult::Ok;
}

OsVersion osVersion()
{
    auto g = World::instance().lock();
    return detail::state().os;
}

bool isArm64()
{
    auto g = World::instance().lock();
    return detail::state().arm64;
}

QStringList preferredLanguages()
{
    {
        auto g = World::instance().lock();
        if (const auto& set = detail::state().languages)
            return *set;
    }
    // This runs after the lock is released, since the locale query does not need it.
    return QLocale::system().uiLanguages();
}

} // namespace sysapi::hardware
