// Mirrored monitors through the controller: the laptop panel as the main display and projectors
// mirroring each other or the panel. Each mirror set is tinted once, through its main monitor,
// with that monitor's settings, also where the set does not hold the main display; and every
// monitor of a set is noted as connected, so a save near what the reader takes keeps its record
// and drops those of monitors not at hand.

#include "displayctrlfixture.h"
#include "tests/core/monitorfile.h"
#include "tests/core/settingsfixture.h"

#include <QTest>

using monitorfile::Monitor;

namespace {

const QDateTime kNow(QDate(2025, 11, 3), QTime(10, 0));
constexpr qint64 kDay = 24 * 60 * 60;

// A monitor at hand: what it is set to for Health by day, and the monitor it mirrors (an index
// into the same list; -1 for none). The panel is not in the file yet and starts from the
// all-monitors record.
struct AtHand {
    drv::DisplaySpec spec;
    int kelvin;
    int brightness;
    int mirrors;
    bool inFile = true;
};

QList<AtHand> monitorsOf(const QString& scenario)
{
    drv::DisplaySpec panel;
    panel.vendor = 0x0610;
    panel.model = 0xa050;
    panel.builtin = true;
    panel.name = QStringLiteral("Built-in Display");
    drv::DisplaySpec projector;
    projector.vendor = 0x4c2d;
    projector.model = 0x0e11;
    projector.name = QStringLiteral("Projector");
    const AtHand atPanel{panel, 6000, 60, -1, false};
    if (scenario == "projectors") {
        drv::DisplaySpec first = projector;
        first.serial = 1111;
        drv::DisplaySpec second = projector;
        second.serial = 2222;
        return {atPanel, {first, 4200, 70, -1}, {second, 5400, 50, 1}};
    }
    projector.serial = 3333;
    return {atPanel, {projector, 4800, 40, 0}};
}

// The file: as many other monitors as the reader takes, less a few hundred bytes, each seen a
// day or more ago; the monitors at hand seen longest ago, so that any of them not noted as
// connected would be the first to go. The schedule and smoothing are off.
QByteArray settingsNearTheBound(const QList<AtHand>& monitors, const QStringList& ids)
{
    const qint64 now = kNow.toSecsSinceEpoch();
    const qint64 target = KIniWrap::kMaxFileSize - 300;
    const auto seen = [](qint64 when) { return QStringList{QStringLiteral("last_seen=%1").arg(when)}; };
    QList<Monitor> atHand;
    for (qsizetype k = 0; k < monitors.size(); ++k) {
        if (!monitors[k].inFile)
            continue;
        QStringList lines = seen(now - 400 * kDay) + monitorfile::recordLines(monitors[k].brightness);
        lines.replaceInStrings(QStringLiteral("health_colortemp=5000"),
                               QStringLiteral("health_colortemp=%1").arg(monitors[k].kelvin));
        atHand << Monitor{ids[k], lines};
    }
    const QStringList screen{"enablesunset=0", "smooth=0", "auto_location=0", "health_colortemp=6000",
                             "health_brightness=60"};
    // Others until the file would pass the target: the cut takes a line or two of values from the
    // first of them, never when it was seen (noted first).
    QList<Monitor> records;
    qint64 bytes = monitorfile::settingsText(screen, atHand).size();
    for (quint32 i = 0; bytes <= target; ++i) {
        records << Monitor{monitorfile::monitorId(i), seen(now - kDay - i * 60) + monitorfile::recordLines(40)};
        bytes += monitorfile::settingsText({}, {records.last()}).size() - monitorfile::settingsText({}, {}).size();
    }
    return monitorfile::settingsTextWithin(screen, records + atHand, target);
}

KIniWrap::Sections fileSections()
{
    CSetting::WaitForAllSaves();
    KIniWrap ini;
    ini.LoadFile(settingsFile(), KIniWrap::Utf8);
    return ini.ReadAll();
}

} // namespace

