// Monitors plugged in and out while the program runs on a real multi-output X server (Xorg with
// the dummy video driver, started by the test): every lit output is tinted, and a clean quit
// gives each the table it showed before the program first changed it, also one plugged in later,
// one lit for the first time, one unplugged and plugged in again with the tint still on it, and
// each of two monitors of one model.

#include "sysapi/testing/x11server_driver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace x11 = sysapi::testing::x11;

namespace {

constexpr int kWait = 60000;

// Xorg with the dummy driver on a display it picks itself, from a configuration of the test's
// own, stopped by its pid.
class DummyXorg {
public:
    bool start()
    {
        const QString dir = QDir::currentPath() + QStringLiteral("/xorg");
        QDir().mkpath(dir + QStringLiteral("/conf.d"));
        QFile conf(dir + QStringLiteral("/dummy.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("Section \"Device\"\n  Identifier \"card\"\n  Driver \"dummy\"\n  VideoRam 256000\nEndSection\n"
                   "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"card\"\n  DefaultDepth 24\n"
                   "  SubSection \"Display\"\n    Depth 24\n  EndSubSection\nEndSection\n"
                   "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n"
                   "  Option \"AutoAddGPU\" \"false\"\n  Option \"DontVTSwitch\" \"true\"\nEndSection\n");
        conf.close();
        // No virtual terminal of its own (-sharevts, -novtswitch): none exists here; -displayfd
        // lets it take a display number no other server holds and tell it on its output.
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(dir + QStringLiteral("/stderr.txt"));
        m_server.start(QStringLiteral("Xorg"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-config"), conf.fileName(),
                        QStringLiteral("-configdir"), dir + QStringLiteral("/conf.d"), QStringLiteral("-noreset"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-logfile"),
                        dir + QStringLiteral("/xorg.log"), QStringLiteral("-sharevts"), QStringLiteral("-novtswitch")});
        if (!m_server.waitForStarted(kWait))
            return false;
        QByteArray number;
        const QDeadlineTimer deadline(kWait);
        while (!number.endsWith('\n') && m_server.state() == QProcess::Running && !deadline.hasExpired())
            if (m_server.waitForReadyRead(int(deadline.remainingTime())))
                number += m_server.readAllStandardOutput();
        number = number.trimmed();
        if (number.isEmpty())
            return false;
        display = ':' + number;
        return true;
    }

    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_server.processId()), SIGTERM);
        if (!m_server.waitForFinished(kWait)) {
            m_server.kill();
            m_server.waitForFinished(kWait);
        }
    }

    ~DummyXorg() { stop(); }

    QByteArray display;

private:
    QProcess m_server;
};

// xrandr on the test's server, once.
bool runXrandr(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xrandr"), args);
    return p.waitForFinished(kWait) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// xrandr, then its monitor list: Xorg rebuilds the monitor list Qt's screens come from only when
// a client asks, as a desktop does after every change.
bool xrandr(const QStringList& args)
{
    return runXrandr(args) && runXrandr({QStringLiteral("--listmonitors")});
}

QString output(int n)
{
    return QStringLiteral("DUMMY%1").arg(n);
}

bool plug(int n)
{
    // Adding the mode twice is refused; the second plug of an output has it already.
    runXrandr({QStringLiteral("--addmode"), output(n), QStringLiteral("1024x768")});
    return xrandr({QStringLiteral("--output"), output(n), QStringLiteral("--mode"), QStringLiteral("1024x768"),
                   QStringLiteral("--right-of"), output(n - 1)});
}

bool unplug(int n)
{
    return xrandr({QStringLiteral("--output"), output(n), QStringLiteral("--off")});
}

QString keptPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/soflumina/display-originals.json");
}

