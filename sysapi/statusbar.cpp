/*
 * Menus, menu items and status bar items are simulated here as records in one State, with ids from
 * the single counter nextId that all three share. A menu lists its item ids and an item may own a
 * submenu, so erasing a menu erases its items and their submenus. trackMenu opens a menu: it marks
 * it open under the world lock, tells the delegate, lets a test script choose (finishTracking ends
 * it) or shows a real QMenu, then calls the chosen item's target. Status items can be mirrored to
 * a system tray icon whose clicks come back through clickStatusItem. Delegates, targets and
 * attached objects are called or released outside the world lock.
 */
#include "statusbar.h"
#include "statusbar_state.h"
#include "world.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace sysapi::statusbar {

namespace detail {
namespace {
void resetState(State& st)
{
    // Trays go with deleteLater before the records are dropped; otherwise their icons would stay
    // in the tray after a reset.
    for (auto& [id, item] : st.statusItems)
        if (item.tray)
            item.tray->deleteLater();
    st = State{};
}
} // namespace

State& state()
{
    return areaState<State>(nullptr, &resetState);
}
} // namespace detail

using detail::state;

namespace {

constexpr int kTrackingLimitMs = 10000;   // a scripted test that never closes its menu

// Call with the world lock held. The pointer lasts only while the map is not changed.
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
    // Attached objects move into keep, so their last references drop once the caller has released
    // the lock.
    for (auto obj : rec->attached)
        keep.append(obj);
    // A status item showing this menu loses it rather than keep a dead id.
    for (auto& [id, item] : state().statusItems)
        if (item.menu == menu)
            item.menu = 0;
    // The item list is copied because rec is gone after the erase below.
    const auto items = rec->items;
    state().menus.erase(menu);
    for (MenuItem i : items) {
        auto* it = findItem(i);
        if (!it)
            continue;
        const Menu sub = it->submenu;
        state().items.erase(i);
        // Each submenu is erased the same way, down through nested submenus.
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

// Separators are never enabled. Without autoenables the stored flag decides. With autoenables the
// stored flag is ignored: an item is enabled when it has a submenu or a target still alive, so an
// item whose target object was destroyed greys out.
bool effectiveEnabled(const detail::MenuRec& menu, const detail::ItemRec& item)
{
    if (item.separator)
        return false;
    if (!menu.autoenables)
        return item.enabled;
    return item.submenu != 0 || !item.target.expired();
}

// Shows the menu as a Qt menu, for a person using the application here.
MenuItem showRealMenu(Menu menu, const QPoint& global)
{
    // Each record is copied under a short lock and the QMenu is built outside it, so the recursive
    // call for a submenu never runs with the lock held.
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
                // An item in StateOff gets no check box. The item id goes in the action's data to
                // map the chosen action back.
                a->setCheckable(copy.state != StateOff);
                a->setChecked(copy.state == StateOn);
                a->setData(uint(i));
            }
        }
    };
    QMenu qm;
    fill(&qm, menu);
    QAction* chosen = qm.exec(global);
    // A dismissed menu returns a null action, which becomes item 0: nothing chosen.
    return chosen ? MenuItem(chosen->data().toUInt()) : 0;
}

