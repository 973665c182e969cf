#include "appactivationmonitorx11.h"

#include "appactivationmonitormac.h"

#include <QMetaObject>

using sysapi::windows::Number;

AppActivationMonitorX11::AppActivationMonitorX11(QObject* parent)
    : AppActivationMonitor(parent)
{
}

AppActivationMonitorX11::~AppActivationMonitorX11()
{
    stop();
}

void AppActivationMonitorX11::start()
{
    if (m_running)
        return;
    setRunning(true);
    m_changeToken = sysapi::notify::addObserver(sysapi::notify::Center::Workspace,
                                                sysapi::windows::kFrontWindowDidChange,
                                                [this](const sysapi::notify::Notification&) { onFrontWindowChanged(); });
    onFrontWindowChanged();
}

void AppActivationMonitorX11::stop()
{
    setRunning(false);
    if (m_changeToken) {
        sysapi::notify::removeObserver(sysapi::notify::Center::Workspace, m_changeToken);
        m_changeToken = 0;
    }
    m_currentWindow = 0;
}

void AppActivationMonitorX11::onFrontWindowChanged()
{
    if (!m_running)
        return;
    // The front window is the window manager's active window, whether or not its client names
    // a process (many X clients set no _NET_WM_PID): such a window is a program of its own.
    const Number window = sysapi::windows::frontWindow();
    if (!window || window == m_currentWindow)
        return;   // none, or its state, geometry or the stacking changed: no activation
    const auto list = sysapi::windows::copyWindowList(sysapi::windows::IncludingWindow, window);
    if (list.value_or(QList<sysapi::windows::WindowInfo>()).isEmpty())
        return;
    const sysapi::windows::WindowInfo& info = list->first();
    const auto rect = info.rect();
    if (!rect || rect->width() <= 0 || rect->height() <= 0)
        return;
    // Break windows, notices and overlays of ours are never reported, as on the Mac.
    const sysapi::apps::Pid pid = info.ownerPid.value_or(0);
    if (!AppActivationMonitorMac::isAcceptableWindow(info, pid, info.layer.value_or(0)))
        return;

    // The previous window only while it is still there.
    Number previous = m_currentWindow;
    if (previous) {
        const auto old = sysapi::windows::copyWindowList(sysapi::windows::IncludingWindow, previous);
        if (!old || old->isEmpty())
            previous = 0;
    }
    m_currentWindow = window;
    QString name = info.ownerName.value_or(QString());
    if (pid > 0) {
        if (const auto app = sysapi::apps::byPid(pid))
            name = !app->name.isNull() ? app->name : app->bundleId;
    }
    reportLater(name, Platform::WindowHandle(window), Platform::WindowHandle(previous));
}
