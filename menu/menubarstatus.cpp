/*
 * Drives a system status-bar item through sysapi::statusbar. Public setters store their values on
 * this object and pass the platform work to the main thread through onMain, where the item is
 * created on first need and the button or native menu is updated. While a native menu is being
 * presented, is open or is settling (any state but Idle), button updates, menu rebuilds and
 * deferred work are only flagged or queued. After a 200 ms settle, completeNativeMenuClose returns
 * to Idle and flushDeferredState replays them. The menu comes from a provider of ContextMenuModel
 * items, built either as a native menu whose targets live in the shared platform state, or as a Qt
 * menu shown below the button.
 */
#include "menubarstatus.h"

#include "menubarstatusstate.h"
#include "nativemenubuilder.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPixmap>
#include <QTimer>

namespace sb = sysapi::statusbar;

namespace {

constexpr int kSettleMs = 200;
constexpr double kTitlePointSize = 12.0;
// Passed as the button's action, with clickProxy as its target.
const char* const kClickAction = "onClick:";

// The title as the system takes it, from its UTF-8 form; nothing when that form is broken.
std::optional<QString> systemString(const QString& text)
{
    // Text with broken surrogate pairs gives no title at all rather than a mangled one.
    if (!text.isValidUtf16())
        return std::nullopt;
    // A round trip through UTF-8, so the text shown is exactly what the system receives.
    return QString::fromUtf8(text.toUtf8());
}

void runOnLaterTurn(std::function<void()> work)
{
    // Without an application object the work is dropped.
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, std::move(work));
}

} // namespace

MenuBarStatus* MenuBarStatus::instance()
{
    // Created on the first call and parented to the application, so it goes with it.
    static MenuBarStatus* status = new MenuBarStatus(QCoreApplication::instance());
    return status;
}

MenuBarStatus::MenuBarStatus(QObject* parent)
    : QObject(parent)
    , m_platformState(std::make_shared<MenuBarStatusState>())
{
    // The proxies call back into this object for clicks and menu events.
    m_platformState->clickProxy->cppInstance = this;
    m_platformState->menuDelegate->cppInstance = this;
}

MenuBarStatus::~MenuBarStatus()
{
    // Cleared first, so a platform callback that arrives during or after teardown finds no object.
    m_platformState->clickProxy->cppInstance = nullptr;
    m_platformState->menuDelegate->cppInstance = nullptr;
    // destroyOnMain holds its own copy of the state, so the reset below cannot free what queued
    // teardown still uses.
    destroyOnMain();
    m_platformState.reset();
}

void MenuBarStatus::onMain(std::function<void()> work)
{
    // On the main thread the work runs synchronously; from any other thread it is queued there and
    // runs later.
    if (sb::isMainThread())
        work();
    else
        sb::dispatchAsyncMain([this, work = std::move(work)] { work(); });
}

void MenuBarStatus::imageChanged()
{
    // Only image changes set this; a title change alone leaves the current image in place.
    m_iconDirty = true;
    onMain([this] { requestButtonUpdateOnMain(); });
}

// ---- Public operations ------------------------------------------------------------------------

void MenuBarStatus::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    onMain([this] {
        ensureCreatedOnMain();
        // m_visible is read when the work runs, so when several calls are queued the latest value
        // wins.
        if (m_platformState && m_platformState->statusItem)
            sb::setStatusItemVisible(m_platformState->statusItem, m_visible);
    });
}

bool MenuBarStatus::isVisible() const
{
    return m_visible;
}

void MenuBarStatus::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    onMain([this] { requestButtonUpdateOnMain(); });
}

QString MenuBarStatus::title() const
{
    return m_title;
}

void MenuBarStatus::setIcon(const QIcon& icon, bool highResolution)
{
    m_icon = icon;
    m_highResolution = highResolution;
    imageChanged();
}

void MenuBarStatus::setIconFromResource(const QString& path, bool highResolution)
{
    QString resource = path;
    // For example, "qrc:/icons/a.png" loses "qrc" and becomes ":/icons/a.png".
    if (resource.startsWith(QLatin1String("qrc:/")))
        resource.remove(0, 3);   // keeps the colon: ":/..."
    setIcon(QIcon(resource), highResolution);
}

void MenuBarStatus::setTemplate(bool isTemplate)
{
    m_templateIcon = isTemplate;
    imageChanged();
}

bool MenuBarStatus::isTemplate() const
{
    return m_templateIcon;
}

