// A start while the running copy is stalled in its quit, on a real X server: the old copy stops
// itself (SIGSTOP) once it has stopped serving, before it puts the displays back, and the new
// copy runs without it and tints the screen itself. When the old copy goes on, its last acts put
// the displays' own tables back and its key grabs go with it; the new copy's tint is then on the
// screen again and its hotkey acts. What the old copy may still be writing is left alone while it
// lives.

#include "core/singleapplication.h"
#include "programprocess.h"
#include "sysapi/testing/x11server_driver.h"
#include "tests/common/localhttpserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTime>

#include <csignal>

namespace x11 = sysapi::testing::x11;

namespace {

using programprocess::dataFolder;

// The schedule with the day around the present hour, so the brightness keys change the values in
// force whatever the time of the run; no location lookup; Ctrl+Alt+D lowers the brightness.
QByteArray settings()
{
    const int hour = QTime::currentTime().hour();
    return QStringLiteral("[screen]\nnew_sunrise2=%1\nnew_sunset2=%2\nauto_location=0\n"
                          "[hotkey]\ndec_brightness_hk=Ctrl+Alt+D\n")
        .arg(((hour + 18) % 24) * 65536)
        .arg(((hour + 6) % 24) * 65536)
        .toUtf8();
}

qint64 sum(const x11::Ramp& r)
{
    qint64 s = 0;
    for (const auto* channel : {&r.red, &r.green, &r.blue})
        for (const quint16 v : *channel)
            s += v;
    return s;
}

// Whether the process is stopped, as the kernel says.
bool isStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end > 0 && line.mid(end + 2, 1) == "T";
}

// The index of the first table after `after` that a client gave the CRTC and that is ramp; -1
// when none is recorded yet.
qsizetype writeOf(const x11::GammaRecorder& recorder, quint32 crtc, const x11::Ramp& ramp, qsizetype after = -1)
{
    const auto writes = recorder.writes();
    for (qsizetype i = after + 1; i < writes.size(); ++i)
        if (writes[i].crtc == crtc && writes[i].ramp == ramp)
            return i;
    return -1;
}

// The table once it has stayed the same for a second: a tint comes in steps.
x11::Ramp settled(quint32 crtc)
{
    x11::Ramp last = x11::gamma(crtc);
    for (int still = 0; still < 10;) {
        QTest::qWait(100);
        const x11::Ramp now = x11::gamma(crtc);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

} // namespace

class TestTakeover : public QObject {
    Q_OBJECT
    LocalHttpServer proxy;

    QProcessEnvironment environment(bool stallInQuit, bool probe) const
    {
        QProcessEnvironment env = programprocess::environment(proxy.origin(), probe);
        if (stallInQuit)
            env.insert("SFL_STALL_IN_QUIT", "1");
        return env;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(x11::hasRandr());
        proxy.setMode(LocalHttpServer::Mode::Close);
    }

    void aStartPastACopyStalledInItsQuitTakesOverOnceItEnds()
    {
        const quint32 crtc = x11::heads().first().crtc;
        const x11::Ramp own = x11::powerRamp(x11::gammaSize(crtc), 0.8);
        QVERIFY(x11::setGamma(crtc, own));
        QVERIFY(QDir().mkpath(dataFolder()));
        QFile file(dataFolder() + "/settings.dat");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(settings()) > 0);
        file.close();

        QProcess old;
        old.setProcessEnvironment(environment(true, false));
        old.start(SFL_SHORTWAITS_APP, {});
        QVERIFY(old.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(x11::showsWindow(old.processId()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(crtc) != own, 30000);
        const x11::Ramp tint = settled(crtc);

        // Stopped in its quit: no longer serving, the displays still tinted, its grabs held.
        QCOMPARE(::kill(pid_t(old.processId()), SIGTERM), 0);
        QByteArray oldSaid;
        QTRY_VERIFY_WITH_TIMEOUT((oldSaid += old.readAllStandardOutput()).contains("stalling"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(isStopped(old.processId()), 30000);
        QVERIFY(!QFile::exists(SingleApplication::socketPathFor(QStringLiteral("app.soflumina.Soflumina"))));
        // What a save of the old copy leaves beside the file while it writes.
        const QStringList saving{dataFolder() + "/settings.dat.saving-Ab12Cd",
                                 dataFolder() + "/display-originals.json.saving-Ab12Cd"};
        for (const QString& path : saving) {
            QFile leftover(path);
            QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("half") == 4);
        }

        // From here on, while the old copy is stopped, every table the screen is given is the
        // new copy's.
        x11::GammaRecorder recorder;
        QVERIFY(recorder.recording());
        QProcess next;
        next.setProcessEnvironment(environment(false, true));
        next.start(SFL_SHORTWAITS_APP, {});
        QVERIFY(next.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += next.readAllStandardOutput()).contains("probe: running"), 30000);
        for (const QString& path : saving)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        // The new copy's own tint has come in its steps (the same values as the old one's) and stays.
        QTRY_VERIFY_WITH_TIMEOUT(writeOf(recorder, crtc, tint) >= 0, 30000);
        QCOMPARE(settled(crtc), tint);
        // Its hotkey's chord is the old copy's until that copy ends, and said to be.
        QByteArray warned;
        QTRY_VERIFY_WITH_TIMEOUT((warned += next.readAllStandardError())
                                     .contains("Global hotkey Ctrl+Alt+D (Decrease brightness) is not active: the copy "
                                               "of sfl_shortwaits_app that is quitting holds it\n"),
                                 30000);

        // The old copy goes on: its last acts put the display's own table back, and the new copy
        // then gives it its tint again.
        const qsizetype stalled = recorder.writes().size() - 1;
        QCOMPARE(::kill(pid_t(old.processId()), SIGCONT), 0);
        QVERIFY(old.waitForFinished(30000));
        QCOMPARE(old.exitStatus(), QProcess::NormalExit);
        QCOMPARE(old.exitCode(), 0);

        qsizetype putBack = -1;
        QTRY_VERIFY_WITH_TIMEOUT((putBack = writeOf(recorder, crtc, own, stalled)) >= 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(writeOf(recorder, crtc, tint, putBack) >= 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(x11::gamma(crtc), tint, 20000);
        // Removed once the old copy has ended, after the hotkeys were taken again.
        for (const QString& path : saving)
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(path), qPrintable(path), 20000);

        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+d")}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(sum(x11::gamma(crtc)) < sum(tint), 20000);

        // What we change we put back: the new copy's quit leaves the display's own table.
        QCOMPARE(::kill(pid_t(next.processId()), SIGTERM), 0);
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        QCOMPARE(x11::gamma(crtc), own);
    }
};

QTEST_MAIN(TestTakeover)
#include "tst_takeover.moc"
