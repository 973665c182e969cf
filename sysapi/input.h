#pragma once
// The pointer and the keyboard as the system sees them: the global pointer position, global
// monitors of mouse events sent to other applications, and posting synthesised key events.

#include <QPoint>
#include <QPointF>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace sysapi::input {

// The pointer in Qt's global coordinates (top left of the first screen). Follows Qt's cursor
// until a test moves the pointer. GUI thread.
QPoint pointerPosition();
// The pointer asked for on another thread, where Qt's cursor (which belongs to the GUI thread)
// cannot be asked: where a test put it (Qt's coordinates already), or the X server's answer,
// which the GUI thread takes later. The request goes out at once and the answer is taken when it
// has most likely arrived, so neither thread sleeps a second time waiting for the server.
// Move-only: an answer never taken is dropped with the sample.
class PointerSample {
public:
    PointerSample() = default;
    explicit PointerSample(QPoint simulated) : m_point(simulated) {}
    static PointerSample askedOfServer(unsigned request);
    PointerSample(PointerSample&& other) noexcept;
    PointerSample& operator=(PointerSample&& other) noexcept;
    PointerSample(const PointerSample&) = delete;
    PointerSample& operator=(const PointerSample&) = delete;
    ~PointerSample();

    bool isAskedOfServer() const { return m_request.has_value(); }
    // Qt's coordinates for a simulated sample; the server's pixels once the answer is taken.
    QPoint point() const { return m_point; }
    // Takes the server's answer (waiting only if it has not arrived yet); false when there was none.
    bool takeAnswer();

private:
    QPoint m_point;
    std::optional<unsigned> m_request;
};

// Readies pointerPositionOffGuiThread() for other threads. Decides, on the GUI thread where Qt
// may be asked, whether the window server can be; cheap after the first call. GUI thread only.
void preparePointerOffGuiThread();
// The pointer for any thread: nothing where only Qt's cursor could tell, or before the GUI
// thread prepared the server's reader.
std::optional<PointerSample> pointerPositionOffGuiThread();
// A sample in Qt's global coordinates, those of pointerPosition(): the server's answer taken
// and mapped to the screen it is on the way Qt maps its cursor (they differ when Qt scales the
// screens). Nothing when the server did not answer. GUI thread only.
std::optional<QPoint> pointerFromSample(PointerSample& sample);
// The same point in the bottom-left space (the mouse location AppKit reports). GUI thread only.
QPointF mouseLocation();

// Event types and masks (mask bit = 1 << type).
enum EventType : int {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    OtherMouseDragged = 27,
};
inline constexpr quint64 maskOf(EventType t) { return quint64(1) << int(t); }
inline constexpr quint64 kMouseMovedMask = 0x20;
inline constexpr quint64 kLeftMouseDraggedMask = 0x40;
inline constexpr quint64 kRightMouseDraggedMask = 0x80;
inline constexpr quint64 kOtherMouseDraggedMask = 0x8000000;

struct MouseEvent {
    EventType type = MouseMoved;
    QPointF location;   // bottom-left space
};

// Global monitors see events sent to other applications only (not while ours is active).
// GUI thread only; handlers run on the GUI thread. 0: no monitor could be installed.
using Monitor = quint64;
Monitor addGlobalMonitor(quint64 mask, std::function<void(const MouseEvent&)> handler);
void removeMonitor(Monitor monitor);

// Synthesised keyboard events (posted to the system's event tap). Thread-safe.
enum class SourceState { Private = -1, CombinedSession = 0, HIDSystem = 1 };
using EventSource = quint64;   // 0: none
EventSource createEventSource(SourceState state);
void releaseEventSource(EventSource source);

inline constexpr quint64 kFlagControl = 0x40000;
inline constexpr quint64 kFlagCommand = 0x100000;

struct KeyEvent {
    quint16 virtualKey = 0;
    bool keyDown = true;
    quint64 flags = 0;
};
// nullopt when the event cannot be created.
std::optional<KeyEvent> createKeyboardEvent(EventSource source, quint16 virtualKey, bool keyDown);
void postKeyboardEvent(const KeyEvent& event);

} // namespace sysapi::input
