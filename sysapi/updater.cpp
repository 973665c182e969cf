/*
 * Simulates an update framework's controller and updater over one State, read and written under
 * the World lock. A check runs from startCheck through a queued runCheck and a GET of the feed to
 * feedArrived, which parses the JSON, compares its version with the application's and tells the
 * delegates, and endCheck then clears checking. Each step carries the generation it began under
 * and does nothing once State.generation has moved on, as happens when a controller is created or
 * destroyed or the state is reset. Delegates are called outside the lock, through strong
 * references taken under it. reschedule keeps a repeating timer for background checks.
 */
#include "updater.h"
#include "updater_state.h"
#include "world.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVersionNumber>

#include <algorithm>
#include <climits>
#include <memory>

#ifndef SFL_UPDATE_FEED_URL
#error "the update feed address must be defined by the build"
#endif

namespace sysapi::updater {

namespace detail {

namespace {
// The timer is parented to the application and so outlives the State; it is stopped and deleted
// later. The generation goes one past the old value, so notices begun before the reset no longer
// match.
void resetState(State& s)
{
    if (s.scheduleTimer) {
        s.scheduleTimer->stop();
        s.scheduleTimer->deleteLater();
    }
    const quint64 generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}
} // namespace

State& state()
{
    return areaState<State>(nullptr, &resetState);
}

QUrl builtInFeedUrl()
{
    // The build must define SFL_UPDATE_FEED_URL as a string literal; without it the #error stops
    // the build.
    return QUrl(QStringLiteral(SFL_UPDATE_FEED_URL));
}

} // namespace detail

using detail::state;

namespace {

struct Delegates {
    std::shared_ptr<UpdaterDelegate> updater;
    std::shared_ptr<UserDriverDelegate> userDriver;
};

// Strong references for the length of one notice, taken under the lock and used without it, so
// a delegate may take locks of its own.
Delegates delegatesOf(quint64 generation)
{
    auto g = World::instance().lock();
    // A stale generation gives empty references, so the caller sends no notice.
    if (state().generation != generation)
        return {};
    return {state().updaterDelegate.lock(), state().userDriverDelegate.lock()};
}

bool stillCurrent(quint64 generation)
{
    auto g = World::instance().lock();
    return state().generation == generation;
}

// Clears checking and logs under the lock, then tells the delegate without it; a stale generation
// does nothing, not even the log entry.
void endCheck(quint64 generation, CheckKind kind, const std::optional<Error>& error)
{
    {
        auto g = World::instance().lock();
        if (state().generation != generation)
            return;
        state().checking = false;
        World::instance().log(QStringLiteral("updater.checkEnded"), error ? error->localizedDescription : QString());
    }
    if (auto d = delegatesOf(generation); d.updater)
        d.updater->didFinishUpdateCycle(kind, error);
}

// didAbortWithError comes before didFinishUpdateCycle, and both get the same error.
void abortCheck(quint64 generation, CheckKind kind, const Error& error)
{
    if (auto d = delegatesOf(generation); d.updater)
        d.updater->didAbortWithError(error);
    endCheck(generation, kind, error);
}

// A feed is a few hundred bytes; anything this large is not one.
constexpr qint64 kMaxFeedBytes = 64 * 1024;
// The largest length a JSON number carries exactly; beyond it, or negative, there is none.
constexpr double kMaxContentLength = 9007199254740992.0;

quint64 contentLengthOf(const QJsonValue& value)
{
    const double length = value.toDouble();
    return length >= 0 && length <= kMaxContentLength ? quint64(length) : 0;
}

// Needs an object whose "version" is a string; every other field is optional, and a field that is
// not a string becomes empty.
std::optional<UpdateItem> parseFeed(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject feed = doc.object();
    if (!doc.isObject() || !feed.value(QLatin1String("version")).isString())
        return std::nullopt;
    UpdateItem item;
    auto text = [&feed](const char* key) {
        const QJsonValue v = feed.value(QLatin1String(key));
        return v.isString() ? v.toString().toUtf8() : QByteArray();
    };
    item.displayVersion = text("version");
    item.title = text("title");
    item.releaseNotesUrl = QUrl(QString::fromUtf8(text("releaseNotesURL")));
    item.fileUrl = QUrl(QString::fromUtf8(text("fileURL")));
    item.contentLength = contentLengthOf(feed.value(QLatin1String("contentLength")));
    item.date = text("date");
    return item;
}

// Own error codes: 1001 for an unreadable feed, 1002 for no feed (from runCheck), 1003 for a feed
// too large; network failures carry QNetworkReply's code.
void feedArrived(quint64 generation, CheckKind kind, QNetworkReply* reply, bool tooLarge)
{
    if (!stillCurrent(generation))
        return;
    // Checked first because the abort from the progress handler also ends the reply with
    // OperationCanceledError.
    if (tooLarge) {
        abortCheck(generation, kind, {1003, QStringLiteral("The update feed is too large.")});
        return;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer timeout cancels a feed request.
        abortCheck(generation, kind, {int(reply->error()), QStringLiteral("The update server did not answer in time.")});
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        abortCheck(generation, kind, {int(reply->error()), reply->errorString()});
        return;
    }
    // Reads at most kMaxFeedBytes, a size the progress guard already enforces.
    const std::optional<UpdateItem> item = parseFeed(reply->read(kMaxFeedBytes));
    if (!item) {
        abortCheck(generation, kind, {1001, QStringLiteral("The update feed could not be read.")});
        return;
    }

    // One set of strong references serves every notice for this reply.
    Delegates d = delegatesOf(generation);
    if (d.userDriver)
        d.userDriver->didReceiveServerResponse();
    if (d.updater)
        d.updater->didFinishLoadingFeed();

    // Offered 2.1 against running 2.0.3 compares above 0 and counts as an update; an equal or
    // older version calls didNotFindUpdate.
    const QVersionNumber offered = QVersionNumber::fromString(QString::fromUtf8(item->displayVersion));
    const QVersionNumber running = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    if (QVersionNumber::compare(offered, running) <= 0) {
        if (d.updater)
            d.updater->didNotFindUpdate();
        endCheck(generation, kind, std::nullopt);
        return;
    }

    if (d.updater)
        d.updater->didFindValidUpdate(*item);
    // The second field is true only for a user-initiated check.
    const UpdateState updateState{0, kind == CheckKind::UpdatesUserInitiated};
    bool handleShowing = true;
    // Only a background check asks shouldHandleShowingScheduledUpdate; otherwise handleShowing
    // stays true.
    if (kind == CheckKind::UpdatesInBackground && d.userDriver)
        handleShowing = d.userDriver->shouldHandleShowingScheduledUpdate(*item, true);
    if (d.userDriver)
        d.userDriver->willHandleShowingUpdate(handleShowing, *item, updateState);
    endCheck(generation, kind, std::nullopt);
}

// Reads the feed on a later turn and reports what it found.
void runCheck(quint64 generation, CheckKind kind)
{
    // A controller created or destroyed between the queued call and now drops the check.
    if (!stillCurrent(generation))
        return;
    if (kind == CheckKind::UpdatesUserInitiated) {
        if (auto d = delegatesOf(generation); d.userDriver)
            d.userDriver->willCheckForUpdates();
    }
    // A temporary Updater reads the shared state, so an explicit URL or origin set in the meantime
    // applies.
    const QUrl feed = Updater().feedURL();
    if (!feed.isValid() || feed.isEmpty()) {
        abortCheck(generation, kind, {1002, QStringLiteral("No update feed is configured.")});
        return;
    }
    int timeoutMs = 0;
    {
        auto g = World::instance().lock();
        timeoutMs = state().feedTimeoutMs;
    }
    // One manager per check, parented to the application and deleted with the reply when it
    // finishes.
    auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(feed);
    // A server that takes the request and never answers must not keep the check running.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager->get(request);
    // Shared so the progress handler can flag the abort and the finished handler can see it.
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, manager, [reply, tooLarge](qint64 received, qint64 total) {
        // Aborts once either the bytes received or the announced total pass 64 KiB; an unknown
        // total arrives as -1, so then only the received count matters.
        if (*tooLarge || (received <= kMaxFeedBytes && total <= kMaxFeedBytes))
            return;
        *tooLarge = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [generation, kind, reply, manager, tooLarge] {
        // feedArrived runs before deleteLater, so the reply is still valid while it reads it.
        feedArrived(generation, kind, reply, *tooLarge);
        reply->deleteLater();
        manager->deleteLater();
    });
}

// The counters rise even for a check that is ignored.
void startCheck(CheckKind kind, const char* call)
{
    World::instance().guiOnly(call);
    quint64 generation = 0;
    {
        auto g = World::instance().lock();
        auto& s = state();
        if (kind == CheckKind::UpdatesUserInitiated)
            ++s.userInitiatedChecks;
        else
            ++s.backgroundChecks;
        // A check asked for while one runs is dropped, as the framework does.
        if (!s.started || s.checking) {
            World::instance().log(QString::fromLatin1(call), QStringLiteral("ignored"));
            return;
        }
        s.checking = true;
        generation = s.generation;
        World::instance().log(QString::fromLatin1(call));
    }
    // Queued, so runCheck runs on a later turn of the event loop, after the caller has returned.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [generation, kind] { runCheck(generation, kind); }, Qt::QueuedConnection);
}

// Background checks every interval while automatic checks are on.
void reschedule()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    double seconds = 0;
    quint64 generation = 0;
    {
        auto g = World::instance().lock();
        auto& s = state();
        // An interval below 1 second, automatic checks off or a stopped updater stops the timer
        // without deleting it.
        if (!s.started || !s.automatic || s.interval < 1) {
            if (s.scheduleTimer)
                s.scheduleTimer->stop();
            return;
        }
        // Created once, with the connection made once; QTimer repeats by default, and each timeout
        // starts a background check through a temporary Updater.
        if (!s.scheduleTimer) {
            s.scheduleTimer = new QTimer(app);
            QObject::connect(s.scheduleTimer, &QTimer::timeout, [] { Updater().checkForUpdatesInBackground(); });
        }
        seconds = s.interval;
        generation = s.generation;
        // Every call restarts the countdown; milliseconds are clamped to INT_MAX: 86400 s is
        // 86,400,000 ms, while 3,000,000 s becomes 2,147,483,647.
        s.scheduleTimer->start(int(std::min(seconds * 1000.0, double(INT_MAX))));
    }
    if (auto d = delegatesOf(generation); d.updater)
        d.updater->willScheduleUpdateCheckAfterDelay(seconds);
}

} // namespace