// Tracks a menu from opening to closing: the delegate is told, a test's script (or, in a
// desktop session, a real menu) makes the choice, then the chosen entry's target is called.
// `record` runs under the lock once the menu counts as open.
bool trackMenu(Menu menu, const std::function<void()>& record, const std::function<QPoint()>& realPosition)
{
    std::weak_ptr<MenuDelegate> delegate;
    std::function<void(Menu)> onOpen;
    bool scripted = false;
    {
        auto g = World::instance().lock();
        auto* rec = findMenu(menu);
        // An unknown or already open menu returns false before the delegate hears anything.
        if (!rec || rec->open)
            return false;
        rec->open = true;
        rec->closeRequested = false;
        rec->chosen = 0;
        state().openMenus.append(menu);
        record();
        delegate = rec->delegate;
        onOpen = state().onOpen;
        scripted = state().scripted;
    }
    // The delegate is held weakly; one already destroyed is skipped.
    if (auto d = delegate.lock())
        d->menuWillOpen(menu);

    MenuItem chosen = 0;
    if (onOpen) {
        QEventLoop loop;
        {
            auto g = World::instance().lock();
            // Storing the loop lets finishTracking quit it.
            if (auto* rec = findMenu(menu))
                rec->loop = &loop;
        }
        // The script is posted with a zero timer, so it runs inside the nested loop once exec has
        // started.
        QTimer::singleShot(0, &loop, [onOpen, menu] { onOpen(menu); });
        // Ends with the tracking, so no timer outlives the menu.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [menu] {
            qWarning("sysapi: a test left a native menu open; closing it");
            detail::finishTracking(menu, 0);
        });
        limit.start(kTrackingLimitMs);
        bool done = false;
        {
            auto g = World::instance().lock();
            auto* rec = findMenu(menu);
            // finishTracking may already have run, for example from menuWillOpen, before the loop
            // was stored; then no quit was posted. Entering exec would wait for the ten-second
            // limit.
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
        chosen = showRealMenu(menu, realPosition());
    }

    std::shared_ptr<MenuTarget> target;
    {
        auto g = World::instance().lock();
        if (auto* rec = findMenu(menu)) {
            // The flags are cleared so the next opening starts fresh; openMenus loses the menu
            // even if it was erased meanwhile.
            rec->open = false;
            rec->closeRequested = false;
            rec->chosen = 0;
        }
        state().openMenus.removeAll(menu);
        if (auto* it = chosen ? findItem(chosen) : nullptr) {
            // A target that has already gone yields no call, but the choice is still logged.
            target = it->target.lock();
            World::instance().log("statusbar.menuItemChosen", it->title);
        }
    }
    // The delegate hears of the close before the target is activated.
    if (auto d = delegate.lock())
        d->menuDidClose(menu);
    if (target)
        target->onItemActivated(chosen);
    return true;
}

} // namespace

