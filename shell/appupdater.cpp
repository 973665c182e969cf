/*
 * Bridges the update framework's standard controller to Qt. The constructor creates the two
 * delegates with a pointer back to this object and hands them to the controller. The delegates
 * call the on… slots by name through queued calls, so each slot runs on this object's thread.
 * Every slot emits its Qt signal first and then posts the matching EventBus event with a
 * QVariantMap payload, which is empty when the notice carries nothing. The operations forward to
 * controller->updater(); without a controller they do nothing or return defaults.
 */
#include "appupdater.h"

#include "appupdaterdelegate.h"

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "sysapi/updater.h"

#include <QUrl>
#include <QVariant>

AppUpdater::AppUpdater(QObject* parent)
    : QObject(parent)
{
    setupDelegate();
}

void AppUpdater::setupDelegate()
{
    // The controller receives copies of the shared pointers, and this object moves its own in only
    // after create() has taken them.
    auto updater = std::make_shared<AppUpdaterDelegate>(this);
    auto userDriver = std::make_shared<AppUserDriverDelegate>(this);
    controller = sysapi::updater::StandardController::create(true, updater, userDriver);
    updaterDelegate = std::move(updater);
    userDriverDelegate = std::move(userDriver);
}

AppUpdater::~AppUpdater()
{
    // Clearing the back pointer goes through the link's mutex. A delegate callback on another
    // thread therefore either queues its call before this point or finds null afterwards. The
    // controller is released last, after both delegates are detached.
    if (updaterDelegate) {
        updaterDelegate->setQtUpdater(nullptr);
        updaterDelegate.reset();
    }
    if (userDriverDelegate) {
        userDriverDelegate->setQtUpdater(nullptr);
        userDriverDelegate.reset();
    }
    controller.reset();
}

// ---- operations -----------------------------------------------------------------------------

void AppUpdater::checkForUpdates()
{
    if (controller)
        controller->checkForUpdates();
}

void AppUpdater::checkForUpdatesInBackground()
{
    if (controller)
        controller->updater()->checkForUpdatesInBackground();
}

void AppUpdater::setAutomaticCheckForUpdatesEnabled(bool enabled)
{
    if (controller)
        controller->updater()->setAutomaticallyChecksForUpdates(enabled);
}

void AppUpdater::setUpdateCheckInterval(int seconds)
{
    if (controller)
        controller->updater()->setUpdateCheckInterval(double(seconds));
}

bool AppUpdater::isAutomaticCheckForUpdatesEnabled() const
{
    return controller && controller->updater()->automaticallyChecksForUpdates();
}

bool AppUpdater::canCheckForUpdates() const
{
    return controller && controller->updater()->canCheckForUpdates();
}

int AppUpdater::updateCheckInterval() const
{
    // The framework's interval is a double number of seconds, and the cast truncates it, so 3600.9
    // reads back as 3600. Without a controller the answer is 0.
    return controller ? int(controller->updater()->updateCheckInterval()) : 0;
}

QString AppUpdater::feedURL() const
{
    if (!controller)
        return QString();
    const QUrl url = controller->updater()->feedURL();
    // An empty feed URL gives a null QString rather than the URL's text.
    return url.isEmpty() ? QString() : url.toString();
}

void AppUpdater::setFeedURL(const QString& url)
{
    // QUrl parses the text in its default tolerant mode; an empty text sets an empty URL.
    if (controller)
        controller->updater()->setFeedURL(QUrl(url));
}

// ---- notices ---------------------------------------------------------------------------------

void AppUpdater::postUpdateEvent(const QString& name, const QVariantMap& data)
{
    EventBus::instance()->post(name, QVariant(data));
}

namespace {
// Builds a one-entry payload, used for error texts as {"error": text}.
QVariantMap withText(const char* key, const QString& text)
{
    return {{QString::fromLatin1(key), text}};
}
} // namespace

void AppUpdater::onUpdateCheckStarted()
{
    emit updateCheckStarted();
    postUpdateEvent(Events::UpdateCheckStarted, {});
}

void AppUpdater::onUpdateCheckFinished()
{
    emit updateCheckFinished();
    postUpdateEvent(Events::UpdateCheckFinished, {});
}

// A found update goes out as two Qt signals with the same map, updateFound and updateAvailable,
// and as one bus event.
void AppUpdater::onUpdateFound(QVariantMap updateInfo)
{
    emit updateFound(updateInfo);
    emit updateAvailable(updateInfo);
    postUpdateEvent(Events::UpdateFound, updateInfo);
}

