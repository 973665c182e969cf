#pragma once
// The process-wide publish/subscribe object: pages, menus and the main window announce changes
// by name and whoever subscribed under exactly that name is called at once, in order.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class EventBus : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant&)>;

    struct Subscriber {
        QObject* receiver = nullptr;   // identity only; never dereferenced
        QPointer<QObject> alive;       // turns null as soon as the receiver is destroyed
        Handler handler;
    };

    // The one bus of the process, created on first use and destroyed at exit.
    static EventBus* instance();

    // A bus of its own (tests); the program uses instance().
    explicit EventBus(QObject* parent = nullptr);
    ~EventBus() override;

    // Calls every handler subscribed under exactly eventType, synchronously, in subscription
    // order. Handlers added during the post wait for the next post; receivers destroyed during
    // the post are skipped.
    void post(const QString& eventType, const QVariant& data = QVariant());

    // The subscription ends when receiver is destroyed. A null receiver or an empty handler
    // is ignored.
    void subscribe(const QString& eventType, QObject* receiver, Handler handler);

    // Introspection: names with at least one subscriber, and the count under one name.
    QStringList eventTypes() const;
    int subscriberCount(const QString& eventType) const;

signals:
    void eventPosted(QString eventType, QVariant data);

private:
    void removeReceiver(const QString& eventType, QObject* receiver);

    QMap<QString, QList<Subscriber>> m_subscriptions;
};