namespace detail {
bool finishTracking(Menu menu, MenuItem chosen)
{
    auto g = World::instance().lock();
    auto* rec = findMenu(menu);
    // Only the first request per opening counts: later ones, or ones for a closed menu, return
    // false.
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
    // Menus, items and status items draw from the same counter, so no two of them share an id.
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
    // old is declared before the lock guard, so a replaced object is destroyed after the lock is
    // released.
    std::shared_ptr<void> old;
    auto g = World::instance().lock();
    if (auto* rec = findMenu(menu)) {
        // With no previous object under key, old is a null pointer.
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
    // Separators are stored disabled, and effectiveEnabled never enables them anyway.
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
    // Setting the same submenu again returns early, which keeps it from being erased.
    if (!rec || rec->submenu == submenu)
        return;
    const Menu old = rec->submenu;
    // An id that names no menu stores 0. The item owns its submenu: replacing submenu 5 with 9
    // erases menu 5 with all its items.
    rec->submenu = findMenu(submenu) ? submenu : 0;
    if (old)
        eraseMenu(old, keep);
    // The lock is released before keep goes out of scope, so attached objects of the erased menu
    // drop unlocked.
    g.unlock();
}

void setItemTarget(MenuItem item, std::weak_ptr<MenuTarget> target)
{
    World::instance().guiOnly("statusbar.setItemTarget");
    auto g = World::instance().lock();
    if (auto* rec = findItem(item)) {
        // hasTarget records whether the target was alive when set; enabling reads target.expired()
        // afresh instead.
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
    // An item belongs to one menu only; adding an owned item again, to any menu, is ignored.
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
        // The items are erased outright, not detached, together with their submenus. keep drops
        // after the lock scope.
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
    // Without a view nothing is tracked or recorded, and false is returned.
    if (!view)
        return false;
    return trackMenu(
        menu,
        [&] {
            state().popUps.append({menu, positioningItem, locationInView, view});
            World::instance().log("statusbar.popUpMenu",
                                  QStringLiteral("%1,%2").arg(locationInView.x()).arg(locationInView.y()));
        },
        [&] {
            QWindow* w = windowForView(view);
            // The real menu opens at the point in the view's window, or at the cursor when no
            // window has that id.
            return w ? w->mapToGlobal(locationInView.toPoint()) : QCursor::pos();
        });
}

bool isMainThread()
{
    return isGuiThread();
}

void dispatchAsyncMain(std::function<void()> block)
{
    World::instance().log("statusbar.dispatchAsyncMain");
    if (!block)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Without an application the block runs synchronously, before this returns.
        block();   // no event loop yet: only the future main thread exists
        return;
    }
    // Otherwise it is queued to the application object's thread and runs after the caller returns
    // to the event loop.
    QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
}

namespace {

detail::StatusItemRec* findStatusItem(StatusItem item)
{
    auto& m = state().statusItems;
    auto it = m.find(item);
    return it == m.end() ? nullptr : &it->second;
}

// In a desktop session with a system tray the item is mirrored there, so a person can use it.
bool mirrorToTray()
{
    // The tray needs a widgets application, a platform other than offscreen and an available
    // system tray.
    return qobject_cast<QApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() != QLatin1String("offscreen") && QSystemTrayIcon::isSystemTrayAvailable();
}

QIcon trayIcon(const detail::ButtonRec& button)
{
    QIcon icon;
    if (button.image) {
        // Each representation becomes one pixmap, so the icon can pick the size nearest the
        // tray's.
        for (const BitmapRep& rep : button.image->representations) {
            QImage img = rep.pixels;
            if (button.image->isTemplate) {
                // Drawn in the tray's text colour, as the menu bar draws template images.
                QPainter p(&img);
                // SourceIn keeps each pixel's alpha and replaces its colour, turning the shape
                // into a single-colour silhouette.
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(img.rect(), QGuiApplication::palette().color(QPalette::WindowText));
            }
            icon.addPixmap(QPixmap::fromImage(img));
        }
    }
    return icon;
}

void refreshTray(StatusItem item)
{
    auto* rec = findStatusItem(item);
    if (!rec || !rec->tray)
        return;
    const QIcon icon = trayIcon(rec->button);
    rec->tray->setIcon(icon);
    rec->tray->setToolTip(rec->button.title);
    // A tray shows no icon-less item (and says so on stderr); it appears with its first image.
    rec->tray->setVisible(rec->visible && !icon.isNull());
}

void createTray(StatusItem item)
{
    if (!mirrorToTray())
        return;
    auto* rec = findStatusItem(item);
    if (!rec)
        return;
    auto* tray = new QSystemTrayIcon(QCoreApplication::instance());
    // Only Trigger and Context activations reach the item; double and middle clicks are ignored.
    QObject::connect(tray, &QSystemTrayIcon::activated, tray, [item](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            detail::clickStatusItem(item, reason == QSystemTrayIcon::Context ? detail::Click::Right : detail::Click::Left);
    });
    rec->tray = tray;
    refreshTray(item);
}

QRectF placedFrame(StatusItem item, const detail::StatusItemRec& rec)
{
    // A frame set in the record wins over the computed placement.
    if (rec.frame)
        return *rec.frame;
    // Items line up leftwards from the right end of the main screen's menu bar, newest first.
    const auto main = windows::mainScreen();
    const QRectF screen = main ? main->frame : QRectF(0, 0, 1440, 900);
    int index = 0;
    // The index counts visible items with a higher id, that is those made later. On the default
    // 1440×900 screen with index 1, x is 1440 − 200 − 2×40 = 1160 and y is 900 minus the
    // thickness.
    for (const auto& [id, other] : state().statusItems)
        if (id > item && other.visible)
            ++index;
    const double width = 40;
    return QRectF(screen.right() - 200 - (index + 1) * width, screen.bottom() - state().thickness, width, state().thickness);
}

} // namespace

namespace detail {
bool clickStatusItem(StatusItem item, Click click)
{
    std::shared_ptr<ButtonTarget> target;
    {
        auto g = World::instance().lock();
        auto* rec = findStatusItem(item);
        // A hidden or unknown item ignores the click and returns false without opening a menu.
        if (!rec || !rec->visible)
            return false;
        // A left click needs LeftMouseUpMask in sendActionOn and a right click RightMouseUpMask;
        // any other click sends no action. An empty action sends nothing either.
        const quint64 bit = click == Click::Left ? quint64(LeftMouseUpMask) : click == Click::Right ? quint64(RightMouseUpMask) : 0;
        if ((rec->button.sendActionOn & bit) && !rec->button.action.isEmpty())
            target = rec->button.target.lock();
        World::instance().log("statusbar.buttonClicked", target ? QStringLiteral("action") : QStringLiteral("no action"));
    }
    // The target is called outside the lock, and the menu is read afterwards, so a menu the target
    // attaches opens on this same click.
    if (target)
        target->onClick(item);
    // The menu attached by then opens below the button.
    Menu menu = 0;
    {
        auto g = World::instance().lock();
        if (auto* rec = findStatusItem(item))
            menu = rec->menu;
    }
    if (menu)
        trackMenu(
            menu, [menu] { World::instance().log("statusbar.statusMenuOpened", QString::number(menu)); },
            [] { return QCursor::pos(); });
    // The result says whether an action ran, not whether a menu opened.
    return bool(target);
}
} // namespace detail

double statusBarThickness()
{
    World::instance().guiOnly("statusbar.statusBarThickness");
    auto g = World::instance().lock();
    return state().thickness;
}

StatusItem createStatusItem(double length)
{
    World::instance().guiOnly("statusbar.createStatusItem");
    StatusItem id = 0;
    {
        auto g = World::instance().lock();
        id = state().nextId++;
        state().statusItems[id].length = length;
        World::instance().log("statusbar.createStatusItem", QString::number(length));
    }
    // The tray mirror is made only after the record exists, since createTray looks it up by id.
    createTray(id);
    return id;
}

void removeStatusItem(StatusItem item)
{
    World::instance().guiOnly("statusbar.removeStatusItem");
    QPointer<QSystemTrayIcon> tray;
    {
        auto g = World::instance().lock();
        auto* rec = findStatusItem(item);
        if (!rec)
            return;
        tray = rec->tray;
        state().statusItems.erase(item);
        World::instance().log("statusbar.removeStatusItem");
    }
    // The tray is deleted outside the lock. If it was already destroyed, the QPointer is null and
    // the delete does nothing.
    delete tray.data();
}

bool statusItemExists(StatusItem item)
{
    auto g = World::instance().lock();
    return findStatusItem(item) != nullptr;
}

void setStatusItemVisible(StatusItem item, bool visible)
{
    World::instance().guiOnly("statusbar.setStatusItemVisible");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        rec->visible = visible;
        World::instance().log("statusbar.setStatusItemVisible", visible ? QStringLiteral("1") : QStringLiteral("0"));
        refreshTray(item);
    }
}

bool isStatusItemVisible(StatusItem item)
{
    auto g = World::instance().lock();
    auto* rec = findStatusItem(item);
    return rec && rec->visible;
}

void setStatusItemMenu(StatusItem item, Menu menu)
{
    World::instance().guiOnly("statusbar.setStatusItemMenu");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        // An id that names no menu is stored as 0.
        rec->menu = findMenu(menu) ? menu : 0;
        World::instance().log("statusbar.setStatusItemMenu", QString::number(rec->menu));
    }
}

