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
    m_currentPid = 0;
    m_currentWindow = 0;
}

void AppActivationMonitorX11::onFrontWindowChanged()
{
    if (!m_running)
        return;
    const Number window = sysapi::windows::frontWindow();
    const auto app = sysapi::apps::frontmost();
    if (!window || !app || app->pid <= 0)
        return;
    if (app->pid == m_currentPid && window == m_currentWindow)
        return;   // its state, geometry or the stacking changed: no activation
    // Break windows, notices and overlays of ours are never reported, as on the Mac.
    const auto list = sysapi::windows::copyWindowList(sysapi::windows::IncludingWindow, window);
    if (!list || list->isEmpty())
        return;
    const auto entry = AppActivationMonitorMac::readWindowInfo(list->first());
    if (!entry || !AppActivationMonitorMac::isAcceptableWindow(list->first(), entry->pid, entry->layer))
        return;

    // The previous window only while it is still there.
    Number previous = m_currentWindow;
    if (previous) {
        const auto old = sysapi::windows::copyWindowList(sysapi::windows::IncludingWindow, previous);
        if (!old || old->isEmpty())
            previous = 0;
    }
    m_currentPid = app->pid;
    m_currentWindow = window;
    const QString name = !app->name.isNull() ? app->name : (!app->bundleId.isNull() ? app->bundleId : QString());
    reportLater(name, Platform::WindowHandle(window), Platform::WindowHandle(previous));
}
