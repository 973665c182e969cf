// Monitors plugged in and out while the program runs on a real multi-output X server (Xorg with
// the dummy video driver, started by the test): every lit output is tinted, and a clean quit
// gives each the table it showed before the program first changed it, also one plugged in later,
// one lit for the first time, one unplugged and plugged in again, and each of two monitors of one
// model. A monitor that goes leaves no tint on its CRTC for whatever is lit there next, also
// when it went while the program was down after a crash, and the monitors that stay keep their
// tint while others come and go. Two monitors of one model keep their own settings whichever
// comes back first, also when the second one first shows up while the program is not running,
// and one on a connector neither was on starts from the defaults.

#include "display/displayinfo.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/x11displays.h"
#include "tests/common/dummyxorg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace x11 = sysapi::testing::x11;

namespace {

using dummyxorg::kWait;
using dummyxorg::output;
using dummyxorg::plug;
using dummyxorg::runXrandr;
using dummyxorg::unplug;
using dummyxorg::xrandr;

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
// Each screen id of brightness gets the Custom mode at that brightness, day and night.
bool writeSettings(const QList<QPair<QString, int>>& brightness = {})
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/soflumina";
    QByteArray text = "[screen]\nsmooth=0\ntransition=0\nauto_location=0\n[screens]\n";
    for (const auto& [id, percent] : brightness)
        text += id.toUtf8() + "=1\n";
    for (const auto& [id, percent] : brightness)
        text += QStringLiteral("[%1]\nmode=0\ncustom_colortemp=6500\ncustom_night_colortemp=6500\n"
                               "custom_brightness=%2\ncustom_night_brightness=%2\n")
                    .arg(id)
                    .arg(percent)
                    .toUtf8();
    QFile f(dir + "/settings.dat");
    return QDir().mkpath(dir) && f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The screen id the program files the settings of a monitor under, by its EDID and its number.
QString screenIdOf(const QByteArray& edid, quint32 number)
{
    const auto ids = sysapi::displays::x11::parseEdid(edid);
    return ids ? MakeScreenId(MakeDeviceId(ids->vendor, ids->product, number, ids->serial)) : QString();
}

// Whether the tint on a CRTC is of a brightness above one half (the red channel's top level).
bool bright(const x11::Ramp& r)
{
    return !r.red.isEmpty() && r.red.last() > 0x8000;
}

} // namespace

class TestX11Hotplug : public QObject {
    Q_OBJECT
private:
    dummyxorg::Server server;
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

    // The index of the first write the recorder saw after `after` to DUMMYn's CRTC with a ramp
    // that passes; -1 for none.
    qsizetype writeTo(const x11::GammaRecorder& recorder, int n, qsizetype after,
                      const std::function<bool(const x11::Ramp&)>& passes = nullptr)
    {
        const auto writes = recorder.writes();
        for (qsizetype i = after + 1; i < writes.size(); ++i)
            if (writes[i].crtc == crtcs[n] && (!passes || passes(writes[i].ramp)))
                return i;
        return -1;
    }

