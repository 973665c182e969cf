/*
 * Counts a notification centre's observers, all of them for an empty name, and sets whether it
 * refuses new ones, both through the per-centre slots of the shared state chosen by index(center).
 */
#include "notify_driver.h"

#include "sysapi/notify_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::notify {

using sysapi::notify::detail::index;
using sysapi::notify::detail::state;

int observerCount(Center center, const QString& name)
{
    auto g = World::instance().lock();
    int n = 0;
    for (const auto& o : state().observers[index(center)])
        if (name.isEmpty() || o.name == name)
            ++n;
    return n;
}

void setRefuseObservers(Center center, bool refuse)
{
    auto g = World::instance().lock();
    state().refuse[index(center)] = refuse;
}

} // namespace sysapi::testing::notify
