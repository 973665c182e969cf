#pragma once
// While a break window shows, keys reach no other window of the program. The break window
// covers the screen without ever taking the keyboard, so a key would otherwise act unseen on
// the window that kept the focus under it: a switch toggled, a field typed into, a Tab walking
// its controls. The focus stays where it was, and keys act there again once the break windows
// are gone. Keys meant for a break window itself pass.

#include <QObject>

class QWidget;

class CoveredKeyGuard : public QObject {
public:
    // Guards while window is visible; a child of it.
    explicit CoveredKeyGuard(QWidget* window);
    ~CoveredKeyGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEngaged(bool engaged);

    QWidget* m_window;   // the break window, the guard's parent
    bool m_engaged = false;
};
