#include "frameworks_state.h"

#include "grayscale.h"

namespace sysapi::frameworks::detail {

namespace {
template <typename F>
void* address(F* function)
{
    return reinterpret_cast<void*>(function);
}
} // namespace

// The libraries of the default world and the functions they export. Areas add theirs here.
void registerDefaultExports(State& s)
{
    // Accessibility display filters: the grayscale switch.
    {
        auto& lib = s.libraries[QStringLiteral(
            "/System/Library/PrivateFrameworks/UniversalAccess.framework/UniversalAccess")];
        lib.exports.insert(QStringLiteral("UAGrayscaleSetEnabled"), address(&sysapi::grayscale::exportedSetEnabled));
        lib.exports.insert(QStringLiteral("UAGrayscaleIsEnabled"), address(&sysapi::grayscale::exportedIsEnabled));
    }
}

} // namespace sysapi::frameworks::detail
