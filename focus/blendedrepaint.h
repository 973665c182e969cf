#pragma once
// A compositing manager that starts takes its selection first and begins to follow each window's
// painting a moment later: a translucent window shown and painted in between is never drawn by
// it (the screen below shows through as if the window were not there) until the window paints
// again, and nothing tells the window when that moment has come. So after each show while the
// window server blends, the window paints again a few times over the next seconds.

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

class BlendedRepaint : public QObject {
    Q_OBJECT
public:
    // The window is the parent; repaint asks it to paint again (by default its update()).
    explicit BlendedRepaint(QWidget* window, std::function<void()> repaint = {});

    // The window was shown.
    void shown();

private:
    void next();

    QWidget* m_window;
    std::function<void()> m_repaint;
    QTimer m_timer;
    int m_step = 0;
};
