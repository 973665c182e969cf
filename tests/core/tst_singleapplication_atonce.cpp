// The single-instance guard between real processes: many copies started at the same instant.

#include "tst_singleapplication.h"

#include <QDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace singleapptest;

class TestSingleApplicationAtOnce : public QObject {
    Q_OBJECT
private slots:
    // Copies released at the same instant take turns: exactly one serves, every other one
    // activates it and leaves with 0. Each round starts over a killed server's socket file.
    // Twenty rounds in two halves, which run side by side.
    void simultaneousStartsLeaveOneServing() { rounds(10); }
    void simultaneousStartsLeaveOneServingAgain() { rounds(10); }

private:
    void rounds(int count)
    {
        constexpr int Copies = 6;
        const QByteArray barrier = QDir::temp().absoluteFilePath("barrier").toLocal8Bit();
        for (int round = 0; round < count; ++round) {
            ::unlink(barrier.constData());
            QCOMPARE(::mkfifo(barrier.constData(), 0600), 0);
            // Holding the FIFO open for writing lets the copies open it; closing it releases them.
            const int gate = ::open(barrier.constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(gate >= 0);
            std::vector<std::unique_ptr<Instance>> copies;
            for (int i = 0; i < Copies; ++i) {
                copies.push_back(std::make_unique<Instance>());
                copies.back()->start(Key, {QString::fromLocal8Bit(barrier)});
            }
            for (auto& copy : copies)
                QCOMPARE(copy->waitFor("ready", 20000), QStringLiteral("ready"));
            ::close(gate);

            Instance* server = nullptr;
            for (auto& copy : copies) {
                const QString decision = copy->waitForAny({"serving", "running", "failed"}, 20000);
                if (decision.startsWith("serving")) {
                    QVERIFY2(!server, qPrintable(QString("round %1: two servers").arg(round)));
                    server = copy.get();
                } else {
                    QVERIFY2(decision == "running",
                             qPrintable(QString("round %1: %2 (exit %3, %4)")
                                            .arg(round)
                                            .arg(copy->lines.join('|'))
                                            .arg(copy->process->exitCode())
                                            .arg(QString::fromLocal8Bit(copy->process->readAllStandardError()))));
                    QVERIFY(copy->process->waitForFinished(10000));
                    QCOMPARE(copy->process->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(copy->process->exitCode(), 0);
                }
            }
            QVERIFY2(server, qPrintable(QString("round %1: nobody serves").arg(round)));
            QTRY_COMPARE_WITH_TIMEOUT(server->count("activated"), Copies - 1, 10000);
            QCOMPARE(server->process->state(), QProcess::Running);
        }
        ::unlink(barrier.constData());
    }
};

QTEST_GUILESS_MAIN(TestSingleApplicationAtOnce)
#include "tst_singleapplication_atonce.moc"
