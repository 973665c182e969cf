#include "frameworks_state.h"

namespace sysapi::frameworks::detail {

// The libraries of the default world and the functions they export. Areas add theirs here.
void registerDefaultExports(State& s)
{
    (void)s;
}

} // namespace sysapi::frameworks::detail
