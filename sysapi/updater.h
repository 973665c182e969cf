#pragma once
// The software-update framework: a standard updater controller made with an updater delegate
// and a delegate of its standard user interface; user-initiated and background checks,
// automatic checks and their interval, whether a check can start now, and the feed address
// (a build setting the framework reads itself; the application never needs to set it).
//
// A check reads the feed, a small JSON object of ours
//   {"version": "2.6.0", "title": "...", "releaseNotesURL": "...", "fileURL": "...",
//    "contentLength": 123, "date": "..."}
// and tells the delegates what a real check would, on later turns of the GUI thread. Nothing is
// downloaded or installed. The calls below are GUI-thread only; the real framework may call the
// delegates from any thread, and the test driver does.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace sysapi::updater {

// An update offered by the feed. Texts are UTF-8; a null text is a missing one.
struct UpdateItem {
    QByteArray displayVersion;
    QByteArray title;
    QUrl releaseNotesUrl;     // empty: none
    QUrl fileUrl;             // empty: none
    quint64 contentLength = 0;
    QByteArray date;
};

// Where an update stands. Stage: 0 not downloaded, 1 downloaded, 2 installing.
struct UpdateState {
    int stage = 0;
    bool userInitiated = false;
};

struct Error {
    int code = 0;
    QString localizedDescription;
};

enum class CheckKind { UpdatesUserInitiated = 0, UpdatesInBackground = 1, UpdateInformation = 2 };

// The user's answer to an offered update.
enum Choice { ChoiceSkip = 0, ChoiceInstall = 1, ChoiceDismiss = 2 };

// The updater's delegate. Every notice is optional: the defaults do what the framework does
// without a delegate.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual void didFinishLoadingFeed() {}
    virtual void didFindValidUpdate(const UpdateItem&) {}
    virtual void didNotFindUpdate() {}
    virtual void failedToDownloadUpdate(const UpdateItem&, const Error&) {}
    virtual void willInstallUpdate(const UpdateItem&) {}
    virtual void didDownloadUpdate(const UpdateItem&) {}
    virtual void userDidCancelDownload() {}
    virtual void willExtractUpdate(const UpdateItem&) {}
    virtual void didExtractUpdate(const UpdateItem&) {}
    virtual void userDidMakeChoice(int /*choice*/, const UpdateItem&, const UpdateState&) {}
    // True: the delegate takes over and may call installNow later; false: install at quit.
    virtual bool willInstallUpdateOnQuit(const UpdateItem&, std::function<void()> /*installNow*/) { return false; }
    virtual void willRelaunchApplication() {}
    virtual void didAbortWithError(const Error&) {}
    virtual void didFinishUpdateCycle(CheckKind, const std::optional<Error>&) {}
    virtual void willScheduleUpdateCheckAfterDelay(double /*seconds*/) {}
};

// The delegate of the standard user interface (the framework's own update windows).
class UserDriverDelegate {
public:
    virtual ~UserDriverDelegate() = default;
    virtual void willCheckForUpdates() {}
    virtual void didReceiveServerResponse() {}
    virtual void willHandleShowingUpdate(bool /*handleShowing*/, const UpdateItem&, const UpdateState&) {}
    virtual void didCancelDownload() {}
    virtual void willShowModalAlert() {}
    virtual void didShowModalAlert() {}
    virtual bool shouldHandleShowingScheduledUpdate(const UpdateItem&, bool /*immediateFocus*/) { return true; }
    virtual void didReceiveUserAttention(const UpdateItem&) {}
    virtual void willFinishUpdateSession() {}
    virtual bool allowsMinimizableStatusWindow() { return false; }
    virtual bool supportsGentleScheduledUpdateReminders() { return false; }
};

class Updater;

// The standard controller: owns the updater. Keeps its delegates weakly, as the framework does.
class StandardController {
public:
    // Null when the framework cannot make one.
    static std::shared_ptr<StandardController> create(bool startUpdater,
                                                      std::weak_ptr<UpdaterDelegate> updaterDelegate,
                                                      std::weak_ptr<UserDriverDelegate> userDriverDelegate);
    ~StandardController();
    StandardController(const StandardController&) = delete;
    StandardController& operator=(const StandardController&) = delete;

    // A check started by the user: the framework shows its own windows.
    void checkForUpdates();
    std::shared_ptr<Updater> updater() const;

private:
    StandardController() = default;
    std::shared_ptr<Updater> m_updater;
    quint64 m_generation = 0;   // the updater's generation while this controller owns it
};

class Updater {
public:
    void checkForUpdatesInBackground();
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    double updateCheckInterval() const;
    void setUpdateCheckInterval(double seconds);
    // False while a check runs (or before the updater started).
    bool canCheckForUpdates() const;
    // The feed address: the one set here, else the build setting.
    QUrl feedURL() const;
    void setFeedURL(const QUrl& url);
};

} // namespace sysapi::updater
