#include "threadtimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <numeric>

TimerWorker::TimerWorker(std::atomic<bool>* runningFlag, std::shared_ptr<TickSampler> sampler)
    : m_running(runningFlag)
    , m_sampler(std::move(sampler))
{
    m_timer.setSingleShot(false);
    // Precise: a tick placed ahead of another thread's by a few milliseconds stays there.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_period > 0 && m_timer.interval() != m_period)
            m_timer.setInterval(m_period);   // after a shorter first tick
        {
            std::lock_guard<std::mutex> guard(m_sampler->mutex);
            if (m_sampler->sample)
                m_sampler->sample();
        }
        if (delivers.load())
            emit timeout();
    });
    connect(this, &TimerWorker::notifyStart1, this, &TimerWorker::start1, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifyStartAfter, this, &TimerWorker::startAfter, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifyStart, this, &TimerWorker::start, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifySetInterval, this, &TimerWorker::setInterval, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifySetTimerType, this, &TimerWorker::setTimerType, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifyStop, this, &TimerWorker::stop, Qt::BlockingQueuedConnection);
}

TimerWorker::~TimerWorker() = default;

void TimerWorker::setInterval(int msec)
{
    m_period = 0;
    m_timer.setInterval(msec);
}

void TimerWorker::setTimerType(int type)
{
    m_timer.setTimerType(static_cast<Qt::TimerType>(type));
}

void TimerWorker::start1(int msec)
{
    m_period = 0;
    m_timer.start(msec);
    m_running->exchange(true);
}

void TimerWorker::startAfter(qint64 firstDeadlineMs, int msec)
{
    QDeadlineTimer first;
    first.setDeadline(firstDeadlineMs, Qt::PreciseTimer);
    m_period = msec;
    m_timer.start(int(qMax<qint64>(0, first.remainingTime())));
    m_running->exchange(true);
}

void TimerWorker::start()
{
    m_timer.start();
    m_running->exchange(true);
}

void TimerWorker::stop()
{
    m_timer.stop();
    m_running->exchange(false);
}

ThreadTimer::ThreadTimer(QObject* parent)
    : QObject(parent)
{
    m_worker = new TimerWorker(&m_running, m_sampler);
    m_worker->moveToThread(&m_thread);
    m_worker->timer().moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // A tick may already be queued for this thread when stop() returns: it is dropped here, so
    // the owner never hears from a timer it stopped.
    connect(m_worker, &TimerWorker::timeout, this, [this] {
        if (m_requested)
            emit timeout();
    }, Qt::QueuedConnection);
    m_thread.start(QThread::InheritPriority);
}

ThreadTimer::~ThreadTimer()
{
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
}

void ThreadTimer::start(int msec)
{
    m_requested = true;
    emit m_worker->notifyStart1(msec);
}

void ThreadTimer::start(int msec, int firstMsec)
{
    m_requested = true;
    // Counted from here, not from when the timer thread gets to it.
    emit m_worker->notifyStartAfter(QDeadlineTimer(firstMsec, Qt::PreciseTimer).deadline(), msec);
}

void ThreadTimer::setDeliversTicks(bool delivers)
{
    m_worker->delivers = delivers;
}

void ThreadTimer::stop()
{
    if (!m_requested && !m_running.load())
        return;
    m_requested = false;
    emit m_worker->notifyStop();
}

void ThreadTimer::setSampler(std::function<void()> sample)
{
    // Swapped under the lock, freed after it: the old one may hold what its owner is freeing.
    {
        std::lock_guard<std::mutex> guard(m_sampler->mutex);
        std::swap(m_sampler->sample, sample);
    }
}

bool ThreadTimer::isActive() const
{
    return m_running.load();
}

SharedTick* SharedTick::instance()
{
    // Lives as long as the process, as the monitors that use it.
    static SharedTick* tick = new SharedTick;
    return tick;
}

SharedTick::SharedTick()
    : m_tick(this)
    , m_sampler(new ThreadTimer(this))
{
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &SharedTick::onTimerFired);
    // The samples' thread only samples: the tick of this thread is the one that runs the polls.
    m_sampler->setDeliversTicks(false);
    // The tick outlives the application object; what the samples read (the window server, the
    // process's statics) may not. No sample runs once the application is gone.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QObject::destroyed, this, [this] {
            m_sampling = false;
            m_sampler->setSampler({});
        });
    }
}

namespace {
// How far the tick's phase may wander (a late wake-up of the thread that aligns it) before
// the samples' thread is told: each telling wakes that thread once more.
constexpr int kSamplePhaseSlackMs = 20;
// How much later than the wake-up it falls on the tick's own timer is set.
constexpr int kBackstopMs = 2;
} // namespace

