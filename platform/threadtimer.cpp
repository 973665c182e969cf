#include "threadtimer.h"

TimerWorker::TimerWorker(std::atomic<bool>* runningFlag)
    : m_running(runningFlag)
{
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &TimerWorker::timeout);
    connect(this, &TimerWorker::notifyStart1, this, &TimerWorker::start1, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifyStart, this, &TimerWorker::start, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifySetInterval, this, &TimerWorker::setInterval, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifySetTimerType, this, &TimerWorker::setTimerType, Qt::QueuedConnection);
    connect(this, &TimerWorker::notifyStop, this, &TimerWorker::stop, Qt::BlockingQueuedConnection);
}

TimerWorker::~TimerWorker() = default;

void TimerWorker::setInterval(int msec)
{
    m_timer.setInterval(msec);
}

void TimerWorker::setTimerType(int type)
{
    m_timer.setTimerType(static_cast<Qt::TimerType>(type));
}

void TimerWorker::start1(int msec)
{
    m_timer.start(msec);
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
    m_worker = new TimerWorker(&m_running);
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

void ThreadTimer::stop()
{
    if (!m_requested && !m_running.load())
        return;
    m_requested = false;
    emit m_worker->notifyStop();
}

bool ThreadTimer::isActive() const
{
    return m_running.load();
}