Menu statusItemMenu(StatusItem item)
{
    auto g = World::instance().lock();
    auto* rec = findStatusItem(item);
    return rec ? rec->menu : 0;
}

void setButtonTarget(StatusItem item, std::weak_ptr<ButtonTarget> target)
{
    World::instance().guiOnly("statusbar.setButtonTarget");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        rec->button.hasTarget = !target.expired();
        rec->button.target = std::move(target);
    }
}

void setButtonAction(StatusItem item, const QString& action)
{
    World::instance().guiOnly("statusbar.setButtonAction");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item))
        rec->button.action = action;
}

void setButtonSendActionOn(StatusItem item, quint64 mask)
{
    World::instance().guiOnly("statusbar.setButtonSendActionOn");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item))
        rec->button.sendActionOn = mask;
}

Font monospacedDigitSystemFont(double pointSize, double weight)
{
    World::instance().guiOnly("statusbar.monospacedDigitSystemFont");
    World::instance().log("statusbar.monospacedDigitSystemFont", QString::number(pointSize));
    return Font{QStringLiteral("System"), pointSize, weight, true};
}

void setButtonTitle(StatusItem item, const QString& title)
{
    World::instance().guiOnly("statusbar.setButtonTitle");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        rec->button.title = title;
        // A plain title drops the font and colour of an earlier attributed one.
        rec->button.attributed = false;
        rec->button.font = Font{};
        rec->button.color.clear();
        World::instance().log("statusbar.setButtonTitle", title);
        refreshTray(item);
    }
}

