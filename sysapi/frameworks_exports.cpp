#include "frameworks_state.h"

#include "session.h"
#include "grayscale.h"

namespace sysapi::frameworks::detail {

namespace {
// The private login framework: its one function locks the session at once.
int loginLockScreenImmediate()
{
    sysapi::session::lockImmediately();
    return 0;
}
} // namespace

// The libraries of the default world and the functions they export. Areas add theirs here.
void registerDefaultExports(State& s)
{
    // Session lock
    s.libraries[QStringLiteral("/System/Library/PrivateFrameworks/login.framework/Versions/Current/login")]
        .exports.insert(QStringLiteral("SACLockScreenImmediate"), reinterpret_cast<void*>(&loginLockScreenImmediate));
    // Accessibility display filters: the grayscale switch.
    auto& access = s.libraries[QStringLiteral("/System/Library/PrivateFrameworks/UniversalAccess.framework/UniversalAccess")];
    access.exports.insert(QStringLiteral("UAGrayscaleSetEnabled"), reinterpret_cast<void*>(&sysapi::grayscale::exportedSetEnabled));
    access.exports.insert(QStringLiteral("UAGrayscaleIsEnabled"), reinterpret_cast<void*>(&sysapi::grayscale::exportedIsEnabled));
}

} // namespace sysapi::frameworks::detail
