/*
 * Tests how CSetting keeps display values per monitor in ScreenData records. It covers the record
 * layout and defaults, the all-monitors record "screen" and how monitor records are copied from
 * it, and Set versus Sync for one monitor or all. It also covers modes without stored values,
 * Restore, reading the saved monitor list, and the form of a screen id. The kAccessors table lets
 * data-driven tests run the same checks over the four value kinds through member pointers. init()
 * calls removeSettingsFile() before every test, and the fixture helpers load a store and read
 * saved sections and keys back.
 */
#include "core/csetting.h"
#include "core/kiniwrap.h"
#include "core/screendata.h"
#include "settingsfixture.h"

#include <QTest>

namespace {

// kAll names the all-monitors record; kMonA and kMonB are "screen_" plus eight lowercase hex
// digits, the form screenIdForm accepts.
const QString kAll = QStringLiteral("screen");
const QString kMonA = QStringLiteral("screen_0000000a");
const QString kMonB = QStringLiteral("screen_1234abcd");

using Get = bool (CSetting::*)(const QString&, EnumDisplayMode, int&);
using Set = bool (CSetting::*)(const QString&, EnumDisplayMode, int);

// One row per value kind: getter, setter and sync member pointers, plus the ScreenData kind used
// to compute the field index.
struct Accessor {
    const char* name;
    Get get;
    Set set;
    Set sync;
    ScreenData::ValueKind kind;
};

const Accessor kAccessors[] = {
    {"day temperature", &CSetting::GetColorTemp, &CSetting::SetColorTemp, &CSetting::SyncColorTemp, ScreenData::DayColorTemp},
    {"day brightness", &CSetting::GetBrightness, &CSetting::SetBrightness, &CSetting::SyncBrightness, ScreenData::DayBrightness},
    {"night temperature", &CSetting::GetNightColorTemp, &CSetting::SetNightColorTemp, &CSetting::SyncNightColorTemp, ScreenData::NightColorTemp},
    {"night brightness", &CSetting::GetNightBrightness, &CSetting::SetNightBrightness, &CSetting::SyncNightBrightness, ScreenData::NightBrightness},
};

// The modes that own fields. DM_Pause and the integers 1, 6 and 10 have none, as
// modesWithoutValues shows.
const EnumDisplayMode kStoredModes[] = {DM_Health, DM_Game, DM_Movie, DM_Office, DM_Editing, DM_Reading, DM_Custom};

// -12345 is a sentinel: a getter that leaves its output untouched returns it unchanged. The
// getter's bool result is ignored.
int valueOf(CSetting& s, const Accessor& a, const QString& id, EnumDisplayMode mode)
{
    int v = -12345;
    (s.*a.get)(id, mode, v);
    return v;
}

} // namespace

class TestScreenData : public QObject {
    Q_OBJECT
private slots:
    void init() { removeSettingsFile(); }

