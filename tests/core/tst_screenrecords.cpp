// The monitors' records in a settings file that lists many monitors: each monitor at hand gets
// its own record however long the list, a save writes every record read at the start also when
// the file has gone or was damaged since, a section that holds what was read stays as it is, a
// file cut short keeps every record whose section is left and is told, and a file near what the
// reader takes loses what was seen longest ago (sections of no monitor, then the records of the
// monitors not seen for longest), never those connected, twins last, so a save never fails for
// its length.

#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "monitorfile.h"
#include "settingsfixture.h"
#include "sysapi/testing/clock_driver.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <memory>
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

// Records made by make(0), make(1)... after the file made of screenLines and first, until
// together they take all but about room bytes of what the reader takes.
QList<Monitor> recordsFilling(const QStringList& screenLines, const QList<Monitor>& first, qint64 room,
                              const std::function<Monitor(int)>& make)
{
    QList<Monitor> made;
    qint64 bytes = monitorfile::settingsText(screenLines, first).size();
    for (int i = 0; bytes <= KIniWrap::kMaxFileSize - room; ++i) {
        made << make(i);
        bytes += recordBytes(made.last().id, {}) + made.last().lines.join('\n').size() + 1;
    }
    return made;
}

// The record a section holds.
ScreenData screenRecordFrom(const KIniWrap::Section& section)
{
    ScreenData data;
    for (int i = 0; i < ScreenData::kFieldCount; ++i)
        data[i] = KIniWrap::Read(section, ScreenData::KeyName(i), ScreenData::DefaultValue(i));
    return data;
}

// The ids, and of those the ones not in sections.
QStringList idsOf(const QList<Monitor>& monitors)
{
    QStringList ids;
    for (const Monitor& m : monitors)
        ids << m.id;
    return ids;
}

QStringList goneFrom(const KIniWrap::Sections& sections, const QStringList& ids)
{
    QStringList gone;
    for (const QString& id : ids)
        if (!sections.contains(id))
            gone << id;
    return gone;
}

