#pragma once
// The one place that talks to the software-update framework: it makes the framework's standard
// controller with two delegates of ours, offers the main window a few operations, and turns the
// framework's notices into Qt signals and "update_" events on the GUI thread.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace sysapi::updater {
class StandardController;
}
class AppUpdaterDelegate;
class AppUserDriverDelegate;

class AppUpdater : public QObject {
    Q_OBJECT
public:
    explicit AppUpdater(QObject* parent = nullptr);
    // Cuts the delegates loose first: a notice that arrives later forwards nothing.
    ~AppUpdater() override;

    // Without a controller every operation does nothing and answers its default.
    void checkForUpdates();
    void checkForUpdatesInBackground();
    void setAutomaticCheckForUpdatesEnabled(bool enabled);
    void setUpdateCheckInterval(int seconds);
    bool isAutomaticCheckForUpdatesEnabled() const;
    bool canCheckForUpdates() const;
    int updateCheckInterval() const;
    QString feedURL() const;
    void setFeedURL(const QString& url);

signals:
    void updateAvailable(QVariantMap updateInfo);
    void updateNotAvailable();
    void updateError(QString error);
    void updateCheckStarted();
    void updateCheckFinished();
    void updateFound(QVariantMap updateInfo);
    void updateDownloadStarted();
    void updateDownloadProgress(double progress);
    void updateDownloadFinished();
    void updateDownloadFailed(QString error);
    void updateDownloadCancelled();
    void updateWillExtract(QVariantMap updateInfo);
    void updateDidExtract(QVariantMap updateInfo);
    void updateReadyToInstall();
    void updateWillInstall();
    void updateInstallOnQuit(QVariantMap updateInfo);
    void updateWillRelaunch();
    void updateCancelled();
    void updateAborted(QString error);
    void updateCycleFinished(QString error);
    void updateUserChoice(QString choice, QVariantMap updateInfo);
    void updateScheduled(double delay);
    void updatePermissionRequest();
    void updatePermissionGranted();
    void updatePermissionDenied();

public slots:
    // The delegates reach these by name through queued calls.
    void onUpdateCheckStarted();
    void onUpdateCheckFinished();
    void onUpdateFound(QVariantMap updateInfo);
    void onUpdateNotFound();
    void onUpdateError(QString error);
    void onUpdateDownloadStarted();
    void onUpdateDownloadProgress(double progress);
    void onUpdateDownloadFinished();
    void onUpdateDownloadFailed(QString error);
    void onUpdateDownloadCanceled();
    void onUpdateWillExtract(QVariantMap updateInfo);
    void onUpdateDidExtract(QVariantMap updateInfo);
    void onUpdateReadyToInstall();
    void onUpdateWillInstall();
    void onUpdateInstallOnQuit(QVariantMap updateInfo);
    void onUpdateWillRelaunch();
    void onUpdateCancelled();
    void onUpdateAborted(QString error);
    void onUpdateCycleFinished(QString error);
    void onUpdateUserChoice(QString choice, QVariantMap updateInfo);
    void onUpdateScheduled(double delay);
    void onUpdatePermissionRequest();
    void onUpdatePermissionGranted();
    void onUpdatePermissionDenied();

private:
    void setupDelegate();
    static void postUpdateEvent(const QString& name, const QVariantMap& data);

    std::shared_ptr<sysapi::updater::StandardController> controller;
    std::shared_ptr<AppUpdaterDelegate> updaterDelegate;
    std::shared_ptr<AppUserDriverDelegate> userDriverDelegate;
};
