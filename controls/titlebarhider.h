#pragma once
// The native side of a frameless window: a hidden, transparent title bar over the content with
// the native traffic-light buttons, and a window delegate that turns the close and minimise
// buttons into Qt signals.

#include <QList>
#include <QObject>
#include <memory>

class OSXHideTitleBar;

namespace sysapi::windows {
class WindowDelegate;
}

class OSXHideTitleBar : public QObject {
    Q_OBJECT
public:
    explicit OSXHideTitleBar(QObject* parent = nullptr);
    // Detaches the delegate: a window it was installed on stops using it, and a late callback
    // reaches nothing.
    ~OSXHideTitleBar() override;

    // Whether windows have the native title bar this class hides: where no window system shows
    // them (the stand-in's offscreen platforms) or on the Mac. Elsewhere a frameless window has
    // no title bar at all and keeps its own header to be moved by.
    static bool hasNativeTitleBar();

    // winId: the window's native view (QWidget::winId()); 0 or a view without window does
    // nothing.
    void hideTitleBar(long winId, bool useDelegate, bool enableMiniaturize);

    void OnWindowShouldClose();
    void OnWindowWillMiniaturize();

signals:
    void windowCloseRequested();
    void windowMinimizeRequested();

private:
    class WindowDelegate;
    std::unique_ptr<WindowDelegate> m_delegate;
    QList<quint32> m_delegateWindows;   // every window the delegate was installed on
};
