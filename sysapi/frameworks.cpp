#include "frameworks.h"
#include "frameworks_state.h"
#include "world.h"

namespace sysapi::frameworks {

namespace detail {
State& state()
{
    return areaState<State>(&registerDefaultExports, [](State& st) {
        st = State{};
        registerDefaultExports(st);
    });
}
} // namespace detail

namespace {
thread_local QString t_lastError;

// A handle is the library's entry; entries are never removed while the process runs,
// except by a test reset.
detail::Library* fromHandle(Handle handle)
{
    return static_cast<detail::Library*>(handle);
}
} // namespace

Handle open(const QString& path)
{
    auto g = World::instance().lock();
    auto& libs = detail::state().libraries;
    auto it = libs.find(path);
    if (it == libs.end() || !it->second.present) {
        t_lastError = QStringLiteral("%1: cannot open shared object file: No such file or directory").arg(path);
        return nullptr;
    }
    ++it->second.openHandles;
    World::instance().log("frameworks.open", path);
    t_lastError.clear();
    return &it->second;
}

void* findSymbol(Handle handle, const char* symbol)
{
    auto g = World::instance().lock();
    auto* lib = fromHandle(handle);
    const QString name = QString::fromLatin1(symbol);
    if (!lib || lib->hidden.contains(name) || !lib->exports.contains(name)) {
        t_lastError = QStringLiteral("undefined symbol: %1").arg(name);
        return nullptr;
    }
    t_lastError.clear();
    return lib->exports.value(name);
}

void close(Handle handle)
{
    auto g = World::instance().lock();
    if (auto* lib = fromHandle(handle); lib && lib->openHandles > 0) {
        --lib->openHandles;
        World::instance().log("frameworks.close");
    }
}

QString lastError()
{
    return t_lastError;
}

void provide(const QString& path, const char* symbol, void* function)
{
    auto g = World::instance().lock();
    detail::state().libraries[path].exports.insert(QString::fromLatin1(symbol), function);
}

} // namespace sysapi::frameworks
