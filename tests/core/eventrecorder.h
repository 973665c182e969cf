#pragma once
// Records every event posted on the event bus while it lives, in order.

#include "core/eventbus.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class EventRecorder : public QObject {
public:
    EventRecorder()
    {
        connect(EventBus::instance(), &EventBus::eventPosted, this,
                [this](const QString& name, const QVariant& data) { posted.append({name, data}); });
    }

    QList<QPair<QString, QVariant>> posted;
};
