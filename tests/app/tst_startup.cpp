// The application started as a process: one instance only, a quiet log, and a settings file
// that holds first-start values only.

#include "core/singleapplication.h"
#include "tests/core/settingsfixture.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

const QString kKey = QStringLiteral("app.soflumina.Soflumina");

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private:
    QProcess first;

private slots:
    void cleanup()
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
        // A killed instance leaves its socket file behind; the next row waits for a fresh one.
        QFile::remove(SingleApplication::socketPathFor(kKey));
        removeSettingsFile();
    }

    void secondStartLeavesAtOnceWithZero_data()
    {
        QTest::addColumn<QStringList>("firstArgs");
        QTest::newRow("normal start") << QStringList{};
        QTest::newRow("start at login") << QStringList{"/autorun"};
    }

    void secondStartLeavesAtOnceWithZero()
    {
        QFETCH(QStringList, firstArgs);
        QVERIFY(!QFile::exists(settingsFile()));
        first.start(SFL_APP_EXECUTABLE, firstArgs);
        QVERIFY(first.waitForStarted());
        const QString socket = SingleApplication::socketPathFor(kKey);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        QTest::qWait(200);   // the first instance reaches its event loop
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        second.start(SFL_APP_EXECUTABLE, {"/autorun"});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // The start-up diagnostics are written after the discarding handler is installed.
        first.kill();
        first.waitForFinished(5000);
        const QByteArray log = first.readAllStandardError() + first.readAllStandardOutput();
        QVERIFY2(!log.contains("Startup auto-start detection"), log.constData());
        // The option pages write the values they load back while they are built: the first-start ones.
        QCOMPARE(fileValue("rest", "float_alpha"), QStringLiteral("100"));
        QCOMPARE(fileValue("rest", "pause_interval"), QStringLiteral("3"));
        QCOMPARE(fileValue("common", "Close2Tray"), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
