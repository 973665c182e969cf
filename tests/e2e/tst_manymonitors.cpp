// The whole program started on a settings file that lists hundreds or thousands of other
// monitors, met over the years, whose ids sort before those at hand: the built-in panel and two
// monitors of one model, each set to its own brightness and colour temperature, and a monitor
// the file does not know yet. Each start is a process of its own, as a user's start is: the test
// writes the file, then starts this program on it, and reads the file after each quit. While one
// start runs, the file is removed, damaged, cut short or replaced by a folder, and the user
// changes a value: what is saved still lists every monitor. A file cut short before a start
// still gives each monitor its own settings.

#include "programrun.h"

#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "display/displayinfo.h"
#include "display/macdisplayinfoprovider.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/core/monitorfile.h"
#include "tests/display/displayctrlfixture.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace e2e;
namespace displays = sysapi::testing::displays;
using monitorfile::Monitor;

namespace {

// Set for a start of the program: "1", or what happens to the file while it runs.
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

// Each wait of a start (the monitors showing their settings, a change reaching them and the
// file): seconds on a busy machine.
constexpr int kStartWaitMs = 30000;
// What the program's starts of one part of this test (each part one test function) may take
// together, their quits included (on a busy machine the save of a large file takes ten seconds
// or more): within the part's own time, so a start that hangs is told before the part is cut.
constexpr int kStartsOfAPartMs = 240000;

// This test's own program as a start of the program: see OneStart. A part that starts it
// `starts` times gives each start its share of the time.
OwnRun startProgram(int starts, const QString& meanwhile = QStringLiteral("1"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStartVariable), meanwhile);
    return runOwnProgram(env, {}, kStartsOfAPartMs / starts);
}

// What a damaged file holds: nothing a reader takes for text.
const QByteArray kDamaged(4096, '\0');
// How many bytes a file cut short lost at its end: the end of the list of monitors, where the
// monitors at hand are named.
constexpr qint64 kCut = 200;
// What a folder in the file's place holds.
const QByteArray kNotes("the user's");

// Writes the file listing others other monitors, and answers its sections.
KIniWrap::Sections writeListingFile(int others, const QStringList& ids)
{
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile file(settingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(settingsFileListing(others, ids)) <= 0)
        return {};
    file.close();
    return settingsRead().ReadAll();
}

} // namespace

