/*
 * Answers pointer and keyboard questions from the world state, read and changed under World's lock
 * through detail::state(). The pointer comes from a point a test set, else Qt's cursor; off the
 * GUI thread it comes from an X server request that a PointerSample carries until the GUI thread
 * takes the answer and maps it into Qt's coordinates. Global mouse monitors and event sources take
 * ids from one shared counter and are kept in the state's containers. Posted key events are
 * appended to a list and logged.
 */
#include "input.h"
#include "input_state.h"
#include "windows.h"
#include "world.h"
#include "x11input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace sysapi::input {

namespace detail {
State& state()
{
    // A reset keeps the counter: numbers are never reused.
    return areaState<State>(nullptr, [](State& st) {
        // The counter is saved across the reset, so a monitor or source id given out before a
        // reset never matches one given out after it.
        const quint64 next = st.nextId;
        st = State{};
        st.nextId = next;
    });
}
} // namespace detail

namespace {
// Where a test put the pointer, if it did.
std::optional<QPoint> simulatedPointer()
{
    // The lock is held only for the read; the optional is returned by value, so the caller gets
    // the point without the lock.
    auto g = World::instance().lock();
    return detail::state().pointer;
}
} // namespace

QPoint pointerPosition()
{
    if (const auto p = simulatedPointer())
        return *p;
    // Without a QGuiApplication, QCursor cannot be asked, so the origin (0,0) is returned.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QCursor::pos();
    return {};
}

PointerSample PointerSample::askedOfServer(unsigned request)
{
    PointerSample s;
    s.m_request = request;
    return s;
}

PointerSample::PointerSample(PointerSample&& other) noexcept
    : m_point(other.m_point)
    , m_request(std::exchange(other.m_request, std::nullopt))
{
}

PointerSample& PointerSample::operator=(PointerSample&& other) noexcept
{
    if (this != &other) {
        // This sample's own pending request is dropped before it is overwritten; otherwise its
        // answer would never be taken or dropped.
        if (m_request)
            x11::dropPointerAnswer(*m_request);
        m_point = other.m_point;
        m_request = std::exchange(other.m_request, std::nullopt);
    }
    return *this;
}

PointerSample::~PointerSample()
{
    if (m_request)
        x11::dropPointerAnswer(*m_request);
}

bool PointerSample::takeAnswer()
{
    if (!m_request)
        return false;
    // The request is cleared before asking, so a missing answer is not dropped a second time when
    // the sample is destroyed.
    const auto answer = x11::pointerAnswer(*std::exchange(m_request, std::nullopt));
    if (!answer)
        return false;
    m_point = *answer;
    return true;
}

void preparePointerOffGuiThread()
{
    World::instance().guiOnly("input.preparePointerOffGuiThread");
    x11::openPointerReader();
}

std::optional<PointerSample> pointerPositionOffGuiThread()
{
    if (const auto p = simulatedPointer())
        return PointerSample(*p);
    // When the server cannot be asked, the result is nothing, as the header promises for an
    // unprepared reader.
    if (const auto request = x11::askPointer())
        return PointerSample::askedOfServer(*request);
    return std::nullopt;
}

std::optional<QPoint> pointerFromSample(PointerSample& sample)
{
    World::instance().guiOnly("input.pointerFromSample");
    if (!sample.isAskedOfServer())
        return sample.point();
    if (!sample.takeAnswer())
        return std::nullopt;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return sample.point();
    // Each screen keeps its top left in both spaces and scales from there; a point on no
    // screen belongs to the first, as for Qt's cursor. Rounded as Qt rounds.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* on = QGuiApplication::primaryScreen();
    for (QScreen* s : screens) {
        const QRect g = s->geometry();
        // Each screen's rectangle is measured in server pixels from its Qt top left; for example,
        // geometry (1920,0) 1440x900 at ratio 2 covers x 1920..4799. The server point (2920,400)
        // maps to (2920-1920)/2+1920 = 2420, with y 400/2 = 200.
        if (QRect(g.topLeft(), g.size() * s->devicePixelRatio()).contains(sample.point())) {
            on = s;
            break;
        }
    }
    // With no screen matched and no primary screen, the server's pixels are returned unmapped.
    if (!on)
        return sample.point();
    const QPoint origin = on->geometry().topLeft();
    return (sample.point() - origin) * (qreal(1) / on->devicePixelRatio()) + origin;
}

QPointF mouseLocation()
{
    World::instance().guiOnly("input.mouseLocation");
    return windows::toBottomLeft(QPointF(pointerPosition()));
}

Monitor addGlobalMonitor(quint64 mask, std::function<void(const MouseEvent&)> handler)
{
    World::instance().guiOnly("input.addGlobalMonitor");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // A test-set failure or an empty handler yields 0, which the header defines as no monitor.
    if (s.monitorFails || !handler)
        return 0;
    const Monitor m = s.nextId++;
    s.monitors.emplace(m, detail::MonitorData{mask, std::move(handler)});
    World::instance().log("input.addGlobalMonitor", QString::number(mask, 16));
    return m;
}

void removeMonitor(Monitor monitor)
{
    World::instance().guiOnly("input.removeMonitor");
    auto g = World::instance().lock();
    // erase returns how many were removed, so an unknown id changes nothing and logs nothing.
    if (detail::state().monitors.erase(monitor))
        World::instance().log("input.removeMonitor", QString::number(monitor));
}

EventSource createEventSource(SourceState st)
{
    auto g = World::instance().lock();
    auto& s = detail::state();
    if (s.sourceFails)
        return 0;
    const EventSource src = s.nextId++;
    s.sources.insert(src);
    World::instance().log("input.createEventSource", QString::number(int(st)));
    return src;
}

void releaseEventSource(EventSource source)
{
    auto g = World::instance().lock();
    detail::state().sources.erase(source);
}

std::optional<KeyEvent> createKeyboardEvent(EventSource source, quint16 virtualKey, bool keyDown)
{
    auto g = World::instance().lock();
    auto& s = detail::state();
    // Source 0 means none and is accepted; any other source must still be live.
    if (s.eventFails || (source && !s.sources.count(source)))
        return std::nullopt;
    return KeyEvent{virtualKey, keyDown, 0};
}

void postKeyboardEvent(const KeyEvent& event)
{
    auto g = World::instance().lock();
    detail::state().posted.append(event);
    World::instance().log("input.postKeyboardEvent",
                          QStringLiteral("key %1 %2 flags %3")
                              .arg(event.virtualKey)
                              .arg(event.keyDown ? "down" : "up")
                              .arg(event.flags, 0, 16));
}

} // namespace sysapi::input
