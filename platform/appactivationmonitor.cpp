/*
 * Reports which application and window come to the front as appActivated(name, current, previous),
 * emitted through a queued call. instance() creates one monitor, choosing the window-server-driven
 * implementation where the server reports changes and the Mac one otherwise. The Mac monitor
 * listens for application activations and finds the focused window by matching the accessibility
 * API's focused window against the on-screen window list by geometry and title. When a match fails
 * it retries, then falls back to the app's first window. With accessibility trust it observes the
 * front app's window notifications and checks trust on a timer; without trust it polls on the
 * shared tick.
 */
#include "appactivationmonitor.h"
#include "appactivationmonitormac.h"
#include "appactivationmonitorx11.h"

#include "osxhelper.h"
#include "threadtimer.h"

#include <QMetaObject>
#include <QTimer>
#include <limits>

using sysapi::apps::Pid;
using sysapi::windows::Number;
using sysapi::windows::WindowInfo;

namespace {
// The title of our main window (and of the few windows sharing it): the only own windows
// worth reporting.
const QString kOwnReportableTitle = QStringLiteral("Soflumina");
// Every window-list read uses these options: on-screen windows only, with no desktop elements.
constexpr int kListOptions = sysapi::windows::OnScreenOnly | sysapi::windows::ExcludeDesktopElements;

// The accessibility notifications observed on the front application; onAxNotification accepts only
// these names.
const char* const kAxNotifications[] = {
    sysapi::ax::kFocusedWindowChanged, sysapi::ax::kWindowCreated, sysapi::ax::kUIElementDestroyed,
    sysapi::ax::kWindowMiniaturized, sysapi::ax::kWindowDeminiaturized,
};
} // namespace

AppActivationMonitor::AppActivationMonitor(QObject* parent)
    : QObject(parent)
{
    // Registered so the handle type can pass through queued signal connections.
    Platform::registerWindowHandleMetaType();
}

void AppActivationMonitor::setRunning(bool running)
{
    // Stopping bumps the epoch, so reports queued before the stop are dropped even if start runs
    // again before they are delivered.
    m_running = running;
    if (!running)
        ++m_runEpoch;
}

void AppActivationMonitor::reportLater(const QString& appName, Platform::WindowHandle curWnd,
                                       Platform::WindowHandle preWnd)
{
    // The epoch is captured now and compared when the queued call runs. A report made at epoch 3,
    // followed by a stop (epoch 4) and a restart, sees 4 != 3 and emits nothing.
    const quint64 epoch = m_runEpoch;
    QMetaObject::invokeMethod(
        this,
        [this, appName, curWnd, preWnd, epoch] {
            if (m_running && epoch == m_runEpoch)
                emit appActivated(appName, curWnd, preWnd);
        },
        Qt::QueuedConnection);
}

AppActivationMonitor* AppActivationMonitor::instance()
{
    // A function-local static, so the implementation is chosen once, on the first call.
    static AppActivationMonitor* s_instance = CreateAppActivationMonitorImpl();
    return s_instance;
}

AppActivationMonitor* CreateAppActivationMonitorImpl()
{
    // Where the window server tells of front-window changes nothing needs to poll.
    if (sysapi::windows::reportsChanges())
        return new AppActivationMonitorX11;
    return new AppActivationMonitorMac;
}

AppActivationMonitorMac::AppActivationMonitorMac(QObject* parent)
    : AppActivationMonitor(parent)
{
}

AppActivationMonitorMac::~AppActivationMonitorMac()
{
    stop();
}

// While polling, rejoining the tick applies the new interval at once; the trust timer also takes
// its new interval.
void AppActivationMonitorMac::setTiming(const Timing& timing)
{
    m_timing = timing;
    if (isPolling())
        startPolling();
    if (m_trustTimer)
        m_trustTimer->setInterval(timing.trustWatchInterval);
}

bool AppActivationMonitorMac::isPolling() const
{
    // Polling is defined by membership in the shared tick, so there is no separate flag to keep in
    // step.
    return SharedTick::instance()->hasJoined(this);
}

bool AppActivationMonitorMac::isWatchingTrust() const
{
    return m_trustTimer && m_trustTimer->isActive();
}

void AppActivationMonitorMac::startPolling()
{
    // The poll rides on the platform's shared tick, with the pointer samples of the same period.
    SharedTick::instance()->join(this, m_timing.pollInterval, [this] { pollFrontWindow(); });
}

