#pragma once
// The order of a change of the spotlight's layers: the cover on the screen now goes only once
// the layers that take over show. Under a compositing manager an unmap or a lower opacity shows
// at its next frame, while a layer just mapped or raised shows only once it has painted; done in
// one pass, a frame could show neither. So the step that takes the old cover away waits until
// every arriving layer that is to show is presented, or at most a second, so that a layer that
// never paints keeps nothing on the screen for good. GUI thread only. Kept for the life of the
// process: its wait of a second holds no context object.

#include "focusblurwindow.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QtGlobal>

#include <functional>

class LayerHandover {
public:
    using Layers = QList<QPointer<FocusBlurWindow>>;

    LayerHandover() = default;
    LayerHandover(const LayerHandover&) = delete;
    LayerHandover& operator=(const LayerHandover&) = delete;

    // Runs `then` once every layer of `arriving` that is to show is presented: at once when they
    // all are. A handover still pending is dropped.
    void start(const Layers& arriving, std::function<void()> then);
    void cancel();
    bool isPending() const { return bool(m_then); }

private:
    static bool isReady(const FocusBlurWindow* layer);
    void check();
    void disconnectAll();

    Layers m_arriving;
    std::function<void()> m_then;
    QList<QMetaObject::Connection> m_connections;
    quint64 m_serial = 0;   // tells a handover's late calls from the current one's
};
