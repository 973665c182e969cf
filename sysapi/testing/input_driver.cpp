/*
 * Moves the simulated pointer and, only while our application is not active, replays the move to
 * the global mouse monitors whose mask holds the event type, answering how many handlers ran.
 */
#include "input_driver.h"

#include "sysapi/apps.h"
#include "sysapi/input_state.h"
#include "sysapi/windows.h"
#include "sysapi/world.h"

namespace sysapi::testing::input {

using namespace sysapi::input;
using sysapi::input::detail::state;

int movePointer(const QPoint& position, EventType type)
{
    // Ids are collected under the lock, and each handler is copied under the lock but called after
    // it is released; a monitor removed in between is skipped.
    QList<Monitor> ids;
    {
        auto g = World::instance().lock();
        state().pointer = position;
        for (const auto& [id, m] : state().monitors)
            if (m.mask & maskOf(type))
                ids.append(id);
    }
    // The position is already stored, so later reads see it even when no monitor runs.
    if (sysapi::apps::isOwnActive())
        return 0;   // events go to us, not to other applications
    // Handlers receive the position converted to bottom-left coordinates.
    const MouseEvent ev{type, sysapi::windows::toBottomLeft(QPointF(position))};
    int ran = 0;
    for (Monitor id : ids) {
        std::function<void(const MouseEvent&)> handler;
        {
            auto g = World::instance().lock();
            auto it = state().monitors.find(id);
            if (it == state().monitors.end())
                continue;
            handler = it->second.handler;
        }
        handler(ev);
        ++ran;
    }
    return ran;
}

void followQtCursor()
{
    auto g = World::instance().lock();
    // Emptying the stored pointer is what makes it follow Qt's cursor again.
    state().pointer.reset();
}

int monitorCount()
{
    auto g = World::instance().lock();
    return int(state().monitors.size());
}

void setMonitorFails(bool fails)
{
    auto g = World::instance().lock();
    state().monitorFails = fails;
}

void setEventSourceFails(bool fails)
{
    auto g = World::instance().lock();
    state().sourceFails = fails;
}

void setKeyboardEventFails(bool fails)
{
    auto g = World::instance().lock();
    state().eventFails = fails;
}

QList<KeyEvent> postedKeyEvents()
{
    auto g = World::instance().lock();
    return state().posted;
}

} // namespace sysapi::testing::input