void AppActivationMonitorMac::stopPolling()
{
    SharedTick::instance()->leave(this);
}

// Created lazily, with the interval current at that moment.
QTimer* AppActivationMonitorMac::trustTimer()
{
    if (!m_trustTimer) {
        m_trustTimer = new QTimer(this);
        m_trustTimer->setInterval(m_timing.trustWatchInterval);
        connect(m_trustTimer, &QTimer::timeout, this, &AppActivationMonitorMac::onTrustWatchTick);
    }
    return m_trustTimer;
}

bool AppActivationMonitorMac::trusted()
{
    return OSXHelper::checkAccessibilityTrust();
}

void AppActivationMonitorMac::start()
{
    if (m_running)
        return;
    // Running is set before the observer is added and the frontmost app is reported, because
    // onApplicationActivated ignores everything while not running.
    setRunning(true);
    m_activationToken = sysapi::notify::addObserver(
        sysapi::notify::Center::Workspace, sysapi::notify::kDidActivateApplication,
        [this](const sysapi::notify::Notification& n) {
            const QVariant pid = n.userInfo.value(sysapi::notify::kApplicationPidKey);
            // A notification with no pid passes nullopt, which onApplicationActivated ignores.
            onApplicationActivated(pid.isValid() ? sysapi::apps::byPid(pid.toInt()) : std::nullopt);
        });
    onApplicationActivated(sysapi::apps::frontmost());
}

void AppActivationMonitorMac::stop()
{
    // Marked not running first, so any resolution or tick that fires during teardown returns
    // early.
    setRunning(false);
    if (m_activationToken) {
        sysapi::notify::removeObserver(sysapi::notify::Center::Workspace, m_activationToken);
        m_activationToken = 0;
    }
    removeAxObserver();
    stopPolling();
    if (m_trustTimer)
        m_trustTimer->stop();
    // Cleared so that the next start reports no previous window from before the stop.
    m_currentPid = m_previousPid = 0;
    m_currentWindow = m_previousWindow = 0;
}

// --- The window list ---------------------------------------------------------------------------

std::optional<AppActivationMonitorMac::WindowEntry> AppActivationMonitorMac::readWindowInfo(const WindowInfo& info)
{
    // Skipped: the window server's own windows, windows with no owner pid or a pid below 1, fully
    // transparent windows, empty rectangles and window number 0, so that 0 can mean no window
    // throughout.
    if (info.ownerName && *info.ownerName == QLatin1String("Window Server"))
        return std::nullopt;
    if (!info.ownerPid || qint32(*info.ownerPid) < 1)
        return std::nullopt;
    if (info.alpha && *info.alpha <= 0)
        return std::nullopt;
    const auto rect = info.rect();
    if (!rect || rect->width() <= 0 || rect->height() <= 0)
        return std::nullopt;
    if (!info.number || *info.number == 0)
        return std::nullopt;
    // A missing layer counts as 0, the layer that later checks prefer.
    return WindowEntry{*info.ownerPid, *info.number, info.layer.value_or(0)};
}

bool AppActivationMonitorMac::isAcceptableWindow(const WindowInfo& info, Pid pid, int layer)
{
    // Windows of other processes are always acceptable.
    if (pid != sysapi::apps::ownPid())
        return true;
    // Break windows, notices and overlays of ours are never reported.
    return layer == 0 && info.title && *info.title == kOwnReportableTitle;
}

Number AppActivationMonitorMac::firstWindowOfPid(Pid pid)
{
    const auto list = sysapi::windows::copyWindowList(kListOptions);
    if (!list)
        return 0;
    // In list order, the first acceptable layer-0 window wins; otherwise the first acceptable
    // window on another layer; otherwise 0.
    Number anyLayer = 0;
    for (const auto& info : *list) {
        const auto e = readWindowInfo(info);
        if (!e || e->pid != pid || !isAcceptableWindow(info, e->pid, e->layer))
            continue;
        if (e->layer == 0)
            return e->number;
        if (!anyLayer)
            anyLayer = e->number;
    }
    return anyLayer;
}

