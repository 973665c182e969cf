// The software-update stand-in: a check reads the feed from a local server and tells the
// delegates, on later turns, what a real check would; "can check" is false while it runs.

#include "sysapi/testing/updater_driver.h"
#include "sysapi/updater.h"
#include "sysapi/world.h"
#include "tests/common/localhttpserver.h"

#include <QTest>

using namespace sysapi::updater;
namespace drv = sysapi::testing::updater;

namespace {

// Writes down every notice, in order, with what it carried.
struct Recorder : UpdaterDelegate, UserDriverDelegate {
    // Notice names in arrival order. Some carry their data after a colon.
    QStringList log;
    // Item from the last didFindValidUpdate. It stays default-constructed when nothing was found.
    UpdateItem item;
    // Error handed to the cycle end; empty when the cycle succeeded.
    std::optional<Error> cycleError;
    // canCheckForUpdates as read inside the cycle-end notice. The tests expect true, so a new
    // check is already allowed when the delegate is told the cycle ended.
    bool canCheckDuringCycleEnd = false;
    // Reply to shouldHandleScheduled. Left true, a background find goes on to "showing".
    bool answerScheduled = true;

    void didFinishLoadingFeed() override { log << "feedLoaded"; }
    void didFindValidUpdate(const UpdateItem& i) override { log << "found"; item = i; }
    void didNotFindUpdate() override { log << "notFound"; }
    void didAbortWithError(const Error& e) override { log << "aborted:" + e.localizedDescription; }
    void didFinishUpdateCycle(CheckKind kind, const std::optional<Error>& e) override
    {
        // The kind is logged as a number. The expected lists use 0 for user-initiated and 1 for
        // background cycles.
        log << QStringLiteral("cycleFinished:%1").arg(int(kind));
        cycleError = e;
        canCheckDuringCycleEnd = Updater().canCheckForUpdates();
    }
    // arg formats the seconds, so an interval of 18000 logs "scheduled:18000".
    void willScheduleUpdateCheckAfterDelay(double seconds) override { log << QStringLiteral("scheduled:%1").arg(seconds); }

    void willCheckForUpdates() override { log << "willCheck"; }
    void didReceiveServerResponse() override { log << "response"; }
    void willHandleShowingUpdate(bool handle, const UpdateItem&, const UpdateState& s) override
    {
        // Booleans format as 1 or 0, so "showing:1:0" means handled and not user-initiated.
        log << QStringLiteral("showing:%1:%2").arg(handle).arg(s.userInitiated);
    }
    bool shouldHandleShowingScheduledUpdate(const UpdateItem&, bool) override
    {
        log << "shouldHandleScheduled";
        return answerScheduled;
    }
};

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private:
    // Local feed server kept across slots. init points the feed origin at it and clears its
    // answers and records.
    LocalHttpServer feed;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<StandardController> controller;

