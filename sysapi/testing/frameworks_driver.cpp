/*
 * Edits the per-path library records in frameworks state under the World lock: presence, a set of
 * hidden symbols and a count of open handles.
 */
#include "frameworks_driver.h"

#include "sysapi/frameworks_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::frameworks {

using sysapi::frameworks::detail::state;

void setLibraryPresent(const QString& path, bool present)
{
    auto g = World::instance().lock();
    // operator[] creates a record for an unseen path, so a library can be configured before
    // anything opens it.
    state().libraries[path].present = present;
}

void setSymbolPresent(const QString& path, const QString& symbol, bool present)
{
    auto g = World::instance().lock();
    auto& hidden = state().libraries[path].hidden;
    if (present)
        hidden.remove(symbol);
    else
        hidden.insert(symbol);
}

int openHandles(const QString& path)
{
    auto g = World::instance().lock();
    auto it = state().libraries.find(path);
    // find, not operator[], so an unknown path reads as 0 without adding a record.
    return it == state().libraries.end() ? 0 : it->second.openHandles;
}

} // namespace sysapi::testing::frameworks
