// The main window's update handling: the automatic-update setting at start and on its event,
// and a user-requested check that waits until the framework can run it.

#include "shell/mainwindow.h"

#include "core/csetting.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "sysapi/testing/updater_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/common/queuedcalls.h"

#include <QTest>

namespace drv = sysapi::testing::updater;

namespace {
void requestCheck()
{
    EventBus::instance()->post(Events::UpdateManualCheck);
}
} // namespace

class TestMainWindowUpdates : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LocalEndpoints> servers;

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }

    void init()
    {
        servers = std::make_unique<LocalEndpoints>();
        CSetting::GetInstance()->EnableAutoUpdate(false);
    }

    void cleanup()
    {
        drv::setCanCheck(std::nullopt);
        servers.reset();
    }

    void settingIsAppliedAtStartAndOnItsEvent()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableAutoUpdate(true);
        const int backgroundBefore = drv::backgroundChecks();
        {
            MainWindow window;
            QVERIFY(drv::automaticChecks());
            QCOMPARE(drv::checkInterval(), 18000.0);
            QCOMPARE(drv::backgroundChecks(), backgroundBefore + 1);
            QCOMPARE(drv::userInitiatedChecks(), 0);
            QTRY_COMPARE(servers->feed.records().size(), 1);

            settings->EnableAutoUpdate(false);
            EventBus::instance()->post(Events::AppAutoUpdate);
            QVERIFY(!drv::automaticChecks());
            QCOMPARE(drv::backgroundChecks(), backgroundBefore + 1);

            settings->EnableAutoUpdate(true);
            EventBus::instance()->post(Events::AppAutoUpdate);
            QVERIFY(drv::automaticChecks());
            QCOMPARE(drv::backgroundChecks(), backgroundBefore + 2);
        }
        settings->EnableAutoUpdate(false);
        MainWindow off;
        QVERIFY(!drv::automaticChecks());
        QCOMPARE(drv::backgroundChecks(), backgroundBefore + 2);
    }

    void requestRunsAtOnceWhenTheFrameworkCan()
    {
        MainWindow window;
        const int before = drv::userInitiatedChecks();
        requestCheck();
        QCOMPARE(drv::userInitiatedChecks(), before + 1);
        QTRY_COMPARE(servers->feed.records().size(), 1);
    }

    // A waiting check runs as soon as the framework reports the end of a check, before the
    // retry timer would.
    void waitingRequestRetriedWhenACheckEnds_data()
    {
        QTest::addColumn<bool>("cycleEnd");
        QTest::newRow("feed loaded") << false;
        QTest::newRow("update cycle finished") << true;
    }

    void waitingRequestRetriedWhenACheckEnds()
    {
        QFETCH(bool, cycleEnd);
        MainWindow window;
        drv::setCanCheck(false);
        const int before = drv::userInitiatedChecks();
        requestCheck();
        QCOMPARE(drv::userInitiatedChecks(), before);

        drv::setCanCheck(true);
        if (cycleEnd)
            drv::updaterDelegate()->didFinishUpdateCycle(sysapi::updater::CheckKind::UpdatesInBackground, std::nullopt);
        else
            drv::updaterDelegate()->didFinishLoadingFeed();
        drainQueuedCalls();
        QCOMPARE(drv::userInitiatedChecks(), before + 1);
    }

    // The timer retries every 300 ms, at most 20 times, then the request is dropped without a
    // word. A new request while one waits starts the count again.
    void waitingRequestRetriedByTheTimerThenDropped()
    {
        MainWindow window;
        drv::setCanCheck(false);
        const int checksBefore = drv::userInitiatedChecks();
        const int queriesBefore = drv::canCheckQueries();
        requestCheck();
        QCOMPARE(drv::canCheckQueries(), queriesBefore + 1);
        QTRY_VERIFY(drv::canCheckQueries() >= queriesBefore + 5);

        // A second request: one try at once, then 20 more by the timer (the one already
        // running first).
        const int atSecondRequest = drv::canCheckQueries();
        requestCheck();
        QCOMPARE(drv::canCheckQueries(), atSecondRequest + 1);
        QTRY_COMPARE_WITH_TIMEOUT(drv::canCheckQueries(), atSecondRequest + 22, 20000);

        // Dropped: the end of a check no longer tries it.
        drv::updaterDelegate()->didFinishUpdateCycle(sysapi::updater::CheckKind::UpdatesInBackground, std::nullopt);
        drainQueuedCalls();
        QCOMPARE(drv::canCheckQueries(), atSecondRequest + 22);
        QCOMPARE(drv::userInitiatedChecks(), checksBefore);

        // A fresh request after the drop runs when it can.
        drv::setCanCheck(true);
        requestCheck();
        QCOMPARE(drv::userInitiatedChecks(), checksBefore + 1);
    }

    // Without a controller the wrapper can never check: the request waits out its retries.
    void noControllerDropsTheRequestQuietly()
    {
        drv::failControllerCreation(true);
        MainWindow window;
        drv::failControllerCreation(false);
        const int checksBefore = drv::userInitiatedChecks();
        requestCheck();
        drainQueuedCalls();
        QCOMPARE(drv::userInitiatedChecks(), checksBefore);
    }
};

QTEST_MAIN(TestMainWindowUpdates)
#include "tst_mainwindowupdates.moc"