void setButtonAttributedTitle(StatusItem item, const QString& text, const Font& font, const QString& colorName)
{
    World::instance().guiOnly("statusbar.setButtonAttributedTitle");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        rec->button.title = text;
        rec->button.attributed = true;
        rec->button.font = font;
        rec->button.color = colorName;
        World::instance().log("statusbar.setButtonAttributedTitle", text);
        refreshTray(item);
    }
}

std::optional<BitmapRep> createBitmapRep(const QImage& premultipliedArgb32, const QSizeF& pointSize)
{
    World::instance().guiOnly("statusbar.createBitmapRep");
    {
        auto g = World::instance().lock();
        // An injected failure is returned before the image is even checked.
        if (state().bitmapRepFails)
            return std::nullopt;
    }
    if (premultipliedArgb32.isNull())
        return std::nullopt;
    // The context takes premultiplied pixels as they are; anything else is drawn into that form.
    return BitmapRep{premultipliedArgb32.convertToFormat(QImage::Format_ARGB32_Premultiplied), pointSize};
}

void setButtonImage(StatusItem item, const std::optional<Image>& image)
{
    World::instance().guiOnly("statusbar.setButtonImage");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        rec->button.image = image;
        World::instance().log("statusbar.setButtonImage",
                              image ? QStringLiteral("%1 reps").arg(image->representations.size()) : QStringLiteral("none"));
        refreshTray(item);
    }
}

void setButtonImagePosition(StatusItem item, ImagePosition position)
{
    World::instance().guiOnly("statusbar.setButtonImagePosition");
    auto g = World::instance().lock();
    if (auto* rec = findStatusItem(item)) {
        rec->button.imagePosition = position;
        World::instance().log("statusbar.setButtonImagePosition", QString::number(int(position)));
    }
}

std::optional<QRectF> buttonFrameOnScreen(StatusItem item)
{
    World::instance().guiOnly("statusbar.buttonFrameOnScreen");
    auto g = World::instance().lock();
    auto* rec = findStatusItem(item);
    // A hidden or unknown item has no frame.
    if (!rec || !rec->visible)
        return std::nullopt;
    return placedFrame(item, *rec);
}

std::optional<windows::ScreenFrame> buttonScreen(StatusItem item)
{
    World::instance().guiOnly("statusbar.buttonScreen");
    const auto frame = buttonFrameOnScreen(item);
    if (!frame)
        return std::nullopt;
    // The screen is the one holding the frame's centre; an item centred off every screen gives
    // nullopt.
    for (const auto& s : windows::screens())
        if (s.frame.contains(frame->center()))
            return s;
    return std::nullopt;
}

} // namespace sysapi::statusbar
