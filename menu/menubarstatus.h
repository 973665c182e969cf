#pragma once
// The application's item in the menu bar: a template icon, optionally the countdown beside it,
// and the shared menu as a native menu. Every system call runs on the main thread; while the
// menu is open, and for 200 ms after it closes, button changes, menu rebuilds and the work
// handed to runAfterNativeMenuIdle wait, and run once the menu has settled.

#include "menu/contextmenumodel.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class MenuBarStatusState;

class MenuBarStatus : public QObject {
    Q_OBJECT
public:
    enum DisplayMode { IconAndText = 0, IconOnly = 1, TextOnly = 2 };
    Q_ENUM(DisplayMode)

    using MenuModelProvider = std::function<QList<ContextMenuModel::Item>()>;

    // Created on first use, a child of the application object.
    static MenuBarStatus* instance();
    ~MenuBarStatus() override;

    void setVisible(bool visible);
    bool isVisible() const;
    void setTitle(const QString& title);
    QString title() const;
    void setIcon(const QIcon& icon, bool highResolution);
    // "qrc:/..." is read as the resource path ":/...".
    void setIconFromResource(const QString& path, bool highResolution);
    void setTemplate(bool isTemplate);
    bool isTemplate() const;
    void setDisplayMode(DisplayMode mode);
    DisplayMode displayMode() const;
    // Edge of the image in points; 0 or less: the menu bar's height.
    void setIconPointSize(int points);
    int iconPointSize() const;

    void setMenuModelProvider(MenuModelProvider provider);
    // Rebuilds the menu from the provider (once the menu is idle), when the native menu is used.
    void syncMenu();
    void rebuildNativeMenu();
    void setUseNativeMenu(bool use);
    bool useNativeMenu() const;

    // Runs `work` on a later turn: the next one while the menu is idle, else after the menu has
    // closed and settled.
    void runAfterNativeMenuIdle(std::function<void()> work);
    bool isNativeMenuOpen() const;
    bool isNativeMenuLifecycleActive() const;
    bool shouldDeferNativeUiChanges() const;

signals:
    void clicked();

protected:
    explicit MenuBarStatus(QObject* parent);

private:
    friend class QMStatusClickProxy;
    friend class QMMenuDelegateProxy;

    enum NativeMenuState { Idle = 0, AboutToPresent = 1, Open = 2, Closing = 3 };

    // Runs work at once on the main thread, else hands it to the main thread.
    void onMain(std::function<void()> work);
    // Marks the image for rebuilding and updates the button.
    void imageChanged();
    void ensureCreatedOnMain();
    void updateButtonOnMain();
    void requestButtonUpdateOnMain();
    void requestRebuildOnMain();
    void rebuildNativeMenuNowOnMain();
    void buttonClicked();
    void noteNativeMenuWillPresent();
    void onNativeMenuWillOpen();
    void onNativeMenuDidClose();
    void completeNativeMenuClose(int generation);
    void flushDeferredState();
    void showQtMenuNearStatusItem();
    void destroyOnMain();

    std::shared_ptr<MenuBarStatusState> m_platformState;
    bool m_visible = false;
    bool m_useNativeMenu = true;
    bool m_templateIcon = true;
    bool m_highResolution = true;
    bool m_iconDirty = true;
    bool m_buttonUpdatePending = false;
    bool m_menuRebuildPending = false;
    int m_iconPointSize = 0;
    int m_menuGeneration = 0;
    int m_nativeMenuState = Idle;
    QList<std::function<void()>> m_deferredActions;
    DisplayMode m_displayMode = IconAndText;
    QString m_title;
    QIcon m_icon;
    MenuModelProvider m_menuModelProvider;
};
