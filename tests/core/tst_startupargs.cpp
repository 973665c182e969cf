/*
 * Checks how startupargs::isAutoStart reads the command line. It is true only when an argument is
 * exactly "/autorun", in any place and any number of times. Case, blanks, a dash form or an added
 * value all make it false, and so does an empty list.
 */
#include "core/startupargs.h"

#include <QTest>

class TestStartupArgs : public QObject {
    Q_OBJECT
private slots:
    void autorunFlag_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("program only") << QStringList{"/Applications/Soflumina"} << false;
        QTest::newRow("flag") << QStringList{"app", "/autorun"} << true;
        QTest::newRow("flag after others") << QStringList{"app", "-x", "--y", "/autorun"} << true;
        QTest::newRow("flag twice") << QStringList{"app", "/autorun", "/autorun"} << true;
        // The first argument is not skipped, so a program path of exactly "/autorun" counts as the
        // flag.
        QTest::newRow("program path itself") << QStringList{"/autorun"} << true;
        QTest::newRow("upper case") << QStringList{"app", "/AUTORUN"} << false;
        QTest::newRow("mixed case") << QStringList{"app", "/AutoRun"} << false;
        QTest::newRow("trailing blank") << QStringList{"app", "/autorun "} << false;
        QTest::newRow("leading blank") << QStringList{"app", " /autorun"} << false;
        QTest::newRow("no slash") << QStringList{"app", "autorun"} << false;
        QTest::newRow("dash form") << QStringList{"app", "-autorun"} << false;
        QTest::newRow("with value") << QStringList{"app", "/autorun=1"} << false;
        QTest::newRow("inside another") << QStringList{"app", "x/autorun"} << false;
        QTest::newRow("empty") << QStringList{} << false;
    }

    void autorunFlag()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, autoStart);
        QCOMPARE(startupargs::isAutoStart(arguments), autoStart);
    }
};

QTEST_GUILESS_MAIN(TestStartupArgs)
#include "tst_startupargs.moc"
