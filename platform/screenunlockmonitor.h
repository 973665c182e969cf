#pragma once
// Reports when the user's session is locked and unlocked. Display sleep counts as a lock and
// display wake as an unlock.

#include <QObject>
#include <QString>

class ScreenUnlockMonitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenUnlockMonitor(QObject* parent = nullptr);
    ~ScreenUnlockMonitor() override;

    // Emits the matching signal when the state changes; the same state again does nothing.
    void setLockedState(bool locked);
    qint64 getCurrentTimestamp() const;
    bool lockedState() const { return m_locked; }
    qint64 lastChangeTimestamp() const { return m_lastChange; }

public slots:
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual bool isScreenLocked() const = 0;
    virtual QString getPlatformName() const = 0;

signals:
    void screenLocked(qlonglong timestamp);
    void screenUnlocked(qlonglong timestamp);
    void error(QString errorMessage);

private:
    bool m_locked = false;
    qint64 m_lastChange = 0;
};

class ScreenUnlockMonitorFactory : public QObject {
    Q_OBJECT
public:
    static ScreenUnlockMonitor* createMonitor(QObject* parent = nullptr);
    static QString getCurrentPlatformName();
    static bool isPlatformSupported();
};