// One start of the program on the file the test wrote: each monitor at hand shows its own
// settings; when asked, the file is removed or damaged and the user dims the panel from the
// menu-bar menu; the program quits through its menu.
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
        const QStringList ids = connectMonitorsAtHand();
        const QList<displays::DisplayNumber> numbers = displays::numbers();
        ProgramRun run(app);
        run.start();
        QVERIFY2(QTest::qWaitFor([&] { return eachShowsItsOwn(numbers); }, kStartWaitMs),
                 "the monitors do not show their own settings");

        const QString meanwhile = qEnvironmentVariable(kStartVariable);
        if (meanwhile != QLatin1String("1")) {
            // The saves of the start are on disk first, so none of them lands after what the
            // file goes through.
            CSetting* settings = CSetting::GetInstance();
            QVERIFY(settings->WaitForSaved());
            const KIniWrap::Sections before = settingsRead().ReadAll();
            if (meanwhile == QLatin1String("removed")) {
                QVERIFY(QFile::remove(settingsFile()));
            } else if (meanwhile == QLatin1String("cut short")) {
                QVERIFY(QFile::resize(settingsFile(), QFileInfo(settingsFile()).size() - kCut));
            } else if (meanwhile == QLatin1String("folder")) {
                QVERIFY(QFile::remove(settingsFile()));
                QVERIFY(QDir().mkpath(settingsFile()));
                QFile notes(settingsFile() + QStringLiteral("/notes"));
                QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write(kNotes) == kNotes.size());
            } else {
                QFile file(settingsFile());
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QVERIFY(file.write(kDamaged) == kDamaged.size());
            }
            const quint64 saves = settings->SaveRequestCount();
            QVERIFY(chooseInMenuBar({QStringLiteral("Brightness"), QStringLiteral("50%")}));
            const displays::Tables dimmed = DisplayCtrlFixture::expectedTables(atHand()[0].kelvin, 50);
            QVERIFY2(QTest::qWaitFor([&] { return DisplayCtrlFixture::sameTables(displays::tables(numbers[0]), dimmed); },
                                     kStartWaitMs),
                     "the panel was not dimmed");
            QVERIFY2(QTest::qWaitFor([&] { return settings->SaveRequestCount() > saves; }, kStartWaitMs),
                     "the change was not saved");
            QVERIFY(settings->WaitForSaved());
            // The save of that change lists every monitor, each as the start read it.
            const KIniWrap::Sections after = settingsRead().ReadAll();
            const KIniWrap::Section listed = before.value("screens");
            for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
                QVERIFY(after.value("screens").contains(it.key()));
                if (it.key() != QLatin1String("screen") && !ids.contains(it.key()))
                    QCOMPARE(after.value(it.key()), before.value(it.key()));
            }
        }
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
        auto cleanUp = qScopeGuard([] { monitorfile::removeFileAndKeptCopies(settingsFile()); });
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
            const OwnRun run = startProgram(2);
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

    void theFileGoesWhileTheProgramRuns_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("removed") << "removed";
        QTest::newRow("damaged") << "damaged";
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("a folder in its place") << "folder";
    }
    // The file removed, damaged, cut short or replaced by a folder while the program runs, then a
    // change: the file saved lists the 300 other monitors with their settings, the panel dimmed,
    // what was in the file's place kept aside and told.
    void theFileGoesWhileTheProgramRuns()
    {
        QFETCH(QString, meanwhile);
        // Pass or fail, the next row starts from nothing: a copy left would be taken for its own.
        auto cleanUp = qScopeGuard([] { monitorfile::removeFileAndKeptCopies(settingsFile()); });
        const KIniWrap::Sections before = writeListingFile(300, ids);
        QCOMPARE(before.value("screens").size(), 300 + 4);
        const OwnRun run = startProgram(4, meanwhile);   // a start for each row
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(!run.output.contains("could not be saved"), qPrintable(run.output));

        const KIniWrap ini = settingsRead();
        QCOMPARE(ini.ReadAll().value("screens").size(), 300 + 5);
        for (int i = 0; i < 300; ++i) {
            const QString id = monitorfile::monitorId(quint32(i));
            QCOMPARE(ini.ReadAll().value(id), before.value(id));
        }
        QCOMPARE(ini.Read(ids[0], "health_brightness", 0), 50);
        for (qsizetype k = 1; k < ids.size(); ++k)
            QCOMPARE(ini.Read(ids[k], "health_brightness", 0), atHand()[k].brightness);

        QDir folder(QFileInfo(settingsFile()).absolutePath());
        const QStringList kept = folder.entryList({"settings.dat.unreadable-*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
        if (meanwhile == "cut short" || meanwhile == "folder") {
            QVERIFY2(kept.size() == 1, qPrintable(run.output));
            const QString told = meanwhile == "folder" ? "could not be read: it is a folder; "
                                                       : "was cut short: its list of monitors misses ";
            QVERIFY2(run.output.contains(told), qPrintable(run.output));
            // What the new file holds is told, not only what the cut one held.
            const QString written = meanwhile == "folder"
                ? QString()
                : QStringLiteral(" with every setting the program holds and 304 monitors' records");
            QVERIFY2(run.output.contains("it is kept as " + folder.filePath(kept.first()) + " and a new one is written" + written),
                     qPrintable(run.output));
            if (meanwhile == "folder") {
                QFile notes(folder.filePath(kept.first() + "/notes"));
                QVERIFY(notes.open(QIODevice::ReadOnly));
                QCOMPARE(notes.readAll(), kNotes);
            }
            QVERIFY(meanwhile == "folder" ? QDir(folder.filePath(kept.first())).removeRecursively() : folder.remove(kept.first()));
        } else if (meanwhile == "damaged") {
            QVERIFY2(kept.size() == 1, qPrintable(run.output));
            QVERIFY2(run.output.contains("could not be read: it is not text; it is kept as " + folder.filePath(kept.first())
                                         + " and a new one is written"),
                     qPrintable(run.output));
            QFile copy(folder.filePath(kept.first()));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), kDamaged);
            QVERIFY(folder.remove(kept.first()));
        } else {
            QVERIFY(kept.isEmpty());
        }
    }

    // A file the program wrote, cut short before a start: its list of monitors lost the lines of
    // the monitors at hand. The start still shows each monitor its own settings (the start's own
    // test checks it) and says what it recovered; the file saved lists every monitor with its
    // settings again, and the file found is kept aside.
    void aFileCutShortBeforeAStart()
    {
        auto cleanUp = qScopeGuard([] { monitorfile::removeFileAndKeptCopies(settingsFile()); });
        const KIniWrap::Sections before = writeListingFile(300, ids);
        QCOMPARE(before.value("screens").size(), 300 + 4);
        const OwnRun first = startProgram(2);
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        const KIniWrap::Sections written = settingsRead().ReadAll();
        QVERIFY(QFile::resize(settingsFile(), QFileInfo(settingsFile()).size() - kCut));
        for (const QString& id : std::as_const(ids))
            QVERIFY(!settingsRead().ReadAll().value("screens").contains(id));

        const OwnRun run = startProgram(2);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QDir folder(QFileInfo(settingsFile()).absolutePath());
        const QStringList kept = folder.entryList({"settings.dat.unreadable-*"}, QDir::Files);
        QVERIFY2(kept.size() == 1, qPrintable(run.output));
        QVERIFY2(run.output.contains(QRegularExpression(
                     "was cut short: its list of monitors misses \\d+ of the 304 records it holds; the settings before "
                     "the cut were recovered, with 304 monitors' records; it is kept as "
                     + QRegularExpression::escape(folder.filePath(kept.first()))
                     + " and a new one is written with every setting the program holds and 304 monitors' records")),
                 qPrintable(run.output));
        const KIniWrap ini = settingsRead();
        QCOMPARE(ini.ReadAll().value("screens").size(), 300 + 5);
        for (int i = 0; i < 300; ++i) {
            const QString id = monitorfile::monitorId(quint32(i));
            QCOMPARE(ini.ReadAll().value(id), written.value(id));
        }
        for (qsizetype k = 0; k < ids.size(); ++k) {
            QCOMPARE(ini.Read(ids[k], "health_brightness", 0), atHand()[k].brightness);
            QCOMPARE(ini.Read(ids[k], "health_colortemp", 0), atHand()[k].kelvin);
            QCOMPARE(ini.Read(ids[k], "last_seen", QString()), written.value(ids[k]).value("last_seen"));
        }
        QVERIFY(folder.remove(kept.first()));
    }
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