void MenuBarStatus::setDisplayMode(DisplayMode mode)
{
    m_displayMode = mode;
    imageChanged();
}

MenuBarStatus::DisplayMode MenuBarStatus::displayMode() const
{
    return m_displayMode;
}

void MenuBarStatus::setIconPointSize(int points)
{
    m_iconPointSize = points;
    imageChanged();
}

int MenuBarStatus::iconPointSize() const
{
    return m_iconPointSize;
}

void MenuBarStatus::setMenuModelProvider(MenuModelProvider provider)
{
    m_menuModelProvider = std::move(provider);
    // Only the native menu is prebuilt; the Qt menu path asks the provider on each click.
    if (m_useNativeMenu)
        onMain([this] { requestRebuildOnMain(); });
}

void MenuBarStatus::syncMenu()
{
    if (m_useNativeMenu)
        onMain([this] { requestRebuildOnMain(); });
}

void MenuBarStatus::rebuildNativeMenu()
{
    onMain([this] { requestRebuildOnMain(); });
}

void MenuBarStatus::setUseNativeMenu(bool use)
{
    m_useNativeMenu = use;
    onMain([this] {
        ensureCreatedOnMain();
        if (!m_platformState || !m_platformState->statusItem)
            return;
        // During a menu lifecycle the item's menu is not touched; a rebuild is marked for after
        // the close.
        if (m_nativeMenuState != Idle) {
            m_menuRebuildPending = true;
            return;
        }
        if (!m_useNativeMenu) {
            // Passing 0 detaches the menu, so clicks reach the button's action again.
            sb::setStatusItemMenu(m_platformState->statusItem, 0);
            return;
        }
        // Builds on demand. The call after it attaches whatever menu exists, which is 0 without a
        // provider.
        if (!m_platformState->nsMenu)
            requestRebuildOnMain();
        sb::setStatusItemMenu(m_platformState->statusItem, m_platformState->nsMenu);
    });
}

bool MenuBarStatus::useNativeMenu() const
{
    return m_useNativeMenu;
}

void MenuBarStatus::runAfterNativeMenuIdle(std::function<void()> work)
{
    if (!work)
        return;
    // Idle: the work runs on the next event-loop turn. Otherwise it waits for flushDeferredState,
    // which also posts each job to a later turn.
    if (m_nativeMenuState == Idle)
        runOnLaterTurn(std::move(work));
    else
        m_deferredActions.append(std::move(work));
}

bool MenuBarStatus::isNativeMenuOpen() const
{
    return m_nativeMenuState == Open;
}

bool MenuBarStatus::isNativeMenuLifecycleActive() const
{
    return m_nativeMenuState != Idle;
}

bool MenuBarStatus::shouldDeferNativeUiChanges() const
{
    return m_nativeMenuState != Idle;
}

// ---- Status item and button -------------------------------------------------------------------

void MenuBarStatus::ensureCreatedOnMain()
{
    // Does nothing once the item exists or after teardown has dropped the state.
    if (!m_platformState || m_platformState->statusItem)
        return;
    const sb::StatusItem item = sb::createStatusItem(sb::kVariableStatusItemLength);
    m_platformState->statusItem = item;
    sb::setButtonTarget(item, m_platformState->clickProxy);
    sb::setButtonAction(item, QString::fromLatin1(kClickAction));
    // Both left and right mouse-up send the action.
    sb::setButtonSendActionOn(item, sb::LeftMouseUpMask | sb::RightMouseUpMask);
    sb::setButtonImagePosition(item, sb::ImageLeft);
    // Forced dirty so the new item gets the stored icon and title, not only the later changes.
    m_iconDirty = true;
    requestButtonUpdateOnMain();
    // Only hiding is applied; otherwise the item is left visible as created.
    if (!m_visible)
        sb::setStatusItemVisible(item, false);
    if (m_useNativeMenu && m_platformState->nsMenu)
        sb::setStatusItemMenu(item, m_platformState->nsMenu);
}

void MenuBarStatus::requestButtonUpdateOnMain()
{
    if (m_nativeMenuState == Idle)
        updateButtonOnMain();
    else
        m_buttonUpdatePending = true;
}

