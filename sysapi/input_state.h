#pragma once
// Internal state of the input area, shared with the test driver.

#include "input.h"

#include <QList>
#include <map>
#include <optional>
#include <set>

namespace sysapi::input::detail {

struct MonitorData {
    quint64 mask = 0;
    std::function<void(const MouseEvent&)> handler;
};

struct State {
    std::optional<QPoint> pointer;   // set by a test; else Qt's cursor
    quint64 nextId = 1;
    std::map<Monitor, MonitorData> monitors;
    bool monitorFails = false;
    std::set<EventSource> sources;
    bool sourceFails = false;
    bool eventFails = false;
    QList<KeyEvent> posted;
};

State& state();   // call with the world lock held

} // namespace sysapi::input::detail