// With failCreation set it returns nullptr before the generation or any counter changes.
std::shared_ptr<StandardController> StandardController::create(bool startUpdater,
                                                                std::weak_ptr<UpdaterDelegate> updaterDelegate,
                                                                std::weak_ptr<UserDriverDelegate> userDriverDelegate)
{
    World::instance().guiOnly("updater.createStandardController");
    quint64 generation = 0;
    {
        auto g = World::instance().lock();
        auto& s = state();
        if (s.failCreation) {
            World::instance().log(QStringLiteral("updater.createStandardController"), QStringLiteral("failed"));
            return nullptr;
        }
        // A new controller takes the one updater over: earlier notices in flight are dropped.
        ++s.generation;
        s.checking = false;
        s.started = startUpdater;
        s.updaterDelegate = std::move(updaterDelegate);
        s.userDriverDelegate = std::move(userDriverDelegate);
        ++s.controllersCreated;
        ++s.liveControllers;
        generation = s.generation;
        World::instance().log(QStringLiteral("updater.createStandardController"),
                              startUpdater ? QStringLiteral("started") : QString());
    }
    std::shared_ptr<StandardController> controller(new StandardController);
    controller->m_updater = std::make_shared<Updater>();
    // Kept so the destructor ends the updater only while this controller is still the current one.
    controller->m_generation = generation;
    // Called after the lock is released, since reschedule takes the lock itself and calls the
    // delegate.
    reschedule();
    return controller;
}