class TestMirroredDisplays : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sysapi::World::instance().reset();
        drv::clear();
        sysapi::testing::clock::setLocalNow(kNow);
    }

    void eachMirrorSetIsTintedAndKeepsItsRecords_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("two projectors mirroring each other, the panel main") << "projectors";
        QTest::newRow("a projector mirroring the panel") << "projector";
    }
    void eachMirrorSetIsTintedAndKeepsItsRecords()
    {
        QFETCH(QString, scenario);
        const QList<AtHand> monitors = monitorsOf(scenario);
        QList<quint32> numbers;
        QStringList ids;
        for (const AtHand& m : monitors) {
            numbers << drv::addDisplay(m.spec);
            ids << MakeScreenId(MakeDeviceId(m.spec.vendor, m.spec.model, numbers.last(), m.spec.serial));
        }
        for (qsizetype k = 0; k < monitors.size(); ++k)
            if (monitors[k].mirrors >= 0)
                drv::setMirror(numbers[k], numbers[monitors[k].mirrors]);
        QVERIFY(writeSettingsFile(settingsNearTheBound(monitors, ids)));
        const KIniWrap::Sections before = fileSections();
        CSetting::GetInstance()->ReadSettings();

        QList<drv::Tables> shownBefore;
        for (const quint32 n : std::as_const(numbers))
            shownBefore << drv::tables(n);
        {
            DisplayCtrl ctrl;
            ctrl.InitDisplay();
            // The main monitor of each set shows its own settings: the set is tinted once, through
            // it. The others show its picture and are never written.
            for (qsizetype k = 0; k < monitors.size(); ++k) {
                if (monitors[k].mirrors >= 0)
                    continue;
                const drv::Tables expected = DisplayCtrlFixture::expectedTables(monitors[k].kelvin, monitors[k].brightness);
                QTRY_VERIFY_WITH_TIMEOUT(DisplayCtrlFixture::sameTables(drv::tables(numbers[k]), expected), 20000);
            }
            QList<QString> listed;
            ctrl.GetAllScreenIds(listed);
            for (qsizetype k = 0; k < monitors.size(); ++k) {
                QCOMPARE(listed.contains(ids[k]), monitors[k].mirrors < 0);
                if (monitors[k].mirrors >= 0)
                    QCOMPARE(drv::writes(numbers[k]), 0);
            }
            QVERIFY(saveAndWait(*CSetting::GetInstance()));
        }
        // Given back at the end.
        for (qsizetype k = 0; k < monitors.size(); ++k)
            QVERIFY(DisplayCtrlFixture::sameTables(drv::tables(numbers[k]), shownBefore[k]));

        // The save went to the bound: monitors not at hand made room, none of those at hand did,
        // and each of them was noted as seen now, mirrored or not, with its own settings.
        QVERIFY(QFileInfo(settingsFile()).size() <= KIniWrap::kMaxFileSize);
        const KIniWrap::Sections after = fileSections();
        const KIniWrap::Section listedBefore = before.value("screens");
        const KIniWrap::Section listedAfter = after.value("screens");
        int othersDropped = 0;
        for (auto it = listedBefore.cbegin(); it != listedBefore.cend(); ++it)
            othersDropped += !ids.contains(it.key()) && !listedAfter.contains(it.key());
        QVERIFY(othersDropped > 0);
        for (qsizetype k = 0; k < monitors.size(); ++k) {
            const KIniWrap::Section record = after.value(ids[k]);
            QVERIFY2(listedAfter.contains(ids[k]), qPrintable(ids[k]));
            QCOMPARE(record.value("health_brightness"), QString::number(monitors[k].brightness));
            QCOMPARE(record.value("health_colortemp"), QString::number(monitors[k].kelvin));
            QCOMPARE(record.value("last_seen"), QString::number(kNow.toSecsSinceEpoch()));
            QVERIFY(!record.value("model").isEmpty());
        }
    }
};

QTEST_MAIN(TestMirroredDisplays)
#include "tst_mirroreddisplays.moc"
