// The monitors' records in a settings file that lists many monitors: each monitor at hand gets
// its own record however long the list, a section never looked up stays as it is, and a file
// near what the reader takes loses the records of the monitors not seen for longest, never
// those connected, twins last, so a save never fails for its length.

#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "monitorfile.h"
#include "settingsfixture.h"
#include "sysapi/testing/clock_driver.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <tuple>

using monitorfile::Monitor;
using monitorfile::monitorId;
using monitorfile::recordLines;

namespace {

const QString kAll = QStringLiteral("screen");
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
constexpr qint64 kDay = 24 * 60 * 60;

// Ids of monitors at hand: they sort after every monitorId(n) of the lists below.
QString atHandId(int n)
{
    return QStringLiteral("screen_fe%1").arg(n, 6, 16, QLatin1Char('0'));
}

int brightness(CSetting& store, const QString& id)
{
    int value = -1;
    store.GetBrightness(id, DM_Health, value);
    return value;
}

KIniWrap::Sections fileSections()
{
    CSetting::WaitForAllSaves();
    KIniWrap ini;
    ini.LoadFile(settingsFile(), KIniWrap::Utf8);
    return ini.ReadAll();
}

qint64 fileSize()
{
    return readSettingsFile().size();
}

// The bytes a monitor's record takes in the file: its section and its line in the list.
qint64 recordBytes(const QString& id, const KIniWrap::Section& section)
{
    qint64 bytes = QStringLiteral("[%1]\n%1=1\n").arg(id).size();
    for (auto it = section.cbegin(); it != section.cend(); ++it)
        bytes += QStringLiteral("%1=%2\n").arg(it.key(), it.value()).size();
    return bytes;
}

// Monitors of no known model.
QList<ConnectedScreen> connected(const QStringList& ids)
{
    QList<ConnectedScreen> screens;
    for (const QString& id : ids)
        screens.append({id, QString()});
    return screens;
}

// A record as a save of this version leaves it.
Monitor seenRecord(const QString& id, int brightness, qint64 lastSeen, const QString& model)
{
    QStringList noted;
    if (lastSeen > 0)
        noted << QStringLiteral("last_seen=%1").arg(lastSeen);
    if (!model.isEmpty())
        noted << QStringLiteral("model=") + model;
    return {id, noted + recordLines(brightness)};
}

} // namespace

class TestScreenRecords : public QObject {
    Q_OBJECT
private slots:
    void init() { removeSettingsFile(); }
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    void eachMonitorAtHandGetsItsOwnRecord_data()
    {
        QTest::addColumn<int>("others");
        QTest::newRow("300 other monitors") << 300;
        QTest::newRow("3,000 other monitors") << 3000;
    }

    // Three monitors set to 30, 50 and 70 % keep them whatever number of monitors sorts before
    // them, after the save and the next start too. The other monitors' sections, never looked
    // up, stay in the file exactly as they were, a key this version does not know included.
    void eachMonitorAtHandGetsItsOwnRecord()
    {
        QFETCH(int, others);
        QList<Monitor> monitors;
        for (int i = 0; i < others; ++i)
            monitors << Monitor {monitorId(quint32(i)), {"mode=5", "health_brightness=40", "lent_to=room 4"}};
        const int own[] = {30, 50, 70};
        QStringList atHand;
        for (int k = 0; k < 3; ++k) {
            atHand << atHandId(k);
            monitors << Monitor {atHand[k], {QStringLiteral("health_brightness=%1").arg(own[k])}};
        }
        QVERIFY(writeSettingsFile(monitorfile::settingsText({"health_brightness=90"}, monitors)));
        const KIniWrap::Sections before = fileSections();

        auto store = loadSettings();
        store->NoteConnectedScreens(connected(atHand));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(brightness(*store, atHand[k]), own[k]);
        QVERIFY(saveAndWait(*store));

        const KIniWrap::Sections after = fileSections();
        QCOMPARE(after.value("screens").size(), others + 4);
        for (int i = 0; i < others; ++i)
            QCOMPARE(after.value(monitorId(quint32(i))), before.value(monitorId(quint32(i))));
        auto restarted = loadSettings();
        for (int k = 0; k < 3; ++k)
            QCOMPARE(brightness(*restarted, atHand[k]), own[k]);
        QCOMPARE(brightness(*restarted, monitorId(quint32(others - 1))), 40);
    }