// The red channels of the tables kept on disk.
QList<QVector<quint16>> keptReds()
{
    QFile f(keptPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QVector<quint16>> out;
    for (const QJsonValue& entry : QJsonDocument::fromJson(f.readAll()).object().value("outputs").toArray()) {
        QVector<quint16> red;
        for (const QJsonValue& v : entry.toObject().value("red").toArray())
            red.append(quint16(v.toInt()));
        out.append(red);
    }
    return out;
}

// Settings that make every change of the tint one write: no ramp, no gradual day/night
// transition and no location lookup, so a restore stays on the screen until the next re-apply.
bool writeSettings()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/soflumina";
    QFile f(dir + "/settings.dat");
    return QDir().mkpath(dir) && f.open(QIODevice::WriteOnly)
        && f.write("[screen]\nsmooth=0\ntransition=0\nauto_location=0\n") > 0;
}

} // namespace

class TestX11Hotplug : public QObject {
    Q_OBJECT
private:
    DummyXorg server;
    QList<quint32> outputs;   // DUMMYn is outputs[n]
    QList<quint32> crtcs;     // the CRTC of DUMMYn is crtcs[n]
    QList<x11::Ramp> originals;
    QProcess program;

    void startProgram()
    {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(SFL_APP_EXECUTABLE, {});
        QVERIFY(program.waitForStarted(kWait));
    }

    void quitProgram()
    {
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        QVERIFY(program.waitForFinished(kWait));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    bool tinted(int n) { return x11::gamma(crtcs[n]) != originals[n]; }

    // Moves DUMMYn's table by one level, so the program's next write shows even where it
    // writes the tint that is on already; shown gets the table now on the CRTC.
    bool nudge(int n, x11::Ramp& shown)
    {
        shown = x11::gamma(crtcs[n]);
        const qsizetype mid = shown.red.size() / 2;
        shown.red[mid] = quint16(shown.red[mid] + (shown.red[mid] < 65535 ? 1 : -1));
        return x11::setGamma(crtcs[n], shown);
    }

private slots:
    void initTestCase()
    {
        // Xorg takes a configuration and a log file of the caller's own only from root (as CI runs).
        if (::geteuid() != 0)
            QSKIP("Xorg with a configuration of the test's own needs root");
        QVERIFY2(server.start(), "Xorg with the dummy driver did not start (see xorg/xorg.log)");
        qputenv("DISPLAY", server.display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        QVERIFY(x11::hasRandr());
        outputs = x11::outputs();
        crtcs = x11::crtcs();
        QVERIFY(outputs.size() >= 4 && crtcs.size() >= 4);
        QCOMPARE(x11::gammaSize(crtcs[0]), x11::gammaSize(crtcs[3]));
        // A calibrated table of its own on every CRTC.
        const int size = x11::gammaSize(crtcs[0]);
        for (const double exponent : {2.2, 0.8, 1.6, 1.3})
            originals.append(x11::powerRamp(size, exponent));
    }

    void init()
    {
        QVERIFY(unplug(1) && unplug(2) && unplug(3));
        for (int n = 0; n < 4; ++n)
            QVERIFY(x11::setGamma(crtcs[n], originals[n]));
        QVERIFY(x11::setEdid(outputs[1], {}) && x11::setEdid(outputs[2], {}));
        QFile::remove(keptPath());
        QVERIFY(writeSettings());
    }

    void cleanup()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(kWait);
        }
    }

    void cleanupTestCase() { server.stop(); }

    void threeOutputsAtStartAreTintedAndRestored()
    {
        QVERIFY(plug(1) && plug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);
        quitProgram();
        for (int n = 0; n < 3; ++n)
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
        QVERIFY(!QFile::exists(keptPath()));
    }

