// The update wrapper: each notice of the framework becomes its signals and one "update_" event,
// on the GUI thread and on a later turn; nothing is forwarded once the wrapper is gone.

#include "shell/appupdater.h"

#include "core/eventbus.h"
#include "sysapi/testing/updater_driver.h"
#include "sysapi/world.h"
#include "tests/common/localendpoints.h"
#include "tests/common/queuedcalls.h"
#include "tests/common/recordedwarnings.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <limits>

#include <atomic>
#include <map>
#include <thread>

using namespace sysapi::updater;
namespace drv = sysapi::testing::updater;

namespace {

// Fills every field; 5000000000 is past the 32-bit range, so kFullMap expects the length as a
// qint64.
UpdateItem fullItem()
{
    UpdateItem item;
    item.displayVersion = "2.6.0";
    item.title = "Soflumina 2.6.0";
    item.releaseNotesUrl = QUrl("https://example.invalid/notes.html");
    item.fileUrl = QUrl("https://example.invalid/app.zip");
    item.contentLength = 5000000000ULL;
    item.date = "2025-01-15";
    return item;
}

// 2^63 is one past the largest qint64, so kHugeMap expects the length clamped to
// std::numeric_limits<qint64>::max().
UpdateItem hugeItem()
{
    UpdateItem item;
    item.displayVersion = "2.6.0";
    item.contentLength = 9223372036854775808ULL;   // 2^63
    return item;
}

// Only the version set: kBareMap expects an empty title, a zero length and no address or date keys
// at all.
UpdateItem bareItem()
{
    UpdateItem item;
    item.displayVersion = "2.6.0";
    return item;
}

// The payload and first signal argument expected for fullItem(): each field under its own key, the
// length as qint64.
const QVariantMap kFullMap{{"version", "2.6.0"},
                           {"title", "Soflumina 2.6.0"},
                           {"releaseNotesURL", "https://example.invalid/notes.html"},
                           {"fileURL", "https://example.invalid/app.zip"},
                           {"contentLength", qint64(5000000000LL)},
                           {"date", "2025-01-15"}};
const QVariantMap kBareMap{{"version", "2.6.0"}, {"title", ""}, {"contentLength", qint64(0)}};
const QVariantMap kHugeMap{{"version", "2.6.0"}, {"title", ""}, {"contentLength", std::numeric_limits<qint64>::max()}};
// Extraction and install-on-quit notices carry only the version, whatever else the item holds.
const QVariantMap kVersionMap{{"version", "2.6.0"}};
// Only the message of this error reaches warnings, payloads and signal arguments; the code never
// appears in them.
const Error kError{7, "The disk is full."};

// One row of the notice table: how to raise a framework notice on the two delegates, and every
// trace the wrapper must leave for it.
struct Notice {
    const char* name;
    // Called with the delegates the driver hands to the framework; a row may also check the
    // delegate's return value inside it.
    std::function<void(UpdaterDelegate&, UserDriverDelegate&)> raise;
    QStringList signalNames;   // in emission order
    QString event;             // empty: nothing is posted
    // The exact map the single posted event must carry; the posted data is always a map, empty for
    // rows with none.
    QVariantMap payload;
    // Arguments of the first emission of the first name in signalNames.
    QList<QVariant> firstSignalArgs;
    // The exact warning text the notice must write; null when none is written.
    const char* warning = nullptr;
};

// A null string, as choiceMap({}) gives, leaves out the "choice" key, while "" puts in an empty
// one; the choice rows pass stage 2 and user-initiated true, which is where "stage" 2 and
// "userInitiated" 1 come from, and expect the event to carry the choice while the signal gets it
// as its own first argument.
QVariantMap choiceMap(const QString& choice)
{
    QVariantMap m{{"version", "2.6.0"}, {"userInitiated", 1}, {"stage", 2}};
    if (!choice.isNull())
        m.insert("choice", choice);
    return m;
}

// Built once, on the first call, and shared by the row list and each test run; rows with no signal
// names and no event check that those notices forward nothing at all.
const std::vector<Notice>& notices()
{
    static const std::vector<Notice> table = {
        {"feed loaded", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didFinishLoadingFeed(); },
         {"updateCheckFinished"}, "update_check_finished", {}, {}},
        {"update found", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didFindValidUpdate(fullItem()); },
         {"updateFound", "updateAvailable"}, "update_found", kFullMap, {kFullMap}},
        {"update found, bare item", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didFindValidUpdate(bareItem()); },
         {"updateFound", "updateAvailable"}, "update_found", kBareMap, {kBareMap}},
        {"update found, length past qint64", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didFindValidUpdate(hugeItem()); },
         {"updateFound", "updateAvailable"}, "update_found", kHugeMap, {kHugeMap}},
        {"no update", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didNotFindUpdate(); },
         {"updateNotAvailable"}, "update_not_found", {}, {}},
        {"download failed", [](UpdaterDelegate& u, UserDriverDelegate&) { u.failedToDownloadUpdate(fullItem(), kError); },
         {"updateDownloadFailed"}, "update_download_failed", {{"error", "The disk is full."}}, {"The disk is full."},
         "Update download failed: The disk is full."},
        {"will install", [](UpdaterDelegate& u, UserDriverDelegate&) { u.willInstallUpdate(fullItem()); },
         {"updateWillInstall"}, "update_will_install", {}, {}},
        {"downloaded", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didDownloadUpdate(fullItem()); },
         {"updateDownloadFinished"}, "update_download_finished", {}, {}},
        {"download cancelled", [](UpdaterDelegate& u, UserDriverDelegate&) { u.userDidCancelDownload(); },
         {"updateDownloadCancelled"}, "update_download_cancelled", {}, {}},
        {"will extract", [](UpdaterDelegate& u, UserDriverDelegate&) { u.willExtractUpdate(fullItem()); },
         {"updateWillExtract"}, "update_will_extract", kVersionMap, {kVersionMap}},
        {"extracted", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didExtractUpdate(fullItem()); },
         {"updateDidExtract"}, "update_did_extract", kVersionMap, {kVersionMap}},
        {"choice 0 skip", [](UpdaterDelegate& u, UserDriverDelegate&) { u.userDidMakeChoice(0, fullItem(), {2, true}); },
         {"updateUserChoice"}, "update_user_choice", choiceMap("skip"), {"skip", choiceMap({})}},
        {"choice 1 install", [](UpdaterDelegate& u, UserDriverDelegate&) { u.userDidMakeChoice(1, fullItem(), {2, true}); },
         {"updateUserChoice"}, "update_user_choice", choiceMap("install"), {"install", choiceMap({})}},
        {"choice 2 dismiss", [](UpdaterDelegate& u, UserDriverDelegate&) { u.userDidMakeChoice(2, fullItem(), {2, true}); },
         {"updateUserChoice"}, "update_user_choice", choiceMap("dismiss"), {"dismiss", choiceMap({})}},
        {"choice 3 unknown", [](UpdaterDelegate& u, UserDriverDelegate&) { u.userDidMakeChoice(3, fullItem(), {2, true}); },
         {"updateUserChoice"}, "update_user_choice", choiceMap(""), {"", choiceMap({})}},
        {"install on quit", [](UpdaterDelegate& u, UserDriverDelegate&) { QVERIFY(!u.willInstallUpdateOnQuit(fullItem(), [] {})); },
         {"updateInstallOnQuit"}, "update_install_on_quit", kVersionMap, {kVersionMap}},
        {"will relaunch", [](UpdaterDelegate& u, UserDriverDelegate&) { u.willRelaunchApplication(); },
         {"updateWillRelaunch"}, "update_will_relaunch", {}, {}},
        {"aborted", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didAbortWithError(kError); },
         {"updateAborted"}, "update_aborted", {{"error", "The disk is full."}}, {"The disk is full."},
         "Update aborted: The disk is full."},
        {"cycle finished", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didFinishUpdateCycle(CheckKind::UpdatesInBackground, std::nullopt); },
         {"updateCycleFinished"}, "update_cycle_finished", {}, {""}},
        {"cycle finished with error", [](UpdaterDelegate& u, UserDriverDelegate&) { u.didFinishUpdateCycle(CheckKind::UpdatesUserInitiated, kError); },
         {"updateCycleFinished"}, "update_cycle_finished", {{"error", "The disk is full."}}, {"The disk is full."},
         "Update cycle finished with error: The disk is full."},
        {"scheduled check", [](UpdaterDelegate& u, UserDriverDelegate&) { u.willScheduleUpdateCheckAfterDelay(60); },
         {}, {}, {}, {}},
        {"about to check", [](UpdaterDelegate&, UserDriverDelegate& d) { d.willCheckForUpdates(); },
         {"updateCheckStarted"}, "update_check_started", {}, {}},
        {"server response", [](UpdaterDelegate&, UserDriverDelegate& d) { d.didReceiveServerResponse(); },
         {}, {}, {}, {}},
        {"will show update", [](UpdaterDelegate&, UserDriverDelegate& d) { d.willHandleShowingUpdate(true, fullItem(), {}); },
         {"updateReadyToInstall"}, "update_ready_to_install", {}, {}},
        {"will not show update", [](UpdaterDelegate&, UserDriverDelegate& d) { d.willHandleShowingUpdate(false, fullItem(), {}); },
         {}, {}, {}, {}},
        {"cancelled in the window", [](UpdaterDelegate&, UserDriverDelegate& d) { d.didCancelDownload(); },
         {"updateCancelled"}, "update_cancelled", {}, {}},
        {"alerts, attention, session end", [](UpdaterDelegate&, UserDriverDelegate& d) {
             // Four user-driver notices in one row: together they must still emit no signal and
             // post no event.
             d.willShowModalAlert();
             d.didShowModalAlert();
             d.didReceiveUserAttention(fullItem());
             d.willFinishUpdateSession();
         }, {}, {}, {}, {}},
    };
    // Rows are addressed by index, so their order must stay fixed between the data function and
    // the test.
    return table;
}

