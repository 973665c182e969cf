#pragma once
// A repeating timer that ticks on a thread of its own and delivers timeout() to the thread that
// owns it, so a busy GUI thread cannot delay or bunch up the ticks at their source.

#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>

// Lives on the timer thread and owns the QTimer.
class TimerWorker : public QObject {
    Q_OBJECT
public:
    explicit TimerWorker(std::atomic<bool>* runningFlag);
    ~TimerWorker() override;

    QTimer& timer() { return m_timer; }

signals:
    void timeout();
    void notifyStart1(int msec);
    void notifyStart();
    void notifyStop();
    void notifySetInterval(int msec);
    void notifySetTimerType(int type);

public slots:
    void setInterval(int msec);
    void setTimerType(int type);
    void start1(int msec);
    void start();
    void stop();

private:
    QTimer m_timer;
    std::atomic<bool>* m_running;
};

class ThreadTimer : public QObject {
    Q_OBJECT
public:
    explicit ThreadTimer(QObject* parent = nullptr);
    ~ThreadTimer() override;

    // Starts (or restarts with the new interval) on the timer thread; returns at once.
    void start(int msec);
    // Stops the timer and returns once it has stopped. Never call it on the timer thread.
    void stop();
    // Whether the timer thread has the timer running (false until a start has reached it).
    bool isActive() const;

    QThread* timerThread() { return &m_thread; }

signals:
    void timeout();

private:
    QThread m_thread;
    TimerWorker* m_worker = nullptr;
    std::atomic<bool> m_running{false};
    // What the owner last asked for. A start may still be queued for the timer thread while the
    // running flag is false; stop() must reach the worker in that case too.
    bool m_requested = false;
};

// One ThreadTimer shared by the platform's polls. Each client asks for its own period; the tick
// runs at the greatest common divisor of them, so polls of equal periods wake the owner's thread
// once for all of them, and a longer period rides on every n-th tick. It stops when the last
// client leaves. GUI thread only.
class SharedTick : public QObject {
    Q_OBJECT
public:
    static SharedTick* instance();

    // Calls onTick every msec milliseconds (counted in ticks) until leave(client) or the
    // client's destruction. Joining again replaces the period and starts counting afresh.
    void join(QObject* client, int msec, std::function<void()> onTick);
    void leave(QObject* client);
    bool hasJoined(const QObject* client) const;
    // The tick's period in milliseconds; 0 while nobody has joined.
    int interval() const { return m_interval; }

private:
    SharedTick();
    void retime();
    void onTimeout();

    struct Client {
        QObject* object = nullptr;
        int period = 0;
        int elapsed = 0;
        std::function<void()> onTick;
        QMetaObject::Connection destroyed;
    };
    ThreadTimer* m_timer = nullptr;
    QList<Client> m_clients;
    int m_interval = 0;
};