std::optional<AppActivationMonitorMac::OwnFront> AppActivationMonitorMac::ownFrontWindow(Pid pid)
{
    const auto list = sysapi::windows::copyWindowList(kListOptions);
    if (!list)
        return std::nullopt;
    // Takes our first layer-0 window whatever its title and reports whether it is acceptable, so
    // an own window of another kind in front blocks the report.
    for (const auto& info : *list) {
        const auto e = readWindowInfo(info);
        if (e && e->pid == pid && e->layer == 0)
            return OwnFront{e->number, isAcceptableWindow(info, e->pid, e->layer)};
    }
    return std::nullopt;
}

Number AppActivationMonitorMac::matchFocusedWindow(Pid pid)
{
    using namespace sysapi;
    if (pid <= 0)
        return 0;
    // Without trust, and whenever an accessibility step fails, the result falls back to
    // firstWindowOfPid.
    if (!trusted())
        return firstWindowOfPid(pid);
    const ax::Element app = ax::createApplication(pid);
    if (!app)
        return firstWindowOfPid(pid);
    QVariant value;
    const bool haveWindow = ax::copyAttribute(app, ax::kFocusedWindow, value) == ax::Error::Success && ax::isElement(value);
    // On every path, each element is released once the attributes needed from it have been read.
    ax::release(app);
    if (!haveWindow)
        return firstWindowOfPid(pid);
    const ax::Element window = value.value<ax::Element>();

    QVariant minimized, position, size, title;
    // A minimized focused window has no on-screen match, so the app's first window is used
    // instead.
    if (ax::copyAttribute(window, ax::kMinimized, minimized) == ax::Error::Success
        && minimized.metaType() == QMetaType::fromType<bool>() && minimized.toBool()) {
        ax::release(window);
        return firstWindowOfPid(pid);
    }
    const bool havePos = ax::copyAttribute(window, ax::kPosition, position) == ax::Error::Success
        && (position.metaType() == QMetaType::fromType<QPointF>() || position.metaType() == QMetaType::fromType<QPoint>());
    const bool haveSize = ax::copyAttribute(window, ax::kSize, size) == ax::Error::Success
        && (size.metaType() == QMetaType::fromType<QSizeF>() || size.metaType() == QMetaType::fromType<QSize>());
    QString axTitle;
    if (ax::copyAttribute(window, ax::kTitle, title) == ax::Error::Success && title.metaType() == QMetaType::fromType<QString>())
        axTitle = title.toString();
    ax::release(window);
    if (!havePos || !haveSize)
        return firstWindowOfPid(pid);
    const QRectF focused(position.toPointF(), size.toSizeF());
    if (focused.width() <= 0 || focused.height() <= 0)
        return firstWindowOfPid(pid);

    const auto list = windows::copyWindowList(kListOptions);
    constexpr double kNone = std::numeric_limits<double>::max();
    double best = kNone, runnerUp = kNone;
    Number bestWindow = 0;
    bool bestTitleMatches = false;
    int candidates = 0;
    if (list) {
        for (const auto& info : *list) {
            const auto e = readWindowInfo(info);
            if (!e || !isAcceptableWindow(info, e->pid, e->layer) || e->pid != pid || e->layer != 0)
                continue;
            const QRectF b = *info.rect();
            // The score sums the differences of the four edges. Windows scoring above 24 are not
            // candidates: a focused 800x600 window at (100,50) against a listed 800x600 window at
            // (100,72) scores 22 and counts.
            const double score = qAbs(focused.left() - b.left()) + qAbs(focused.top() - b.top())
                + qAbs(focused.width() - b.width()) + qAbs(focused.height() - b.height());
            if (score > 24.0)
                continue;
            ++candidates;
            const bool titleMatches = !axTitle.isEmpty() && info.title && !info.title->isEmpty() && *info.title == axTitle;
            // Keeps the lowest score and the runner-up. On a tie, the window whose title matches
            // the accessibility title takes over.
            if (score < best) {
                runnerUp = best;
                best = score;
                bestWindow = e->number;
                bestTitleMatches = titleMatches;
            } else if (score == best && titleMatches && !bestTitleMatches) {
                bestWindow = e->number;
                bestTitleMatches = true;
            } else if (score < runnerUp) {
                runnerUp = score;
            }
        }
    }
    // Accepted when the best score is at most 4, when it is the only candidate, or when it beats
    // the runner-up by 8 or more. Scores 6 and 20 are accepted; scores 6 and 10 fall back.
    if (bestWindow && (best <= 4.0 || candidates == 1 || runnerUp - best >= 8.0))
        return bestWindow;
    return firstWindowOfPid(pid);
}

