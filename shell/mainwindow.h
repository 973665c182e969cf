#pragma once
// The application's one main window, and the controller that assembles the running program:
// its form builds the sidebar and the pages; then it wires the update wrapper, the Dock click,
// the event subscriptions, the menu-bar item and the platform monitors, starts the one-shot
// sunrise/sunset thread, brings the login item and update checks in line with the settings and
// sends the activity report. Closing it only hides it.

#include "controls/framelesswindowmixin.h"
#include "platform/windowmanager.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace Ui {
class MainWindow;
}
class AppUpdater;
class ContextMenu;
class ScreenUnlockMonitor;

class MainWindow : public FramelessWindowMixin<QMainWindow> {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the Dock icon again, then shows the window in its normal state, raised and active.
    void ShowForegroundWindow();
    // Hides the window.
    void OnClose();

    // Menu-bar item: sets it up with the shared menu (again after a language change), and keeps
    // its visibility and countdown text in line with the settings.
    void InitTray();
    void RefreshTrayPresentation();
    // Runs job once the menu-bar menu is closed and settled, so no window opens inside it.
    void RunAfterTrayMenuIdle(std::function<void()> job);
    // Runs a waiting user-requested update check when the framework can, else retries.
    void TryRunPendingUpdateCheck();
    void initScreenUnlockMonitor();
    // Body of the start-up thread: recomputes and stores sunrise and sunset once.
    void UpdateSunriseSunset();
    void BackgroundThread();
    // Sends the one activity report of this start.
    void ReportActive();

    // Each does what its construction step or handler does; kept for callers to come.
    void CheckForUpdates();
    void SchedulePendingUpdateCheckRetry();
    void CheckTimeZoneDaylight();
    void SyncAutoRunWithSystem(bool enabled);
    void StartBackgroundUpdate();
    void ShowDockIcon();
    void HideDockIcon();
    // Re-reads the menu on the next turn, after a timer, display or focus change.
    void RefreshContextMenuAsync();

signals:
    void foregroundWindowChange(Platform::WindowHandle before, Platform::WindowHandle after);

public slots:
    void onFullScreenAppDetected(QString appName);
    void onFullScreenAppExited();
    void CommonTimerTimeout();
    void MonitorForegroundWindowChange();
    void onScreenLocked(qlonglong timestamp);
    void onScreenUnlocked(qlonglong timestamp);

    // Shown again where it was when last hidden.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The window manager's close (title-bar button, Alt+F4) hides the window like its own button.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Construction steps, in order.
    void setupFrame();
    void connectNavigation();
    void connectUpdater();
    void installDockHandler();
    void subscribeEvents();
    void startMonitors();
    void startSunriseSunsetThread();

    std::unique_ptr<Ui::MainWindow> ui;
    ScreenUnlockMonitor* screenUnlockMonitor = nullptr;   // owned; null until initScreenUnlockMonitor
    QTimer* foregroundTimer = nullptr;                    // child of the window; never started
    Platform::WindowHandle lastForegroundWindow;   // none at start
    std::thread sunriseSunsetThread;
    ContextMenu* contextMenu = nullptr;                   // source of the menu-bar menu
    AppUpdater* updater = nullptr;                        // child of the window
    bool pendingManualUpdateCheck = false;
    int updateCheckRetries = 0;
    QTimer updateCheckRetryTimer;
    // Where the window was when it was last hidden: shown again there, not where the window
    // manager puts a new window.
    std::optional<QPoint> lastPosition;
};
