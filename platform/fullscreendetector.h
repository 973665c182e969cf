#pragma once
// Notices when the front application shows a window covering its screen (a game, a video, a
// presentation, a full-screen Space) and when that ends.

#include "fullscreendetectormac.h"

#include <QObject>
#include <QString>
#include <QTimer>

class FullScreenDetector : public QObject {
    Q_OBJECT
public:
    // Created on the first call with that parent; later calls ignore the argument.
    static FullScreenDetector* GetInstance(QObject* parent = nullptr);
    ~FullScreenDetector() override;

    // Checks once at once, then every msec milliseconds. Where the window server tells of
    // changes of the front window, checks on each change instead, and msec later while the
    // verdict waits for its second agreeing check.
    void startDetection(int msec);
    void stopDetection();
    bool isDetecting() const;
    bool hasFullScreenApp() const { return m_hasFullScreenApp; }
    QString fullScreenAppName() const { return m_appName; }

    // One-shot tests without signals.
    bool detectFullScreenMacOS();
    bool detectFullScreenQt();

signals:
    void fullScreenAppDetected(QString appName);
    void fullScreenAppExited();

public slots:
    void checkFullScreenApps();

private:
    explicit FullScreenDetector(QObject* parent);
    void checkAfterChange();
    void recheckWhileUndecided();

    const bool m_followsChanges;
    sysapi::notify::Token m_changeToken = 0;
    QTimer m_recheck;
    int m_period = 0;
    bool m_hasFullScreenApp = false;
    QString m_appName;
    FullScreenDetectorMac m_mac;

    static FullScreenDetector* s_instance;
};