    // "All monitors" reaches every monitor the file lists, not only those looked up so far.
    void aChangeForAllMonitorsReachesEveryListedMonitor()
    {
        QList<Monitor> monitors;
        for (int i = 0; i < 300; ++i)
            monitors << Monitor {monitorId(quint32(i)), {"mode=9", "health_brightness=40"}};
        QVERIFY(writeSettingsFile(monitorfile::settingsText({}, monitors)));
        auto store = loadSettings();
        store->SetBrightness(kAll, DM_Health, 33);
        store->SetScreenWorkType(kAll, DM_Movie);
        QVERIFY(saveAndWait(*store));
        const KIniWrap::Sections after = fileSections();
        for (int i = 0; i < 300; ++i) {
            QCOMPARE(after.value(monitorId(quint32(i))).value("health_brightness"), QString("33"));
            QCOMPARE(after.value(monitorId(quint32(i))).value("mode"), QString("4"));
        }
    }

    // A monitor's record notes its model and when it was last seen, to within a day, so a start
    // with the file a run left changes nothing. A monitor taken away is noted as seen until
    // then, and one left connected for days as seen at each save.
    void aRecordNotesWhenItsMonitorWasLastSeen()
    {
        const qint64 start = kStart.toSecsSinceEpoch();
        const QString laptop = atHandId(0);
        const QString projector = atHandId(1);
        auto lastSeen = [](const QString& id) { return fileValue(id, "last_seen"); };
        sysapi::testing::clock::setLocalNow(kStart);
        {
            auto store = loadSettings();
            store->NoteConnectedScreens({{laptop, "0a0b0c0d"}, {projector, "1a2b3c4d"}});
            QVERIFY(saveAndWait(*store));
        }
        QCOMPARE(lastSeen(laptop), QString::number(start));
        QCOMPARE(fileValue(projector, "model"), QString("1a2b3c4d"));
        const QByteArray written = readSettingsFile();

        sysapi::testing::clock::advance((kDay - 1) * 1000);
        {
            auto store = loadSettings();
            store->NoteConnectedScreens({{laptop, "0a0b0c0d"}, {projector, "1a2b3c4d"}});
            QVERIFY(saveAndWait(*store));
        }
        QCOMPARE(readSettingsFile(), written);

        sysapi::testing::clock::advance(2 * 1000);
        auto store = loadSettings();
        store->NoteConnectedScreens({{laptop, "0a0b0c0d"}, {projector, "1a2b3c4d"}});
        QVERIFY(saveAndWait(*store));
        QCOMPARE(lastSeen(laptop), QString::number(start + kDay + 1));

        sysapi::testing::clock::advance(3 * kDay * 1000);
        store->NoteConnectedScreens({{laptop, "0a0b0c0d"}});
        QVERIFY(saveAndWait(*store));
        QCOMPARE(lastSeen(projector), QString::number(start + 4 * kDay + 1));
        QCOMPARE(fileValue(projector, "model"), QString("1a2b3c4d"));

        sysapi::testing::clock::advance(5 * kDay * 1000);
        QVERIFY(saveAndWait(*store));
        QCOMPARE(lastSeen(laptop), QString::number(start + 9 * kDay + 1));
        QCOMPARE(lastSeen(projector), QString::number(start + 4 * kDay + 1));
    }

    // A file a few hundred bytes short of what the reader takes: four new monitors show up, so
    // the save needs the room of a few records.
    void aFullFileLosesTheMonitorsNotSeenForLongest_data()
    {
        QTest::addColumn<QString>("twins");
        QTest::addColumn<bool>("legacy");
        // Every other monitor is of a model of its own, or one of a pair; a file of an earlier
        // version notes neither time nor model.
        QTest::newRow("twins seen before every other monitor") << "oldest" << false;
        QTest::newRow("only twins left to drop") << "all" << false;
        QTest::newRow("a file of an earlier version") << "none" << true;
    }

    void aFullFileLosesTheMonitorsNotSeenForLongest()
    {
        QFETCH(QString, twins);
        QFETCH(bool, legacy);
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);

