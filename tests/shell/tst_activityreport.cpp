// The activity report against a local server: one GET with every item in its order, the
// install identifier made once and kept, and one warning for any failure.

#include "shell/activityreport.h"

#include "core/csetting.h"
#include "sysapi/testing/hardware_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/common/recordedwarnings.h"
#include "tests/core/settingsfixture.h"

#include <QTest>

// Each test sends the report to the local report server and reads back what that server recorded,
// or which warnings were written.
class TestActivityReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }
    // Returns the timeout to 0 after every test, so the 200 ms used for failures does not reach
    // the next test.
    void cleanup() { activityreport::setTimeoutForTesting(0); }

    // The first report of a fresh installation makes the identifier and saves it; the next
    // start reads it back and sends the same one.
    void identifierIsMadeOnceAndKept()
    {
        // The test needs a fresh installation: no settings file may exist when it starts.
        QVERIFY(!QFile::exists(settingsFile()));
        LocalEndpoints servers;
        QObject owner;
        activityreport::send(&owner);
        QTRY_COMPARE(servers.report.records().size(), 1);
        // The first query item holds the identifier, as the key order checked in the next test
        // shows.
        const QString sent = servers.report.records()[0].queryItems().value(0).second;
        // The identifier must be exactly 32 lowercase hexadecimal digits.
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(sent).hasMatch());
        QCOMPARE(fileValue("common", "uuid"), sent);

        // Reads the saved file into a new settings object, as the next start of the program would,
        // so the identifier must come from the file rather than be made again.
        auto nextStart = loadSettings();
        QString again;
        nextStart->GetNewUUID(again);
        QCOMPARE(again, sent);
        activityreport::send(&owner);
        QTRY_COMPARE(servers.report.records().size(), 2);
        QCOMPARE(servers.report.records()[1].queryItems().value(0).second, sent);
    }

    void oneGetWithTheItemsInOrder_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<QString>("os");
        QTest::newRow("14.0") << 14 << 0 << 0 << "14.0";
        QTest::newRow("13.6.1") << 13 << 6 << 1 << "13.6.1";
        QTest::newRow("15.1") << 15 << 1 << 0 << "15.1";
    }

    void oneGetWithTheItemsInOrder()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(QString, os);
        // The OS version drives two items: "os" drops a zero patch (14.0.0 gives "14.0", 13.6.1
        // gives "13.6.1") and "build" is the major number alone.
        sysapi::testing::hardware::setOsVersion(major, minor, patch);
        // The advanced colour option does not change "adv_api".
        CSetting::GetInstance()->EnableHighLevelColorAPI(true);
        LocalEndpoints servers;
        QObject owner;
        // Taken before sending so the "tm" item, in milliseconds since the epoch, can be bounded
        // on both sides.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        activityreport::send(&owner);
        QTRY_COMPARE(servers.report.records().size(), 1);
        const LocalHttpServer::Request request = servers.report.records()[0];
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path(), QString("/soflumina/v1/main/report.php"));
        QVERIFY(request.body.isEmpty());

        const auto items = request.queryItems();
        QStringList keys;
        for (const auto& item : items)
            keys << item.first;
        // Comparing lists checks both the names and their order.
        QCOMPARE(keys, (QStringList{"uuid", "tm", "ver", "ty", "sty", "channel", "os", "build", "gamma_dc",
                                    "gamma_ddraw", "adv_api"}));
        QString uuid;
        CSetting::GetInstance()->GetNewUUID(uuid);
        QCOMPARE(items[0].second, uuid);
        QVERIFY(items[1].second.toLongLong() >= before);
        QVERIFY(items[1].second.toLongLong() <= QDateTime::currentMSecsSinceEpoch());
        const QStringList values = {items[2].second, items[3].second, items[4].second, items[5].second,
                                    items[6].second, items[7].second, items[8].second, items[9].second,
                                    items[10].second};
        QCOMPARE(values, (QStringList{"2.5.1", "1", "1", "66", os, QString::number(major), "1", "1", "0"}));
        // The network manager is made as a child of the owner; waiting for it to vanish shows the
        // report cleans up after a success.
        QTRY_VERIFY(owner.findChildren<QNetworkAccessManager*>().isEmpty());   // cleaned up
    }

    // Any failure is one warning; it reaches the journal, so it gives the address without the
    // query that holds the identifier and the machine's figures, also where the reply's error
    // text quotes the address.
    void anyFailureWritesOneWarning_data()
    {
        QTest::addColumn<int>("mode");   // 0 refused, 1 HTTP 404, 2 silent
        QTest::addColumn<QString>("status");
        QTest::newRow("refused") << 0 << "0";
        QTest::newRow("HTTP error") << 1 << "404";
        QTest::newRow("silent") << 2 << "0";
    }

    void anyFailureWritesOneWarning()
    {
        QFETCH(int, mode);
        QFETCH(QString, status);
        LocalEndpoints servers;
        // Refused closes the connection, HTTP 404 answers with an error page, and silent never
        // answers, so only the timeout ends it.
        if (mode == 0)
            servers.report.setMode(LocalHttpServer::Mode::Close);
        else if (mode == 1)
            servers.report.answer("missing", 404, "text/plain");
        else
            servers.report.setMode(LocalHttpServer::Mode::Silent);
        // A 200 ms timeout lets the silent row fail well within QTRY's default wait of five
        // seconds.
        activityreport::setTimeoutForTesting(200);

        QObject owner;
        // Records warnings from here on, so only the report's own warnings are counted.
        RecordedWarnings recorded;
        activityreport::send(&owner);
        QTRY_VERIFY(owner.findChildren<QNetworkAccessManager*>().isEmpty());
        QVERIFY2(recorded.warnings.size() == 1, qPrintable(recorded.warnings.join('|')));
        const QString line = recorded.warnings.first();
        const QString url = servers.report.origin() + "/soflumina/v1/main/report.php";
        // Status is 0 where no HTTP answer came (refused, timed out) and 404 for the error page;
        // the address must end at the path, escaped so its dots and colon match literally.
        QVERIFY2(QRegularExpression("^ReportActive failed error: .+ status: " + status + " url: "
                                    + QRegularExpression::escape(url) + "$")
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
        QString uuid;
        CSetting::GetInstance()->GetNewUUID(uuid);
        QVERIFY(!uuid.isEmpty());
        // None of the query's pieces may appear in the warning, the identifier least of all.
        for (const QString& secret : {QStringLiteral("uuid="), QStringLiteral("&os="), uuid})
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }

    void accepted_anyAnswerWithoutErrorIsFine()
    {
        LocalEndpoints servers;
        // An empty 204 answer must still end the request and remove its manager, with exactly one
        // request recorded.
        servers.report.answer("", 204, "text/plain");
        QObject owner;
        activityreport::send(&owner);
        QTRY_VERIFY(owner.findChildren<QNetworkAccessManager*>().isEmpty());
        QCOMPARE(servers.report.records().size(), 1);
    }

    // The owner gone first: the reply is never handled.
    void ownerGoneFirst()
    {
        LocalEndpoints servers;
        servers.report.setMode(LocalHttpServer::Mode::Silent);
        {
            // The server stays silent, so the request is still pending when this owner is
            // destroyed at the end of the block.
            QObject owner;
            activityreport::send(&owner);
            QTRY_COMPARE(servers.report.records().size(), 1);
        }
        // Runs the events pending after the owner's destruction; there is no comparison, so the
        // test passes when this completes without fault.
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestActivityReport)
#include "tst_activityreport.moc"
