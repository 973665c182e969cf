/*
 * Forwards each test request to the file layer's gate, with one hold, wait and release trio per
 * stop: Rename, End and Aside. Nothing is kept here; each wait answers the gate's result on
 * whether a replace arrived within the timeout. refuseNoReplaceRenames sets a flag in the same
 * layer.
 */
#include "files_driver.h"

#include "sysapi/savedfile_gate.h"

namespace sysapi::testing::files {

using sysapi::files::detail::Stop;

void holdRenames()
{
    sysapi::files::detail::hold(Stop::Rename);
}

bool waitUntilRenameHeld(int timeoutMs)
{
    return sysapi::files::detail::waitUntilHeld(Stop::Rename, timeoutMs);
}

void releaseRenames()
{
    sysapi::files::detail::release(Stop::Rename);
}

void holdEnds()
{
    sysapi::files::detail::hold(Stop::End);
}

bool waitUntilEndHeld(int timeoutMs)
{
    return sysapi::files::detail::waitUntilHeld(Stop::End, timeoutMs);
}

void releaseEnds()
{
    sysapi::files::detail::release(Stop::End);
}

void holdAsides()
{
    sysapi::files::detail::hold(Stop::Aside);
}

bool waitUntilAsideHeld(int timeoutMs)
{
    return sysapi::files::detail::waitUntilHeld(Stop::Aside, timeoutMs);
}

void releaseAsides()
{
    sysapi::files::detail::release(Stop::Aside);
}

void refuseNoReplaceRenames(bool refused)
{
    sysapi::files::detail::refuseNoReplace(refused);
}

} // namespace sysapi::testing::files