    void recordLayoutAndDefaults_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        // Index 0 is the mode, then four fields per mode in the order day temperature, day
        // brightness, night temperature, night brightness. The row count must equal kFieldCount.
        const QList<QPair<QString, int>> rows {
            {"mode", 9},
            {"health_colortemp", 5000}, {"health_brightness", 90}, {"health_night_colortemp", 3700}, {"health_night_brightness", 80},
            {"game_colortemp", 6500}, {"game_brightness", 90}, {"game_night_colortemp", 6000}, {"game_night_brightness", 90},
            {"movie_colortemp", 6000}, {"movie_brightness", 90}, {"movie_night_colortemp", 5500}, {"movie_night_brightness", 90},
            {"office_colortemp", 5500}, {"office_brightness", 85}, {"office_night_colortemp", 5000}, {"office_night_brightness", 80},
            {"edit_colortemp", 6500}, {"edit_brightness", 85}, {"edit_night_colortemp", 6500}, {"edit_night_brightness", 85},
            {"read_colortemp", 5500}, {"read_brightness", 85}, {"read_night_colortemp", 5500}, {"read_night_brightness", 85},
            {"custom_colortemp", 5500}, {"custom_brightness", 90}, {"custom_night_colortemp", 5500}, {"custom_night_brightness", 90},
        };
        QCOMPARE(rows.size(), ScreenData::kFieldCount);
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].first)) << i << rows[i].first << rows[i].second;
    }

    void recordLayoutAndDefaults()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(int, value);
        QCOMPARE(ScreenData::KeyName(index), key);
        // The default-constructed record, a fresh store's "screen" record and the first save must
        // all agree.
        QCOMPARE(ScreenData()[index], value);
        // A fresh store holds the same values, and the first save writes them into section "screen".
        auto store = loadSettings();
        QCOMPARE(store->GetScreenData(kAll)[index], value);
        store->SaveSetting();
        QCOMPARE(fileValue("screen", key), QString::number(value));
    }

    void fieldIndexPerMode()
    {
        // Health is the first stored mode, so its day temperature follows the mode field at index
        // 1. Custom is the seventh, so its night brightness is 1 + 6 × 4 + 3 = 28, the last field.
        QCOMPARE(ScreenData::FieldIndex(DM_Health, ScreenData::DayColorTemp), 1);
        QCOMPARE(ScreenData::FieldIndex(DM_Custom, ScreenData::NightBrightness), 28);
        // Integers that are not stored modes, including a negative one, give -1.
        for (int mode : {1, 2, 6, 10, -1})
            QCOMPARE(ScreenData::FieldIndex(mode, ScreenData::DayColorTemp), -1);
    }

    void firstSaveListsAllMonitorsRecord()
    {
        auto store = loadSettings();
        store->SaveSetting();
        // The first save lists "screen" in section "screens" and records "screen" as the current
        // id.
        QCOMPARE(fileValue("screens", "screen"), QString("1"));
        QCOMPARE(fileValue("screen", "current_screenid"), QString("screen"));
        EnumDisplayMode mode = DM_Custom;
        // An id never seen before reads as a copy of "screen", so its mode is the default.
        QVERIFY(store->GetScreenWorkType(kMonA, mode));
        QCOMPARE(mode, DM_Health);
    }

    void newMonitorCopiesAllMonitorsRecord()
    {
        auto store = loadSettings();
        // The change to "screen" happens before kMonA first appears, so the copy made then carries
        // 4200 and DM_Movie, and the save writes DM_Movie as "4".
        store->SetColorTemp(kAll, DM_Health, 4200);
        store->SetScreenWorkType(kAll, DM_Movie);
        QCOMPARE(valueOf(*store, kAccessors[0], kMonA, DM_Health), 4200);
        EnumDisplayMode mode = DM_Custom;
        store->GetScreenWorkType(kMonA, mode);
        QCOMPARE(mode, DM_Movie);
        store->SaveSetting();
        QCOMPARE(fileValue(kMonA, "health_colortemp"), QString("4200"));
        QCOMPARE(fileValue(kMonA, "mode"), QString("4"));
        QCOMPARE(fileValue("screens", kMonA), QString("1"));
    }

    void setAndSync_data()
    {
        QTest::addColumn<int>("accessor");
        QTest::addColumn<int>("mode");
        for (int a = 0; a < 4; ++a)
            for (EnumDisplayMode m : kStoredModes)
                QTest::addRow("%s mode %d", kAccessors[a].name, int(m)) << a << int(m);
    }

    void setAndSync()
    {
        QFETCH(int, accessor);
        QFETCH(int, mode);
        const Accessor& a = kAccessors[accessor];
        const auto m = EnumDisplayMode(mode);
        const int index = ScreenData::FieldIndex(m, a.kind);
        auto store = loadSettings();
        // Reading both monitors creates their records first, so the all-monitors set later has
        // them to update.
        store->GetScreenData(kMonA);
        store->GetScreenData(kMonB);

        // one monitor: only its own record changes
        QVERIFY(((*store).*a.set)(kMonA, m, 1234));
        QCOMPARE(valueOf(*store, a, kMonA, m), 1234);
        QCOMPARE(valueOf(*store, a, kMonB, m), ScreenData::DefaultValue(index));
        QCOMPARE(valueOf(*store, a, kAll, m), ScreenData::DefaultValue(index));
        // Sync given a single monitor id returns false.
        QVERIFY(!((*store).*a.sync)(kMonA, m, 1));

        // all monitors: every record changes
        QVERIFY(((*store).*a.set)(kAll, m, 4321));
        for (const QString& id : {kAll, kMonA, kMonB})
            QCOMPARE(valueOf(*store, a, id, m), 4321);

        // other modes are untouched
        for (EnumDisplayMode other : kStoredModes)
            if (other != m)
                QCOMPARE(valueOf(*store, a, kMonB, other), ScreenData::DefaultValue(ScreenData::FieldIndex(other, a.kind)));

        store->SaveSetting();
        // Reloading from the file shows all three records were saved with the new value.
        auto back = loadSettings();
        for (const QString& id : {kAll, kMonA, kMonB})
            QCOMPARE(valueOf(*back, a, id, m), 4321);
    }

    void syncNeverReachesAllMonitorsRecord()
    {
        auto store = loadSettings();
        store->GetScreenData(kMonA);
        // Sync on kAll updates the monitor records but leaves "screen" at its office default of
        // 5500.
        QVERIFY(store->SyncColorTemp(kAll, DM_Office, 3000));
        QCOMPARE(valueOf(*store, kAccessors[0], kAll, DM_Office), 5500);
        QCOMPARE(valueOf(*store, kAccessors[0], kMonA, DM_Office), 3000);
    }

    void capitalisedIdIsAnOrdinaryMonitor()
    {
        auto store = loadSettings();
        store->GetScreenData(kMonA);
        // "Screen" fails IsValidScreenId but still gets its own in-memory record, apart from
        // "screen" and kMonA.
        QVERIFY(store->SetColorTemp("Screen", DM_Health, 3100));
        QCOMPARE(valueOf(*store, kAccessors[0], "Screen", DM_Health), 3100);
        QCOMPARE(valueOf(*store, kAccessors[0], kAll, DM_Health), 5000);
        QCOMPARE(valueOf(*store, kAccessors[0], kMonA, DM_Health), 5000);
        // Its section name would fold onto the all-monitors section: it is not written.
        QVERIFY(store->SetColorTemp("rest", DM_Health, 3200));
        store->SaveSetting();
        QCOMPARE(fileValue("screen", "health_colortemp"), QString("5000"));
        QCOMPARE(fileValue("rest", "health_colortemp"), QString("<missing>"));
        QCOMPARE(fileValue("screens", "rest"), QString("<missing>"));
        // After a reload, "screen" still equals the defaults, so neither odd id leaked into it.
        QCOMPARE(loadSettings()->GetScreenData(kAll), ScreenData());
    }

    void modesWithoutValues()
    {
        auto store = loadSettings();
        for (const Accessor& a : kAccessors) {
            const bool temperature = a.kind == ScreenData::DayColorTemp || a.kind == ScreenData::NightColorTemp;
            // Pause reads fixed values, 6500 for temperatures and 100 for brightness. Integers 1,
            // 6 and 10 leave the sentinel.
            QCOMPARE(valueOf(*store, a, kMonA, DM_Pause), temperature ? 6500 : 100);
            for (int mode : {1, 6, 10})
                QCOMPARE(valueOf(*store, a, kMonA, EnumDisplayMode(mode)), -12345);
            const ScreenData before = store->GetScreenData(kAll);
            // Both setters report success yet change neither record.
            QVERIFY(((*store).*a.set)(kAll, DM_Pause, 1));
            QVERIFY(((*store).*a.set)(kAll, EnumDisplayMode(6), 1));
            QCOMPARE(store->GetScreenData(kAll), before);
            QCOMPARE(store->GetScreenData(kMonA), before);
        }
        // the mode field itself takes anything
        QVERIFY(store->SetScreenWorkType(kMonA, EnumDisplayMode(42)));
        EnumDisplayMode mode = DM_Health;
        store->GetScreenWorkType(kMonA, mode);
        QCOMPARE(int(mode), 42);
        QVERIFY(!store->SyncScreenWorkType(kMonA, DM_Game));
    }

    void restore_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("all monitors") << kAll;
        QTest::newRow("one monitor") << kMonA;
    }

    void restore()
    {
        QFETCH(QString, id);
        auto store = loadSettings();
        store->GetScreenData(kMonA);
        store->GetScreenData(kMonB);
        for (const Accessor& a : kAccessors) {
            ((*store).*a.set)(kAll, DM_Office, 1);
            ((*store).*a.set)(kAll, DM_Game, 2);
        }
        store->SaveSetting();
        const QByteArray before = readSettingsFile();

        // Restoring kAll resets Office in all three records, while a monitor id resets only its
        // own; Game stays at 2 everywhere.
        store->Restore(id, DM_Office);
        // The Office defaults from the layout table, in accessor order.
        const int defaults[4] = {5500, 85, 5000, 80};
        for (const QString& monitor : {kAll, kMonA, kMonB}) {
            const bool reset = id == kAll || monitor == id;
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(valueOf(*store, kAccessors[k], monitor, DM_Office), reset ? defaults[k] : 1);
                QCOMPARE(valueOf(*store, kAccessors[k], monitor, DM_Game), 2);
            }
        }
        QVERIFY(readSettingsFile() != before);   // saved by itself
        QCOMPARE(valueOf(*loadSettings(), kAccessors[2], id, DM_Office), 5000);
    }

    void restoreOfModesWithoutValues()
    {
        auto store = loadSettings();
        store->SetColorTemp(kAll, DM_Health, 4000);
        // Integers 6 and 12 have no fields, so these calls neither change nor save anything.
        store->Restore(kAll, EnumDisplayMode(6));
        store->Restore(kAll, EnumDisplayMode(12));
        QVERIFY(store->WaitForSaved());
        QVERIFY(!QFileInfo::exists(settingsFile()));   // nothing saved
        store->Restore(kMonA, DM_Pause);                // only saves, creating the monitor from "screen"
        QVERIFY(store->WaitForSaved());
        QVERIFY(QFileInfo::exists(settingsFile()));
        // The 4000 set on "screen" reached kMonA through the copy made when it was created.
        QCOMPARE(fileValue(kMonA, "health_colortemp"), QString("4000"));
    }

    void readingTheMonitorList()
    {
        // The file holds a listed monitor with its own section and an unreadable brightness, a
        // listed monitor without a section, and two listed names that are not screen ids. It also
        // holds a "rest" section.
        QVERIFY(writeSettingsFile("[screen]\nhealth_colortemp=4100\ncurrent_screenid=screen_1234abcd\n"
                                  "[screens]\nscreen=1\nscreen_1234abcd=1\nscreen_0000000a=1\nrest=1\nScreen_ZZ=1\n"
                                  "[screen_1234abcd]\nmode=5\ngame_colortemp=6100\ngame_brightness=oops\n"
                                  "[rest]\nmode=0\n"));
        auto store = loadSettings();
        // current_screenid is read back as stored, not reset to "screen".
        QCOMPARE(store->GetCurrentScreenId(), kMonB);
        QCOMPARE(valueOf(*store, kAccessors[0], kAll, DM_Health), 4100);
        // listed with its own section
        EnumDisplayMode mode = DM_Health;
        store->GetScreenWorkType(kMonB, mode);
        // The stored 5 reads back as DM_Game.
        QCOMPARE(mode, DM_Game);
        QCOMPARE(valueOf(*store, kAccessors[0], kMonB, DM_Game), 6100);
        QCOMPARE(valueOf(*store, kAccessors[1], kMonB, DM_Game), 90);     // unreadable: default
        QCOMPARE(valueOf(*store, kAccessors[0], kMonB, DM_Health), 5000);  // missing: default, not "screen"
        // listed without a section: built-in defaults, not a copy of "screen"
        QCOMPARE(store->GetScreenData(kMonA), ScreenData());
        // a listed name that is no screen id is not read as a record
        store->SaveSetting();
        // The "rest" section is carried through the save as it was, with no record keys added.
        QCOMPARE(fileValue("rest", "mode"), QString("0"));
        QCOMPARE(fileValue("rest", "health_colortemp"), QString("<missing>"));
    }

    void screenIdForm_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        // Valid ids are exactly "screen", or "screen_" followed by eight lowercase hex digits.
        QTest::newRow("all") << "screen" << true;
        QTest::newRow("monitor") << "screen_00ff9a3c" << true;
        QTest::newRow("upper hex") << "screen_00FF9A3C" << false;
        QTest::newRow("seven digits") << "screen_00ff9a3" << false;
        QTest::newRow("nine digits") << "screen_00ff9a3c1" << false;
        QTest::newRow("not hex") << "screen_00ff9a3g" << false;
        QTest::newRow("capital") << "Screen" << false;
        QTest::newRow("other section") << "rest" << false;
        QTest::newRow("empty") << "" << false;
    }

    void screenIdForm()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(ScreenData::IsValidScreenId(id), valid);
    }
};

QTEST_MAIN(TestScreenData)
#include "tst_screendata.moc"
