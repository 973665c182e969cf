#pragma once
// Counts one work period down with whole-second resolution. Instead of a free-running interval
// it re-arms a precise single-shot tick to land just after the shown second changes, so a late
// tick corrects itself and pausing, resuming and adding time stay exact to the millisecond.

#include <QObject>
#include <QString>

class QTimer;

class CountdownTimer : public QObject {
    Q_OBJECT
public:
    enum TimerStatus { Running = 0, Paused = 1, Stopped = 2 };
    Q_ENUM(TimerStatus)

    explicit CountdownTimer(QObject* parent = nullptr);
    ~CountdownTimer() override;

    void setDuration(int seconds);
    void start();
    void resume();
    void pause();
    void stop();
    void addSeconds(int seconds);
    void finishNow();

    QString timeText() const;
    // "mm:ss", or "hh:mm:ss" from an hour on: the one format of a countdown's time.
    static QString formatSeconds(quint32 seconds);
    TimerStatus status() const { return m_status; }
    // Length of the current run: a resume or a snooze starts a new run with the time left.
    qint64 durationMs() const { return m_durationMs; }

signals:
    void timeChanged(const QString& timeString, int remainingTotalSeconds);
    void stateChanged(CountdownTimer::TimerStatus status);
    void finished();

public slots:
    void updateTimerState();

private:
    qint64 elapsedMs() const;
    qint64 remainingMs() const;
    void startClock();
    void armTick();
    void stopTick();
    void setShownSeconds(quint32 seconds);
    void runFromPaused();

    QTimer* m_tick;
    // Start mark on the system's monotonic clock; not started until the first start.
    qint64 m_clockStartMs = 0;
    bool m_clockStarted = false;
    qint64 m_durationMs = 3600000;
    qint64 m_pausedElapsedMs = 0;
    quint32 m_lastSeconds = 3600;
    TimerStatus m_status = Stopped;
};
