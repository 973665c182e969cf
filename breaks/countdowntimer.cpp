/*
 * Counts down in milliseconds on the monotonic clock but shows whole seconds. Each run keeps its
 * length and a start mark, and remainingMs derives the time left from them, or from the elapsed
 * time that pause froze. A precise single-shot tick is armed again after each firing so it lands
 * when the rounded-up second drops. updateTimerState emits timeChanged only when that second
 * changes, and finished at zero. Pause, resume and addSeconds rebuild the run from the time left,
 * clearing m_pausedElapsedMs each time.
 */
#include "countdowntimer.h"

#include "platform/threadtimer.h"
#include "sysapi/clock.h"

#include <QTimer>

#include <algorithm>

namespace {
// Whole seconds, rounded up: 00:01 shows until the last millisecond has run out.
quint32 ceilSeconds(qint64 ms)
{
    // Examples: 1000 ms gives 1, 1001 ms gives 2, and 0 or a negative count gives 0.
    return ms > 0 ? quint32((ms + 999) / 1000) : 0;
}
} // namespace

CountdownTimer::CountdownTimer(QObject* parent)
    : QObject(parent)
    , m_tick(new QTimer(this))
{
    qRegisterMetaType<CountdownTimer::TimerStatus>();
    m_tick->setSingleShot(true);
    m_tick->setTimerType(Qt::PreciseTimer);
    // Single-shot: armTick sets each delay anew from the time left, so a late firing shortens the
    // next wait instead of adding drift.
    connect(m_tick, &QTimer::timeout, this, &CountdownTimer::updateTimerState);
}

CountdownTimer::~CountdownTimer()
{
    stopTick();
}

qint64 CountdownTimer::elapsedMs() const
{
    return sysapi::clock::monotonicMs() - m_clockStartMs;
}

qint64 CountdownTimer::remainingMs() const
{
    // The min keeps the result from going below zero once the run is overdue. A Running timer
    // whose clock never started reports the whole duration.
    if (m_status == Running && m_clockStarted)
        return m_durationMs - std::min(elapsedMs(), m_durationMs);
    if (m_status == Paused)
        return m_durationMs - std::min(m_pausedElapsedMs, m_durationMs);
    return m_durationMs;
}

void CountdownTimer::startClock()
{
    m_clockStartMs = sysapi::clock::monotonicMs();
    m_clockStarted = true;
}

void CountdownTimer::armTick()
{
    // Due when the rounded-up second drops by one: 1 to 1000 ms away.
    const qint64 r = remainingMs();
    if (r > 0) {
        // Example: r = 2500 gives 500 ms, the moment 2000 ms remain and the shown 3 becomes 2. r =
        // 2000 gives 1000.
        const int next = int(((r - 1) % 1000) + 1);
        m_tick->start(next);
        // The platform's polls tick once a second too: in the same wake-up as this.
        SharedTick::instance()->alignTo(next);
    }
}

void CountdownTimer::stopTick()
{
    if (m_tick->isActive())
        m_tick->stop();
}

void CountdownTimer::setShownSeconds(quint32 seconds)
{
    m_lastSeconds = seconds;
}

void CountdownTimer::setDuration(int seconds)
{
    if (seconds <= 0)
        return;
    stopTick();
    m_durationMs = qint64(seconds) * 1000;
    m_pausedElapsedMs = 0;
    setShownSeconds(quint32(seconds));
    emit timeChanged(timeText(), seconds);
}

void CountdownTimer::runFromPaused()
{
    // The paused run becomes a new run of what was left: 60000 ms paused after 15000 gives 45000
    // ms and 45 shown seconds.
    m_durationMs -= m_pausedElapsedMs;
    m_lastSeconds = ceilSeconds(m_durationMs);
}

void CountdownTimer::start()
{
    if (m_durationMs <= 0)
        return;
    // From Stopped or Running the whole duration runs again, so calling start while running
    // restarts the count.
    if (m_status == Paused)
        runFromPaused();
    else
        m_lastSeconds = ceilSeconds(m_durationMs);
    m_pausedElapsedMs = 0;
    startClock();
    m_status = Running;
    emit stateChanged(Running);
    // A slot of stateChanged may already have paused or stopped the timer, so the tick is armed
    // only if it still runs.
    if (m_status == Running)
        armTick();
}

void CountdownTimer::resume()
{
    if (m_status != Paused || m_durationMs <= m_pausedElapsedMs)
        return;
    start();
}

void CountdownTimer::pause()
{
    if (m_status != Running)
        return;
    m_pausedElapsedMs = std::min(elapsedMs(), m_durationMs);
    stopTick();
    m_status = Paused;
    emit stateChanged(Paused);
}

void CountdownTimer::stop()
{
    if (m_status == Stopped)
        return;
    stopTick();
    m_status = Stopped;
    emit stateChanged(Stopped);
}

void CountdownTimer::addSeconds(int seconds)
{
    const qint64 left = std::max<qint64>(remainingMs(), 0);
    // A negative amount can only bring the count down to zero.
    m_durationMs = std::max<qint64>(qint64(seconds) * 1000 + left, 0);
    // The time left becomes a fresh run: 30 s left plus 60 gives 90000 ms. A paused timer stays
    // paused with that as its whole length.
    m_pausedElapsedMs = 0;
    setShownSeconds(ceilSeconds(m_durationMs));
    emit timeChanged(timeText(), int(m_lastSeconds));
    if (m_status == Running) {
        startClock();
        armTick();
    }
}

void CountdownTimer::finishNow()
{
    stopTick();
    m_durationMs = 0;
    m_pausedElapsedMs = 0;
    setShownSeconds(0);
    m_status = Stopped;
    emit timeChanged(timeText(), 0);
    emit stateChanged(Stopped);
    emit finished();
}

void CountdownTimer::updateTimerState()
{
    if (m_status != Running || !m_clockStarted)
        return;
    const qint64 r = remainingMs();
    const bool atEnd = r < 1;
    const quint32 s = atEnd ? 0 : ceilSeconds(r);
    if (atEnd || s != m_lastSeconds) {
        setShownSeconds(s);
        emit timeChanged(timeText(), int(s));
        if (atEnd) {
            // A slot that took over the countdown from timeChanged is respected.
            if (m_status != Running || remainingMs() >= 1)
                return;
            stopTick();
            m_status = Stopped;
            emit stateChanged(Stopped);
            emit finished();
            return;
        }
    }
    if (m_status == Running)
        armTick();
}

QString CountdownTimer::timeText() const
{
    return formatSeconds(m_lastSeconds);
}

QString CountdownTimer::formatSeconds(quint32 seconds)
{
    // Built by hand: it runs every second, and QString::arg costs many times as much.
    const quint32 hours = seconds / 3600;
    // Over 99 hours would not fit the two-digit fields of the 8-character buffer, so these go
    // through arg: 360000 seconds gives 100:00:00.
    if (hours > 99)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    QChar text[8];
    qsizetype n = 0;
    const auto two = [&](quint32 v) {
        text[n++] = QLatin1Char(char('0' + v / 10));
        text[n++] = QLatin1Char(char('0' + v % 10));
    };
    if (hours != 0) {
        two(hours);
        text[n++] = QLatin1Char(':');
    }
    two((seconds % 3600) / 60);
    text[n++] = QLatin1Char(':');
    // Example: 3725 seconds gives 01:02:05, and 59 gives 00:59 with no hour field.
    two(seconds % 60);
    return QString(text, n);
}
