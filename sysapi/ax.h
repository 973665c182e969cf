#pragma once
// The accessibility interface: whether we are trusted (and the system prompt that asks the
// user), elements of applications and their windows with named attributes, and observers of
// focus and window changes. GUI thread only.

#include "apps.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>

namespace sysapi::ax {

bool isProcessTrusted();
// Checks trust; with prompt true and not trusted, the system shows its prompt (recorded).
bool isProcessTrustedWithPrompt(bool prompt);

enum class Error {
    Success = 0,
    Failure,
    IllegalArgument,
    InvalidElement,
    CannotComplete,
    AttributeUnsupported,
    NoValue,
    NotificationUnsupported,
    APIDisabled,
};

// A reference to an accessibility element; id 0 is none.
struct Element {
    quint64 id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Element&) const = default;
};

// The application element of a process; none when it cannot be created. Release what you create.
Element createApplication(apps::Pid pid);
void release(Element element);

// Attribute names used by the program.
inline constexpr char kFocusedWindow[] = "AXFocusedWindow";   // value: an Element
inline constexpr char kWindows[] = "AXWindows";               // value: QVariantList of Element
inline constexpr char kMinimized[] = "AXMinimized";           // bool
inline constexpr char kPosition[] = "AXPosition";             // QPointF (top-left global)
inline constexpr char kSize[] = "AXSize";                     // QSizeF
inline constexpr char kTitle[] = "AXTitle";                   // QString
inline constexpr char kFullScreen[] = "AXFullScreen";         // bool

// Copies an attribute value. Element values (focused window, windows) are new references:
// release them. Values keep whatever type the application gave (a test may give a wrong one).
Error copyAttribute(Element element, const QString& attribute, QVariant& value);

// Notification names.
inline constexpr char kFocusedWindowChanged[] = "AXFocusedWindowChanged";
inline constexpr char kWindowCreated[] = "AXWindowCreated";
inline constexpr char kUIElementDestroyed[] = "AXUIElementDestroyed";
inline constexpr char kWindowMiniaturized[] = "AXWindowMiniaturized";
inline constexpr char kWindowDeminiaturized[] = "AXWindowDeminiaturized";

using Observer = quint64;   // 0: none
using ObserverCallback =
    std::function<void(Observer observer, Element element, const QString& notification, void* refcon)>;

Error createObserver(apps::Pid pid, ObserverCallback callback, Observer& observer);
Error addNotification(Observer observer, Element element, const QString& notification, void* refcon);
Error removeNotification(Observer observer, Element element, const QString& notification);
// The observer's callbacks run only while its run-loop source is on the main run loop.
void addToMainRunLoop(Observer observer);
void removeFromMainRunLoop(Observer observer);
void releaseObserver(Observer observer);

} // namespace sysapi::ax

Q_DECLARE_METATYPE(sysapi::ax::Element)

namespace sysapi::ax {
inline bool isElement(const QVariant& v) { return v.metaType() == QMetaType::fromType<Element>(); }
} // namespace sysapi::ax