// One spy per signal of the wrapper.
struct SignalSpies {
    // A std::map keeps the spies sorted by signal name, so fired() lists names alphabetically, not
    // in emission order.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
    // Starting at methodOffset skips the signals inherited from QObject, such as destroyed, so
    // only the wrapper's own are spied on.
    explicit SignalSpies(AppUpdater& updater)
    {
        const QMetaObject* mo = updater.metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                spies[m.name()] = std::make_unique<QSignalSpy>(&updater, m);
        }
    }
    // Each name is repeated once per emission: two emissions of one signal give it twice.
    QStringList fired() const
    {
        QStringList names;
        for (const auto& [name, spy] : spies)
            for (int i = 0; i < spy->count(); ++i)
                names << QString::fromLatin1(name);
        return names;
    }
};

// Every posted event, in order.
struct EventLog {
    QList<QPair<QString, QVariant>> events;
    // Kept so the destructor can disconnect; the lambda captures this, so a later post must not
    // reach a destroyed log.
    QMetaObject::Connection connection;
    EventLog()
    {
        connection = QObject::connect(EventBus::instance(), &EventBus::eventPosted,
                                      [this](const QString& name, const QVariant& data) { events.append({name, data}); });
    }
    ~EventLog() { QObject::disconnect(connection); }
};


} // namespace

class TestAppUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }
    // Resets the shared system world before each test, so driver state set by one test does not
    // leak into the next.
    void init() { sysapi::World::instance().reset(); }

    void slotsAreKnownByTheirNames()
    {
        AppUpdater updater;
        const QStringList slotSignatures = {
            "onUpdateCheckStarted()", "onUpdateCheckFinished()", "onUpdateFound(QVariantMap)", "onUpdateNotFound()",
            "onUpdateError(QString)", "onUpdateDownloadStarted()", "onUpdateDownloadProgress(double)",
            "onUpdateDownloadFinished()", "onUpdateDownloadFailed(QString)", "onUpdateDownloadCanceled()",
            "onUpdateWillExtract(QVariantMap)", "onUpdateDidExtract(QVariantMap)", "onUpdateReadyToInstall()",
            "onUpdateWillInstall()", "onUpdateInstallOnQuit(QVariantMap)", "onUpdateWillRelaunch()",
            "onUpdateCancelled()", "onUpdateAborted(QString)", "onUpdateCycleFinished(QString)",
            "onUpdateUserChoice(QString,QVariantMap)", "onUpdateScheduled(double)", "onUpdatePermissionRequest()",
            "onUpdatePermissionGranted()", "onUpdatePermissionDenied()"};
        const QMetaObject* mo = updater.metaObject();
        QStringList found;
        // Slots are listed from methodOffset in declaration order, and the list comparison checks
        // that order as well as the signatures.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            if (mo->method(i).methodType() == QMetaMethod::Slot)
                found << QString::fromLatin1(mo->method(i).methodSignature());
        QCOMPARE(found, slotSignatures);
    }

    void noticeBecomesSignalsAndOneEvent_data()
    {
        QTest::addColumn<int>("row");
        // Each row is named after its notice and carries only its index into the table.
        for (int i = 0; i < int(notices().size()); ++i)
            QTest::newRow(notices()[size_t(i)].name) << i;
    }

    void noticeBecomesSignalsAndOneEvent()
    {
        QFETCH(int, row);
        const Notice& notice = notices()[size_t(row)];
        AppUpdater updater;
        SignalSpies spies(updater);
        EventLog events;
        // Registered before raising, since the expected warning must be announced before it is
        // written.
        if (notice.warning)
            QTest::ignoreMessage(QtWarningMsg, notice.warning);

        notice.raise(*drv::updaterDelegate(), *drv::userDriverDelegate());
        // Nothing may fire inside the notice itself; the wrapper's work runs only when the queued
        // calls are drained next.
        QVERIFY(spies.fired().isEmpty());   // queued: nothing inside the notice
        drainQueuedCalls();

        QStringList expectedSignals = notice.signalNames;
        // Sorted because fired() reports in name order, not emission order.
        expectedSignals.sort();
        QCOMPARE(spies.fired(), expectedSignals);
        if (!notice.signalNames.isEmpty())
            QCOMPARE(spies.spies.at(notice.signalNames.first().toLatin1())->first(), notice.firstSignalArgs);
        if (notice.event.isEmpty()) {
            QVERIFY(events.events.isEmpty());
        } else {
            QCOMPARE(events.events.size(), 1);
            QCOMPARE(events.events[0].first, notice.event);
            // The payload must be a QVariantMap even when empty, not an invalid variant.
            QCOMPARE(events.events[0].second.typeId(), QMetaType::QVariantMap);
            QCOMPARE(events.events[0].second.toMap(), notice.payload);
        }
    }

    // The seven slots the framework never reaches still do what their names say.
    void unreachedSlotsPostTheirPayloads()
    {
        AppUpdater updater;
        EventLog events;
        QSignalSpy progress(&updater, &AppUpdater::updateDownloadProgress);
        // Each slot is invoked queued by its name, and the drain below runs them in this order,
        // which is the order the expected events list.
        QMetaObject::invokeMethod(&updater, "onUpdateError", Qt::QueuedConnection, Q_ARG(QString, "bad"));
        QMetaObject::invokeMethod(&updater, "onUpdateDownloadStarted", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&updater, "onUpdateDownloadProgress", Qt::QueuedConnection, Q_ARG(double, 0.25));
        QMetaObject::invokeMethod(&updater, "onUpdateScheduled", Qt::QueuedConnection, Q_ARG(double, 90.5));
        QMetaObject::invokeMethod(&updater, "onUpdatePermissionRequest", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&updater, "onUpdatePermissionGranted", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&updater, "onUpdatePermissionDenied", Qt::QueuedConnection);
        drainQueuedCalls();
        const QList<QPair<QString, QVariant>> expected = {
            {"update_error", QVariantMap{{"error", "bad"}}},
            {"update_download_started", QVariantMap{}},
            {"update_download_progress", QVariantMap{{"progress", 0.25}}},
            {"update_scheduled", QVariantMap{{"delay", 90.5}}},
            {"update_permission_request", QVariantMap{}},
            {"update_permission_granted", QVariantMap{}},
            {"update_permission_denied", QVariantMap{}}};
        QCOMPARE(events.events, expected);
        // Only the progress slot also emits a signal, once, with its value.
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.first().first().toDouble(), 0.25);
    }

    void foundComesBeforeAvailableBeforeTheEvent()
    {
        AppUpdater updater;
        QStringList order;
        connect(&updater, &AppUpdater::updateFound, [&order] { order << "found"; });
        connect(&updater, &AppUpdater::updateAvailable, [&order] { order << "available"; });
        // Subscribed with the wrapper as context; the expected order shows both signals are
        // emitted before the event is posted.
        EventBus::instance()->subscribe("update_found", &updater, [&order](const QVariant&) { order << "event"; });
        // Raised without draining; QTRY_COMPARE spins the event loop until the queued work has
        // run.
        drv::updaterDelegate()->didFindValidUpdate(fullItem());
        QTRY_COMPARE(order, (QStringList{"found", "available", "event"}));
    }

    void noticesFromAnotherThreadLandOnTheGuiThread()
    {
        AppUpdater updater;
        QThread* seenOn = nullptr;
        // A direct connection runs the lambda on whichever thread emits, so the recorded thread
        // shows where the signal was emitted.
        connect(&updater, &AppUpdater::updateFound, &updater, [&seenOn] { seenOn = QThread::currentThread(); },
                Qt::DirectConnection);
        std::shared_ptr<UpdaterDelegate> delegate = drv::updaterDelegate();
        // The notice is raised from a plain thread and joined at once; the signal can only arrive
        // once the GUI thread's event loop runs.
        std::thread framework([delegate] { delegate->didFindValidUpdate(fullItem()); });
        framework.join();
        QTRY_VERIFY(seenOn);
        QCOMPARE(seenOn, QCoreApplication::instance()->thread());
    }

    // Mend: the back-pointers are cleared under a lock before the wrapper goes, so a notice
    // that comes later, from any thread, reaches nothing; the warnings are still written.
    void nothingIsForwardedAfterDestruction()
    {
        // Held outside the block so the delegates outlive the wrapper and can still be called
        // after it is gone.
        std::shared_ptr<UpdaterDelegate> updaterDelegate;
        std::shared_ptr<UserDriverDelegate> userDriver;
        {
            AppUpdater updater;
            updaterDelegate = drv::updaterDelegate();
            userDriver = drv::userDriverDelegate();
            updaterDelegate->didNotFindUpdate();   // queued, then dropped with the wrapper
        }
        // Made after the wrapper is gone, so any event seen would have come from the dropped or
        // the later notices.
        EventLog events;
        QTest::ignoreMessage(QtWarningMsg, "Update download failed: The disk is full.");
        updaterDelegate->failedToDownloadUpdate(fullItem(), kError);
        // Install-on-quit still answers false with no wrapper behind it.
        QVERIFY(!updaterDelegate->willInstallUpdateOnQuit(fullItem(), [] {}));
        std::thread([updaterDelegate, userDriver] {
            updaterDelegate->didFinishLoadingFeed();
            userDriver->willCheckForUpdates();
        }).join();
        drainQueuedCalls();
        QVERIFY(events.events.isEmpty());
        // The user driver still gives its fixed answers without the wrapper: show scheduled
        // updates, allow a minimisable status window, no gentle reminders.
        QVERIFY(userDriver->shouldHandleShowingScheduledUpdate(fullItem(), false));
        QVERIFY(userDriver->allowsMinimizableStatusWindow());
        QVERIFY(!userDriver->supportsGentleScheduledUpdateReminders());
    }

    // A framework thread keeps notifying while the wrapper is destroyed on the GUI thread.
    void destructionRacesWithNotices()
    {
        // On the heap so it can be deleted while the framework thread is still notifying.
        auto* updater = new AppUpdater;
        EventLog events;
        std::shared_ptr<UpdaterDelegate> delegate = drv::updaterDelegate();
        std::atomic<bool> stop{false};
        std::atomic<int> sent{0};
        // Captures by reference; the thread is joined before any captured local goes out of scope.
        std::thread framework([&] {
            // The cap of 200000 ends the loop even if stop is never set.
            while (!stop && sent < 200000) {
                delegate->didFinishLoadingFeed();
                ++sent;
            }
        });
        // Waits until notices are flowing before the wrapper is deleted, so deletion really races
        // with them.
        QTRY_VERIFY(sent > 1000);
        delete updater;
        // Counted here rather than from `sent`: a notice can be handled on this thread before
        // its sender has returned and counted it.
        const qsizetype handledBeforeGone = events.events.size();
        const int sentBeforeGone = sent;
        // Keeps notices coming after deletion, at least 1000 more or up to the cap, so the ones
        // sent to a gone wrapper are exercised too.
        QTRY_VERIFY(sent > sentBeforeGone + 1000 || sent >= 200000);
        stop = true;
        framework.join();
        // Anything still queued is run here; the event count must not move past what was handled
        // before deletion.
        drainQueuedCalls();
        QCOMPARE(events.events.size(), handledBeforeGone);
    }

    void withoutControllerEveryOperationGivesItsDefault()
    {
        // Makes the controller fail to be created; reset at the end so later tests get a working
        // one.
        drv::failControllerCreation(true);
        AppUpdater updater;
        updater.checkForUpdates();
        updater.checkForUpdatesInBackground();
        updater.setAutomaticCheckForUpdatesEnabled(true);
        updater.setUpdateCheckInterval(18000);
        updater.setFeedURL("http://127.0.0.1:1/feed.json");
        QVERIFY(!updater.canCheckForUpdates());
        QVERIFY(!updater.isAutomaticCheckForUpdatesEnabled());
        // With no controller each getter gives its default: zero interval, empty address,
        // automatic checks off.
        QCOMPARE(updater.updateCheckInterval(), 0);
        QCOMPARE(updater.feedURL(), QString());
        // Neither kind of check reached the driver, and automatic checks stayed off in it.
        QCOMPARE(drv::userInitiatedChecks() + drv::backgroundChecks(), 0);
        QVERIFY(!drv::automaticChecks());
        drv::failControllerCreation(false);
    }

    void operationsReachTheFramework()
    {
        LocalEndpoints servers;
        AppUpdater updater;
        // Building the wrapper starts the framework's updater.
        QVERIFY(drv::updaterStarted());
        updater.setUpdateCheckInterval(18000);
        // The driver holds the interval as a double, while the wrapper reports an int.
        QCOMPARE(drv::checkInterval(), 18000.0);
        QCOMPARE(updater.updateCheckInterval(), 18000);
        updater.setAutomaticCheckForUpdatesEnabled(true);
        QVERIFY(updater.isAutomaticCheckForUpdatesEnabled());
        // The built-in feed's path, served from the local feed server's origin.
        QCOMPARE(updater.feedURL(), QUrl(servers.feed.origin() + drv::builtInFeedUrl().path()).toString());
        updater.setFeedURL("http://127.0.0.1:9/other.json");
        QCOMPARE(updater.feedURL(), QString("http://127.0.0.1:9/other.json"));
    }

    void intervalIsTruncated()
    {
        AppUpdater updater;
        // Set on the framework side directly: the wrapper reads 3599.9 back as 3599, truncated
        // rather than rounded to 3600.
        Updater().setUpdateCheckInterval(3599.9);
        QCOMPARE(updater.updateCheckInterval(), 3599);
    }

    // Checks that fail alike (no network at every check) say so once; one that works ends the
    // failure, so the next is told again.
    void aFailureIsToldOncePerCause()
    {
        AppUpdater updater;
        RecordedWarnings recorded;
        UpdaterDelegate& delegate = *drv::updaterDelegate();
        // A failed check gives two notices, an abort and a finished cycle with the same error, so
        // each told failure is two warnings.
        const auto failedCheck = [&](const Error& error) {
            delegate.didAbortWithError(error);
            delegate.didFinishUpdateCycle(CheckKind::UpdatesInBackground, error);
        };
        const Error other{8, "The host was not found."};
        const QStringList toldFull{"Update aborted: The disk is full.", "Update cycle finished with error: The disk is full."};
        const QStringList toldOther{"Update aborted: The host was not found.",
                                    "Update cycle finished with error: The host was not found."};

        // Traced: two failures with the same error tell toldFull once; a different error tells
        // toldOther; a cycle that ends without error clears the failure, so the same other error
        // is told again.
        failedCheck(kError);
        failedCheck(kError);
        QCOMPARE(recorded.warnings, toldFull);
        failedCheck(other);
        QCOMPARE(recorded.warnings, toldFull + toldOther);
        delegate.didFinishUpdateCycle(CheckKind::UpdatesInBackground, std::nullopt);
        failedCheck(other);
        QCOMPARE(recorded.warnings, toldFull + toldOther + toldOther);
        // Drains the queued forwards so they run within this test rather than the next.
        drainQueuedCalls();
    }

    void checkAgainstTheFeed_data()
    {
        QTest::addColumn<int>("feedMode");   // 0 newer, 1 same, 2 refused
        QTest::newRow("newer version") << 0;
        QTest::newRow("same version") << 1;
        QTest::newRow("refused") << 2;
    }

    void checkAgainstTheFeed()
    {
        QFETCH(int, feedMode);
        LocalEndpoints servers;
        // Mode 1 keeps the feed server's own answer, which the row expects to report no update.
        if (feedMode == 0)
            servers.answerFeed("2.6.0");
        else if (feedMode == 2)
            servers.feed.setMode(LocalHttpServer::Mode::Close);
        AppUpdater updater;
        QSignalSpy started(&updater, &AppUpdater::updateCheckStarted);
        QSignalSpy found(&updater, &AppUpdater::updateFound);
        QSignalSpy notFound(&updater, &AppUpdater::updateNotAvailable);
        QSignalSpy aborted(&updater, &AppUpdater::updateAborted);
        QSignalSpy cycle(&updater, &AppUpdater::updateCycleFinished);
        if (feedMode == 2)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update (aborted|cycle finished with error): .+"));
        updater.checkForUpdates();
        // A check is running, so another cannot start; once its cycle ends checking is possible
        // again.
        QVERIFY(!updater.canCheckForUpdates());
        QTRY_COMPARE(cycle.count(), 1);
        QVERIFY(updater.canCheckForUpdates());
        QCOMPARE(started.count(), 1);
        QCOMPARE(found.count(), feedMode == 0 ? 1 : 0);
        QCOMPARE(notFound.count(), feedMode == 1 ? 1 : 0);
        QCOMPARE(aborted.count(), feedMode == 2 ? 1 : 0);
        // The cycle signal's argument is empty unless the check failed, as it does only for the
        // refused feed.
        QCOMPARE(cycle.first().first().toString().isEmpty(), feedMode != 2);
        if (feedMode == 0) {
            const QVariantMap info = found.first().first().toMap();
            QCOMPARE(info.value("version"), QVariant("2.6.0"));
            QCOMPARE(info.value("title"), QVariant("Soflumina 2.6.0"));
            QCOMPARE(info.value("fileURL"), QVariant("https://example.invalid/Soflumina-2.6.0.zip"));
            // 1048576 is the length the local feed gives for the newer version's file.
            QCOMPARE(info.value("contentLength"), QVariant(qint64(1048576)));
            QCOMPARE(info.value("date"), QVariant("2025-01-15"));
        }
    }
};

QTEST_MAIN(TestAppUpdater)
#include "tst_appupdater.moc"
