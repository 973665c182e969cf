// The login helper, run as a real process from fake bundle trees.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the login helper as a real process from copies placed inside temporary folder trees and
// checks what it does. When it sits inside an application bundle, it must start that application
// once with the single argument /autorun. The application here is a shell script that appends its
// argument count and arguments to starts.txt beside itself. When the application is missing or not
// executable, the helper must still exit 0 and write a failure line to standard error naming the
// folder it tried to open.
const QString HelperInBundle = QStringLiteral("Contents/Library/LoginItems/Bootlet.app/Contents/MacOS/Bootlet");
const QByteArray FailureLog = "Failed to launch Soflumina from login helper:";

// The parent folders are made first because QFile::copy creates no directories; it also fails if
// the target already exists.
bool copyHelperTo(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && QFile::copy(QStringLiteral(SFL_BOOTLET), path);
}

// An application whose "executable" is a script that records the arguments of each start.
bool writeRecordingApp(const QString& bundle, bool executable = true)
{
    const QString name = QFileInfo(bundle).completeBaseName();
    const QString exe = bundle + "/Contents/MacOS/" + name;
    if (!QDir().mkpath(QFileInfo(exe).absolutePath()))
        return false;
    QFile f(exe);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // "$#" followed by "$*" means a start with just /autorun records the line "1 /autorun".
    f.write("#!/bin/sh\necho \"$# $*\" >> \"$(dirname \"$0\")/starts.txt\"\n");
    f.close();
    // With executable false the script keeps its default permissions without the owner execute
    // bit, which is the "not executable" case.
    return !executable || f.setPermissions(f.permissions() | QFile::ExeOwner);
}

struct Run {
    int exitCode = -1;
    QByteArray err;
    qint64 ms = 0;
};

Run runHelper(const QString& path)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(path, {});
    Run r;
    // exitCode stays -1 on a timeout or an abnormal exit, so a comparison with 0 fails then.
    if (p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.ms = t.elapsed();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class TestBootlet : public QObject {
    Q_OBJECT
private slots:
    void startsEnclosingApplicationOnceWithAutorun()
    {
        QTemporaryDir root;
        const QString app = root.filePath("Soflumina.app");
        QVERIFY(writeRecordingApp(app));
        const QString helper = app + "/" + HelperInBundle;
        QVERIFY(copyHelperTo(helper));

        const Run r = runHelper(helper);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // The helper has to return well inside the 15 s wait rather than block on the application
        // it starts.
        QVERIFY(r.ms < 10000);

        QFile starts(app + "/Contents/MacOS/starts.txt");
        QTRY_VERIFY(starts.exists());
        // The short wait lets a second start, if any, append its line too, so a duplicate start is
        // caught.
        QTest::qWait(100);
        QVERIFY(starts.open(QIODevice::ReadOnly));
        QCOMPARE(starts.readAll(), QByteArray("1 /autorun\n"));
    }

    void failedLaunchIsLoggedAndExitsZero_data()
    {
        QTest::addColumn<QString>("helperPath");
        QTest::addColumn<int>("app");   // 0 none, 1 not executable
        QTest::addColumn<QString>("opened");   // the folder it tries to open as the application
        QTest::newRow("bundle without application") << "Soflumina.app/" + HelperInBundle << 0 << "Soflumina.app";
        QTest::newRow("application not executable") << "Soflumina.app/" + HelperInBundle << 1 << "Soflumina.app";
        // Not in a bundle: its own folder counts as one, and four levels up from there is "a".
        QTest::newRow("helper outside any bundle") << QStringLiteral("a/b/c/d/e/Bootlet") << 0 << "a";
    }

    void failedLaunchIsLoggedAndExitsZero()
    {
        QFETCH(QString, helperPath);
        QFETCH(int, app);
        QFETCH(QString, opened);
        QTemporaryDir root;
        // For app 0 nothing is written, so the bundle holds only the helper.
        if (app == 1)
            QVERIFY(writeRecordingApp(root.filePath("Soflumina.app"), false));
        const QString helper = root.filePath(helperPath);
        QVERIFY(copyHelperTo(helper));

        const Run r = runHelper(helper);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(FailureLog), r.err.constData());
        // The path is encoded the way file names are encoded, so it matches the bytes the helper
        // writes to standard error.
        const QByteArray named = "The application \"" + QFile::encodeName(root.filePath(opened)) + "\" could not be opened";
        QVERIFY2(r.err.contains(named), r.err.constData());
        QVERIFY(!QFile::exists(root.filePath("Soflumina.app/Contents/MacOS/starts.txt")));
    }
};

QTEST_GUILESS_MAIN(TestBootlet)
#include "tst_bootlet.moc"