// Removes whatever is at the settings file's name and the copies of it kept aside, files and
// folders; false when one stays.
bool removeSettingsAndKeptCopies()
{
    CSetting::WaitForAllSaves();
    return monitorfile::removeFileAndKeptCopies(settingsFile());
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

    void aSaveWritesEveryRecordReadAtTheStart_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("told");   // what follows "Settings file <path> "
        // What the new file holds, said where the file lost what the program holds.
        const QString holds = "a new one is written with every setting the program holds, 302 monitors' records and 4 keys "
                              "it does not know";
        const QString keptAs = "; it is kept as .*/settings\\.dat\\.unreadable-20260302T090000Z and ";
        // Removed to reset the settings, maybe: the user is told how that is done.
        QTest::newRow("the file removed") << "removed"
                                          << "was removed while the program ran; " + holds
                + "; to reset every setting, quit the program, then remove it$";
        QTest::newRow("the file emptied") << "emptied" << "was emptied while the program ran; " + holds + "$";
        QTest::newRow("only a byte-order mark left") << "byte-order mark" << "was emptied while the program ran; " + holds + "$";
        QTest::newRow("the file damaged past reading")
            << "not text" << "could not be read: it is not text" + keptAs + "a new one is written$";
        QTest::newRow("the file cut short within a line")
            << "cut short" << "was cut short: it ends within its section \\[screen_[0-9a-f]{8}\\], after \\d+ of the \\d+ "
                              "bytes it held; the settings before the cut were recovered, with \\d+ monitors' records"
                   + keptAs + holds + "$";
        // Its shape shows nothing: what is left ends with a whole section.
        QTest::newRow("the file cut at a line's end")
            << "cut at a line's end"
            << "was cut short: it ends within its section \\[screen_00000063\\], after \\d+ of the \\d+ bytes it held; the "
               "settings before the cut were recovered, with 100 monitors' records"
                   + keptAs + holds + "$";
        QTest::newRow("a folder in the file's place")
            << "folder" << "could not be read: it is a folder" + keptAs + "a new one is written$";
        QTest::newRow("a link to nothing in its place")
            << "link to nothing" << "is a link to .*/dotfiles/settings\\.ini, which leads to no file since the program read it; "
                   + holds + "$";
        QTest::newRow("a link into three missing folders in its place")
            << "link into missing folders"
            << "is a link to .*/dotfiles/a/b/c/settings\\.ini, which leads to no file since the program read it; the folders "
               "(.*/dotfiles/a), \\1/b and \\1/b/c are made, readable by you only, and "
                   + holds + "$";
    }

    // What happens to the file while the program runs: the next save writes every record the
    // start read, with its values, its model and when it was last seen, as it writes every
    // other setting, and every key it does not know (a later version's, a section by hand) as
    // read; what happened is told, and a file that holds part of what was read is kept aside.
    void aSaveWritesEveryRecordReadAtTheStart()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        const QString elsewhere = QDir::cleanPath(settingsFolder() + "/../dotfiles");
        auto cleanUp = qScopeGuard([&elsewhere] {
            removeSettingsAndKeptCopies();
            QDir(elsewhere).removeRecursively();
        });
        QList<Monitor> monitors;
        for (int i = 0; i < 300; ++i)
            monitors << seenRecord(monitorId(quint32(i)), 10 + i % 90, now - (2 + i) * kDay,
                                   QStringLiteral("c%1").arg(i, 7, 10, QLatin1Char('0')));
        monitors[5].lines << "zz_later=3";
        const QStringList atHand {atHandId(0), atHandId(1)};
        monitors << seenRecord(atHand[0], 55, now, "a0a0a0a0");
        QVERIFY(writeSettingsFile(monitorfile::settingsText({"health_brightness=90", "zz_later=7"}, monitors)
                                  + "[mine]\nnote=keep me\nwhy=to remember\n"));
        const QByteArray text = readSettingsFile();
        const KIniWrap::Sections before = fileSections();

        auto store = loadSettings();
        store->NoteConnectedScreens(connected(atHand));
        if (meanwhile == "removed") {
            removeSettingsFile();
        } else if (meanwhile == "emptied") {
            QVERIFY(writeSettingsFile(QByteArray()));
        } else if (meanwhile == "byte-order mark") {
            QVERIFY(writeSettingsFile("\xEF\xBB\xBF"));
        } else if (meanwhile == "not text") {
            QVERIFY(writeSettingsFile(QByteArray(4096, '\0')));
        } else if (meanwhile == "folder") {
            removeSettingsFile();
            QVERIFY(QDir().mkpath(settingsFile()));
            QVERIFY(writeFileAt(settingsFile() + "/notes", "the user's"));
        } else if (meanwhile == "cut at a line's end") {
            QVERIFY(writeSettingsFile(text.left(text.indexOf("[" + monitorId(100).toUtf8() + "]"))));
        } else if (meanwhile.startsWith("link")) {
            removeSettingsFile();
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link(meanwhile == "link to nothing" ? "../dotfiles/settings.ini" : "../dotfiles/a/b/c/settings.ini",
                                settingsFile()));
        } else {
            QVERIFY(writeSettingsFile(text.left(text.size() / 3)));
        }
        const QByteArray found = QFileInfo(settingsFile()).isFile() ? readSettingsFile() : QByteArray();
        const SettingsWarnings warnings;
        store->SetBrightness(atHand[1], DM_Health, 66);
        QVERIFY(saveAndWait(*store));
        SFL_VERIFY_SETTINGS_WARNINGS(warnings, "^Settings file .*/settings\\.dat " + told);
        // Told once: the next save finds the file it wrote.
        store->SetBrightness(atHand[1], DM_Health, 67);
        QVERIFY(saveAndWait(*store));
        SFL_VERIFY_SETTINGS_WARNINGS(warnings, "^Settings file .*/settings\\.dat " + told);
        QDir folder(QFileInfo(settingsFile()).absolutePath());
        if (told.contains("kept as") && meanwhile != "folder")
            QCOMPARE(readFileAt(folder.filePath("settings.dat.unreadable-20260302T090000Z")), found);
        else if (!told.contains("kept as"))
            QCOMPARE(folder.entryList({"settings.dat.*"}, QDir::AllEntries | QDir::System | QDir::Hidden), QStringList());
        if (meanwhile.startsWith("link"))
            QVERIFY(QFileInfo(settingsFile()).isSymLink());

        // The keys it does not know are written back as read.
        const KIniWrap::Sections after = fileSections();
        QCOMPARE(after.value("screen").value("zz_later"), QString("7"));
        QCOMPARE(after.value(monitorId(5)).value("zz_later"), QString("3"));
        QCOMPARE(after.value("mine"), (KIniWrap::Section {{"note", "keep me"}, {"why", "to remember"}}));

        // Each record reads back as it was; what a section that is still there holds of it stays.
        QCOMPARE(after.value("screens").size(), 300 + 3);
        auto restarted = loadSettings();
        for (const QString& id : idsOf(monitors)) {
            QVERIFY(restarted->GetScreenData(id) == screenRecordFrom(before.value(id)));
            QCOMPARE(after.value(id).value("last_seen"), before.value(id).value("last_seen"));
            QCOMPARE(after.value(id).value("model"), before.value(id).value("model"));
        }
        QCOMPARE(brightness(*restarted, atHand[1]), 67);
        if (meanwhile == "folder")
            QCOMPARE(readFileAt(folder.filePath("settings.dat.unreadable-20260302T090000Z/notes")), QByteArray("the user's"));
    }

    void aFileCutShortKeepsWhatItHolds_data()
    {
        QTest::addColumn<QString>("where");
        // <missed> records the list misses of <records>, the last <section>, <left> of the <all> bytes
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("running");
        const QString list = "its list of monitors misses <missed> of the <records> it holds";
        const QString section = "it ends within its section [<section>]";
        const QString start = "it ends within its section [<section>], after <left> of the <all> bytes it held";
        const struct {
            const char* name;
            const char* where;
            QString how;
            bool runningOnly = false;
        } cuts[] = {
            {"inside [screens]", "screens", list},
            {"inside [screens], in its last id", "last id", list},
            {"inside a record", "record", list + ", and " + section},
            // A number cut short is not taken: 3 of 33, 9 of 90.
            {"inside a record, in a value", "record's value", list + ", and " + section},
            {"inside [screen], in a value", "screen's value", section},
            {"inside [rest], in a key", "rest's key", section},
            {"inside [rest], at a line's end", "rest, line's end", section},
            // The only damage: the list's last line lost its value.
            {"inside its very last value", "last value", "its last line is cut"},
            // Cuts at a line's end after every key a save writes in the section, so the shape of
            // what is left shows nothing: only the start of what the program read tells them.
            {"inside [rest], before the keys of a later version", "rest, before later keys", start, true},
            {"after the section by hand", "after the hand's", start, true},
        };
        for (const auto& cut : cuts) {
            if (!cut.runningOnly)
                QTest::addRow("%s, before a start", cut.name) << cut.where << cut.how << false;
            QTest::addRow("%s, while the program runs", cut.name) << cut.where << cut.how << true;
        }
    }

    // A file the program wrote (a hundred monitors, the one at hand at 33 % and 6500 K, keys of a
    // later version and a section by hand) cut short before a start or while the program runs.
    // A start reads every record whose section is left, found by its own section where the list
    // misses it, with its values and when it was last seen as stored, and every setting before
    // the cut; a number cut short is not taken. The first save tells what was recovered and what
    // the new file holds, keeps the file as it found it aside, and writes every record and
    // setting it holds, each record listed, and every key it does not know that it read; the
    // next start finds it whole.
    void aFileCutShortKeepsWhatItHolds()
    {
        QFETCH(QString, where);
        QFETCH(QString, how);
        QFETCH(bool, running);
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        auto cleanUp = qScopeGuard([] { removeSettingsAndKeptCopies(); });
        const QString atHand = monitorId(0x10);
        QList<Monitor> monitors {seenRecord(atHand, 90, now, "a0a0a0a0")};
        for (int i = 0; i < 100; ++i)
            monitors << seenRecord(monitorId(quint32(0x1000 + i)), 10 + i % 90, now - (2 + i) * kDay,
                                   QStringLiteral("c%1").arg(i, 7, 10, QLatin1Char('0')));
        // Keys the program does not know, where the cuts in [rest] lose them: a later version's,
        // at the end of its own section, and a hand's section after it.
        QByteArray unknown = "[rest_notes]\nwho=me\nwhy=to remember\n[rest]\n";
        for (int i = 0; i < 30; ++i)
            unknown += QByteArray("zz_later_") + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        QVERIFY(writeSettingsFile(monitorfile::settingsText({}, monitors) + unknown));
        {
            auto store = loadSettings();
            store->NoteConnectedScreens(connected({atHand}));
            store->SetBrightness(atHand, DM_Health, 33);
            store->SetColorTemp(atHand, DM_Health, 6500);
            store->SetLang("de_DE");
            store->Enable24Format(false);
            store->SetWorkDuration(50);
            QVERIFY(saveAndWait(*store));
        }
        const QByteArray full = readSettingsFile();
        const auto after = [&full](const char* text, qsizetype from = 0) {
            const qsizetype at = full.indexOf(text, from);
            return at < 0 ? at : at + qsizetype(qstrlen(text));
        };
        const qsizetype cutAt = where == "screens"          ? full.size() - 200
                                : where == "last id"        ? full.lastIndexOf("\nscreen_") + 5
                                : where == "record"         ? full.size() * 6 / 10
                                : where == "record's value" ? after("\nhealth_brightness=3", after("[" + atHand.toUtf8() + "]\n"))
                                : where == "screen's value" ? after("\nhealth_brightness=9", after("[screen]\n"))
                                : where == "rest's key"     ? after("\nlong_delay=") - 4
                                : where == "last value"     ? full.size() - 2
                                : where == "rest, before later keys" ? after("\nwork_duration=50\n")
                                : where == "after the hand's"        ? after("\nwhy=to remember\n")
                                                            : after("\nlong_delay=4\n");
        QVERIFY(cutAt > 0);
        const QByteArray cut = full.left(cutAt);
        QCOMPARE(cut.endsWith('\n'), where.contains(", line's end") || where.contains("later keys") || where.contains("hand's"));

        // What the file still holds: its whole lines. A line of the list cut in its value still
        // names its record.
        KIniWrap left;
        left.Parse(QString::fromUtf8(cut.left(cut.lastIndexOf('\n') + 1)));
        const KIniWrap::Sections held = left.ReadAll();
        KIniWrap named;
        named.Parse(QString::fromUtf8(cut));
        KIniWrap whole;
        whole.Parse(QString::fromUtf8(full));
        qsizetype records = 0;
        qsizetype missed = 0;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            if (it.key() == kAll || !ScreenData::IsValidScreenId(it.key()))
                continue;
            ++records;
            if (!named.ReadAll().value("screens").contains(it.key()))
                ++missed;
        }
        const qsizetype header = cut.lastIndexOf("\n[") + 2;
        const QString lastSection = QString::fromUtf8(cut.mid(header, cut.indexOf(']', header) - header));
        const auto monitorRecords = [](qsizetype count) {
            return count == 0 ? QStringLiteral("no monitor's record")
                   : count == 1 ? QStringLiteral("1 monitor's record")
                                : QStringLiteral("%1 monitors' records").arg(count);
        };
        // What a start reads: before the cut, what the file still holds; while it runs, all.
        const KIniWrap::Sections read = running ? whole.ReadAll() : held;
        // The new file holds every record read, and the monitor at hand's.
        QSet<QString> kept {atHand};
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            if (it.key() != kAll && ScreenData::IsValidScreenId(it.key()))
                kept.insert(it.key());
        // Every key it does not know that the start read.
        KIniWrap unknownKeys;
        unknownKeys.Parse(QString::fromUtf8(unknown));
        const KIniWrap::Sections notKnown = unknownKeys.ReadAll();
        qsizetype notKnownRead = 0;
        for (auto s = notKnown.cbegin(); s != notKnown.cend(); ++s)
            for (auto k = s->cbegin(); k != s->cend(); ++k)
                notKnownRead += read.value(s.key()).contains(k.key()) ? 1 : 0;
        const QString told = QStringLiteral("^Settings file .*/settings\\.dat was cut short: ")
            + QRegularExpression::escape(QString(how)
                                             .replace("<missed>", QString::number(missed))
                                             .replace("<records>", records == 1 ? QStringLiteral("1 record")
                                                                                : QStringLiteral("%1 records").arg(records))
                                             .replace("<section>", lastSection)
                                             .replace("<left>", QString::number(cut.size()))
                                             .replace("<all>", QString::number(full.size())))
            + QStringLiteral("; the settings before the cut were recovered, with ") + monitorRecords(records)
            + QStringLiteral("; it is kept as .*/settings\\.dat\\.unreadable-20260302T090000Z and a new one is written "
                             "with every setting the program holds")
            + (notKnownRead == 0 ? QStringLiteral(" and ") + monitorRecords(kept.size())
                                 : QStringLiteral(", %1 and %2 keys it does not know").arg(monitorRecords(kept.size())).arg(notKnownRead))
            + QLatin1Char('$');

        std::unique_ptr<LoadedSetting> store;
        if (running) {
            store = loadSettings();
            QVERIFY(writeSettingsFile(cut));
        } else {
            QVERIFY(writeSettingsFile(cut));
            store = loadSettings();
        }
        store->NoteConnectedScreens(connected({atHand}));
        QVERIFY(store->GetScreenData(atHand) == screenRecordFrom(read.value(read.contains(atHand) ? atHand : kAll)));
        QCOMPARE(store->GetLang(), read.value("common").value("lang", "en_us"));
        QCOMPARE(store->IsEnable24Format(), read.value("rest").value("24_format", "1") == "1");
        QCOMPARE(store->GetWorkDuration(), read.value("rest").value("work_duration", "25").toUInt());
        const SettingsWarnings warnings;
        store->SetFocusHeight(120);
        QVERIFY(saveAndWait(*store));
        SFL_VERIFY_SETTINGS_WARNINGS(warnings, told);

        QCOMPARE(readFileAt(settingsFolder() + "/settings.dat.unreadable-20260302T090000Z"), cut);
        const KIniWrap::Sections saved = fileSections();
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            if (it.key() == kAll || !ScreenData::IsValidScreenId(it.key()))
                continue;
            QVERIFY2(saved.value("screens").contains(it.key()), qPrintable(it.key()));
            QVERIFY2(screenRecordFrom(saved.value(it.key())) == screenRecordFrom(it.value()), qPrintable(it.key()));
            // The monitor at hand is seen now.
            if (it.key() == atHand)
                continue;
            QCOMPARE(saved.value(it.key()).value("last_seen"), it.value().value("last_seen"));
            QCOMPARE(saved.value(it.key()).value("model"), it.value().value("model"));
        }
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            QVERIFY2(it.key() == kAll || !ScreenData::IsValidScreenId(it.key()) || saved.value("screens").contains(it.key()),
                     qPrintable(it.key()));
        QCOMPARE(saved.value("focus").value("height"), QString("120"));
        // Every key it does not know that the start read stays.
        for (auto s = notKnown.cbegin(); s != notKnown.cend(); ++s)
            for (auto k = s->cbegin(); k != s->cend(); ++k)
                if (read.value(s.key()).contains(k.key()))
                    QVERIFY2(saved.value(s.key()).value(k.key()) == k.value(), qPrintable(s.key() + '/' + k.key()));

        // The next start finds nothing to tell, and its save nothing to change.
        const QByteArray written = readSettingsFile();
        auto restarted = loadSettings();
        QVERIFY(saveAndWait(*restarted));
        QCOMPARE(readSettingsFile(), written);
    }

    // Keys the program does not know that were added while it runs (by hand, or by a later
    // version) stay once a save has read them: a cut after that keeps them too.
    void keysAddedWhileTheProgramRunsStayThroughACut()
    {
        sysapi::testing::clock::setLocalNow(kStart);
        auto cleanUp = qScopeGuard([] { removeSettingsAndKeptCopies(); });
        auto store = loadSettings();
        QVERIFY(saveAndWait(*store));
        KIniWrap added;
        QVERIFY(added.LoadFile(settingsFile(), KIniWrap::Utf8));
        QVERIFY(added.Write("rest", "zz_later", 7));
        QVERIFY(added.Write("rest_notes", "who", "me"));
        QVERIFY(added.SaveFile(settingsFile(), KIniWrap::Utf8));
        store->SetWorkDuration(40);
        QVERIFY(saveAndWait(*store));
        QCOMPARE(fileSections().value("rest_notes").value("who"), QString("me"));

        const QByteArray full = readSettingsFile();
        const qsizetype cutAt = full.indexOf("\nlong_delay=");
        QVERIFY(cutAt > 0);
        QVERIFY(writeSettingsFile(full.left(cutAt + 4)));
        const SettingsWarnings warnings;
        store->SetWorkDuration(45);
        QVERIFY(saveAndWait(*store));
        SFL_VERIFY_SETTINGS_WARNINGS(warnings, "was cut short: it ends within its section \\[rest\\]; ");
        const KIniWrap::Sections saved = fileSections();
        QCOMPARE(saved.value("rest").value("zz_later"), QString("7"));
        QCOMPARE(saved.value("rest_notes").value("who"), QString("me"));
        QCOMPARE(saved.value("rest").value("work_duration"), QString("45"));
    }

    void aRecordChangedMeanwhileIsWrittenAsHeld_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("left");   // the section stays as the file holds it
        QTest::newRow("another value") << "health_brightness=40" << "health_brightness=70" << false;
        QTest::newRow("a value gone") << "health_brightness=40" << "" << false;
        const qint64 seen = kStart.toSecsSinceEpoch() - 2 * kDay;
        QTest::newRow("another time last seen") << QString("last_seen=%1").arg(seen) << QString("last_seen=%1").arg(seen - kDay) << false;
        QTest::newRow("another model") << "model=c0c0c0c0" << "model=d0d0d0d0" << false;
        // What reads back as read stays as it is, however it is written.
        QTest::newRow("the same value written otherwise") << "health_brightness=40" << "health_brightness=040" << true;
    }

    // A listed record whose section holds other values than the start read (the file changed
    // while the program ran): a save writes it as the store holds it, as read.
    void aRecordChangedMeanwhileIsWrittenAsHeld()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, left);
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        const QString changed = monitorId(2);
        QList<Monitor> monitors;
        for (int i = 0; i < 5; ++i)
            monitors << seenRecord(monitorId(quint32(i)), 40, now - 2 * kDay, "c0c0c0c0");
        QVERIFY(writeSettingsFile(monitorfile::settingsText({}, monitors)));
        const KIniWrap::Sections before = fileSections();

        auto store = loadSettings();
        QVERIFY(monitors[2].lines.contains(from));
        if (to.isEmpty())
            monitors[2].lines.removeAll(from);
        else
            monitors[2].lines.replaceInStrings(from, to);
        QVERIFY(writeSettingsFile(monitorfile::settingsText({}, monitors)));
        const KIniWrap::Sections meanwhile = fileSections();
        QTest::failOnWarning(QRegularExpression("[Ss]ettings"));
        store->SetBrightness(monitorId(4), DM_Health, 66);
        QVERIFY(saveAndWait(*store));

        const KIniWrap::Sections after = fileSections();
        QCOMPARE(after.value(changed), (left ? meanwhile : before).value(changed));
        QCOMPARE(after.value(monitorId(3)), before.value(monitorId(3)));
        QCOMPARE(after.value(monitorId(4)).value("health_brightness"), QString("66"));
    }

    void aConnectedMonitorsTimeAheadOfTheClock_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::addColumn<bool>("kept");
        // Noted before the clock was put three hours back: still when it was seen.
        QTest::newRow("three hours ahead") << qint64(3 * 60 * 60) << true;
        QTest::newRow("a day ahead") << kDay << true;
        QTest::newRow("two days ahead") << 2 * kDay << false;
    }

    // A monitor at hand whose record notes a time ahead of the clock: within a day it is a time,
    // newer than a day ago, and a save keeps it; further ahead it is no time, and the monitor is
    // noted as seen now.
    void aConnectedMonitorsTimeAheadOfTheClock()
    {
        QFETCH(qint64, ahead);
        QFETCH(bool, kept);
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        const QString id = atHandId(0);
        QVERIFY(writeSettingsFile(monitorfile::settingsText({}, {seenRecord(id, 40, now + ahead, "a0a0a0a0")})));
        auto store = loadSettings();
        store->NoteConnectedScreens(connected({id}));
        QVERIFY(saveAndWait(*store));
        QCOMPARE(fileValue(id, "last_seen"), QString::number(kept ? now + ahead : now));
    }

    void aTimeAheadOfTheClockCountsAsNotKnown_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::addColumn<bool>("kept");
        QTest::newRow("ten years ahead") << qint64(10 * 365 * kDay) << false;
        // Noted before the clock was put three hours back: still a time, the newest.
        QTest::newRow("three hours ahead") << qint64(3 * 60 * 60) << true;
    }

    // A full file, every monitor seen two days ago but one, whose time is ahead of the clock:
    // four new monitors need room. One time far ahead counts as not known, and its record goes
    // first; then the others by id.
    void aTimeAheadOfTheClockCountsAsNotKnown()
    {
        QFETCH(qint64, ahead);
        QFETCH(bool, kept);
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        const QList<Monitor> stamped {seenRecord(monitorId(0x90000), 40, now + ahead, "b0b0b0b0")};
        const QList<Monitor> others = recordsFilling({}, stamped, 400, [&](int i) {
            return seenRecord(monitorId(quint32(i)), 40, now - 2 * kDay, QStringLiteral("e%1").arg(i, 7, 10, QLatin1Char('0')));
        });
        QVERIFY(writeSettingsFile(monitorfile::settingsTextWithin({}, others + stamped, KIniWrap::kMaxFileSize - 400)));

        const QStringList atHand {atHandId(0), atHandId(1), atHandId(2), atHandId(3)};
        auto store = loadSettings();
        store->NoteConnectedScreens(connected(atHand));
        QVERIFY(saveAndWait(*store));
        QVERIFY(fileSize() <= KIniWrap::kMaxFileSize);

        const KIniWrap::Sections after = fileSections();
        QCOMPARE(after.contains(stamped[0].id), kept);
        // Of the others, those with the lowest ids went (the first of them cut short to fit the
        // file), no more than the room needs.
        const QStringList ids = idsOf(others);
        const QStringList gone = goneFrom(after, ids);
        QVERIFY2(gone.size() >= 1 && gone.size() <= 8, qPrintable(QString::number(gone.size())));
        QCOMPARE(gone, ids.mid(0, gone.size()));
        for (const QString& id : atHand)
            QVERIFY(after.contains(id));
    }

    // A file whose bulk is sections of no monitor (of another program, or made by hand): they
    // count as seen longest ago and go first, so the save is made and the monitors keep their
    // records.
    void sectionsOfNoMonitorGoFirst()
    {
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        const QStringList atHand {atHandId(0), atHandId(1), atHandId(2), atHandId(3), atHandId(4)};
        const QList<Monitor> listed {seenRecord(atHand[0], 31, now, "a0a0a0a0"), seenRecord(atHand[1], 32, now, "a1a1a1a1"),
                                     seenRecord(monitorId(0x9000), 33, 1000, "c0c0c0c0")};
        QByteArray text = monitorfile::settingsText({}, listed) + "[notes]\nwho=me\n";
        QList<Monitor> unlisted;
        for (int i = 0;; ++i) {
            const Monitor m = seenRecord(QStringLiteral("other_%1").arg(i, 8, 16, QLatin1Char('0')), 40, now - 2 * kDay,
                                         QStringLiteral("e%1").arg(i, 7, 10, QLatin1Char('0')));
            const QByteArray section = '[' + m.id.toUtf8() + "]\n" + m.lines.join('\n').toUtf8() + '\n';
            if (text.size() + section.size() > KIniWrap::kMaxFileSize - 400)
                break;
            text += section;
            unlisted << m;
        }
        QVERIFY(writeSettingsFile(text));

        auto store = loadSettings();
        store->NoteConnectedScreens(connected(atHand));
        QTest::failOnWarning(QRegularExpression("[Ss]ettings"));
        QVERIFY(saveAndWait(*store));
        QVERIFY(fileSize() <= KIniWrap::kMaxFileSize);

        const KIniWrap::Sections after = fileSections();
        for (int k = 0; k < atHand.size(); ++k)
            QCOMPARE(after.value(atHand[k]).value("health_brightness"), QString::number(k < 2 ? 31 + k : 90));
        QCOMPARE(after.value(monitorId(0x9000)).value("health_brightness"), QString("33"));
        QCOMPARE(after.value("screens").size(), 1 + 1 + atHand.size());
        // Sections of no monitor go in the order of their names.
        const QStringList gone = goneFrom(after, QStringList {"notes"} + idsOf(unlisted));
        QVERIFY(gone.size() >= 4 && gone.size() < 10);
        QCOMPARE(gone, (QStringList {"notes"} + idsOf(unlisted)).mid(0, gone.size()));
    }

    // The program's own settings never go: a file over the bound for one of them still fails to
    // save and says why, and keeps its monitors.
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

    // A start that finds a password in its earlier form saves it anew once the monitors at hand
    // are known: the records that save keeps are not those of the monitors at hand.
    void theUpgradeSaveAtAStartKeepsTheMonitorsAtHand()
    {
        const qint64 now = kStart.toSecsSinceEpoch();
        sysapi::testing::clock::setLocalNow(kStart);
        const QStringList atHand {monitorId(0x9000), monitorId(0x9001), atHandId(0), atHandId(1), atHandId(2)};
        // The monitors at hand were seen longer ago than any other.
        const QList<Monitor> inFile {seenRecord(atHand[0], 31, 1000, "a0a0a0a0"), seenRecord(atHand[1], 32, 1000, "a1a1a1a1")};
        const QStringList screenLines {"health_brightness=90"};
        const QList<Monitor> others = recordsFilling(screenLines, inFile, 400 + 40, [&](int i) {
            return seenRecord(monitorId(quint32(i)), 40, now - 2 * kDay, QStringLiteral("e%1").arg(i, 7, 10, QLatin1Char('0')));
        });
        QVERIFY(writeSettingsFile("[rest]\npsw=cGFzcw==\npsw_protect=1\n"
                                  + monitorfile::settingsTextWithin(screenLines, others + inFile, KIniWrap::kMaxFileSize - 440)));

        auto store = loadSettings();
        store->NoteConnectedScreens(connected(atHand));
        QVERIFY(store->WaitForSaved());
        QVERIFY(fileValue("rest", "psw").startsWith("pbkdf2-sha256$"));
        const KIniWrap::Sections after = fileSections();
        QCOMPARE(after.value(atHand[0]).value("health_brightness"), QString("31"));
        QCOMPARE(after.value(atHand[1]).value("health_brightness"), QString("32"));
        QVERIFY(after.contains(atHand[4]));
        QVERIFY(!goneFrom(after, idsOf(others)).isEmpty());
        QVERIFY(store->GetPassword("pass"));
    }
};

QTEST_MAIN(TestScreenRecords)
#include "tst_screenrecords.moc"
