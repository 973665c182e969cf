// SIGINT, SIGTERM and SIGHUP end the program through its normal shut-down, so the real screens of
// an X server (two X screens of one Xvfb) get back the ramps they had; closing the window does not
// end it; and a tint or a grey left by a crash is undone by the next clean quit.

#include "sysapi/testing/x11server_driver.h"
#include "sysapi/x11displays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <csignal>

namespace x11 = sysapi::testing::x11;

namespace {

// The ramp of a 3400 K night at full brightness: straight lines to 255, 190 and 135 of 255.
x11::Ramp nightRamp(int size)
{
    x11::Ramp r{QVector<quint16>(size), QVector<quint16>(size), QVector<quint16>(size)};
    for (int i = 0; i < size; ++i) {
        const double x = double(i) / (size - 1);
        r.red[i] = quint16(std::lround(x * 65535.0));
        r.green[i] = quint16(std::lround(190.0 / 255.0 * x * 65535.0));
        r.blue[i] = quint16(std::lround(135.0 / 255.0 * x * 65535.0));
    }
    return r;
}

bool near(const x11::Ramp& a, const x11::Ramp& b)
{
    const auto close = [](const QVector<quint16>& p, const QVector<quint16>& q) {
        if (p.size() != q.size())
            return false;
        for (qsizetype i = 0; i < p.size(); ++i)
            if (std::abs(int(p[i]) - int(q[i])) > 2)
                return false;
        return true;
    };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT
private:
    QList<x11::Head> heads;
    QProcess process;

    void sendAndWait(int signal)
    {
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(x11::hasRandr());
        heads = x11::heads();
        QCOMPARE(heads.size(), 2);
    }

    void cleanup()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    void signals_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // The stand-in's tables through the gamma backend, then a signal: the first screen had the
    // all-zero ramp of a fresh Xvfb and gets the identity, the second its own curve.
    void tintedScreensComeBackOnSignal_data() { signals_data(); }
    void tintedScreensComeBackOnSignal()
    {
        QFETCH(int, signal);
        const x11::Ramp curve = x11::powerRamp(256, 2.2);
        QVERIFY(x11::setGamma(heads[0].crtc, x11::flatRamp(256, 0)));
        QVERIFY(x11::setGamma(heads[1].crtc, curve));

        process.start(SFL_GAMMATINT_EXECUTABLE, {});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 30000);
        QCOMPARE(process.readLine().trimmed(), QByteArray("tinted 2"));
        for (const auto& head : heads)
            QVERIFY(near(x11::gamma(head.crtc), nightRamp(256)));

        sendAndWait(signal);
        QCOMPARE(process.readAll().trimmed(), QByteArray("restored 2"));
        QCOMPARE(x11::gamma(heads[0].crtc), x11::identityRamp(256));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
    }

    // The program itself quits normally on a signal and leaves the screens as they were, and the
    // runtime folder: its single-instance socket and lock files go with it.
    void programQuitsNormallyOnSignal_data() { signals_data(); }
    void programQuitsNormallyOnSignal()
    {
        QFETCH(int, signal);
        const QDir runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        const auto runtimeFiles = [&runtime] {
            return runtime.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        };
        const QStringList before = runtimeFiles();
        const x11::Ramp first = x11::powerRamp(256, 2.2);
        const x11::Ramp second = x11::powerRamp(256, 0.8);
        QVERIFY(x11::setGamma(heads[0].crtc, first));
        QVERIFY(x11::setGamma(heads[1].crtc, second));

        process.start(SFL_APP_EXECUTABLE, {});
        QVERIFY(process.waitForStarted());
        // The main window is shown after the signals are taken over.
        QTRY_VERIFY_WITH_TIMEOUT(x11::showsWindow(process.processId()), 30000);
        // The display controller tints both screens with the default mode's values.
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(heads[0].crtc) != first && x11::gamma(heads[1].crtc) != second, 30000);