    // With start false the updater is never started, which canCheckOverrideAndUnstartedUpdater
    // relies on. The one Recorder serves as both delegates. A QVERIFY failure returns only from
    // this helper, not from the calling slot.
    void makeController(bool start = true)
    {
        recorder = std::make_shared<Recorder>();
        controller = StandardController::create(start, recorder, recorder);
        QVERIFY(controller);
    }

private slots:
    // The version every feed version is compared against: 2.6.0 and 2.10 are newer, 2.4.9 is
    // older.
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }

    void init()
    {
        sysapi::World::instance().reset();
        drv::setFeedOrigin(feed.origin());
        feed.clear();
    }

    void cleanup()
    {
        // Controller goes before recorder, so the recorder outlives the controller that points at
        // it.
        controller.reset();
        recorder.reset();
    }

    void feedAddressIsTheBuildSettingWithTheTestOrigin()
    {
        makeController();
        const QUrl builtIn = drv::builtInFeedUrl();
        QVERIFY(builtIn.isValid() && !builtIn.host().isEmpty());
        const QUrl used = controller->updater()->feedURL();
        QCOMPARE(used.host(), QString("127.0.0.1"));
        QCOMPARE(used.scheme(), QString("http"));
        QCOMPARE(used.path(), builtIn.path());
        drv::setFeedOrigin({});
        QCOMPARE(controller->updater()->feedURL(), builtIn);
        controller->updater()->setFeedURL(QUrl("http://127.0.0.1:1/other.json"));
        QCOMPARE(controller->updater()->feedURL(), QUrl("http://127.0.0.1:1/other.json"));
    }

    void checkReportsWhatTheFeedOffers_data()
    {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QStringList>("expected");
        // User rows begin with "willCheck". Background rows lack it and ask
        // "shouldHandleScheduled" before "showing".
        QTest::newRow("user, newer") << true << QByteArray("2.6.0")
                                     << QStringList{"willCheck", "response", "feedLoaded", "found", "showing:1:1", "cycleFinished:0"};
        QTest::newRow("user, same") << true << QByteArray("2.5.1")
                                    << QStringList{"willCheck", "response", "feedLoaded", "notFound", "cycleFinished:0"};
        QTest::newRow("user, older") << true << QByteArray("2.4.9")
                                     << QStringList{"willCheck", "response", "feedLoaded", "notFound", "cycleFinished:0"};
        // "2.10" must count as newer than "2.5.1". Compared as text it would sort lower, so
        // versions are compared part by part as numbers.
        QTest::newRow("background, newer")
            << false << QByteArray("2.10")
            << QStringList{"response", "feedLoaded", "found", "shouldHandleScheduled", "showing:1:0", "cycleFinished:1"};
        QTest::newRow("background, same") << false << QByteArray("2.5.1")
                                          << QStringList{"response", "feedLoaded", "notFound", "cycleFinished:1"};
    }

    void checkReportsWhatTheFeedOffers()
    {
        QFETCH(bool, userInitiated);
        QFETCH(QByteArray, version);
        QFETCH(QStringList, expected);
        // Only the version changes between rows. The title and contentLength are fixed, so the
        // found item can be checked field by field.
        feed.answer(R"({"version": ")" + version + R"(", "title": "Soflumina", "contentLength": 42})");
        makeController();
        QVERIFY(controller->updater()->canCheckForUpdates());

        if (userInitiated)
            controller->checkForUpdates();
        else
            controller->updater()->checkForUpdatesInBackground();
        // Nothing is told inside the call, and no second check starts while one runs.
        QVERIFY(recorder->log.isEmpty());
        QVERIFY(!controller->updater()->canCheckForUpdates());
        QVERIFY(drv::isChecking());

        // Spins the event loop until the last notice is the cycle end, since all notices come on
        // later turns.
        QTRY_VERIFY(!recorder->log.isEmpty() && recorder->log.last().startsWith("cycleFinished"));
        QCOMPARE(recorder->log, expected);
        QVERIFY(!recorder->cycleError);
        QVERIFY(recorder->canCheckDuringCycleEnd);
        // One GET per check, on the built-in path even though the host is local.
        QCOMPARE(feed.records().size(), 1);
        QCOMPARE(feed.records()[0].method, QByteArray("GET"));
        QCOMPARE(feed.records()[0].path(), drv::builtInFeedUrl().path());
        if (expected.contains("found")) {
            QCOMPARE(recorder->item.displayVersion, version);
            QCOMPARE(recorder->item.title, QByteArray("Soflumina"));
            QCOMPARE(recorder->item.contentLength, quint64(42));
            // The feed gives no file URL or date, so both stay empty.
            QVERIFY(recorder->item.fileUrl.isEmpty());
            QVERIFY(recorder->item.date.isNull());
        }
    }

    void failedFeedAbortsTheCycleWithAnError_data()
    {
        QTest::addColumn<int>("mode");   // 0 refused, 1 HTTP error, 2 not our JSON
        QTest::newRow("refused") << 0;
        QTest::newRow("HTTP 500") << 1;
        QTest::newRow("not a feed") << 2;
    }

    void failedFeedAbortsTheCycleWithAnError()
    {
        QFETCH(int, mode);
        if (mode == 0)
            feed.setMode(LocalHttpServer::Mode::Close);
        else if (mode == 1)
            feed.answer("{}", 500);
        else
            feed.answer(R"({"name": "x"})");
        makeController();
        controller->checkForUpdates();
        QTRY_VERIFY(!recorder->log.isEmpty() && recorder->log.last().startsWith("cycleFinished"));
        QVERIFY(recorder->cycleError);
        QVERIFY(!recorder->cycleError->localizedDescription.isEmpty());
        // Exactly three notices: "willCheck", the abort carrying the same text as the cycle error,
        // then the cycle end. Neither "response" nor "feedLoaded" appears.
        QCOMPARE(recorder->log.size(), 3);
        QCOMPARE(recorder->log[0], QString("willCheck"));
        QCOMPARE(recorder->log[1], "aborted:" + recorder->cycleError->localizedDescription);
        // A failed cycle leaves the updater free to check again.
        QVERIFY(controller->updater()->canCheckForUpdates());
    }

    // A server that takes the request and never answers ends the check as a failure, and a
    // new check can start.
    void silentFeedEndsTheCheckWithAnError_data()
    {
        QTest::addColumn<bool>("userInitiated");
        QTest::newRow("user") << true;
        QTest::newRow("background") << false;
    }
    void silentFeedEndsTheCheckWithAnError()
    {
        QFETCH(bool, userInitiated);
        feed.setMode(LocalHttpServer::Mode::Silent);
        // A short feed timeout, so the silent server ends the check well inside the 20000 ms wait
        // below.
        drv::setFeedTimeout(300);
        makeController();
        if (userInitiated)
            controller->checkForUpdates();
        else
            controller->updater()->checkForUpdatesInBackground();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder->log.isEmpty() && recorder->log.last().startsWith("cycleFinished"), 20000);
        // The request reached the server; only the answer never came.
        QCOMPARE(feed.records().size(), 1);
        QVERIFY(recorder->cycleError);
        QVERIFY(!recorder->cycleError->localizedDescription.isEmpty());
        QVERIFY(recorder->log.contains("aborted:" + recorder->cycleError->localizedDescription));
        QVERIFY(!recorder->log.contains("found"));
        QVERIFY(controller->updater()->canCheckForUpdates());
        QVERIFY(!drv::isChecking());
    }

    // The feed's length: a number a download could have, else none.
    void contentLengthIsBounded_data()
    {
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("plain") << QByteArray("1048576") << quint64(1048576);
        // 2^53 is kept exactly.
        QTest::newRow("largest exact JSON integer") << QByteArray("9007199254740992") << quint64(9007199254740992ULL);
        // 2^63 is one past the largest signed 64-bit value. Like every later row, it reads as 0,
        // and the check still finds the update.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << quint64(0);
        QTest::newRow("2^64") << QByteArray("18446744073709551616") << quint64(0);
        QTest::newRow("1e300") << QByteArray("1e300") << quint64(0);
        QTest::newRow("negative") << QByteArray("-5") << quint64(0);
        // A quoted number is text, not a length.
        QTest::newRow("text") << QByteArray("\"12\"") << quint64(0);
    }
    void contentLengthIsBounded()
    {
        QFETCH(QByteArray, length);
        QFETCH(quint64, expected);
        feed.answer(R"({"version": "2.6.0", "contentLength": )" + length + "}");
        makeController();
        controller->checkForUpdates();
        QTRY_VERIFY(!recorder->log.isEmpty() && recorder->log.last().startsWith("cycleFinished"));
        QVERIFY(recorder->log.contains("found"));
        QCOMPARE(recorder->item.contentLength, expected);
    }

    // A feed far larger than any feed is refused without being read whole.
    void oversizedFeedIsRefused()
    {
        // The title alone is 1048576 bytes. The check must end with an error and no "found".
        feed.answer(R"({"version": "2.6.0", "title": ")" + QByteArray(1024 * 1024, 'x') + R"("})");
        makeController();
        controller->checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder->log.isEmpty() && recorder->log.last().startsWith("cycleFinished"), 20000);
        QVERIFY(recorder->cycleError);
        QVERIFY(!recorder->log.contains("found"));
        QVERIFY(controller->updater()->canCheckForUpdates());
    }

    void checkWhileOneRunsIsDropped()
    {
        // A silent server keeps the first check running, so the later calls arrive while it is
        // still going.
        feed.setMode(LocalHttpServer::Mode::Silent);
        makeController();
        controller->checkForUpdates();
        controller->checkForUpdates();
        controller->updater()->checkForUpdatesInBackground();
        // Every call is counted by kind, but only one request reaches the server. The World log
        // has two checkForUpdates entries, the last marked "ignored".
        QCOMPARE(drv::userInitiatedChecks(), 2);
        QCOMPARE(drv::backgroundChecks(), 1);
        QTRY_COMPARE(feed.records().size(), 1);
        QCOMPARE(sysapi::World::instance().calls("updater.checkForUpdates").size(), 2);
        QCOMPARE(sysapi::World::instance().calls("updater.checkForUpdates").last().detail, QString("ignored"));
    }

    void canCheckOverrideAndUnstartedUpdater()
    {
        makeController(false);
        // An unstarted updater cannot check, and checkForUpdates starts nothing.
        QVERIFY(!controller->updater()->canCheckForUpdates());
        controller->checkForUpdates();
        QVERIFY(!drv::isChecking());
        // The driver override makes canCheckForUpdates true. nullopt removes it, and the updater's
        // own answer (false here) returns.
        drv::setCanCheck(true);
        QVERIFY(controller->updater()->canCheckForUpdates());
        drv::setCanCheck(std::nullopt);
        QVERIFY(!controller->updater()->canCheckForUpdates());
    }

    void failedCreationGivesNoController()
    {
        // Forced failure: create returns null and the created count stays 0. Clearing the flag
        // lets the same delegates succeed.
        drv::failControllerCreation(true);
        auto delegate = std::make_shared<Recorder>();
        QVERIFY(!StandardController::create(true, delegate, delegate));
        QCOMPARE(drv::controllersCreated(), 0);
        drv::failControllerCreation(false);
        QVERIFY(StandardController::create(true, delegate, delegate));
    }

    // The framework keeps its delegates weakly: whoever made them keeps them.
    void delegatesAreNotKeptByTheController()
    {
        makeController();
        // The driver sees the recorder through its UpdaterDelegate base.
        QCOMPARE(drv::updaterDelegate().get(), static_cast<UpdaterDelegate*>(recorder.get()));
        QCOMPARE(drv::liveControllers(), 1);
        recorder.reset();
        // Once the test drops the recorder, both delegates read back null, so the controller held
        // them only weakly.
        QVERIFY(!drv::updaterDelegate());
        QVERIFY(!drv::userDriverDelegate());
        controller.reset();
        QCOMPARE(drv::liveControllers(), 0);
    }

    void automaticChecksAreScheduledAtTheInterval()
    {
        makeController();
        Updater& updater = *controller->updater();
        // Setting the interval alone schedules nothing. Turning automatic checks on announces one
        // check after 18000 seconds.
        updater.setUpdateCheckInterval(18000);
        QVERIFY(!recorder->log.contains("scheduled:18000"));
        updater.setAutomaticallyChecksForUpdates(true);
        QVERIFY(updater.automaticallyChecksForUpdates());
        QCOMPARE(updater.updateCheckInterval(), 18000.0);
        QCOMPARE(recorder->log, QStringList{"scheduled:18000"});
        QVERIFY(drv::automaticChecks());
        QCOMPARE(drv::checkInterval(), 18000.0);
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
