#pragma once
// A repeating timer that ticks on a thread of its own and delivers timeout() to the thread that
// owns it, so a busy GUI thread cannot delay or bunch up the ticks at their source.

#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Work a timer runs on its own thread right before each tick is sent on, guarded so the owner
// can replace it at any time.
struct TickSampler {
    std::mutex mutex;
    std::function<void()> sample;
};

// Lives on the timer thread and owns the QTimer.
class TimerWorker : public QObject {
    Q_OBJECT
public:
    TimerWorker(std::atomic<bool>* runningFlag, std::shared_ptr<TickSampler> sampler);
    ~TimerWorker() override;

    QTimer& timer() { return m_timer; }
    // Whether each tick is sent on to the owner (the sample runs either way).
    std::atomic<bool> delivers{true};

signals:
    void timeout();
    void notifyStart1(int msec);
    void notifyStartAfter(qint64 firstDeadlineMs, int msec);
    void notifyStart();
    void notifyStop();
    void notifySetInterval(int msec);
    void notifySetTimerType(int type);

public slots:
    void setInterval(int msec);
    void setTimerType(int type);
    void start1(int msec);
    void startAfter(qint64 firstDeadlineMs, int msec);
    void start();
    void stop();

private:
    QTimer m_timer;
    int m_period = 0;   // the interval from the second tick on
    std::atomic<bool>* m_running;
    std::shared_ptr<TickSampler> m_sampler;
};

class ThreadTimer : public QObject {
    Q_OBJECT
public:
    explicit ThreadTimer(QObject* parent = nullptr);
    ~ThreadTimer() override;

    // Starts (or restarts with the new interval) on the timer thread; returns at once.
    void start(int msec);
    // The same with the first tick firstMsec from now (counted from this call).
    void start(int msec, int firstMsec);
    // Whether ticks are sent to the owner as timeout(); when not, the timer only runs the
    // sampler on its thread and the owner's thread is never woken by it. Default true.
    void setDeliversTicks(bool delivers);
    // Stops the timer and returns once it has stopped. Never call it on the timer thread.
    void stop();
    // Whether the timer thread has the timer running (false until a start has reached it).
    bool isActive() const;

    QThread* timerThread() { return &m_thread; }

    // Runs sample on the timer thread before each tick is sent to the owner, so a poll can read
    // what it needs there and its check on the owner's thread need not wait for anything. Once
    // this returns, the sample before it no longer runs. An empty function runs nothing.
    void setSampler(std::function<void()> sample);

signals:
    void timeout();

private:
    QThread m_thread;
    TimerWorker* m_worker = nullptr;
    std::atomic<bool> m_running{false};
    std::shared_ptr<TickSampler> m_sampler = std::make_shared<TickSampler>();
    // What the owner last asked for. A start may still be queued for the timer thread while the
    // running flag is false; stop() must reach the worker in that case too.
    bool m_requested = false;
};

// One tick shared by the platform's polls. Each client asks for its own period; the tick runs at
// the greatest common divisor of them, so polls of equal periods wake the owner's thread once for
// all of them, and a longer period rides on every n-th tick. It stops when the last client
// leaves. The tick is a precise timer of the owner's thread; clients' samples run on a timer
// thread a little ahead of each tick (see sampleLead()), so that what a sample asked of the
// window server has arrived when the tick takes it and neither thread wakes twice for it.
// GUI thread only.
class SharedTick : public QObject {
    Q_OBJECT
public:
    static SharedTick* instance();

    // Calls onTick every msec milliseconds (counted in ticks) until leave(client) or the
    // client's destruction. Joining again replaces the period and starts counting afresh.
    // sample, when given, runs on the timer thread ahead of every tick (see
    // ThreadTimer::setSampler); it must be thread-safe and quick, and a client that gives one
    // leaves in its own destructor, before what the sample reads is gone. A tick normally finds
    // the sample of its period taken; under load it may find none, or an older one.
    void join(QObject* client, int msec, std::function<void()> onTick, std::function<void()> sample = {});
    void leave(QObject* client);
    bool hasJoined(const QObject* client) const;
    // The tick's period in milliseconds; 0 while nobody has joined.
    int interval() const { return m_interval; }
    // How long before each tick the samples run.
    static int sampleLead(int interval);
    // For the owner of another timer of this thread, called at each of its wake-ups with the
    // time to its next one: a tick due nearer to this wake-up than to the next runs now, from
    // this call, so the thread wakes once for both; ticks stay a period apart (one may come
    // early by up to half of it the first time). Should the calls stop, the tick's own timer
    // goes on. Nothing while nobody has joined.
    void alignTo(int msec);

private:
    SharedTick();
    void retime();
    void resample();
    void restartSampling();
    void onTimerFired();
    void onTimeout();

    struct Client {
        QObject* object = nullptr;
        int period = 0;
        int elapsed = 0;
        std::function<void()> onTick;
        std::function<void()> sample;
        QMetaObject::Connection destroyed;
    };
    QTimer m_tick;
    QDeadlineTimer m_due;   // when the next tick is due by its period
    ThreadTimer* m_sampler = nullptr;
    QList<Client> m_clients;
    int m_interval = 0;
    bool m_sampling = true;
    bool m_hasSamples = false;
    // When the samples' thread was told the next tick would be (steady clock, ms).
    qint64 m_sampledTickAt = 0;
};