        // Connected monitors seen longer ago than any other, two of them twins.
        const QStringList present {monitorId(0x9000), monitorId(0x9001), monitorId(0x9002)};
        const QList<Monitor> presentRecords {
            seenRecord(present[0], 31, legacy ? 0 : 1000, legacy ? QString() : "c0c0c0c0"),
            seenRecord(present[1], 32, legacy ? 0 : 1000, legacy ? QString() : "d0d0d0d0"),
            seenRecord(present[2], 33, legacy ? 0 : 1000, legacy ? QString() : "d0d0d0d0")};
        const QStringList screenLines {"health_brightness=90"};
        // The others, seen in an order that is not that of their ids; twins by pairs; as many
        // full records as the file takes.
        struct Other {
            QString id;
            bool twin;
            qint64 lastSeen;
        };
        QList<Other> others;
        QList<Monitor> monitors;
        const qint64 target = KIniWrap::kMaxFileSize - 400;
        qint64 bytes = monitorfile::settingsText(screenLines, presentRecords).size();
        for (int i = 0; bytes <= target; ++i) {
            const bool twin = twins == "all" || (twins == "oldest" && i < 40);
            const qint64 rank = (qint64(i) * 1237) % 3001;
            Other o {monitorId(quint32(i)), twin, twin && twins == "oldest" ? 2000 + rank : now - kDay - rank * 60};
            const QString model = twin ? QStringLiteral("f%1").arg(i / 2, 7, 10, QLatin1Char('0'))
                                       : QStringLiteral("e%1").arg(i, 7, 10, QLatin1Char('0'));
            if (legacy)
                o.lastSeen = 0;
            monitors << seenRecord(o.id, 40, o.lastSeen, legacy ? QString() : model);
            bytes += recordBytes(o.id, {}) + monitors.last().lines.join('\n').size() + 1;
            others << o;
        }
        const int count = int(others.size());
        monitors << presentRecords;
        const QByteArray text = monitorfile::settingsTextWithin(screenLines, monitors, target);
        QVERIFY(text.size() > target - 50);
        // Every record whole but the first one or two, which lost their last values.
        QVERIFY(text.contains("custom_night_brightness=90\n[" + monitorId(3).toUtf8() + "]\n"));
        QVERIFY(writeSettingsFile(text));
        const KIniWrap::Sections before = fileSections();
        QCOMPARE(before.value("screens").size(), count + 4);

        QStringList atHand = present;
        for (int k = 0; k < 4; ++k)
            atHand << atHandId(k);
        auto store = loadSettings();
        store->NoteConnectedScreens(connected(atHand));
        store->SetBrightness(atHand[6], DM_Health, 77);
        QVERIFY(saveAndWait(*store));
        QVERIFY(fileSize() <= KIniWrap::kMaxFileSize);

        const KIniWrap::Sections after = fileSections();
        for (int k = 0; k < atHand.size(); ++k)
            QCOMPARE(after.value(atHand[k]).value("health_brightness"), QString::number(k < 3 ? 31 + k : k == 6 ? 77 : 90));
        // The others go in the order of when they were last seen (ties by id), those of a model
        // of their own first; no more than the room needs.
        std::sort(others.begin(), others.end(), [](const Other& a, const Other& b) {
            return std::tie(a.twin, a.lastSeen, a.id) < std::tie(b.twin, b.lastSeen, b.id);
        });
        qsizetype dropped = 0;
        while (dropped < others.size() && !after.contains(others[dropped].id))
            ++dropped;
        QVERIFY(dropped > 0);
        for (qsizetype i = 0; i < others.size(); ++i) {
            const bool gone = i < dropped;
            QVERIFY2(after.contains(others[i].id) != gone, qPrintable(others[i].id));
            QCOMPARE(after.value("screens").contains(others[i].id), !gone);
            if (!gone)
                QCOMPARE(after.value(others[i].id), before.value(others[i].id));
        }
        // Keeping the last one dropped would not have fitted.
        const QString lastDropped = others[dropped - 1].id;
        QVERIFY(fileSize() + recordBytes(lastDropped, before.value(lastDropped)) > KIniWrap::kMaxFileSize);

        // The next start finds every monitor at hand, and a save with nothing new writes nothing.
        const QByteArray written = readSettingsFile();
        auto restarted = loadSettings();
        restarted->NoteConnectedScreens(connected(atHand));
        QCOMPARE(brightness(*restarted, atHand[6]), 77);
        QVERIFY(saveAndWait(*restarted));
        QCOMPARE(readSettingsFile(), written);
    }

    // Only monitors' own sections ever go: a file over the bound for other reasons still fails
    // to save and says why, and keeps its monitors.
    void settingsOtherThanMonitorsAreNeverDropped()
    {
        QList<Monitor> monitors;
        for (int i = 0; i < 10; ++i)
            monitors << seenRecord(monitorId(quint32(i)), 40, 1000, {});
        QVERIFY(writeSettingsFile(monitorfile::settingsText({}, monitors) + "[rest]\nwork_duration=50\n"));
        auto store = loadSettings();
        QVERIFY(store->SetLockWallpaperPath(QString(KIniWrap::kMaxFileSize, QLatin1Char('p'))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be saved.*larger than the reader accepts"));
        QVERIFY(!saveAndWait(*store));
        QCOMPARE(fileSections().value("screens").size(), 11);
        QCOMPARE(loadSettings()->GetWorkDuration(), 50u);
    }
};

QTEST_MAIN(TestScreenRecords)
#include "tst_screenrecords.moc"