    // Waits until the program gave DUMMYn's CRTC the table own back and then tinted it again.
    void expectGivenBackAndTinted(const x11::GammaRecorder& recorder, int n, const x11::Ramp& own)
    {
        qsizetype back = -1;
        QTRY_VERIFY_WITH_TIMEOUT((back = writeTo(recorder, n, -1, [&](const x11::Ramp& r) { return r == own; })) >= 0,
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(writeTo(recorder, n, back, [&](const x11::Ramp& r) { return r != own; }) >= 0, kWait);
    }

    void quitAndExpectOriginals(int outputsUsed)
    {
        quitProgram();
        for (int n = 0; n < outputsUsed; ++n)
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
        QVERIFY(!QFile::exists(keptPath()));
    }

private slots:
    void initTestCase()
    {
        // Xorg takes a configuration and a log file of the caller's own only from root (as CI runs).
        if (!dummyxorg::isAvailable())
            QSKIP("Xorg with a configuration of the test's own needs root");
        QVERIFY2(server.start(QDir::currentPath() + QStringLiteral("/xorg")), "Xorg with the dummy driver did not start (see xorg/xorg.log)");
        qputenv("DISPLAY", server.display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        QVERIFY(x11::hasRandr());
        outputs = x11::outputs();
        crtcs = x11::crtcs();
        QVERIFY(outputs.size() >= 5 && crtcs.size() >= 5);
        QCOMPARE(x11::gammaSize(crtcs[0]), x11::gammaSize(crtcs[4]));
        // A calibrated table of its own on every CRTC.
        const int size = x11::gammaSize(crtcs[0]);
        for (const double exponent : {2.2, 0.8, 1.6, 1.3, 1.9})
            originals.append(x11::powerRamp(size, exponent));
    }

    void init()
    {
        QVERIFY(unplug(1) && unplug(2) && unplug(3) && unplug(4));
        for (int n = 0; n < 5; ++n)
            QVERIFY(x11::setGamma(crtcs[n], originals[n]));
        for (const int n : {1, 2, 4})
            QVERIFY(x11::setEdid(outputs[n], {}));
        QFile::remove(keptPath());
        QFile::remove(QFileInfo(keptPath()).dir().filePath(QStringLiteral("display-numbers.json")));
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

    // Unplugged while tinted, the output gets its own table back on its CRTC at once, and the
    // file no longer keeps it; meanwhile another program may set a table of its own there.
    // Plugged in again, it is tinted once more, and the quit puts back what it showed when it
    // came back: nothing of ours was on it then.
    void anOutputPluggedAgainGetsItsOwnTableBack_data()
    {
        QTest::addColumn<bool>("setMeanwhile");
        QTest::newRow("its own table given back") << false;
        QTest::newRow("a table set by another program meanwhile") << true;
    }
    void anOutputPluggedAgainGetsItsOwnTableBack()
    {
        QFETCH(bool, setMeanwhile);
        QVERIFY(plug(1) && plug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);

        QVERIFY(unplug(1));
        QTRY_COMPARE_WITH_TIMEOUT(x11::gamma(crtcs[1]), originals[1], kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!keptReds().contains(originals[1].red), kWait);
        x11::Ramp shown = originals[1];
        if (setMeanwhile) {
            shown = x11::powerRamp(shown.red.size(), 0.6);
            QVERIFY(x11::setGamma(crtcs[1], shown));
        }

        QVERIFY(plug(1));
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(crtcs[1]) != shown, kWait);
        QVERIFY(tinted(0) && tinted(2));
        QTRY_VERIFY_WITH_TIMEOUT(keptReds().contains(shown.red), kWait);

        quitProgram();
        QCOMPARE(x11::gamma(crtcs[0]), originals[0]);
        QCOMPARE(x11::gamma(crtcs[1]), shown);
        QCOMPARE(x11::gamma(crtcs[2]), originals[2]);
        QVERIFY(!QFile::exists(keptPath()));
    }

    // A monitor that goes gives its CRTC its own table back, so whatever is lit there next, with
    // the program running or after it quit, starts from that table and never takes our tint for
    // its own: the program quit while it is out; another monitor (another serial) plugged in its
    // place; the monitor moved to another connector in one change (the dummy driver gives each
    // output a CRTC of its own, so the new one is lit on another CRTC here).
    void aMonitorThatGoesLeavesNoTintBehind_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("quit while it is out") << "quit";
        QTest::newRow("another monitor in its place") << "another";
        QTest::newRow("moved to another connector") << "moved";
    }
    void aMonitorThatGoesLeavesNoTintBehind()
    {
        QFETCH(QString, then);
        const QByteArray first = x11::makeEdid(0x10ac, 0xa0c4, 1111, "FIRST 24");
        QVERIFY(x11::setEdid(outputs[1], first));
        QVERIFY(plug(1));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1), kWait);
        x11::GammaRecorder recorder;
        QVERIFY(recorder.recording());
        if (then == "quit") {
            QVERIFY(unplug(1));
            QTRY_COMPARE_WITH_TIMEOUT(x11::gamma(crtcs[1]), originals[1], kWait);
        } else if (then == "another") {
            QVERIFY(unplug(1));
            QVERIFY(x11::setEdid(outputs[1], x11::makeEdid(0x10ac, 0xa0c4, 2222, "FIRST 24")));
            QVERIFY(plug(1));
            expectGivenBackAndTinted(recorder, 1, originals[1]);
            if (QTest::currentTestFailed())
                return;
        } else {
            QVERIFY(x11::setEdid(outputs[2], first));
            runXrandr({QStringLiteral("--addmode"), output(2), QStringLiteral("1024x768")});
            QVERIFY(xrandr({QStringLiteral("--output"), output(1), QStringLiteral("--off"), QStringLiteral("--output"),
                            output(2), QStringLiteral("--mode"), QStringLiteral("1024x768"),
                            QStringLiteral("--right-of"), output(0)}));
            QTRY_COMPARE_WITH_TIMEOUT(x11::gamma(crtcs[1]), originals[1], kWait);
            QTRY_VERIFY_WITH_TIMEOUT(tinted(2), kWait);
        }
        quitAndExpectOriginals(3);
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
    // gets its own table back, not the other's; plugged in again, each is tinted and the quit
    // gives each its own.
    void twinMonitorsKeepTheirOwnTables()
    {
        const QByteArray edid = x11::makeEdid(0x10ac, 0xa0c4, 0, "TWIN 24");
        QVERIFY(x11::setEdid(outputs[1], edid) && x11::setEdid(outputs[2], edid));
        QVERIFY(plug(1) && plug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);

        QVERIFY(unplug(1));
        QTRY_COMPARE_WITH_TIMEOUT(x11::gamma(crtcs[1]), originals[1], kWait);
        QVERIFY(tinted(0) && tinted(2));
        QVERIFY(plug(1));
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);
        quitAndExpectOriginals(3);
    }

    // Two monitors of one model (one EDID, serial 0) with settings of their own, one bright and
    // one dim: unplugged both, each takes its own back whichever is plugged in first, as a dock
    // or a switch wakes them in any order; after a restart with only the second one plugged in,
    // that one still shows its own.
    void twinMonitorsKeepTheirSettingsWhicheverComesBackFirst()
    {
        const QByteArray edid = x11::makeEdid(0x10ac, 0xa0c4, 0, "TWIN 27");
        // An output the server never lit loses its EDID when it probes the outputs.
        QVERIFY(plug(2, 0) && plug(4, 2) && unplug(2) && unplug(4));
        QVERIFY(x11::setEdid(outputs[2], edid) && x11::setEdid(outputs[4], edid));
        // Numbered at the first start in the order of the outputs: DUMMY2 takes the EDID's own
        // number, DUMMY4 the next one.
        const QByteArray key = edid.mid(8, 10);
        const quint32 first = sysapi::displays::x11::displayNumberFor(key, {});
        const quint32 second = sysapi::displays::x11::displayNumberFor(key, {first});
        QVERIFY(writeSettings({{screenIdOf(edid, first), 70}, {screenIdOf(edid, second), 30}}));
        QVERIFY(plug(2, 0) && plug(4, 2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && bright(x11::gamma(crtcs[2])) && tinted(4)
                                     && !bright(x11::gamma(crtcs[4])),
                                 kWait);

        QVERIFY(unplug(2) && unplug(4));
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(crtcs[2]) == originals[2] && x11::gamma(crtcs[4]) == originals[4], kWait);
        QVERIFY(plug(4, 0));
        QTRY_VERIFY_WITH_TIMEOUT(tinted(4), kWait);
        QVERIFY2(!bright(x11::gamma(crtcs[4])), "the dim monitor came back first with its twin's settings");
        QVERIFY(plug(2, 4));
        QTRY_VERIFY_WITH_TIMEOUT(tinted(2), kWait);
        QVERIFY(bright(x11::gamma(crtcs[2])));
        QVERIFY(!bright(x11::gamma(crtcs[4])));
        quitProgram();

        QVERIFY(unplug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(4), kWait);
        QVERIFY2(!bright(x11::gamma(crtcs[4])), "after a restart the dim monitor alone took its twin's settings");
        quitProgram();
        for (const int n : {0, 2, 4})
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
    }

    // Two monitors of one model (one EDID, serial 0) are told apart by their connector, and each
    // keeps its own settings there: a second one plugged in on an earlier connector while the
    // program is not running (bought and plugged in while the computer was off) leaves the first
    // its settings and starts from the defaults; with both unplugged, one lit on a connector
    // neither was on (another port of a dock) starts from the defaults, and both back take their
    // own beside it.
    void twinMonitorsKeepTheirSettingsOnTheirConnectors_data()
    {
        QTest::addColumn<bool>("secondWhileNotRunning");
        QTest::newRow("a second one plugged in while the program is not running") << true;
        QTest::newRow("one on a third connector, then both back") << false;
    }
    void twinMonitorsKeepTheirSettingsOnTheirConnectors()
    {
        QFETCH(bool, secondWhileNotRunning);
        const QByteArray edid = x11::makeEdid(0x10ac, 0xa0c4, 0, "TWIN 32");
        // An output the server never lit loses its EDID when it probes the outputs.
        QVERIFY(plug(1, 0) && plug(2, 0) && plug(4, 0) && unplug(1) && unplug(2) && unplug(4));
        QVERIFY(x11::setEdid(outputs[4], edid));
        if (!secondWhileNotRunning)
            QVERIFY(x11::setEdid(outputs[1], edid) && x11::setEdid(outputs[2], edid));
        // The EDID's own number and the next one, as a first start with both gives them in the
        // order of the outputs: a bright monitor and, of twins, a dim one.
        const QByteArray key = edid.mid(8, 10);
        const quint32 first = sysapi::displays::x11::displayNumberFor(key, {});
        const quint32 second = sysapi::displays::x11::displayNumberFor(key, {first});
        QList<QPair<QString, int>> settings{{screenIdOf(edid, first), 70}};
        if (!secondWhileNotRunning)
            settings.append({screenIdOf(edid, second), 30});
        QVERIFY(writeSettings(settings));
        // DUMMY0 carries no EDID: it shows the defaults.
        const auto showsDefaults = [&](int n) {
            return x11::gamma(crtcs[n]).red.last() == x11::gamma(crtcs[0]).red.last();
        };

        QVERIFY(plug(4, 0));
        if (!secondWhileNotRunning)
            QVERIFY(plug(2, 4));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(4) && (secondWhileNotRunning || tinted(2)), kWait);
        const x11::Ramp own4 = x11::gamma(crtcs[4]);
        const x11::Ramp own2 = x11::gamma(crtcs[2]);
        // Alone, it takes the EDID's own number; with its twin on the earlier connector, the next.
        if (secondWhileNotRunning)
            QVERIFY(bright(own4) && !showsDefaults(4));
        else
            QVERIFY(bright(own2) && !showsDefaults(2) && !bright(own4));

        if (secondWhileNotRunning) {
            quitProgram();
            QVERIFY(x11::setEdid(outputs[2], edid));
            QVERIFY(plug(2, 4));
            startProgram();
            QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(2) && tinted(4), kWait);
            QVERIFY2(x11::gamma(crtcs[4]) == own4, "the first monitor lost its settings to the second one");
            QVERIFY2(showsDefaults(2), "the second monitor took the first one's settings");
        } else {
            QVERIFY(unplug(2) && unplug(4));
            QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(crtcs[2]) == originals[2] && x11::gamma(crtcs[4]) == originals[4], kWait);
            QVERIFY(plug(1, 0));
            QTRY_VERIFY_WITH_TIMEOUT(tinted(1), kWait);
            QVERIFY2(showsDefaults(1), "a monitor on a third connector took the settings of one of the twins");
            QVERIFY(plug(2, 1) && plug(4, 2));
            QTRY_VERIFY_WITH_TIMEOUT(tinted(2) && tinted(4), kWait);
            QVERIFY2(x11::gamma(crtcs[4]) == own4 && x11::gamma(crtcs[2]) == own2,
                     "the twins came back with other settings");
            QVERIFY(showsDefaults(1));
        }
        quitProgram();
        for (const int n : {0, 1, 2, 4})
            QCOMPARE(x11::gamma(crtcs[n]), originals[n]);
    }

    // Killed while it tints, the program leaves its tint on the screens; a monitor unplugged
    // before the next start, or another one (another EDID) put on its connector meanwhile, must
    // not keep that tint: the start gives the CRTC the table it had before the program, so a
    // clean quit, and whatever monitor is lit there later, shows that table.
    void aCrashLeavesNoTintOnAConnectorChangedMeanwhile_data()
    {
        QTest::addColumn<bool>("anotherMonitorBeforeTheStart");
        QTest::newRow("unplugged, another monitor plugged in after the start") << false;
        QTest::newRow("another monitor in its place before the start") << true;
    }
    void aCrashLeavesNoTintOnAConnectorChangedMeanwhile()
    {
        QFETCH(bool, anotherMonitorBeforeTheStart);
        const QByteArray other = x11::makeEdid(0x4c2d, 0x7010, 4444, "OTHER 32");
        QVERIFY(x11::setEdid(outputs[1], x11::makeEdid(0x10ac, 0xa0c4, 3333, "FIRST 24")));
        QVERIFY(plug(1));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1), kWait);
        program.kill();
        QVERIFY(program.waitForFinished(kWait));
        QVERIFY(tinted(0) && tinted(1));

        QVERIFY(unplug(1));
        if (anotherMonitorBeforeTheStart) {
            QVERIFY(x11::setEdid(outputs[1], other));
            QVERIFY(plug(1));
        }
        {
            x11::GammaRecorder recorder;
            QVERIFY(recorder.recording());
            startProgram();
            // Running: the monitor still plugged in is tinted again.
            QTRY_VERIFY_WITH_TIMEOUT(writeTo(recorder, 0, -1, [&](const x11::Ramp& r) { return r != originals[0]; }) >= 0,
                                     kWait);
            if (anotherMonitorBeforeTheStart)
                QTRY_VERIFY_WITH_TIMEOUT(writeTo(recorder, 1, -1) >= 0, kWait);
            else
                QTRY_COMPARE_WITH_TIMEOUT(x11::gamma(crtcs[1]), originals[1], kWait);
            quitProgram();
        }
        QCOMPARE(x11::gamma(crtcs[0]), originals[0]);
        QCOMPARE(x11::gamma(crtcs[1]), originals[1]);

        if (!anotherMonitorBeforeTheStart) {
            QVERIFY(x11::setEdid(outputs[1], other));
            QVERIFY(plug(1));
        }
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1), kWait);
        quitProgram();
        QCOMPARE(x11::gamma(crtcs[0]), originals[0]);
        QCOMPARE(x11::gamma(crtcs[1]), originals[1]);
    }

    // Three monitors tinted while a fourth is plugged in and unplugged (the desktop asking for
    // the monitors after each change): of every table the server is given meanwhile, each one
    // for a monitor that stays is its tint; none shows its own table, however briefly.
    void monitorsThatStayKeepTheirTint()
    {
        QVERIFY(plug(1) && plug(2));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(tinted(0) && tinted(1) && tinted(2), kWait);
        QList<x11::Ramp> tints;
        for (int n = 0; n < 3; ++n)
            tints.append(x11::gamma(crtcs[n]));
        x11::GammaRecorder recorder;
        QVERIFY(recorder.recording());
        // Each staying monitor written once more after the change was taken in (the
        // re-application that follows every change): whatever the change brought was recorded.
        const auto writtenAfter = [&](qsizetype changeTakenIn) {
            return writeTo(recorder, 0, changeTakenIn) >= 0 && writeTo(recorder, 1, changeTakenIn) >= 0
                && writeTo(recorder, 2, changeTakenIn) >= 0;
        };
        const auto stayingShowTheirTint = [&] {
            const auto writes = recorder.writes();
            return std::all_of(writes.begin(), writes.end(), [&](const x11::GammaRecorder::Write& w) {
                const qsizetype n = crtcs.indexOf(w.crtc);
                return n < 0 || n > 2 || w.ramp == tints[n];
            });
        };

        QVERIFY(plug(4, 2));
        qsizetype taken = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            (taken = writeTo(recorder, 4, -1, [&](const x11::Ramp& r) { return r != originals[4]; })) >= 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(writtenAfter(taken), kWait);
        QVERIFY(stayingShowTheirTint());
        QVERIFY(unplug(4));
        QTRY_VERIFY_WITH_TIMEOUT(
            (taken = writeTo(recorder, 4, taken, [&](const x11::Ramp& r) { return r == originals[4]; })) >= 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(writtenAfter(taken), kWait);
        QVERIFY(stayingShowTheirTint());
        quitAndExpectOriginals(5);
    }
};

QTEST_GUILESS_MAIN(TestX11Hotplug)
#include "tst_x11hotplug.moc"
