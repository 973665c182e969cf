#include "frameworks.h"
#include "frameworks_state.h"
#include "world.h"

#include <deque>
#include <vector>

namespace sysapi::frameworks {

namespace {
thread_local QString t_lastError;

// What a handle points at. Slots outlive a world reset, so a handle kept across one (the
// brightness backend keeps its handles until exit) still names its library; they are reused
// only once closed.
struct Slot {
    QString path;
    quint64 world = 0;   // the world it was opened in: its close counts only there
    bool open = false;
};

struct Slots {
    std::deque<Slot> all;   // never shrinks: addresses stay valid
    std::vector<Slot*> closed;
    quint64 world = 1;
};

// Kept for the process, like the areas' states: handles are closed by objects that die at exit.
Slots& handleSlots()   // world lock held
{
    static Slots* s = new Slots;
    return *s;
}

Slot* fromHandle(Handle handle)
{
    auto* slot = static_cast<Slot*>(handle);
    return slot && slot->open ? slot : nullptr;
}
} // namespace

namespace detail {
State& state()
{
    return areaState<State>(&registerDefaultExports, [](State& st) {
        st = State{};
        registerDefaultExports(st);
        ++handleSlots().world;
    });
}
} // namespace detail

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
    auto& handles = handleSlots();
    Slot* slot = nullptr;
    if (handles.closed.empty()) {
        slot = &handles.all.emplace_back();
    } else {
        slot = handles.closed.back();
        handles.closed.pop_back();
    }
    *slot = Slot{path, handles.world, true};
    return slot;
}

void* findSymbol(Handle handle, const char* symbol)
{
    auto g = World::instance().lock();
    const Slot* slot = fromHandle(handle);
    const auto& libs = detail::state().libraries;
    const auto it = slot ? libs.find(slot->path) : libs.end();
    const detail::Library* lib = it == libs.end() ? nullptr : &it->second;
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
    Slot* slot = fromHandle(handle);
    if (!slot)
        return;
    auto& handles = handleSlots();
    auto& libs = detail::state().libraries;
    if (const auto it = libs.find(slot->path); it != libs.end() && slot->world == handles.world
        && it->second.openHandles > 0) {
        --it->second.openHandles;
        World::instance().log("frameworks.close");
    }
    slot->open = false;
    handles.closed.push_back(slot);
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
