#include "files_driver.h"

#include "sysapi/savedfile_gate.h"

namespace sysapi::testing::files {

void holdRenames()
{
    sysapi::files::detail::holdRenames();
}

bool waitUntilRenameHeld(int timeoutMs)
{
    return sysapi::files::detail::waitUntilRenameHeld(timeoutMs);
}

void releaseRenames()
{
    sysapi::files::detail::releaseRenames();
}

} // namespace sysapi::testing::files