    void anOutputPluggedWhileRunningIsTintedAndRestored()
    {
        QVERIFY(plug(1));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1), kWait);
        // Its CRTC keeps the table it was given while off, and shows it once lit.
        QVERIFY(plug(2));
        QTRY_VERIFY_WITH_TIMEOUT(tinted(2), kWait);
        quitProgram();
        for (int n = 0; n < 3; ++n)
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
        QVERIFY(!QFile::exists(keptPath()));
    }

    // Unplugged while tinted, the output keeps the tint on its CRTC (nudged by one level here, so
    // the program's next write shows), or is given its own table back by whatever else runs
    // meanwhile; plugged in again, it is tinted once more, and the quit puts back the table from
    // before the first tint, never what it showed when it came back.
    void anOutputPluggedAgainGetsItsOwnTableBack_data()
    {
        QTest::addColumn<bool>("tintStaysOn");
        QTest::newRow("the tint stays on it") << true;
        QTest::newRow("its own table comes back") << false;
    }
    void anOutputPluggedAgainGetsItsOwnTableBack()
    {
        QFETCH(bool, tintStaysOn);
        QVERIFY(plug(1) && plug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);

        QVERIFY(unplug(1));
        // The program restores every screen when the screens change and tints them again 2 s
        // later.
        QTRY_VERIFY_WITH_TIMEOUT(!tinted(0), kWait);
        QVERIFY(keptReds().contains(originals[1].red));
        x11::Ramp shown = originals[1];
        if (tintStaysOn) {
            QVERIFY(tinted(1));
            QVERIFY(nudge(1, shown));
        } else {
            QVERIFY(x11::setGamma(crtcs[1], shown));
        }

        QVERIFY(plug(1));
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(crtcs[1]) != shown, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);
        QVERIFY(keptReds().contains(originals[1].red));
        if (tintStaysOn)
            QVERIFY(!keptReds().contains(shown.red));

        quitProgram();
        for (int n = 0; n < 3; ++n)
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
        QVERIFY(!QFile::exists(keptPath()));
    }

    // The dummy driver's output reads "disconnected" from its first mode set until the server
    // probes the outputs again, as a desktop that sets the mode after the hotplug event shows
    // it: it drives a CRTC all the same, so it is tinted. The mode is set and the monitors are
    // asked for without a probe (xrandr probes even for its monitor list). No other case lights
    // DUMMY3, and Xorg remembers an output once lit.
    void anOutputLitForTheFirstTimeIsTinted()
    {
        QVERIFY(!x11::isConnected(outputs[3]));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0), kWait);
        QVERIFY(runXrandr({QStringLiteral("--addmode"), output(3), QStringLiteral("1024x768")}));
        QVERIFY(runXrandr({QStringLiteral("--current"), QStringLiteral("--output"), output(3), QStringLiteral("--mode"),
                           QStringLiteral("1024x768"), QStringLiteral("--right-of"), output(0)}));
        QCOMPARE(x11::activeMonitors(), 2);
        QVERIFY(!x11::isConnected(outputs[3]));
        QTRY_VERIFY_WITH_TIMEOUT(tinted(3), kWait);
        quitProgram();
        QCOMPARE(x11::gamma(crtcs[0]), originals[0]);
        QCOMPARE(x11::gamma(crtcs[3]), originals[3]);
        QVERIFY(!QFile::exists(keptPath()));
    }

    // Two monitors of one model carry one EDID, serial 0 included. One unplugged while tinted
    // keeps our tint and its own table in the file; the other gets back its own table at the
    // quit, and the next run gives the first its own once it is plugged in again.
    void twinMonitorsKeepTheirOwnTables()
    {
        const QByteArray edid = x11::makeEdid(0x10ac, 0xa0c4, 0, "TWIN 24");
        QVERIFY(x11::setEdid(outputs[1], edid) && x11::setEdid(outputs[2], edid));
        QVERIFY(plug(1) && plug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);

        QVERIFY(unplug(1));
        // Restored when the screens change, tinted again 2 s later.
        QTRY_VERIFY_WITH_TIMEOUT(!tinted(0), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(2), kWait);
        quitProgram();
        QCOMPARE(x11::gamma(crtcs[0]), originals[0]);
        QCOMPARE(x11::gamma(crtcs[2]), originals[2]);
        QVERIFY(tinted(1));
        QCOMPARE(keptReds(), QList<QVector<quint16>>{originals[1].red});

        QVERIFY(plug(1));
        x11::Ramp shown;
        QVERIFY(nudge(1, shown));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(crtcs[1]) != shown && tinted(0) && tinted(2), kWait);
        quitProgram();
        for (int n = 0; n < 3; ++n)
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
        QVERIFY(!QFile::exists(keptPath()));
    }
};

QTEST_GUILESS_MAIN(TestX11Hotplug)
#include "tst_x11hotplug.moc"
