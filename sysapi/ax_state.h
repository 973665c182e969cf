#pragma once
// Internal state of the accessibility area, shared with the test driver.

#include "ax.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <map>

namespace sysapi::ax::detail {

struct ElementData {
    apps::Pid pid = 0;
    bool application = true;
    QVariantMap attributes;   // a window element's attributes, as read when it was handed out
};

struct Registration {
    Element element;
    QString notification;
    void* refcon = nullptr;
};

struct ObserverData {
    apps::Pid pid = 0;
    ObserverCallback callback;
    QList<Registration> registrations;
    bool onRunLoop = false;
};

struct State {
    bool trusted = false;
    int prompts = 0;
    bool createApplicationFails = false;
    bool createObserverFails = false;
    QSet<QString> addNotificationFails;
    QHash<apps::Pid, QVariantMap> focused;            // the focused window of each process
    QHash<apps::Pid, QList<QVariantMap>> windowLists; // the windows of each process
    quint64 nextId = 1;
    std::map<quint64, ElementData> elements;
    std::map<Observer, ObserverData> observers;
};

State& state();   // call with the world lock held

} // namespace sysapi::ax::detail