        QVERIFY(runtimeFiles() != before);
        sendAndWait(signal);
        QCOMPARE(x11::gamma(heads[0].crtc), first);
        QCOMPARE(x11::gamma(heads[1].crtc), second);
        QCOMPARE(runtimeFiles(), before);
    }

    // The window manager's close only hides the window: the program keeps its tint and answers a
    // second start by showing the window again; a signal still ends it cleanly.
    void closingTheWindowOnlyHidesIt()
    {
        const x11::Ramp first = x11::powerRamp(256, 2.2);
        QVERIFY(x11::setGamma(heads[0].crtc, first));
        process.start(SFL_APP_EXECUTABLE, {});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(x11::showsWindow(process.processId()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(heads[0].crtc) != first, 30000);

        QVERIFY(x11::closeWindowsOf(process.processId()) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!x11::showsWindow(process.processId()), 30000);

        // Still there: a second start hands over to it and leaves at once.
        QProcess second;
        second.start(SFL_APP_EXECUTABLE, {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(x11::showsWindow(process.processId()), 30000);
        QVERIFY(x11::gamma(heads[0].crtc) != first);

        sendAndWait(SIGTERM);
        QCOMPARE(x11::gamma(heads[0].crtc), first);
    }

    // Killed while tinted, the screens keep the tint; the next start takes the tables kept on disk
    // as the ones to restore, so its clean quit brings back what was there before the first tint.
    void aCrashIsUndoneByTheNextCleanQuit()
    {
        const QString kept = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + "/soflumina/display-originals.json";
        const x11::Ramp first = x11::powerRamp(256, 2.2);
        const x11::Ramp second = x11::powerRamp(256, 0.8);
        QVERIFY(x11::setGamma(heads[0].crtc, first));
        QVERIFY(x11::setGamma(heads[1].crtc, second));

        process.start(SFL_GAMMATINT_EXECUTABLE, {});
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 30000);
        QCOMPARE(process.readLine().trimmed(), QByteArray("tinted 2"));
        process.kill();
        QVERIFY(process.waitForFinished(30000));
        for (const auto& head : heads)
            QVERIFY(near(x11::gamma(head.crtc), nightRamp(256)));
        QVERIFY(QFile::exists(kept));
        QCOMPARE(QFileInfo(kept).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        process.start(SFL_GAMMATINT_EXECUTABLE, {});
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 30000);
        QCOMPARE(process.readLine().trimmed(), QByteArray("tinted 2"));
        sendAndWait(SIGTERM);
        QCOMPARE(process.readAll().trimmed(), QByteArray("restored 2"));
        QCOMPARE(x11::gamma(heads[0].crtc), first);
        QCOMPARE(x11::gamma(heads[1].crtc), second);
        QVERIFY(!QFile::exists(kept));
    }

    // Killed while grey (the first screen's output has a colour transform matrix of its own):
    // the next start puts that matrix back at once, even when it turns nothing grey itself.
    void aGreyLeftByACrashIsUndoneByTheNextStart()
    {
        const QString kept = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + "/soflumina/display-originals.json";
        const QVector<quint32> own = sysapi::displays::x11::encodeMatrix({0.9, 0.1, 0, -0.25, 1.25, 0, 0, 0, 0.5});
        const QVector<quint32> grey = sysapi::displays::x11::encodeMatrix(sysapi::displays::x11::grayscaleMatrix());
        QVERIFY(x11::setCtm(heads[0].output, own));
        QVERIFY(x11::setGamma(heads[0].crtc, x11::powerRamp(256, 2.2)));
        QVERIFY(x11::setGamma(heads[1].crtc, x11::powerRamp(256, 0.8)));

        process.start(SFL_GAMMATINT_EXECUTABLE, {QStringLiteral("grey")});
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 30000);
        QCOMPARE(process.readLine().trimmed(), QByteArray("grey 1"));
        process.kill();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(x11::ctm(heads[0].output), grey);
        QVERIFY(QFile::exists(kept));

        // The next run wants no grey: the start puts the matrix back, the quit the tables.
        process.start(SFL_GAMMATINT_EXECUTABLE);
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 30000);
        QCOMPARE(process.readLine().trimmed(), QByteArray("tinted 2"));
        QCOMPARE(x11::ctm(heads[0].output), own);
        sendAndWait(SIGTERM);
        const QByteArray said = process.readAll();
        QVERIFY2(said.contains("restored 2"), said.constData());
        QCOMPARE(x11::ctm(heads[0].output), own);
        QCOMPARE(x11::gamma(heads[0].crtc), x11::powerRamp(256, 2.2));
        QVERIFY(!QFile::exists(kept));
        QVERIFY(x11::setCtm(heads[0].output, {}));
    }
};

QTEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
