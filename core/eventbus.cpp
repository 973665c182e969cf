#include "core/eventbus.h"

#include "core/hotkeytype.h"

EventBus* EventBus::instance()
{
    static EventBus bus;
    return &bus;
}

EventBus::EventBus(QObject* parent)
    : QObject(parent)
{
    // "display_hotkey" carries a HotKeyType; make the type known by name before anything posts it.
    registerHotKeyType();
}

EventBus::~EventBus()
{
    // Receivers may outlive the bus at process exit; their destroyed() connections go with it.
    m_subscriptions.clear();
}

void EventBus::post(const QString& eventType, const QVariant& data)
{
    emit eventPosted(eventType, data);

    const auto it = m_subscriptions.constFind(eventType);
    if (it == m_subscriptions.constEnd())
        return;

    // A shallow copy: the list is shared until a handler subscribes or a receiver dies, then
    // the map detaches and this snapshot stays intact for the rest of the loop.
    const QList<Subscriber> snapshot = it.value();
    for (const Subscriber& s : snapshot) {
        if (s.alive.isNull())
            continue;
        s.handler(data);
    }
}

void EventBus::subscribe(const QString& eventType, QObject* receiver, Handler handler)
{
    if (!receiver || !handler)
        return;

    m_subscriptions[eventType].append(Subscriber{receiver, QPointer<QObject>(receiver), std::move(handler)});

    connect(receiver, &QObject::destroyed, this, [this, eventType, receiver]() {
        removeReceiver(eventType, receiver);
    });
}

void EventBus::removeReceiver(const QString& eventType, QObject* receiver)
{
    if (m_subscriptions.isEmpty())
        return;
    auto it = m_subscriptions.find(eventType);
    if (it == m_subscriptions.end())
        return;

    QList<Subscriber>& list = it.value();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).receiver == receiver || list.at(i).alive.isNull())
            list.removeAt(i);
    }
    if (list.isEmpty())
        m_subscriptions.erase(it);
}

QStringList EventBus::eventTypes() const
{
    return m_subscriptions.keys();
}

int EventBus::subscriberCount(const QString& eventType) const
{
    const auto it = m_subscriptions.constFind(eventType);
    return it == m_subscriptions.constEnd() ? 0 : int(it.value().size());
}
