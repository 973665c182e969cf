#include "frameworks_state.h"

#include "grayscale.h"

namespace sysapi::frameworks::detail {

// The libraries of the default world and the functions they export. Areas add theirs here.
void registerDefaultExports(State& s)
{
    // Accessibility display filters: the grayscale switch.
    auto& access = s.libraries[QStringLiteral("/System/Library/PrivateFrameworks/UniversalAccess.framework/UniversalAccess")];
    access.exports.insert(QStringLiteral("UAGrayscaleSetEnabled"), reinterpret_cast<void*>(&sysapi::grayscale::exportedSetEnabled));
    access.exports.insert(QStringLiteral("UAGrayscaleIsEnabled"), reinterpret_cast<void*>(&sysapi::grayscale::exportedIsEnabled));
}

} // namespace sysapi::frameworks::detail
