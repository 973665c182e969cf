#include "statusbar.h"
#include "statusbar_state.h"
#include "world.h"

#include <QAction>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace sysapi::statusbar {

namespace detail {
State& state()
{
    return areaState<State>();
}
} // namespace detail

using detail::state;

namespace {

constexpr int kTrackingLimitMs = 10000;   // a scripted test that never closes its menu

detail::MenuRec* findMenu(Menu menu)
{
    auto& m = state().menus;
    auto it = m.find(menu);
    return it == m.end() ? nullptr : &it->second;
}

detail::ItemRec* findItem(MenuItem item)
{
    auto& m = state().items;
    auto it = m.find(item);
    return it == m.end() ? nullptr : &it->second;
}

// Collects what a menu keeps alive and erases it with its items and submenus.
void eraseMenu(Menu menu, QList<std::shared_ptr<void>>& keep)
{
    auto* rec = findMenu(menu);
    if (!rec)
        return;
    for (auto obj : rec->attached)
        keep.append(obj);
    const auto items = rec->items;
    state().menus.erase(menu);
    for (MenuItem i : items) {
        auto* it = findItem(i);
        if (!it)
            continue;
        const Menu sub = it->submenu;
        state().items.erase(i);
        if (sub)
            eraseMenu(sub, keep);
    }
}

QWindow* windowForView(quint64 view)
{
    if (!view || !QGuiApplication::instance())
        return nullptr;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && quint64(w->winId()) == view)
            return w;
    return nullptr;
}

bool effectiveEnabled(const detail::MenuRec& menu, const detail::ItemRec& item)
{
    if (item.separator)
        return false;
    if (!menu.autoenables)
        return item.enabled;
    return item.submenu != 0 || !item.target.expired();
}

// Shows the menu as a Qt menu, for a person using the application here.
MenuItem showRealMenu(Menu menu, const QPointF& location, quint64 view)
{
    std::function<void(QMenu*, Menu)> fill = [&fill](QMenu* qm, Menu m) {
        QList<MenuItem> items;
        detail::MenuRec menuCopy;
        {
            auto g = World::instance().lock();
            if (auto* rec = findMenu(m)) {
                items = rec->items;
                menuCopy.autoenables = rec->autoenables;
            }
        }
        for (MenuItem i : items) {
            detail::ItemRec copy;
            {
                auto g = World::instance().lock();
                auto* it = findItem(i);
                if (!it)
                    continue;
                copy = *it;
            }
            if (copy.separator) {
                qm->addSeparator();
            } else if (copy.submenu) {
                QMenu* sub = qm->addMenu(copy.title);
                sub->menuAction()->setEnabled(effectiveEnabled(menuCopy, copy));
                fill(sub, copy.submenu);
            } else {
                QAction* a = qm->addAction(copy.title);
                a->setEnabled(effectiveEnabled(menuCopy, copy));
                a->setCheckable(copy.state != StateOff);
                a->setChecked(copy.state == StateOn);
                a->setData(uint(i));
            }
        }
    };
    QMenu qm;
    fill(&qm, menu);
    QWindow* w = windowForView(view);
    const QPoint global = w ? w->mapToGlobal(location.toPoint()) : QCursor::pos();
    QAction* chosen = qm.exec(global);
    return chosen ? MenuItem(chosen->data().toUInt()) : 0;
}

} // namespace

namespace detail {
bool finishTracking(Menu menu, MenuItem chosen)
{
    auto g = World::instance().lock();
    auto* rec = findMenu(menu);
    if (!rec || !rec->open || rec->closeRequested)
        return false;
    rec->closeRequested = true;
    rec->chosen = chosen;
    if (rec->loop)
        QMetaObject::invokeMethod(rec->loop, "quit", Qt::QueuedConnection);
    return true;
}
} // namespace detail

Menu createMenu(const QString& title)
{
    World::instance().guiOnly("statusbar.createMenu");
    auto g = World::instance().lock();
    const Menu id = state().nextId++;
    state().menus[id].title = title;
    return id;
}

void setAutoenablesItems(Menu menu, bool autoenables)
{
    World::instance().guiOnly("statusbar.setAutoenablesItems");
    auto g = World::instance().lock();
    if (auto* rec = findMenu(menu))
        rec->autoenables = autoenables;
}

void setDelegate(Menu menu, std::weak_ptr<MenuDelegate> delegate)
{
    World::instance().guiOnly("statusbar.setDelegate");
    auto g = World::instance().lock();
    if (auto* rec = findMenu(menu))
        rec->delegate = std::move(delegate);
}

void setAssociatedObject(Menu menu, const QString& key, std::shared_ptr<void> object)
{
    World::instance().guiOnly("statusbar.setAssociatedObject");
    std::shared_ptr<void> old;
    auto g = World::instance().lock();
    if (auto* rec = findMenu(menu)) {
        old = rec->attached.value(key);
        rec->attached.insert(key, std::move(object));
    }
}

void releaseMenu(Menu menu)
{
    World::instance().guiOnly("statusbar.releaseMenu");
    QList<std::shared_ptr<void>> keep;
    {
        auto g = World::instance().lock();
        eraseMenu(menu, keep);
    }
    keep.clear();   // attached objects go outside the lock
}

