/*
 * Turns the update framework's delegate callbacks into queued calls on AppUpdater's slots.
 * AppUpdaterLink holds the AppUpdater pointer under a mutex, and its forward overloads queue a
 * call to a slot named by text, with zero, one or two arguments; both delegates forward through
 * it. The updater delegate converts each UpdateItem into a QVariantMap of texts and numbers. It
 * keeps two failure notices, one for aborts and one for failed cycles, under their own mutex until
 * a cycle finishes without error. The user-driver delegate reports the start of a check, the
 * showing of an update and a cancelled download, and gives fixed answers to the framework's
 * questions.
 */
#include "appupdaterdelegate.h"

#include "appupdater.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <limits>

using sysapi::updater::UpdateItem;

namespace {

// Framework texts are UTF-8; a missing one is an empty text.
QString text(const QByteArray& utf8)
{
    // A null array becomes the literal empty text, so the payload holds a non-null string under
    // each key.
    return utf8.isNull() ? QStringLiteral("") : QString::fromUtf8(utf8);
}

QVariantMap versionOnly(const UpdateItem& item)
{
    // The extract, install-on-quit and user-choice notices carry only this version entry.
    return {{QStringLiteral("version"), text(item.displayVersion)}};
}

QVariantMap updateFoundInfo(const UpdateItem& item)
{
    QVariantMap info;
    info.insert(QStringLiteral("version"), text(item.displayVersion));
    info.insert(QStringLiteral("title"), text(item.title));
    // The URL entries are added only when present, while "version" and "title" are always there,
    // possibly empty.
    if (!item.releaseNotesUrl.isEmpty())
        info.insert(QStringLiteral("releaseNotesURL"), item.releaseNotesUrl.toString());
    if (!item.fileUrl.isEmpty())
        info.insert(QStringLiteral("fileURL"), item.fileUrl.toString());
    // Any length the framework hands over stays a non-negative number in the payload.
    info.insert(QStringLiteral("contentLength"),
                qint64(std::min<quint64>(item.contentLength, quint64(std::numeric_limits<qint64>::max()))));
    // The date is passed on as the framework's text, not parsed; a null date leaves the key out.
    if (!item.date.isNull())
        info.insert(QStringLiteral("date"), text(item.date));
    return info;
}

QString choiceText(int choice)
{
    // Any value other than the three known choices gives a null QString, which is still forwarded.
    switch (choice) {
    case sysapi::updater::ChoiceSkip: return QStringLiteral("skip");
    case sysapi::updater::ChoiceInstall: return QStringLiteral("install");
    case sysapi::updater::ChoiceDismiss: return QStringLiteral("dismiss");
    default: return QString();
    }
}

} // namespace

// ---- AppUpdaterLink -------------------------------------------------------------------------

AppUpdater* AppUpdaterLink::qtUpdater() const
{
    // The lock guards only the read; the caller gets a plain pointer.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_qtUpdater;
}

void AppUpdaterLink::setQtUpdater(AppUpdater* qtUpdater)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_qtUpdater = qtUpdater;
}

// The lock is held while the call is queued, so the wrapper cannot be destroyed in between;
// a call still queued when it goes is dropped with it.
void AppUpdaterLink::forward(const char* slot) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // invokeMethod looks the slot up by name at run time, so the text must match an AppUpdater
    // slot with the same argument types; on a mismatch no slot runs. A null pointer, which
    // AppUpdater's destructor sets, drops the notice.
    if (m_qtUpdater)
        QMetaObject::invokeMethod(m_qtUpdater, slot, Qt::QueuedConnection);
}

void AppUpdaterLink::forward(const char* slot, const QString& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // For a queued call Qt copies the arguments into the posted event, so the references need not
    // outlive this call.
    if (m_qtUpdater)
        QMetaObject::invokeMethod(m_qtUpdater, slot, Qt::QueuedConnection, Q_ARG(QString, text));
}

void AppUpdaterLink::forward(const char* slot, const QVariantMap& map) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_qtUpdater)
        QMetaObject::invokeMethod(m_qtUpdater, slot, Qt::QueuedConnection, Q_ARG(QVariantMap, map));
}

void AppUpdaterLink::forward(const char* slot, const QString& text, const QVariantMap& map) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_qtUpdater)
        QMetaObject::invokeMethod(m_qtUpdater, slot, Qt::QueuedConnection, Q_ARG(QString, text), Q_ARG(QVariantMap, map));
}

// ---- AppUpdaterDelegate ---------------------------------------------------------------------

void AppUpdaterDelegate::didFinishLoadingFeed()
{
    forward("onUpdateCheckFinished");
}

void AppUpdaterDelegate::didFindValidUpdate(const UpdateItem& item)
{
    // Only a found update carries the full payload with title, URLs, length and date.
    forward("onUpdateFound", updateFoundInfo(item));
}

