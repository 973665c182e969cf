#pragma once
// A small view of other applications' windows: which one is in front, where a window is,
// whether it covers the main screen, and how to stack one of our widgets relative to it.

#include <QList>
#include <QMetaType>
#include <QRect>
#include <QtGlobal>

class QWidget;

namespace Platform {

// A window number of the window server (also the native window number of our own windows).
// 0 means no window.
class WindowHandle {
public:
    constexpr WindowHandle() = default;
    constexpr explicit WindowHandle(quint32 number)
        : m_number(number)
    {
    }
    constexpr quint32 number() const { return m_number; }
    constexpr bool isNull() const { return m_number == 0; }
    friend constexpr bool operator==(const WindowHandle& a, const WindowHandle& b) { return a.m_number == b.m_number; }
    friend constexpr bool operator!=(const WindowHandle& a, const WindowHandle& b) { return !(a == b); }

private:
    quint32 m_number = 0;
};

class WindowManager {
public:
    static WindowManager* instance();

    virtual WindowHandle getForegroundWindow() = 0;
    // The window's frame with the y axis measured upwards from the bottom of the main screen.
    virtual bool getWindowGeometry(WindowHandle const& handle, QRect& rect) = 0;
    virtual bool isWindowFullscreen(WindowHandle const& handle) = 0;
    virtual bool setupTransparentWindow(QWidget* widget) = 0;
    // Puts the widget's window on the normal level, directly below the given window (none: only
    // the level). False when the widget has no native window or the window server could not
    // place it there (the given window is gone).
    virtual bool setWindowZOrder(WindowHandle const& handle, QWidget const& widget) = 0;
    virtual bool setWindowTopMost(QWidget const& widget) = 0;
    virtual ~WindowManager();
};

class MacWindowManager : public WindowManager {
public:
    static MacWindowManager* instance();

    WindowHandle getForegroundWindow() override;
    bool getWindowGeometry(WindowHandle const& handle, QRect& rect) override;
    bool isWindowFullscreen(WindowHandle const& handle) override;
    bool setupTransparentWindow(QWidget* widget) override;
    bool setWindowZOrder(WindowHandle const& handle, QWidget const& widget) override;
    bool setWindowTopMost(QWidget const& widget) override;

    WindowHandle getSystemForegroundWindow();
    QList<WindowHandle> getWindowsForApplication(int pid);
    bool getWindowGeometryByCGWindowID(unsigned int windowId, QRect& rect);
    bool isWindowFullscreenByCGWindowID(unsigned int windowId);
    WindowHandle cgWindowToHandle(unsigned int windowId);
};

void registerWindowHandleMetaType();

} // namespace Platform

Q_DECLARE_METATYPE(Platform::WindowHandle)