MenuItem createItem(const QString& title, const QString& keyEquivalent)
{
    World::instance().guiOnly("statusbar.createItem");
    auto g = World::instance().lock();
    const MenuItem id = state().nextId++;
    auto& rec = state().items[id];
    rec.title = title;
    rec.keyEquivalent = keyEquivalent;
    return id;
}

MenuItem createSeparatorItem()
{
    World::instance().guiOnly("statusbar.createSeparatorItem");
    auto g = World::instance().lock();
    const MenuItem id = state().nextId++;
    auto& rec = state().items[id];
    rec.separator = true;
    rec.enabled = false;
    return id;
}

void setItemEnabled(MenuItem item, bool enabled)
{
    World::instance().guiOnly("statusbar.setItemEnabled");
    auto g = World::instance().lock();
    if (auto* rec = findItem(item))
        rec->enabled = enabled;
}

void setItemState(MenuItem item, int st)
{
    World::instance().guiOnly("statusbar.setItemState");
    auto g = World::instance().lock();
    if (auto* rec = findItem(item))
        rec->state = st;
}

void setItemSubmenu(MenuItem item, Menu submenu)
{
    World::instance().guiOnly("statusbar.setItemSubmenu");
    QList<std::shared_ptr<void>> keep;
    auto g = World::instance().lock();
    auto* rec = findItem(item);
    if (!rec || rec->submenu == submenu)
        return;
    const Menu old = rec->submenu;
    rec->submenu = findMenu(submenu) ? submenu : 0;
    if (old)
        eraseMenu(old, keep);
    g.unlock();
}

void setItemTarget(MenuItem item, std::weak_ptr<MenuTarget> target)
{
    World::instance().guiOnly("statusbar.setItemTarget");
    auto g = World::instance().lock();
    if (auto* rec = findItem(item)) {
        rec->hasTarget = !target.expired();
        rec->target = std::move(target);
    }
}

void addItem(Menu menu, MenuItem item)
{
    World::instance().guiOnly("statusbar.addItem");
    auto g = World::instance().lock();
    auto* rec = findMenu(menu);
    auto* it = findItem(item);
    if (!rec || !it || it->owner)
        return;
    it->owner = menu;
    rec->items.append(item);
}

void removeAllItems(Menu menu)
{
    World::instance().guiOnly("statusbar.removeAllItems");
    QList<std::shared_ptr<void>> keep;
    {
        auto g = World::instance().lock();
        auto* rec = findMenu(menu);
        if (!rec)
            return;
        const auto items = rec->items;
        rec->items.clear();
        for (MenuItem i : items) {
            auto* it = findItem(i);
            if (!it)
                continue;
            const Menu sub = it->submenu;
            state().items.erase(i);
            if (sub)
                eraseMenu(sub, keep);
        }
    }
}

int itemCount(Menu menu)
{
    auto g = World::instance().lock();
    auto* rec = findMenu(menu);
    return rec ? int(rec->items.size()) : 0;
}

bool popUpMenu(Menu menu, MenuItem positioningItem, const QPointF& locationInView, quint64 view)
{
    World::instance().guiOnly("statusbar.popUpMenu");
    std::weak_ptr<MenuDelegate> delegate;
    std::function<void(Menu)> onOpen;
    bool scripted = false;
    {
        auto g = World::instance().lock();
        auto* rec = findMenu(menu);
        if (!rec || rec->open || !view)
            return false;
        rec->open = true;
        rec->closeRequested = false;
        rec->chosen = 0;
        state().openMenus.append(menu);
        state().popUps.append({menu, positioningItem, locationInView, view});
        World::instance().log("statusbar.popUpMenu",
                              QStringLiteral("%1,%2").arg(locationInView.x()).arg(locationInView.y()));
        delegate = rec->delegate;
        onOpen = state().onOpen;
        scripted = state().scripted;
    }
    if (auto d = delegate.lock())
        d->menuWillOpen(menu);

    MenuItem chosen = 0;
    if (onOpen) {
        QEventLoop loop;
        {
            auto g = World::instance().lock();
            if (auto* rec = findMenu(menu))
                rec->loop = &loop;
        }
        QTimer::singleShot(0, &loop, [onOpen, menu] { onOpen(menu); });
        QTimer::singleShot(kTrackingLimitMs, &loop, [menu] {
            qWarning("sysapi: a test left a native menu open; closing it");
            detail::finishTracking(menu, 0);
        });
        bool done = false;
        {
            auto g = World::instance().lock();
            auto* rec = findMenu(menu);
            done = !rec || rec->closeRequested;
        }
        if (!done)
            loop.exec();
        auto g = World::instance().lock();
        if (auto* rec = findMenu(menu)) {
            rec->loop = nullptr;
            chosen = rec->chosen;
        }
    } else if (!scripted && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        chosen = showRealMenu(menu, locationInView, view);
    }

    std::shared_ptr<MenuTarget> target;
    {
        auto g = World::instance().lock();
        if (auto* rec = findMenu(menu)) {
            rec->open = false;
            rec->closeRequested = false;
            rec->chosen = 0;
        }
        state().openMenus.removeAll(menu);
        if (auto* it = chosen ? findItem(chosen) : nullptr) {
            target = it->target.lock();
            World::instance().log("statusbar.menuItemChosen", it->title);
        }
    }
    if (auto d = delegate.lock())
        d->menuDidClose(menu);
    if (target)
        target->onItemActivated(chosen);
    return true;
}

} // namespace sysapi::statusbar