void MenuBarStatus::updateButtonOnMain()
{
    if (!m_platformState || !m_platformState->statusItem)
        return;   // the values wait for the item
    // Checked again because flushDeferredState and other callers reach this directly.
    if (m_nativeMenuState != Idle) {
        m_buttonUpdatePending = true;
        return;
    }
    const sb::StatusItem item = m_platformState->statusItem;

    // No title for IconOnly, an empty title, or text that systemString rejects.
    const std::optional<QString> text =
        m_displayMode != IconOnly && !m_title.isEmpty() ? systemString(m_title) : std::nullopt;
    if (text) {
        // The font is created once and cached in the platform state.
        if (!m_platformState->cachedFont)
            m_platformState->cachedFont = sb::monospacedDigitSystemFont(kTitlePointSize, sb::kFontWeightRegular);
        sb::setButtonAttributedTitle(item, *text, *m_platformState->cachedFont, QString::fromLatin1(sb::kLabelColor));
    } else {
        sb::setButtonTitle(item, QString());
    }

    if (m_iconDirty) {
        if (m_displayMode == TextOnly || m_icon.isNull()) {
            sb::setButtonImage(item, std::nullopt);
        } else {
            // With no point size set, the bar's thickness is used. Thickness 22 gives size 22 and
            // a 18-pixel image, plus a 36-pixel one at high resolution. Any size under 6 gives a
            // 1-pixel image.
            const int size = m_iconPointSize > 0 ? m_iconPointSize : int(sb::statusBarThickness());
            const int repSize = size >= 6 ? size - 4 : 1;
            sb::Image image;
            image.size = QSizeF(size, size);
            QList<double> scales{1.0};
            if (m_highResolution)
                scales.append(2.0);
            for (double scale : scales) {
                const int pixels = int(scale * repSize);
                // A device pixel ratio of 1.0 keeps the pixmap at exactly `pixels` by `pixels`.
                const QPixmap pixmap = m_icon.pixmap(QSize(pixels, pixels), 1.0, QIcon::Normal, QIcon::Off);
                // Sizes the icon cannot render are skipped, so the image can end up with no
                // representations.
                if (pixmap.isNull())
                    continue;
                const QImage argb = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
                if (auto rep = sb::createBitmapRep(argb, QSizeF(repSize, repSize)))
                    image.representations.append(*rep);
            }
            image.isTemplate = m_templateIcon;
            sb::setButtonImage(item, image);
        }
        // Cleared even when no image is set, so the next update does not redo the image.
        m_iconDirty = false;
    }

    // The position follows the mode on every update, not only when the icon changed.
    const sb::ImagePosition position = m_displayMode == TextOnly ? sb::NoImage
        : m_displayMode == IconOnly                              ? sb::ImageOnly
                                                                 : sb::ImageLeft;
    sb::setButtonImagePosition(item, position);
}

// ---- Menu -------------------------------------------------------------------------------------

void MenuBarStatus::requestRebuildOnMain()
{
    if (m_nativeMenuState != Idle)
        m_menuRebuildPending = true;
    else
        rebuildNativeMenuNowOnMain();
}

void MenuBarStatus::rebuildNativeMenuNowOnMain()
{
    if (!m_platformState)
        return;
    MenuBarStatusState& state = *m_platformState;
    // Dropping the old targets frees them, together with the old menu released below.
    state.menuTargets.clear();
    if (state.nsMenu) {
        sb::releaseMenu(state.nsMenu);
        state.nsMenu = 0;
    }
    // Without a provider there is no menu, and the item is left without one.
    if (!m_menuModelProvider) {
        if (state.statusItem)
            sb::setStatusItemMenu(state.statusItem, 0);
        return;
    }
    const QList<ContextMenuModel::Item> items = m_menuModelProvider();
    // The builder asks for one target per command. menuTargets keeps every target alive as long as
    // this menu.
    state.nsMenu = Platform::buildNativeMenu(items, [&state](const ContextMenuModel::Action& action) {
        auto target = std::make_shared<QMMenuTarget>();
        target->action = action;
        state.menuTargets.push_back(target);
        return std::shared_ptr<sb::MenuTarget>(target);
    });
    // Through menuDelegate, the menu's open and close reach this object.
    sb::setDelegate(state.nsMenu, state.menuDelegate);
    if (m_useNativeMenu && state.statusItem)
        sb::setStatusItemMenu(state.statusItem, state.nsMenu);
}

// ---- Menu lifecycle ---------------------------------------------------------------------------

void MenuBarStatus::buttonClicked()
{
    // The native menu is prepared before `clicked` is emitted.
    if (m_useNativeMenu)
        noteNativeMenuWillPresent();
    emit clicked();
    // The Qt menu is shown only when the native menu is off and there is a provider and an item.
    if (!m_useNativeMenu && m_menuModelProvider && m_platformState && m_platformState->statusItem)
        showQtMenuNearStatusItem();
}

