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
    bool isRunning() const { return m_running; }

signals:
    // curWnd is never null; preWnd may be.
    void appActivated(QString appName, Platform::WindowHandle curWnd, Platform::WindowHandle preWnd);

protected:
    explicit AppActivationMonitor(QObject* parent = nullptr);

    // start() and stop() of the platform's monitor mark the run here; a report queued before a
    // stop() is dropped.
    void setRunning(bool running);
    // Emits appActivated on a later turn of the event loop, unless the run ended first.
    void reportLater(const QString& appName, Platform::WindowHandle curWnd, Platform::WindowHandle preWnd);

    bool m_running = false;

private:
    quint64 m_runEpoch = 0;
};

// Creates the platform's monitor (without parent).
AppActivationMonitor* CreateAppActivationMonitorImpl();