void AppUpdaterDelegate::didNotFindUpdate()
{
    forward("onUpdateNotFound");
}

void AppUpdaterDelegate::failedToDownloadUpdate(const UpdateItem&, const sysapi::updater::Error& error)
{
    // A download failure is also logged with the framework's localised description.
    qWarning().noquote() << "Update download failed:" << error.localizedDescription;
    forward("onUpdateDownloadFailed", error.localizedDescription);
}

void AppUpdaterDelegate::willInstallUpdate(const UpdateItem&)
{
    forward("onUpdateWillInstall");
}

void AppUpdaterDelegate::didDownloadUpdate(const UpdateItem&)
{
    forward("onUpdateDownloadFinished");
}

void AppUpdaterDelegate::userDidCancelDownload()
{
    forward("onUpdateDownloadCanceled");
}

void AppUpdaterDelegate::willExtractUpdate(const UpdateItem& item)
{
    forward("onUpdateWillExtract", versionOnly(item));
}

void AppUpdaterDelegate::didExtractUpdate(const UpdateItem& item)
{
    forward("onUpdateDidExtract", versionOnly(item));
}

void AppUpdaterDelegate::userDidMakeChoice(int choice, const UpdateItem& item, const sysapi::updater::UpdateState& state)
{
    const QString choiceName = choiceText(choice);
    qDebug().noquote() << "Update user choice:" << choiceName << "version:" << text(item.displayVersion);
    QVariantMap info = versionOnly(item);
    // userInitiated goes into the map as 1 or 0 rather than a bool; stage is copied as the state
    // holds it.
    info.insert(QStringLiteral("userInitiated"), state.userInitiated ? 1 : 0);
    info.insert(QStringLiteral("stage"), state.stage);
    forward("onUpdateUserChoice", choiceName, info);
}

bool AppUpdaterDelegate::willInstallUpdateOnQuit(const UpdateItem& item, std::function<void()>)
{
    forward("onUpdateInstallOnQuit", versionOnly(item));
    // Returns false and does not call the callback it is handed; the notice is forwarded either
    // way.
    return false;
}

void AppUpdaterDelegate::willRelaunchApplication()
{
    forward("onUpdateWillRelaunch");
}

void AppUpdaterDelegate::didAbortWithError(const sysapi::updater::Error& error)
{
    // The failure is recorded through tell, under the notice lock, before the slot call is queued.
    tell(m_aborted, QStringLiteral("Update aborted: ") + error.localizedDescription);
    forward("onUpdateAborted", error.localizedDescription);
}

void AppUpdaterDelegate::didFinishUpdateCycle(sysapi::updater::CheckKind,
                                              const std::optional<sysapi::updater::Error>& error)
{
    if (error) {
        tell(m_cycleFailed, QStringLiteral("Update cycle finished with error: ") + error->localizedDescription);
        forward("onUpdateCycleFinished", error->localizedDescription);
    } else {
        {
            // The lock is scoped to this block, so it is released before forward takes the link's
            // mutex, and this method never holds both locks at once. Both notices are cleared only
            // on a cycle without error.
            std::lock_guard<std::mutex> lock(m_noticeMutex);
            m_aborted.clear();
            m_cycleFailed.clear();
        }
        // An empty text tells AppUpdater that the cycle succeeded, and AppUpdater then posts an
        // empty payload.
        forward("onUpdateCycleFinished", QString());
    }
}

// Both notices share one mutex, so the tells from the two failure paths never overlap with the
// clearing on success.
void AppUpdaterDelegate::tell(sysapi::FailureNotice& notice, const QString& text)
{
    std::lock_guard<std::mutex> lock(m_noticeMutex);
    notice.tell(text);
}

// ---- AppUserDriverDelegate ------------------------------------------------------------------

void AppUserDriverDelegate::willCheckForUpdates()
{
    forward("onUpdateCheckStarted");
}

void AppUserDriverDelegate::willHandleShowingUpdate(bool handleShowing, const UpdateItem&,
                                                    const sysapi::updater::UpdateState&)
{
    // Only a true handleShowing is reported; a false one forwards nothing.
    if (handleShowing)
        forward("onUpdateReadyToInstall");
}

void AppUserDriverDelegate::didCancelDownload()
{
    forward("onUpdateCancelled");
}

bool AppUserDriverDelegate::shouldHandleShowingScheduledUpdate(const UpdateItem&, bool)
{
    // Fixed answers: every scheduled update is accepted for showing, the status window may be
    // minimised, and gentle scheduled reminders are declared unsupported.
    return true;
}

bool AppUserDriverDelegate::allowsMinimizableStatusWindow()
{
    return true;
}

bool AppUserDriverDelegate::supportsGentleScheduledUpdateReminders()
{
    return false;
}
