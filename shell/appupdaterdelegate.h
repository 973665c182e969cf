#pragma once
// The two delegates the update wrapper hands the framework: they turn the framework's notices,
// which may come on any thread, into queued calls of the wrapper's slots. Each keeps a plain
// back-pointer to the wrapper; the wrapper clears it before it goes, under the same lock the
// forwarding holds, so a notice never reaches a wrapper that is being destroyed.

#include "sysapi/failurenotice.h"
#include "sysapi/updater.h"

#include <QString>
#include <QVariantMap>
#include <mutex>

class AppUpdater;

// The back-pointer and the forwarding shared by both delegates.
class AppUpdaterLink {
public:
    explicit AppUpdaterLink(AppUpdater* qtUpdater) { setQtUpdater(qtUpdater); }

    AppUpdater* qtUpdater() const;
    void setQtUpdater(AppUpdater* qtUpdater);

protected:
    // Queues a call of the named slot on the wrapper; nothing when the wrapper let go.
    void forward(const char* slot) const;
    void forward(const char* slot, const QString& text) const;
    void forward(const char* slot, const QVariantMap& map) const;
    void forward(const char* slot, const QString& text, const QVariantMap& map) const;

private:
    mutable std::mutex m_mutex;
    AppUpdater* m_qtUpdater = nullptr;
};

class AppUpdaterDelegate : public sysapi::updater::UpdaterDelegate, public AppUpdaterLink {
public:
    using AppUpdaterLink::AppUpdaterLink;

    void didFinishLoadingFeed() override;
    void didFindValidUpdate(const sysapi::updater::UpdateItem& item) override;
    void didNotFindUpdate() override;
    void failedToDownloadUpdate(const sysapi::updater::UpdateItem& item, const sysapi::updater::Error& error) override;
    void willInstallUpdate(const sysapi::updater::UpdateItem& item) override;
    void didDownloadUpdate(const sysapi::updater::UpdateItem& item) override;
    void userDidCancelDownload() override;
    void willExtractUpdate(const sysapi::updater::UpdateItem& item) override;
    void didExtractUpdate(const sysapi::updater::UpdateItem& item) override;
    void userDidMakeChoice(int choice, const sysapi::updater::UpdateItem& item,
                           const sysapi::updater::UpdateState& state) override;
    bool willInstallUpdateOnQuit(const sysapi::updater::UpdateItem& item, std::function<void()> installNow) override;
    void willRelaunchApplication() override;
    void didAbortWithError(const sysapi::updater::Error& error) override;
    void didFinishUpdateCycle(sysapi::updater::CheckKind kind,
                              const std::optional<sysapi::updater::Error>& error) override;

private:
    // A check that fails as the one before did (no network) says nothing more; one that
    // works ends the failure.
    void tell(sysapi::FailureNotice& notice, const QString& text);

    std::mutex m_noticeMutex;
    sysapi::FailureNotice m_aborted;
    sysapi::FailureNotice m_cycleFailed;
};

class AppUserDriverDelegate : public sysapi::updater::UserDriverDelegate, public AppUpdaterLink {
public:
    using AppUpdaterLink::AppUpdaterLink;

    void willCheckForUpdates() override;
    void didReceiveServerResponse() override {}
    void willHandleShowingUpdate(bool handleShowing, const sysapi::updater::UpdateItem& item,
                                 const sysapi::updater::UpdateState& state) override;
    void didCancelDownload() override;
    void willShowModalAlert() override {}
    void didShowModalAlert() override {}
    bool shouldHandleShowingScheduledUpdate(const sysapi::updater::UpdateItem& item, bool immediateFocus) override;
    void didReceiveUserAttention(const sysapi::updater::UpdateItem&) override {}
    void willFinishUpdateSession() override {}
    bool allowsMinimizableStatusWindow() override;
    bool supportsGentleScheduledUpdateReminders() override;
};
