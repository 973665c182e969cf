#pragma once
// The activation monitor where the window server tells of front-window changes (a real X11
// desktop): reports the front window each time it changes, and only then.

#include "appactivationmonitor.h"

#include "sysapi/apps.h"
#include "sysapi/notify.h"
#include "sysapi/windows.h"

class AppActivationMonitorX11 : public AppActivationMonitor {
    Q_OBJECT
public:
    explicit AppActivationMonitorX11(QObject* parent = nullptr);
    ~AppActivationMonitorX11() override;

    void start() override;
    void stop() override;

private:
    void onFrontWindowChanged();

    sysapi::notify::Token m_changeToken = 0;
    sysapi::windows::Number m_currentWindow = 0;
};
