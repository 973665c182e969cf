// The transition thread of DisplayCtrl: its pass loop, the run-and-wait task queue, the
// re-application flag and the delayed re-application.

#include "displayctrl.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <future>

namespace {

constexpr auto kBusyWait = std::chrono::milliseconds(16);
constexpr auto kIdleWait = std::chrono::milliseconds(2000);

} // namespace

bool DisplayCtrl::IsTransitionThread() const
{
    // Written once by the thread before the constructor returns.
    return std::this_thread::get_id() == transitionThreadId;
}

void DisplayCtrl::WakeTransitionThread()
{
    // Under the lock: the thread is either before its predicate test or already waiting.
    std::lock_guard<std::mutex> lock(taskMutex);
    taskCondition.notify_all();
}

void DisplayCtrl::TransitionUpdate()
{
    {
        std::lock_guard<std::mutex> lock(taskMutex);
        transitionThreadId = std::this_thread::get_id();
        taskCondition.notify_all();
    }
    bool lastPassFinished = true;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(taskMutex);
            const bool busy = sliderDragging || !lastPassFinished || previewActive || gammaDirty;
            const auto deadline = std::chrono::steady_clock::now() + (busy ? kBusyWait : kIdleWait);
            taskCondition.wait_until(lock, deadline, [this] { return PassDueLocked(); });
        }
        DrainTransitionTasks();
        {
            // Read after the tasks ran: the final restore sets it, and no pass may follow it.
            std::lock_guard<std::mutex> lock(taskMutex);
            if (stopping)
                return;
        }
        // Whatever was stored for a target counted up to here is read by the step below.
        scheduledTargetChanges = outsideTargetChanges.load();
        TransitionSunriseSunset();
        lastPassFinished = SmoothChangeColorTemp();
        DrainTransitionTasks();
    }
}

void DisplayCtrl::DrainTransitionTasks()
{
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(taskMutex);
            if (tasks.empty())
                return;
            batch.swap(tasks);
        }
        for (auto& task : batch)
            task();
    }
}

void DisplayCtrl::RunOnTransitionSync(std::function<void()> task)
{
    if (IsTransitionThread()) {
        task();
        return;
    }
    std::future<void> done;
    {
        std::lock_guard<std::mutex> lock(taskMutex);
        if (!stopping && transitionThreadId != std::thread::id()) {
            auto promise = std::make_shared<std::promise<void>>();
            done = promise->get_future();
            tasks.push_back([promise, work = std::move(task)] {
                try {
                    work();   // an empty one throws std::bad_function_call
                    promise->set_value();
                } catch (...) {
                    promise->set_exception(std::current_exception());
                }
            });
            taskCondition.notify_all();
        }
    }
    if (done.valid()) {
        done.get();
        return;
    }
    // Stopping, or not yet started: the work runs here rather than being lost.
    task();
}

void DisplayCtrl::ChangeColorTemp(const QString& screenId, double colorTemp, double brightness, EnumDisplayMode mode,
                                  bool immediate)
{
    if (IsTransitionThread()) {
        ChangeColorTempInternal(screenId, colorTemp, brightness, mode, immediate);
        return;
    }
    RunOnTransitionSync([this, screenId, colorTemp, brightness, mode, immediate] {
        ChangeColorTempInternal(screenId, colorTemp, brightness, mode, immediate);
    });
}

void DisplayCtrl::RestoreDefaultColorTemp(const QString& screenId)
{
    if (IsTransitionThread()) {
        RestoreDefaultColorTempInternal(screenId);
        return;
    }
    RunOnTransitionSync([this, screenId] { RestoreDefaultColorTempInternal(screenId); });
}

void DisplayCtrl::SetGammaDirty(bool dirty)
{
    if (!dirty) {
        gammaDirty = false;
        return;
    }
    if (!gammaDirty.exchange(true))
        WakeTransitionThread();
}

bool DisplayCtrl::IsPassDue()
{
    std::lock_guard<std::mutex> lock(taskMutex);
    return PassDueLocked();
}

bool DisplayCtrl::PassDueLocked() const
{
    return stopping || gammaDirty || !tasks.empty() || outsideTargetChanges != scheduledTargetChanges;
}

void DisplayCtrl::DelaySetGammaDirty(int msec, int count)
{
    if (count <= 0)
        return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    auto remaining = std::make_shared<int>(count);
    connect(timer, &QTimer::timeout, this, [this, timer, remaining, msec] {
        SetGammaDirty(true);
        if ((*remaining)-- < 2)
            timer->deleteLater();
        else
            timer->start(msec);
    });
    timer->start(msec);
}

void DisplayCtrl::RunOnUISync(std::function<void()> fn)
{
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    // A promise rather than a blocking connection: an exception reaches the waiting caller, and
    // the hand-back is visible to thread checkers.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    HandToUI([work = std::move(fn), done] {
        try {
            work();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    finished.get();
}

void DisplayCtrl::RunOnUIAsync(std::function<void()> fn)
{
    HandToUI(std::move(fn));
}

void DisplayCtrl::HandToUI(std::function<void()> fn)
{
    {
        std::lock_guard<std::mutex> lock(uiCallMutex);
        uiCalls.push_back(std::move(fn));
    }
    // This object always lives on its parent's thread.
    QMetaObject::invokeMethod(this, "RunUICalls", Qt::QueuedConnection);
}

void DisplayCtrl::RunUICalls()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(uiCallMutex);
        batch.swap(uiCalls);
    }
    for (auto& call : batch)
        call();
}
