// The single-instance guard between real processes: a running copy that does not answer a start,
// for a while or for longer than a further start waits.

#include "tst_singleapplication.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <unistd.h>

using namespace singleapptest;

class TestSingleApplicationStalls : public QObject {
    Q_OBJECT
private slots:
    // A listener that has the request but does not answer yet: one that then hangs up, one that
    // stays silent with no copy behind it, and a live copy (it holds the listen and live locks)
    // that is busy. A start serves in place of the first two, and waits for the busy one for as
    // long as it takes: for its late answer, or for its end.
    void startMeetsACopyThatDoesNotAnswer_data()
    {
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("busy");
        QTest::newRow("quits while starting") << true << false;
        QTest::newRow("silent and gone") << false << false;
        QTest::newRow("alive but busy, answers late") << false << true;
        QTest::newRow("busy, then quits slowly") << true << true;
    }
    void startMeetsACopyThatDoesNotAnswer()
    {
        QFETCH(bool, quits);
        QFETCH(bool, busy);
        const QString path = SingleApplication::socketPathFor(Key);
        QLocalServer::removeServer(path);
        auto starting = std::make_unique<QLocalServer>();
        QVERIFY(starting->listen(path));
        InstanceLock listening(SingleApplication::listenLockPathFor(Key));
        InstanceLock live(SingleApplication::liveLockPathFor(Key));
        if (busy) {
            QVERIFY(listening.acquire(5000));
            QVERIFY(live.acquire(5000));
        }

        Instance next;
        next.waits.busyNoticeMs = ShortBusyNoticeMs;
        next.startSayingAll();
        QVERIFY(starting->waitForNewConnection(10000));
        QLocalSocket* taken = starting->nextPendingConnection();
        QByteArray request;
        while (request.size() < SingleApplication::ActivateMessage.size() && taken->waitForReadyRead(10000))
            request += taken->readAll();
        QCOMPARE(request, SingleApplication::ActivateMessage);
        if (quits) {
            starting.reset();   // closes the connection and removes the socket
            listening.release();
        }
        if (quits && busy) {
            // Its teardown and final save take longer than any fixed wait of a start used to.
            QTest::qWait(3000);
            live.release();
        }
        if (busy && !quits) {
            // Silent past the start's notice, then it answers.
            QVERIFY2(!next.waitFor(busyNotice(QCoreApplication::applicationPid()), 30000).isEmpty(),
                     qPrintable(next.lines.join('|')));
            taken->write(SingleApplication::AcknowledgeMessage);
            QVERIFY(taken->waitForBytesWritten(5000));
        }

        const QString decision = next.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        if (busy && !quits) {
            QCOMPARE(decision, QStringLiteral("running"));
            QVERIFY(next.process->waitForFinished(10000));
            QCOMPARE(next.process->exitCode(), 0);
            QCOMPARE(next.count(busyNotice(QCoreApplication::applicationPid())), 1);
            return;
        }
        QCOMPARE(decision, "serving " + path);
        QCOMPARE(runSecond().first, 0);
        QCOMPARE(next.waitFor("activated"), QStringLiteral("activated"));
        starting.reset();
    }

    // The running copy stalls (stopped) with a start's request in its queue. However long the
    // stall, the request is not lost: the start gets the answer when the copy goes on serving,
    // and serves itself when the copy ends without reading it, quitting on the SIGTERM it got
    // before the stall or killed.
    void aRequestLeftWithAStalledCopyIsNotLost_data()
    {
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<int>("resume");
        QTest::addColumn<bool>("startServes");
        QTest::newRow("goes on serving") << false << int(SIGCONT) << false;
        QTest::newRow("quits on SIGTERM") << true << int(SIGCONT) << true;
        QTest::newRow("killed") << false << int(SIGKILL) << true;
    }
    void aRequestLeftWithAStalledCopyIsNotLost()
    {
        QFETCH(bool, terminated);
        QFETCH(int, resume);
        QFETCH(bool, startServes);
        Instance old;
        old.startQuittingSlowly(500);
        const QString path = old.waitFor("serving ").mid(8);
        QVERIFY2(!path.isEmpty(), qPrintable(old.lines.join('|')));
        old.signal(SIGSTOP);
        if (terminated)
            old.signal(SIGTERM);

        Instance next;
        next.waits.busyNoticeMs = ShortBusyNoticeMs;
        next.startSayingAll();
        // The stall outlasts any fixed wait of a start.
        QVERIFY2(!next.waitFor(busyNotice(old.process->processId()), 30000).isEmpty(), qPrintable(next.lines.join('|')));
        old.signal(resume);

        const QString decision = next.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        if (!startServes) {
            QCOMPARE(decision, QStringLiteral("running"));
            QVERIFY(next.process->waitForFinished(10000));
            QCOMPARE(next.process->exitCode(), 0);
            QCOMPARE(old.waitFor("activated"), QStringLiteral("activated"));
            QCOMPARE(old.process->state(), QProcess::Running);
            return;
        }
        QCOMPARE(decision, "serving " + path);
        QVERIFY(old.process->waitForFinished(30000));
        QCOMPARE(old.process->exitStatus(), resume == SIGKILL ? QProcess::CrashExit : QProcess::NormalExit);
        QCOMPARE(old.count("activated"), 0);
        verifyAStartFinds(next);
    }

    // A start waits for the running copy however long it is stalled, and a further start waits
    // its turn behind it only so long: then it leaves with 1 and says, in one line, which copy
    // does not answer and what to do. That copy is the one holding the first start's request
    // (stalled while serving), or the one on its way out that the first start waits to end.
    void aStartThatGivesUpNamesTheCopyThatDoesNotAnswer_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("stalled while serving") << false;
        QTest::newRow("stalled in its quit") << true;
    }
    void aStartThatGivesUpNamesTheCopyThatDoesNotAnswer()
    {
        QFETCH(bool, quitting);
        Instance old;
        old.startQuittingSlowly(2 * DecisionMs);
        QVERIFY2(!old.waitFor("serving ").isEmpty(), qPrintable(old.lines.join('|')));
        if (quitting) {
            old.process->write("quit\n");
            QCOMPARE(old.waitFor("quitting"), QStringLiteral("quitting"));
        }
        old.signal(SIGSTOP);

        Instance waiting;
        waiting.start();
        QTRY_VERIFY_WITH_TIMEOUT(heldElsewhere(SingleApplication::lockPathFor(Key)), 10000);

        Instance further;
        further.waits.startLockMs = 1000;
        further.start();
        QCOMPARE(further.waitForAny({"serving ", "running", "failed"}, DecisionMs), QStringLiteral("failed"));
        QVERIFY(further.process->waitForFinished(10000));
        QCOMPARE(further.process->exitCode(), 1);
        const QString pid = QString::number(old.process->processId());
        const QString said = QString::fromLocal8Bit(further.process->readAllStandardError());
        QCOMPARE(said, QFileInfo(SFL_SINGLEAPP_HELPER).fileName() + " cannot start: the running copy (pid " + pid
                           + ") does not answer; end it (kill " + pid + ") or wait for it\n");

        // Once that copy goes on, the first start gets its answer or serves in its place.
        old.signal(SIGCONT);
        if (quitting) {
            old.process->write("end\n");
            QVERIFY(old.process->waitForBytesWritten(5000));
        }
        const QString decision = waiting.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        QCOMPARE(decision, quitting ? "serving " + SingleApplication::socketPathFor(Key) : QStringLiteral("running"));
    }
};

QTEST_GUILESS_MAIN(TestSingleApplicationStalls)
#include "tst_singleapplication_stalls.moc"
