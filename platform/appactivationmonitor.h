#pragma once
// Tells the rest of the program which application came to the front and which of its windows
// has the focus.

#include "windowmanager.h"

#include <QObject>
#include <QString>

class AppActivationMonitor : public QObject {
    Q_OBJECT
public:
    static AppActivationMonitor* instance();

    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    // curWnd is never null; preWnd may be.
    void appActivated(QString appName, Platform::WindowHandle curWnd, Platform::WindowHandle preWnd);

protected:
    explicit AppActivationMonitor(QObject* parent = nullptr);
};

// Creates the platform's monitor (without parent).
AppActivationMonitor* CreateAppActivationMonitorImpl();