// A controller already replaced by a newer one only lowers the live count.
StandardController::~StandardController()
{
    auto g = World::instance().lock();
    auto& s = state();
    --s.liveControllers;
    // The updater goes with its controller: a check under way tells nobody anything.
    if (s.generation == m_generation) {
        ++s.generation;
        s.started = false;
        s.checking = false;
        if (s.scheduleTimer)
            s.scheduleTimer->stop();
    }
    World::instance().log(QStringLiteral("updater.releaseController"));
}

void StandardController::checkForUpdates()
{
    startCheck(CheckKind::UpdatesUserInitiated, "updater.checkForUpdates");
}

std::shared_ptr<Updater> StandardController::updater() const
{
    return m_updater;
}

void Updater::checkForUpdatesInBackground()
{
    startCheck(CheckKind::UpdatesInBackground, "updater.checkForUpdatesInBackground");
}

bool Updater::automaticallyChecksForUpdates() const
{
    auto g = World::instance().lock();
    return state().automatic;
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    World::instance().guiOnly("updater.setAutomaticallyChecksForUpdates");
    {
        auto g = World::instance().lock();
        state().automatic = on;
        World::instance().log(QStringLiteral("updater.setAutomaticallyChecksForUpdates"),
                              on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Restarts or stops the background timer for the new setting.
    reschedule();
}

double Updater::updateCheckInterval() const
{
    auto g = World::instance().lock();
    return state().interval;
}

void Updater::setUpdateCheckInterval(double seconds)
{
    World::instance().guiOnly("updater.setUpdateCheckInterval");
    {
        auto g = World::instance().lock();
        state().interval = seconds;
        World::instance().log(QStringLiteral("updater.setUpdateCheckInterval"), QString::number(seconds));
    }
    // An interval below 1 second stops the timer.
    reschedule();
}

// Every query is counted; an override, when set, wins over the real answer.
bool Updater::canCheckForUpdates() const
{
    auto g = World::instance().lock();
    auto& s = state();
    ++s.canCheckQueries;
    if (s.canCheckOverride)
        return *s.canCheckOverride;
    return s.started && !s.checking;
}

// An explicit URL wins; otherwise the built-in URL keeps its path and takes scheme, host and port
// from feedOrigin, with a port of -1 when the origin names none.
QUrl Updater::feedURL() const
{
    auto g = World::instance().lock();
    const auto& s = state();
    if (s.feedUrlSet)
        return *s.feedUrlSet;
    QUrl url = detail::builtInFeedUrl();
    if (!s.feedOrigin.isEmpty()) {
        const QUrl origin(s.feedOrigin);
        url.setScheme(origin.scheme());
        url.setHost(origin.host());
        url.setPort(origin.port());
    }
    return url;
}

// Stores the URL as given; runCheck rejects an invalid or empty one when a check starts.
void Updater::setFeedURL(const QUrl& url)
{
    auto g = World::instance().lock();
    state().feedUrlSet = url;
    World::instance().log(QStringLiteral("updater.setFeedURL"), url.toString());
}

} // namespace sysapi::updater
