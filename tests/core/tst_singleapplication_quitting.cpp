// The single-instance guard between real processes: a start while the running copy quits, and a
// start that serves before that copy has ended.

#include "tst_singleapplication.h"

#include <QFileInfo>
#include <QTest>

#include <unistd.h>

using namespace singleapptest;

class TestSingleApplicationQuitting : public QObject {
    Q_OBJECT
private slots:
    // The running copy is quitting slowly (window teardown and the final save) when another
    // start comes: once before the request (its loop has ended) and once with the request
    // already sent (its loop is busy until the start has said it waits, then it quits). Either
    // way the start serves once the old copy has gone, and exactly one copy runs afterwards.
    void aStartWhileTheRunningCopyQuitsSlowlyServes_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("quitting") << QByteArray("quit");
        QTest::newRow("busy, then quitting") << QByteArray("busy-quit");
    }
    void aStartWhileTheRunningCopyQuitsSlowlyServes()
    {
        QFETCH(QByteArray, command);
        Instance old;
        old.startQuittingSlowly(3000);
        const QString path = old.waitFor("serving ").mid(8);
        QVERIFY2(!path.isEmpty(), qPrintable(old.lines.join('|')));
        old.process->write(command + '\n');
        // Told before the start comes, so it never answers that start.
        const QString quitting = command == "quit" ? QStringLiteral("quitting") : QStringLiteral("busy");
        QCOMPARE(old.waitFor(quitting), quitting);

        Instance next;
        next.waits.busyNoticeMs = ShortBusyNoticeMs;
        next.startSayingAll();
        if (command == "busy-quit") {
            // The request waits in the busy copy's queue.
            QVERIFY2(!next.waitFor(busyNotice(old.process->processId()), 30000).isEmpty(),
                     qPrintable(next.lines.join('|')));
            old.process->write("go\n");
            QVERIFY(old.process->waitForBytesWritten(5000));
        }
        const QString decision = next.waitForAny({"serving ", "running", "failed"}, 30000);
        QVERIFY2(decision == "serving " + path, qPrintable(next.lines.join('|') + " / " + old.lines.join('|')));
        QVERIFY(old.process->waitForFinished(30000));
        QCOMPARE(old.process->exitCode(), 0);
        QCOMPARE(old.count("activated"), 0);

        verifyAStartFinds(next);
    }

    // The copy before quits so slowly that a start serves without waiting for its end; a third
    // start then finds the new copy stalled. The old copy's clean end takes away only what no
    // copy holds: the new copy keeps its socket and listen lock. The stalled copy answers once
    // it goes on, takes the live lock once the old copy has gone and says so (once: the program
    // then takes over the displays and hotkeys), and stays the only one serving.
    void aCopyServingBeforeTheOldOneEndedStaysTheOnlyOne()
    {
        Instance old;
        old.startQuittingSlowly(2 * DecisionMs);
        QVERIFY2(!old.waitFor("serving ").isEmpty(), qPrintable(old.lines.join('|')));
        old.process->write("quit\n");
        QCOMPARE(old.waitFor("quitting"), QStringLiteral("quitting"));

        Instance next;
        next.waits.quitMs = 1000;
        next.startSayingAll();
        const QString serving = next.waitForAny({"serving ", "running", "failed"}, DecisionMs);
        QVERIFY2(serving.startsWith("serving "), qPrintable(next.lines.join('|')));
        QVERIFY2(next.lines.join('|').contains("starting anyway"), qPrintable(next.lines.join('|')));
        old.process->write("end\n");
        QVERIFY(old.process->waitForFinished(30000));
        QCOMPARE(old.process->exitCode(), 0);
        const QString socket = serving.mid(8);
        QVERIFY2(QFileInfo(socket).exists(), "the old copy removed the new copy's socket");
        QVERIFY2(heldElsewhere(SingleApplication::listenLockPathFor(Key)),
                 "the old copy removed the new copy's listen lock");
        QCOMPARE(next.waitFor("took over", 30000), QStringLiteral("took over"));

        next.signal(SIGSTOP);
        Instance third;
        third.waits.busyNoticeMs = ShortBusyNoticeMs;
        third.startSayingAll();
        const QString stalled = busyNotice(next.process->processId());
        const QString waiting = third.waitForAny({stalled, "serving ", "running", "failed"}, 30000);
        QCOMPARE(waiting, stalled);
        next.signal(SIGCONT);
        QCOMPARE(third.waitForAny({"serving ", "running", "failed"}, DecisionMs), QStringLiteral("running"));
        QVERIFY(third.process->waitForFinished(10000));
        QCOMPARE(third.process->exitCode(), 0);
        QCOMPARE(next.waitFor("activated"), QStringLiteral("activated"));

        QTRY_VERIFY_WITH_TIMEOUT(heldElsewhere(SingleApplication::liveLockPathFor(Key)), 30000);
        verifyAStartFinds(next);
        QCOMPARE(next.count("took over"), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleApplicationQuitting)
#include "tst_singleapplication_quitting.moc"
