/*
 * Models the accessibility interface over shared world state: a trust flag, and element and
 * observer maps keyed by ids from one counter. An application element answers the focused window
 * and the window list by handing out new window elements that copy their attributes from
 * per-process tables; a window element answers from that copy, so later table changes do not reach
 * it. Observers keep a list of registrations and a run-loop flag. Failures come back as Error
 * codes or as an empty Element.
 */
#include "ax.h"
#include "ax_state.h"
#include "world.h"

namespace sysapi::ax {

namespace detail {
State& state()
{
    // A reset keeps the counter: numbers are never reused.
    return areaState<State>([](State&) { qRegisterMetaType<Element>(); }, [](State& st) {
        const quint64 next = st.nextId;
        st = State{};
        st.nextId = next;
    });
}
} // namespace detail

bool isProcessTrusted()
{
    World::instance().guiOnly("ax.isProcessTrusted");
    auto g = World::instance().lock();
    return detail::state().trusted;
}

bool isProcessTrustedWithPrompt(bool prompt)
{
    World::instance().guiOnly("ax.isProcessTrustedWithPrompt");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // A prompt is counted only when asked for while untrusted; the answer is the trust flag either
    // way.
    if (!s.trusted && prompt) {
        ++s.prompts;
        World::instance().log("ax.prompt");
    }
    return s.trusted;
}

Element createApplication(apps::Pid pid)
{
    World::instance().guiOnly("ax.createApplication");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // A forced failure or a pid of 0 or less gives Element{} with id 0, which tests false.
    if (s.createApplicationFails || pid <= 0)
        return {};
    // Ids start at 1 so 0 stays "none": the first element is 1, the next 2.
    const quint64 id = s.nextId++;
    s.elements.emplace(id, detail::ElementData{pid, true, {}});
    return Element{id};
}

void release(Element element)
{
    World::instance().guiOnly("ax.release");
    auto g = World::instance().lock();
    // An unknown id erases nothing; window elements from copyAttribute are released the same way.
    detail::state().elements.erase(element.id);
}

Error copyAttribute(Element element, const QString& attribute, QVariant& value)
{
    World::instance().guiOnly("ax.copyAttribute");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // Trust is checked before the element, so an untrusted process gets APIDisabled even for an
    // unknown element.
    if (!s.trusted)
        return Error::APIDisabled;
    auto it = s.elements.find(element.id);
    if (it == s.elements.end())
        return Error::InvalidElement;
    const detail::ElementData data = it->second;   // copy: new elements may be added below
    // Every read mints fresh ids: reading kWindows twice for a process with three windows hands
    // out six elements, each to be released.
    auto newWindow = [&](const QVariantMap& attrs) {
        const quint64 id = s.nextId++;
        s.elements.emplace(id, detail::ElementData{data.pid, false, attrs});
        return Element{id};
    };
    if (data.application) {
        if (attribute == QLatin1String(kFocusedWindow)) {
            if (!s.focused.contains(data.pid))
                return Error::NoValue;
            value = QVariant::fromValue(newWindow(s.focused.value(data.pid)));
            return Error::Success;
        }
        if (attribute == QLatin1String(kWindows)) {
            if (!s.windowLists.contains(data.pid))
                return Error::NoValue;
            QVariantList list;
            for (const auto& attrs : s.windowLists.value(data.pid))
                list.append(QVariant::fromValue(newWindow(attrs)));
            value = list;
            return Error::Success;
        }
        // An application element supports only the focused-window and windows attributes.
        return Error::AttributeUnsupported;
    }
    if (!data.attributes.contains(attribute))
        return Error::NoValue;
    value = data.attributes.value(attribute);
    return Error::Success;
}

Error createObserver(apps::Pid pid, ObserverCallback callback, Observer& observer)
{
    World::instance().guiOnly("ax.createObserver");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // An empty callback fails too; observer is left untouched on any failure.
    if (s.createObserverFails || pid <= 0 || !callback)
        return Error::Failure;
    // Observers draw ids from the same counter as elements, so no observer id equals an element
    // id.
    observer = s.nextId++;
    s.observers.emplace(observer, detail::ObserverData{pid, std::move(callback), {}, false});
    World::instance().log("ax.createObserver", QString::number(pid));
    return Error::Success;
}

Error addNotification(Observer observer, Element element, const QString& notification, void* refcon)
{
    World::instance().guiOnly("ax.addNotification");
    auto g = World::instance().lock();
    auto& s = detail::state();
    auto it = s.observers.find(observer);
    // Both the observer and the element must exist. The same element and notification can be
    // registered twice, giving two entries.
    if (it == s.observers.end() || !s.elements.count(element.id))
        return Error::IllegalArgument;
    // Notifications listed as failing are refused without being registered.
    if (s.addNotificationFails.contains(notification))
        return Error::NotificationUnsupported;
    it->second.registrations.append({element, notification, refcon});
    World::instance().log("ax.addNotification", notification);
    return Error::Success;
}

Error removeNotification(Observer observer, Element element, const QString& notification)
{
    World::instance().guiOnly("ax.removeNotification");
    auto g = World::instance().lock();
    auto& s = detail::state();
    auto it = s.observers.find(observer);
    if (it == s.observers.end())
        return Error::IllegalArgument;
    auto& regs = it->second.registrations;
    for (qsizetype i = 0; i < regs.size(); ++i) {
        // Only the first match is removed, so one of two identical registrations stays.
        if (regs[i].element == element && regs[i].notification == notification) {
            regs.removeAt(i);
            World::instance().log("ax.removeNotification", notification);
            return Error::Success;
        }
    }
    // Failure means nothing matched that element and notification.
    return Error::Failure;
}

void addToMainRunLoop(Observer observer)
{
    World::instance().guiOnly("ax.addToMainRunLoop");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // An unknown observer is ignored.
    if (auto it = s.observers.find(observer); it != s.observers.end())
        it->second.onRunLoop = true;
}

void removeFromMainRunLoop(Observer observer)
{
    World::instance().guiOnly("ax.removeFromMainRunLoop");
    auto g = World::instance().lock();
    auto& s = detail::state();
    if (auto it = s.observers.find(observer); it != s.observers.end())
        it->second.onRunLoop = false;
}

void releaseObserver(Observer observer)
{
    World::instance().guiOnly("ax.releaseObserver");
    auto g = World::instance().lock();
    // Only an observer that existed is logged.
    if (detail::state().observers.erase(observer))
        World::instance().log("ax.releaseObserver", QString::number(observer));
}

} // namespace sysapi::ax