void MenuBarStatus::noteNativeMenuWillPresent()
{
    if (!m_useNativeMenu)
        return;
    onMain([this] {
        // Nothing is presented when no menu is attached to the item.
        if (!m_platformState || !m_platformState->statusItem || !sb::statusItemMenu(m_platformState->statusItem))
            return;
        // A menu already about to present or open is not rebuilt; from Closing a new presentation
        // begins.
        if (m_nativeMenuState != Idle && m_nativeMenuState != Closing)
            return;
        // The menu about to open shows the state of this moment.
        rebuildNativeMenuNowOnMain();
        // The new generation makes a settle timer still pending from the last close return without
        // effect.
        ++m_menuGeneration;
        m_nativeMenuState = AboutToPresent;
    });
}

void MenuBarStatus::onNativeMenuWillOpen()
{
    // Trace: a click sets AboutToPresent at generation n; opening sets Open; closing sets Closing
    // and arms a settle for n; 200 ms later that settle sets Idle and flushes. A menu that opens
    // without a click bumps the generation here as well.
    if (m_nativeMenuState != AboutToPresent)
        ++m_menuGeneration;
    m_nativeMenuState = Open;
}

void MenuBarStatus::onNativeMenuDidClose()
{
    // A close with no lifecycle running is ignored.
    if (m_nativeMenuState == Idle)
        return;
    m_nativeMenuState = Closing;
    const int generation = m_menuGeneration;
    QTimer::singleShot(kSettleMs, Qt::PreciseTimer, this, [this, generation] { completeNativeMenuClose(generation); });
}

void MenuBarStatus::completeNativeMenuClose(int generation)
{
    // A settle of an earlier presentation: the menu opened again meanwhile.
    if (generation != m_menuGeneration || m_nativeMenuState == Idle)
        return;
    m_nativeMenuState = Idle;
    flushDeferredState();
}

void MenuBarStatus::flushDeferredState()
{
    if (m_menuRebuildPending) {
        m_menuRebuildPending = false;
        // Order of the replay: the menu rebuild first, then the button, then the queued work.
        requestRebuildOnMain();
    }
    if (m_buttonUpdatePending) {
        m_buttonUpdatePending = false;
        updateButtonOnMain();
    }
    if (m_deferredActions.isEmpty())
        return;
    // Swapped out first, so work queued during the flush goes into a fresh list.
    const QList<std::function<void()>> work = std::exchange(m_deferredActions, {});
    for (const auto& job : work)
        if (job)
            runOnLaterTurn(job);
}

void MenuBarStatus::showQtMenuNearStatusItem()
{
    if (!m_platformState || !m_platformState->statusItem)
        return;
    const sb::StatusItem item = m_platformState->statusItem;
    const std::optional<QRectF> frame = sb::buttonFrameOnScreen(item);
    if (!frame)
        return;
    std::optional<sysapi::windows::ScreenFrame> screen = sb::buttonScreen(item);
    if (!screen)
        screen = sysapi::windows::mainScreen();
    if (!screen)
        return;
    // The button's lowest edge, from the bottom-left space into Qt's top-left one.
    const QPoint at(int(frame->left()), int(screen->frame.height() - frame->top()));
    // The items are read now and copied into the queued call; the menu itself is built on a later
    // turn.
    const QList<ContextMenuModel::Item> items = m_menuModelProvider();
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [items, at] {
                auto* menu = new QMenu;
                ContextMenuModel::PopulateQMenu(menu, items, menu);
                // Each popup deletes itself on hiding, so every click makes a new menu.
                QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
                menu->popup(at);
            },
            Qt::QueuedConnection);
}

void MenuBarStatus::destroyOnMain()
{
    // The copy keeps the state alive inside the lambda even after this object is gone.
    const std::shared_ptr<MenuBarStatusState> state = m_platformState;
    const auto destroy = [state] {
        if (state->statusItem) {
            sb::removeStatusItem(state->statusItem);
            state->statusItem = 0;
        }
        // Targets are dropped after the item is removed and before the menu is released.
        state->menuTargets.clear();
        if (state->nsMenu) {
            sb::releaseMenu(state->nsMenu);
            state->nsMenu = 0;
        }
    };
    if (sb::isMainThread())
        destroy();
    else
        sb::dispatchAsyncMain(destroy);
}
