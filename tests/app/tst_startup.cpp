// The application started as a process: one instance only, a quiet log, and a second start
// that changes nothing.

#include "core/singleapplication.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString kKey = QStringLiteral("app.soflumina.Soflumina");

QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/soflumina/settings.dat";
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
        QFile::remove(settingsFile());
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
        // Applying the stored display values at start-up saves the settings once.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsFile()), 10000);
        const QByteArray saved = readFile(settingsFile());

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
        // The second start saved nothing.
        QCOMPARE(readFile(settingsFile()), saved);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
