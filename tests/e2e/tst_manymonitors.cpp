// The whole program started on a settings file that lists hundreds or thousands of other
// monitors, met over the years, whose ids sort before those at hand: the built-in panel and two
// monitors of one model, each set to its own brightness and colour temperature, and a monitor
// the file does not know yet. Each start is a process of its own, as a user's start is: the test
// writes the file, then starts this program twice on it, and reads the file after each quit.

#include "programrun.h"

#include "core/kiniwrap.h"
#include "display/displayinfo.h"
#include "display/macdisplayinfoprovider.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/core/monitorfile.h"
#include "tests/display/displayctrlfixture.h"

#include <QStandardPaths>
#include <QTest>

using namespace e2e;
namespace displays = sysapi::testing::displays;
using monitorfile::Monitor;

namespace {

constexpr const char* kStartVariable = "SFL_MANY_MONITORS_START";
const QDateTime kNoon(QDate(2024, 8, 5), QTime(12, 0));

// What each monitor at hand is set to in the file: Health by day. The last is not in the file
// and starts from the all-monitors record.
struct AtHand {
    displays::DisplaySpec spec;
    int kelvin;
    int brightness;
    bool inFile;
};

const QList<AtHand>& atHand()
{
    static const QList<AtHand> monitors = [] {
        displays::DisplaySpec panel;
        panel.vendor = 0x0610;
        panel.model = 0xa050;
        panel.builtin = true;
        displays::DisplaySpec twin;   // two of one model, serial number included
        twin.serial = 808464451;
        displays::DisplaySpec newcomer;
        newcomer.model = 0xd0b9;
        newcomer.serial = 7;
        return QList<AtHand> {{panel, 4200, 30, true}, {twin, 4800, 50, true}, {twin, 5400, 70, true}, {newcomer, 6000, 60, false}};
    }();
    return monitors;
}

// The monitors at hand, as the stand-in shows them; their screen ids, in the same order.
QStringList connectMonitorsAtHand()
{
    displays::clear();
    for (const AtHand& m : atHand())
        displays::addDisplay(m.spec);
    MacDisplayInfoProvider provider;
    QList<DisplayInfo> infos;
    provider.GetDispisplayInfo(true, infos);
    QStringList ids;
    for (const DisplayInfo& info : std::as_const(infos))
        ids << info.screenId;
    return ids;
}

QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/soflumina/settings.dat");
}

KIniWrap settingsRead()
{
    KIniWrap ini;
    ini.LoadFile(settingsFile(), KIniWrap::Utf8);
    return ini;
}

// A file as earlier versions wrote it: every record whole, no time or model noted, the
// schedule and smoothing off so the values reach the monitors at once; as many records whole as
// the reader takes, less a few hundred bytes.
QByteArray settingsFileListing(int others, const QStringList& ids)
{
    QList<Monitor> monitors;
    for (int i = 0; i < others; ++i)
        monitors << Monitor {monitorfile::monitorId(quint32(i)), monitorfile::recordLines(40)};
    for (qsizetype k = 0; k < ids.size(); ++k) {
        if (!atHand()[k].inFile)
            continue;
        QStringList lines = monitorfile::recordLines(atHand()[k].brightness);
        lines.replaceInStrings(QStringLiteral("health_colortemp=5000"), QStringLiteral("health_colortemp=%1").arg(atHand()[k].kelvin));
        monitors << Monitor {ids[k], lines};
    }
    const QStringList screen {QStringLiteral("current_screenid=") + ids.first(), "enablesunset=0", "smooth=0",
                              "auto_location=0", "health_colortemp=6000", "health_brightness=60"};
    return monitorfile::settingsTextWithin(screen, monitors, KIniWrap::kMaxFileSize - 300);
}

// Every monitor at hand shows what it is set to.
bool eachShowsItsOwn(const QList<displays::DisplayNumber>& numbers)
{
    for (qsizetype k = 0; k < numbers.size(); ++k) {
        const displays::Tables expected = DisplayCtrlFixture::expectedTables(atHand()[k].kelvin, atHand()[k].brightness);
        if (!DisplayCtrlFixture::sameTables(displays::tables(numbers[k]), expected))
            return false;
    }
    return true;
}