// --- Activations -------------------------------------------------------------------------------

void AppActivationMonitorMac::onApplicationActivated(const std::optional<sysapi::apps::RunningApp>& app)
{
    if (!app || !m_running)
        return;
    const Pid pid = app->pid;
    // Each activation takes a new sequence number, which every later step of its resolution passes
    // to current() before acting.
    const quint64 seq = ++m_sequence;
    if (!trusted()) {
        // Without trust, the window list is read after untrustedDelay instead of at once.
        QTimer::singleShot(m_timing.untrustedDelay, Qt::PreciseTimer, this,
                           [this, pid, seq] { resolveWithoutAccessibility(pid, seq); });
        return;
    }
    if (pid != sysapi::apps::ownPid()) {
        resolveFocusedWindow(pid, seq);
        return;
    }
    // Our own activation counts only while the main window is our front window.
    const auto own = ownFrontWindow(pid);
    if (own && own->acceptable)
        resolveFocusedWindow(pid, seq);
}

void AppActivationMonitorMac::resolveFocusedWindow(Pid pid, quint64 seq)
{
    if (!current(seq))
        return;
    if (const Number w = matchFocusedWindow(pid)) {
        emitActivation(pid, w);
        return;
    }
    if (!current(seq))
        return;
    if (const Number w = matchFocusedWindow(pid)) {
        emitActivation(pid, w);
        return;
    }
    // Still unmatched: retry after firstRetry, then once more after secondRetry, and only then
    // settle for the first window.
    QTimer::singleShot(m_timing.firstRetry, Qt::PreciseTimer, this, [this, pid, seq] { retryResolve(pid, seq, false); });
}

void AppActivationMonitorMac::retryResolve(Pid pid, quint64 seq, bool last)
{
    if (!current(seq))
        return;
    if (const Number w = matchFocusedWindow(pid)) {
        emitActivation(pid, w);
        return;
    }
    if (!last) {
        QTimer::singleShot(m_timing.secondRetry, Qt::PreciseTimer, this, [this, pid, seq] { retryResolve(pid, seq, true); });
        return;
    }
    // The last attempt falls back to the app's first window and emits nothing if the app has none.
    if (pid > 0) {
        if (const Number w = firstWindowOfPid(pid))
            emitActivation(pid, w);
    }
}

void AppActivationMonitorMac::resolveWithoutAccessibility(Pid pid, quint64 seq)
{
    if (!current(seq))
        return;
    // As on the trusted path, our own activation is reported only while the main window is our
    // front window.
    if (pid == sysapi::apps::ownPid()) {
        const auto own = ownFrontWindow(pid);
        if (!own || !own->acceptable)
            return;
    }
    if (pid <= 0)
        return;
    Number w = firstWindowOfPid(pid);
    if (!w)
        w = firstWindowOfPid(pid);
    if (w)
        emitActivation(pid, w);
}

void AppActivationMonitorMac::emitActivation(Pid pid, Number window)
{
    if (!m_running || pid <= 0 || window == 0)
        return;
    const Pid oldPid = m_currentPid;
    m_previousPid = oldPid;
    m_currentPid = pid;
    const Number oldWindow = m_currentWindow;
    // The old window becomes the previous one only if its app still has a listed window, so after
    // that app quits the previous window is 0. With an old pid of 0 or below, the old window is
    // kept unchecked.
    m_previousWindow = (oldWindow != 0 && (oldPid <= 0 || firstWindowOfPid(oldPid) != 0)) ? oldWindow : 0;
    m_currentWindow = window;

    QString name;
    if (const auto app = sysapi::apps::byPid(pid)) {
        // The reported name is the app's name, else its bundle id, else empty.
        if (!app->name.isNull())
            name = app->name;
        else if (!app->bundleId.isNull())
            name = app->bundleId;
    }
    reportLater(name, Platform::WindowHandle(window), Platform::WindowHandle(m_previousWindow));

    // With trust and an observer on the new app, notifications replace polling and the trust timer
    // watches for trust being revoked. Otherwise polling resumes and the trust timer stops.
    if (trusted() && installAxObserver(pid)) {
        stopPolling();
        if (!trustTimer()->isActive())
            trustTimer()->start();
    } else {
        if (!isPolling())
            startPolling();
        trustTimer()->stop();
    }
}

