/*
 * Runs one pending handover at a time. start records the arriving layers and the callback, listens
 * to the presented signal of each layer not yet ready, and arms a one-second fallback. check runs
 * the callback once every layer is ready. Each start and cancel bumps m_serial, so a fallback left
 * over from an earlier handover returns without effect.
 */
#include "layerhandover.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
constexpr int kLongestWaitMs = 1000;
} // namespace

void LayerHandover::start(const Layers& arriving, std::function<void()> then)
{
    cancel();
    m_arriving = arriving;
    m_then = std::move(then);
    const quint64 serial = m_serial;
    for (const QPointer<FocusBlurWindow>& layer : arriving)
        if (!isReady(layer))
            m_connections.append(QObject::connect(layer, &FocusBlurWindow::presented, layer, [this] { check(); }));
    if (!m_connections.isEmpty())
        QTimer::singleShot(kLongestWaitMs, [this, serial] {
            if (serial != m_serial)
                return;   // done or dropped meanwhile
            // An empty list makes the all_of in check true, so the callback runs even if some
            // layers never presented.
            m_arriving.clear();
            check();
        });
    // When every layer is already ready, the callback runs here, before start returns.
    check();
}

void LayerHandover::cancel()
{
    ++m_serial;
    disconnectAll();
    m_arriving.clear();
    m_then = nullptr;
}

bool LayerHandover::isReady(const FocusBlurWindow* layer)
{
    // A layer that is gone or not to show is nothing to wait for.
    return !layer || !layer->isWanted() || layer->isPresented();
}

void LayerHandover::check()
{
    if (!isPending() || !std::all_of(m_arriving.cbegin(), m_arriving.cend(), [](const auto& l) { return isReady(l); }))
        return;
    // Taken out first, because cancel clears m_then and the callback must still run once.
    std::function<void()> then = std::exchange(m_then, nullptr);
    cancel();
    then();
}

void LayerHandover::disconnectAll()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}
