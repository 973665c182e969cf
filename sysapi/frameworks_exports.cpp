/*
 * Fills the default world's library table. Each library path maps to the names it exports and to
 * the functions of other areas that answer them. open and findSymbol look symbols up here by path
 * and name, so a library or symbol left out reads as missing. The frameworks state calls this
 * again on each reset, so every world starts from these entries.
 */
#include "frameworks_state.h"

#include "session.h"
#include "grayscale.h"
#include "brightness.h"
#include "i2c.h"

namespace sysapi::frameworks::detail {

namespace {
// The private login framework: its one function locks the session at once.
int loginLockScreenImmediate()
{
    // Returns 0 after asking the session area to lock; the result does not reflect whether the
    // lock worked.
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
    // Addresses are stored as void*, so whoever finds one must cast it back to the exact signature
    // of the stored function, or the call is undefined.
    access.exports.insert(QStringLiteral("UAGrayscaleSetEnabled"), reinterpret_cast<void*>(&sysapi::grayscale::exportedSetEnabled));
    access.exports.insert(QStringLiteral("UAGrayscaleIsEnabled"), reinterpret_cast<void*>(&sysapi::grayscale::exportedIsEnabled));
    // Backlight of built-in panels.
    auto& coreDisplay = s.libraries[QStringLiteral("/System/Library/PrivateFrameworks/CoreDisplay.framework/CoreDisplay")];
    // Brightness is registered under two libraries, each pointing at its own functions, so one
    // library can be marked absent while the other still answers.
    coreDisplay.exports.insert(QStringLiteral("CoreDisplay_Display_GetUserBrightness"),
                               reinterpret_cast<void*>(&sysapi::brightness::exportedCoreDisplayGetUserBrightness));
    coreDisplay.exports.insert(QStringLiteral("CoreDisplay_Display_SetUserBrightness"),
                               reinterpret_cast<void*>(&sysapi::brightness::exportedCoreDisplaySetUserBrightness));
    auto& displayServices =
        s.libraries[QStringLiteral("/System/Library/PrivateFrameworks/DisplayServices.framework/DisplayServices")];
    displayServices.exports.insert(QStringLiteral("DisplayServicesGetBrightness"),
                                   reinterpret_cast<void*>(&sysapi::brightness::exportedDisplayServicesGetBrightness));
    displayServices.exports.insert(QStringLiteral("DisplayServicesSetBrightness"),
                                   reinterpret_cast<void*>(&sysapi::brightness::exportedDisplayServicesSetBrightness));
    // The AV-service I2C functions of the IOKit library.
    auto& iokit = s.libraries[QStringLiteral("/System/Library/Frameworks/IOKit.framework/Versions/A/IOKit")];
    // Lookups match the full path string exactly, so asking for any of these four under another
    // path finds nothing.
    iokit.exports.insert(QStringLiteral("IOAVServiceCreateWithService"),
                         reinterpret_cast<void*>(&sysapi::i2c::exportedAvServiceCreateWithService));
    iokit.exports.insert(QStringLiteral("IOAVServiceCopyEDID"), reinterpret_cast<void*>(&sysapi::i2c::exportedAvServiceCopyEdid));
    iokit.exports.insert(QStringLiteral("IOAVServiceReadI2C"), reinterpret_cast<void*>(&sysapi::i2c::exportedAvServiceReadI2C));
    iokit.exports.insert(QStringLiteral("IOAVServiceWriteI2C"), reinterpret_cast<void*>(&sysapi::i2c::exportedAvServiceWriteI2C));
}

} // namespace sysapi::frameworks::detail
