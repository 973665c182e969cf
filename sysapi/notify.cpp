/*
 * Keeps one observer list per notification centre in the world state and delivers to them. post
 * logs the notification; when an application exists and the caller is off the GUI thread, it
 * queues deliver on the application's thread, and otherwise it delivers at once. deliver first
 * copies the matching tokens under the lock. It then looks up each token's block again under the
 * lock and runs it unlocked, so observers added during a delivery are not called and removed ones
 * are skipped.
 */
#include "notify.h"
#include "notify_state.h"
#include "world.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace sysapi::notify {

namespace detail {
State& state()
{
    return areaState<State>();
}
} // namespace detail

namespace {
// Any value outside the three cases gives "?".
const char* centerName(Center c)
{
    switch (c) {
    case Center::Workspace: return "workspace";
    case Center::Application: return "application";
    case Center::Distributed: return "distributed";
    }
    return "?";
}

void deliver(Center center, const Notification& n)
{
    QList<Token> tokens;
    {
        auto g = World::instance().lock();
        for (const auto& o : detail::state().observers[detail::index(center)])
            if (o.name.isEmpty() || o.name == n.name)
                tokens.append(o.token);
    }
    for (Token t : tokens) {
        // If the token was removed meanwhile, block stays empty and nothing is called.
        Block block;
        {
            auto g = World::instance().lock();
            for (const auto& o : detail::state().observers[detail::index(center)])
                if (o.token == t)
                    block = o.block;
        }
        // Run without the world lock: the block may call any area, or wait for other threads.
        if (block)
            block(n);
    }
}
} // namespace

Token addObserver(Center center, const QString& name, Block block)
{
    World::instance().guiOnly("notify.addObserver");
    auto g = World::instance().lock();
    auto& s = detail::state();
    // A refusing centre or an empty block gives token 0, and no observer is stored.
    if (s.refuse[detail::index(center)] || !block)
        return 0;
    const Token t = s.nextToken++;
    s.observers[detail::index(center)].append({t, name, std::move(block)});
    World::instance().log("notify.addObserver", QStringLiteral("%1 %2").arg(centerName(center), name));
    return t;
}

void removeObserver(Center center, Token token)
{
    World::instance().guiOnly("notify.removeObserver");
    // Token 0 is never handed out, so it returns before taking the lock.
    if (!token)
        return;
    auto g = World::instance().lock();
    auto& list = detail::state().observers[detail::index(center)];
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].token == token) {
            World::instance().log("notify.removeObserver",
                                  QStringLiteral("%1 %2").arg(centerName(center), list[i].name));
            list.removeAt(i);
            return;
        }
    }
}

void post(Center center, const QString& name, const QVariantMap& userInfo)
{
    World::instance().log("notify.post", QStringLiteral("%1 %2").arg(centerName(center), name));
    const Notification n{center, name, userInfo};
    auto* app = QCoreApplication::instance();
    // Without an application, the notification is delivered on the calling thread, even off the
    // GUI thread; n is captured by copy for the queued call.
    if (app && !isGuiThread()) {
        QMetaObject::invokeMethod(app, [center, n] { deliver(center, n); }, Qt::QueuedConnection);
        return;
    }
    deliver(center, n);
}

} // namespace sysapi::notify
