// The application started as a process: one instance only, a quiet log, and the install
// identifier saved by the first start's activity report. Its web requests go to a local proxy
// that refuses them, so nothing leaves the machine.

#include "core/singleapplication.h"
#include "core/kiniwrap.h"
#include "tests/common/localhttpserver.h"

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

QString storedUuid()
{
    KIniWrap ini;
    ini.LoadFile(settingsFile(), KIniWrap::Utf8);
    return ini.Read("common", "uuid", QString());
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private:
    QProcess first;
    LocalHttpServer proxy;

    void useLocalProxy(QProcess& process)
    {
        proxy.setMode(LocalHttpServer::Mode::Close);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"})
            env.insert(name, proxy.origin());
        env.remove("no_proxy");
        env.remove("NO_PROXY");
        process.setProcessEnvironment(env);
    }

private slots:
    void cleanup()
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
        // A killed instance leaves its socket file behind; the next row waits for a fresh one.
        QFile::remove(SingleApplication::socketPathFor(kKey));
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
        useLocalProxy(first);
        first.start(SFL_APP_EXECUTABLE, firstArgs);
        QVERIFY(first.waitForStarted());
        const QString socket = SingleApplication::socketPathFor(kKey);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
        QTest::qWait(200);   // the first instance reaches its event loop
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        useLocalProxy(second);
        second.start(SFL_APP_EXECUTABLE, {"/autorun"});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        // The activity report made the install identifier and saved it.
        QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression("^[0-9a-f]{32}$").match(storedUuid()).hasMatch(), 10000);

        // The start-up diagnostics are written after the discarding handler is installed.
        first.kill();
        first.waitForFinished(5000);
        const QByteArray log = first.readAllStandardError() + first.readAllStandardOutput();
        QVERIFY2(!log.contains("Startup auto-start detection"), log.constData());
        QFile::remove(settingsFile());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