// This test's own program as a start of the program: see OneStart.
OwnRun startProgram()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStartVariable), QStringLiteral("1"));
    return runOwnProgram(env, {}, 30000);
}

} // namespace

// One start of the program on the file the test wrote: each monitor at hand shows its own
// settings, and the program quits through its menu.
class OneStart : public QObject {
    Q_OBJECT
public:
    explicit OneStart(SingleApplication& app)
        : app(app)
    {
    }

private:
    SingleApplication& app;

private slots:
    void eachMonitorShowsItsOwnSettings()
    {
        LocalEndpoints servers;
        connectMonitorsAtHand();
        const QList<displays::DisplayNumber> numbers = displays::numbers();
        ProgramRun run(app);
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(eachShowsItsOwn(numbers), 20000);
        QCOMPARE(run.exitFromMenu(), 0);
    }
};

class ManyMonitors : public QObject {
    Q_OBJECT
private:
    QStringList ids;

    // Two starts on a file that lists others other monitors before those at hand.
    void twoStarts(int others)
    {
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).absolutePath()));
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(settingsFileListing(others, ids)) > 0);
        file.close();
        const KIniWrap::Sections before = settingsRead().ReadAll();
        QCOMPARE(before.value("screens").size(), others + 4);
        for (const QString& id : std::as_const(ids))
            QVERIFY(monitorfile::monitorId(quint32(others)) < id);

        for (const char* start : {"first start", "restart"}) {
            const OwnRun run = startProgram();
            QVERIFY2(run.exitCode == 0, qPrintable(QStringLiteral("%1: %2").arg(start, run.output)));
            QVERIFY2(!run.output.contains("could not be saved"), qPrintable(run.output));

            // The quit saved: every monitor at hand is in the file with its settings and when it
            // was seen, within what the reader takes.
            QVERIFY(QFileInfo(settingsFile()).size() <= KIniWrap::kMaxFileSize);
            const KIniWrap ini = settingsRead();
            for (qsizetype k = 0; k < ids.size(); ++k) {
                QVERIFY(ini.ReadAll().value("screens").contains(ids[k]));
                QCOMPARE(ini.Read(ids[k], "health_brightness", 0), atHand()[k].brightness);
                QCOMPARE(ini.Read(ids[k], "health_colortemp", 0), atHand()[k].kelvin);
                QVERIFY(ini.Read(ids[k], "last_seen", 0) > 0);
            }
            // The file notes the two monitors of one model as twins, and the panel as no twin.
            QCOMPARE(ini.Read(ids[1], "model", QString()), ini.Read(ids[2], "model", QString()));
            QVERIFY(ini.Read(ids[0], "model", QString()) != ini.Read(ids[1], "model", QString()));
        }

        // Monitors not at hand were never written over. A full file lost only the room the new
        // monitor needed: records of earlier versions note no time, so those with the lowest ids
        // went, the shortest here.
        const KIniWrap::Sections after = settingsRead().ReadAll();
        int kept = 0;
        for (int i = 0; i < others; ++i) {
            const QString id = monitorfile::monitorId(quint32(i));
            if (!after.value("screens").contains(id))
                continue;
            ++kept;
            QCOMPARE(after.value(id), before.value(id));
        }
        if (others < 1000) {
            QCOMPARE(kept, others);
        } else {
            QVERIFY2(kept < others && kept > others - 50, qPrintable(QString::number(kept)));
            QVERIFY(QFileInfo(settingsFile()).size() > KIniWrap::kMaxFileSize - 1000);
        }
    }

private slots:
    void initTestCase() { ids = connectMonitorsAtHand(); }

    void threeHundredOtherMonitors() { twoStarts(300); }
    void threeThousandOtherMonitors() { twoStarts(3000); }
};

int main(int argc, char** argv)
{
    sysapi::testing::clock::setMonotonic(1000000);
    sysapi::testing::clock::setLocalNow(kNoon);

    if (!qEnvironmentVariableIsSet(kStartVariable)) {
        QApplication app(argc, argv);
        ManyMonitors test;
        return QTest::qExec(&test, argc, argv);
    }
    const std::unique_ptr<SingleApplication> app = startApplication(argc, argv);
    if (app->isRunning())
        return app->refusalExitCode();
    OneStart start(*app);
    return QTest::qExec(&start, 1, argv);
}

#include "tst_manymonitors.moc"
