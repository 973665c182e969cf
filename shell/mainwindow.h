#pragma once
// The main window. For now it is the frame the start-up needs: it shows and hides, comes to the
// front on a second start, ends the program on "app_exiting" and keeps the menu-bar item with
// the shared menu. It holds the Display (shown), Timer, Focus and Options pages and runs the
// monitors of the break cycle; the other pages and the sidebar join it later.

#include <QMainWindow>
#include <memory>

namespace Ui {
class MainWindow;
}
class ContextMenu;
class ScreenUnlockMonitor;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

public slots:
    // Shows the Dock icon again, then shows the window in its normal state, raised and active.
    void ShowForegroundWindow();
    // Hides the window.
    void OnClose();

    // Menu-bar item: sets it up with the shared menu (again after a language change), and keeps
    // its visibility and countdown text in line with the settings.
    void InitTray();
    void RefreshTrayPresentation();
    // Re-reads the menu on the next turn, after a timer, display or focus change.
    void RefreshContextMenuAsync();

protected:
    void changeEvent(QEvent* event) override;

private:
    void subscribeTrayEvents();
    // Break reminders: the monitors the break cycle listens to, their signals re-posted as events.
    void startBreakMonitors();
    void stopBreakMonitors();

    std::unique_ptr<Ui::MainWindow> ui;
    ContextMenu* contextMenu = nullptr;   // source of the menu-bar menu; a child of the window
    std::unique_ptr<ScreenUnlockMonitor> screenUnlockMonitor;
};
