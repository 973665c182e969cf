#pragma once
// The main window. For now it is the frame the start-up needs: it shows and hides, comes to the
// front on a second start, ends the program on "app_exiting" and keeps the menu-bar item with
// the shared menu. It holds the Focus and Options pages; the others, sidebar and monitors come later.

#include <QMainWindow>
#include <memory>

class DisplayCtrl;

namespace Ui {
class MainWindow;
}
class ContextMenu;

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

    std::unique_ptr<Ui::MainWindow> ui;
    // Kept here until the Display page owns it; child of the window, so it restores the displays at exit.
    DisplayCtrl* m_displayCtrl = nullptr;
    ContextMenu* contextMenu = nullptr;   // source of the menu-bar menu; a child of the window
};