// --- Observation -------------------------------------------------------------------------------

bool AppActivationMonitorMac::installAxObserver(Pid pid)
{
    using namespace sysapi;
    if (!m_running || !trusted())
        return false;
    // Already observing this pid, so nothing is rebuilt.
    if (m_axObserver && m_axPid == pid)
        return true;
    removeAxObserver();
    ax::Observer observer = 0;
    // The callback captures nothing; it reaches the monitor through the refcon passed with each
    // notification.
    const auto callback = [](ax::Observer, ax::Element, const QString& notification, void* refcon) {
        if (refcon)
            static_cast<AppActivationMonitorMac*>(refcon)->onAxNotification(notification);
    };
    if (ax::createObserver(pid, callback, observer) != ax::Error::Success)
        return false;
    const ax::Element app = ax::createApplication(pid);
    if (!app) {
        ax::releaseObserver(observer);
        return false;
    }
    // Focus change is the one notification that must be added; failures to add the others are
    // tolerated.
    if (ax::addNotification(observer, app, ax::kFocusedWindowChanged, this) != ax::Error::Success) {
        ax::release(app);
        ax::releaseObserver(observer);
        return false;
    }
    for (const char* n : kAxNotifications)
        if (QLatin1String(n) != QLatin1String(ax::kFocusedWindowChanged))
            ax::addNotification(observer, app, n, this);
    // Callbacks are delivered through the main run loop.
    ax::addToMainRunLoop(observer);
    m_axObserver = observer;
    m_axApp = app;
    m_axPid = pid;
    return true;
}

void AppActivationMonitorMac::removeAxObserver()
{
    using namespace sysapi;
    // Notifications are removed before the observer leaves the run loop and is released. All three
    // fields are then reset so that installAxObserver starts fresh.
    if (m_axObserver && m_axApp)
        for (const char* n : kAxNotifications)
            ax::removeNotification(m_axObserver, m_axApp, n);
    if (m_axObserver) {
        ax::removeFromMainRunLoop(m_axObserver);
        ax::releaseObserver(m_axObserver);
    }
    if (m_axApp)
        ax::release(m_axApp);
    m_axObserver = 0;
    m_axApp = {};
    m_axPid = 0;
}

void AppActivationMonitorMac::onAxNotification(const QString& notification)
{
    bool known = false;
    for (const char* n : kAxNotifications)
        known = known || notification == QLatin1String(n);
    if (!known || !m_running)
        return;
    // With no current app yet, the window list alone decides. Otherwise the current app's focused
    // window is matched, and polling covers a failed match, such as a window that just closed.
    if (m_currentPid < 1) {
        pollFrontWindow();
        return;
    }
    if (const Number w = matchFocusedWindow(m_currentPid))
        emitActivation(m_currentPid, w);
    else
        pollFrontWindow();
}

void AppActivationMonitorMac::pollFrontWindow()
{
    if (!m_running || m_currentPid <= 0)
        return;
    const Number w = firstWindowOfPid(m_currentPid);
    std::optional<WindowEntry> front;
    if (const auto list = sysapi::windows::copyWindowList(kListOptions)) {
        for (const auto& info : *list) {
            const auto e = readWindowInfo(info);
            if (e && isAcceptableWindow(info, e->pid, e->layer) && e->layer == 0) {
                front = e;
                break;
            }
        }
    }
    // Nothing has changed when the current app's first window is still the one reported and the
    // list's first acceptable layer-0 window is that same window, or there is none.
    if (w && w == m_currentWindow && (!front || (front->pid == m_currentPid && front->number == w)))
        return;
    // Cleared so that emitActivation records no previous window from the old front app.
    m_currentWindow = 0;
    if (front && front->pid > 0) {
        Number fw = firstWindowOfPid(front->pid);
        if (!fw)
            fw = firstWindowOfPid(front->pid);
        // emitActivation ignores a zero window, so a front app with no listed window reports
        // nothing.
        emitActivation(front->pid, fw);
    }
}

void AppActivationMonitorMac::onTrustWatchTick()
{
    if (!m_running || trusted())
        return;
    // Trust has been revoked: drop the observer, go back to polling and resolve the front app
    // again, now on the untrusted path.
    removeAxObserver();
    trustTimer()->stop();
    startPolling();
    onApplicationActivated(sysapi::apps::frontmost());
}