void AppUpdater::onUpdateNotFound()
{
    emit updateNotAvailable();
    postUpdateEvent(Events::UpdateNotFound, {});
}

void AppUpdater::onUpdateError(QString error)
{
    emit updateError(error);
    postUpdateEvent(Events::UpdateError, withText("error", error));
}

void AppUpdater::onUpdateDownloadStarted()
{
    emit updateDownloadStarted();
    postUpdateEvent(Events::UpdateDownloadStarted, {});
}

void AppUpdater::onUpdateDownloadProgress(double progress)
{
    emit updateDownloadProgress(progress);
    // The progress value passes unchanged as a double under "progress".
    postUpdateEvent(Events::UpdateDownloadProgress, {{QStringLiteral("progress"), progress}});
}

void AppUpdater::onUpdateDownloadFinished()
{
    emit updateDownloadFinished();
    postUpdateEvent(Events::UpdateDownloadFinished, {});
}

void AppUpdater::onUpdateDownloadFailed(QString error)
{
    emit updateDownloadFailed(error);
    postUpdateEvent(Events::UpdateDownloadFailed, withText("error", error));
}

// The delegate invokes this slot by its exact name, spelled "Canceled"; renaming it breaks the
// queued call at run time. The signal and event keep the "Cancelled" spelling.
void AppUpdater::onUpdateDownloadCanceled()
{
    emit updateDownloadCancelled();
    postUpdateEvent(Events::UpdateDownloadCancelled, {});
}

void AppUpdater::onUpdateWillExtract(QVariantMap updateInfo)
{
    emit updateWillExtract(updateInfo);
    postUpdateEvent(Events::UpdateWillExtract, updateInfo);
}

void AppUpdater::onUpdateDidExtract(QVariantMap updateInfo)
{
    emit updateDidExtract(updateInfo);
    postUpdateEvent(Events::UpdateDidExtract, updateInfo);
}

void AppUpdater::onUpdateReadyToInstall()
{
    emit updateReadyToInstall();
    postUpdateEvent(Events::UpdateReadyToInstall, {});
}

void AppUpdater::onUpdateWillInstall()
{
    emit updateWillInstall();
    postUpdateEvent(Events::UpdateWillInstall, {});
}

void AppUpdater::onUpdateInstallOnQuit(QVariantMap updateInfo)
{
    emit updateInstallOnQuit(updateInfo);
    postUpdateEvent(Events::UpdateInstallOnQuit, updateInfo);
}

void AppUpdater::onUpdateWillRelaunch()
{
    emit updateWillRelaunch();
    postUpdateEvent(Events::UpdateWillRelaunch, {});
}

void AppUpdater::onUpdateCancelled()
{
    emit updateCancelled();
    postUpdateEvent(Events::UpdateCancelled, {});
}

void AppUpdater::onUpdateAborted(QString error)
{
    emit updateAborted(error);
    postUpdateEvent(Events::UpdateAborted, withText("error", error));
}

void AppUpdater::onUpdateCycleFinished(QString error)
{
    emit updateCycleFinished(error);
    // A cycle that ends without an error posts an empty map, so a handler tells success by the
    // absence of the "error" key.
    postUpdateEvent(Events::UpdateCycleFinished, error.isEmpty() ? QVariantMap() : withText("error", error));
}

void AppUpdater::onUpdateUserChoice(QString choice, QVariantMap updateInfo)
{
    emit updateUserChoice(choice, updateInfo);
    // The payload is a copy of updateInfo plus "choice"; a "choice" key already in updateInfo is
    // replaced.
    QVariantMap data = updateInfo;
    data.insert(QStringLiteral("choice"), choice);
    postUpdateEvent(Events::UpdateUserChoice, data);
}

void AppUpdater::onUpdateScheduled(double delay)
{
    emit updateScheduled(delay);
    // The delay passes unchanged as a double under "delay".
    postUpdateEvent(Events::UpdateScheduled, {{QStringLiteral("delay"), delay}});
}

void AppUpdater::onUpdatePermissionRequest()
{
    emit updatePermissionRequest();
    postUpdateEvent(Events::UpdatePermissionRequest, {});
}

void AppUpdater::onUpdatePermissionGranted()
{
    emit updatePermissionGranted();
    postUpdateEvent(Events::UpdatePermissionGranted, {});
}

// Like the other notices without parameters, the permission notices post an empty map.
void AppUpdater::onUpdatePermissionDenied()
{
    emit updatePermissionDenied();
    postUpdateEvent(Events::UpdatePermissionDenied, {});
}