int SharedTick::sampleLead(int interval)
{
    // Long enough for the window server to answer on a busy machine, short enough that the
    // sample is the pointer of the tick.
    return qMin(50, interval / 2);
}

void SharedTick::join(QObject* client, int msec, std::function<void()> onTick, std::function<void()> sample)
{
    leave(client);
    Client c;
    c.object = client;
    c.period = qMax(1, msec);
    c.onTick = std::move(onTick);
    c.sample = std::move(sample);
    c.destroyed = connect(client, &QObject::destroyed, this, [this, client] { leave(client); });
    const bool samples = bool(c.sample);
    m_clients.append(std::move(c));
    if (samples)
        resample();
    retime();
}

void SharedTick::leave(QObject* client)
{
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        if (m_clients[i].object == client) {
            disconnect(m_clients[i].destroyed);
            const bool samples = bool(m_clients[i].sample);
            m_clients.removeAt(i);
            if (samples)
                resample();
            retime();
            return;
        }
    }
}

bool SharedTick::hasJoined(const QObject* client) const
{
    for (const Client& c : m_clients)
        if (c.object == client)
            return true;
    return false;
}

void SharedTick::retime()
{
    int interval = 0;
    for (const Client& c : std::as_const(m_clients))
        interval = std::gcd(interval, c.period);
    if (interval == m_interval)
        return;   // the running tick keeps its phase
    m_interval = interval;
    if (interval == 0) {
        m_tick.stop();
    } else {
        m_tick.start(interval);
        m_due.setRemainingTime(interval, Qt::PreciseTimer);
    }
    restartSampling();
}

void SharedTick::resample()
{
    if (!m_sampling)
        return;
    QList<std::function<void()>> samples;
    for (const Client& c : std::as_const(m_clients))
        if (c.sample)
            samples.append(c.sample);
    const bool had = m_hasSamples;
    m_hasSamples = !samples.isEmpty();
    if (samples.isEmpty()) {
        m_sampler->setSampler({});
    } else {
        m_sampler->setSampler([samples] {
            for (const auto& sample : samples)
                sample();
        });
    }
    if (had != m_hasSamples)
        restartSampling();
}

void SharedTick::restartSampling()
{
    // In step with the tick, sampleLead() ahead of it; nothing runs there without samples.
    if (!m_sampling || !m_hasSamples || m_interval == 0) {
        m_sampler->stop();
        return;
    }
    const int lead = sampleLead(m_interval);
    const int next = int(qMax<qint64>(0, m_due.remainingTime()));
    m_sampledTickAt = m_due.deadline();
    m_sampler->start(m_interval, qMax(0, next - lead));
}

void SharedTick::alignTo(int msec)
{
    if (m_interval == 0 || msec < 0)
        return;
    // A tick runs at the caller's wake-up nearest to when it is due: now, or at the next one
    // (its own timer then set a little after that, in case no call comes), or, due later than
    // that, by its own timer. The next is a period after the tick, so the tick keeps its
    // period and falls on the caller's wake-ups once both run at it.
    const int half = qMin(msec, m_interval) / 2;
    const qint64 left = m_due.remainingTime();
    if (left <= half) {
        m_due.setRemainingTime(m_interval, Qt::PreciseTimer);
        m_tick.start(m_interval + kBackstopMs);
        onTimeout();
        if (m_interval == 0)
            return;   // its last client left
    } else if (left <= qint64(msec) + half) {
        m_tick.start(msec + kBackstopMs);
    } else {
        m_tick.start(int(left));
    }
    // The samples' thread is told only when the phase really moved, not every second.
    const qint64 off = ((m_due.deadline() - m_sampledTickAt) % m_interval + m_interval) % m_interval;
    if (qMin<qint64>(off, m_interval - off) > qMin(kSamplePhaseSlackMs, sampleLead(m_interval) / 2))
        restartSampling();
}

void SharedTick::onTimerFired()
{
    m_due.setRemainingTime(m_interval, Qt::PreciseTimer);
    if (m_tick.interval() != m_interval)
        m_tick.start(m_interval);   // after alignTo(): a period apart again
    onTimeout();
}

void SharedTick::onTimeout()
{
    if (m_interval == 0)
        return;
    // A client may join or leave from its own call: walk a copy, call only those still there.
    const QList<QObject*> due = [this] {
        QList<QObject*> out;
        for (Client& c : m_clients) {
            c.elapsed += m_interval;
            if (c.elapsed >= c.period) {
                c.elapsed = 0;
                out.append(c.object);
            }
        }
        return out;
    }();
    for (QObject* object : due) {
        for (const Client& c : std::as_const(m_clients)) {
            if (c.object == object) {
                const auto call = c.onTick;
                call();
                break;
            }
        }
    }
}
