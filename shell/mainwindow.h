#pragma once
// The main window. For now it is the frame the start-up needs: it shows and hides, comes to the
// front on a second start, and ends the program on "app_exiting". Pages, sidebar, menu-bar item
// and monitors join it later.

#include <QMainWindow>
#include <memory>

class DisplayCtrl;

namespace Ui {
class MainWindow;
}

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

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui;
    // Kept here until the Display page owns it; child of the window, so it restores the displays at exit.
    DisplayCtrl* m_displayCtrl = nullptr;
};
