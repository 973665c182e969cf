/*
 * Checks the sound catalogue against fixed tables: the ten sounds in their order with their
 * resource paths, the five pairs and the defaults. It also checks how the lookups fall back: an
 * unknown pair id gives the classic pair, and an unknown sound id gives the break_end sound.
 */
#include "core/soundcatalog.h"

#include <QTest>

class TestSoundCatalog : public QObject {
    Q_OBJECT
private slots:
    void tables()
    {
        // The order counts, since QCOMPARE on lists compares element by element, so items() must
        // give the sounds in exactly this order, with break_end first.
        const QStringList ids {"break_end", "break_start", "soft_bell", "bright_chime", "calm_chord",
                               "focus_ping", "gentle_notice", "low_warm", "morning_rise", "tiny_pop"};
        QStringList seen;
        for (const auto& item : SoundCatalog::items()) {
            seen << item.id;
            // Each path is built from the id alone, so an id also names its file, for example
            // calm_chord as qrc:/res/sounds/calm_chord.wav.
            QCOMPARE(item.path, "qrc:/res/sounds/" + item.id + ".wav");
            QVERIFY(!item.name.isEmpty());
        }
        QCOMPARE(seen, ids);

        QStringList pairIds;
        for (const auto& pair : SoundCatalog::pairs()) {
            pairIds << pair.id;
            // Each pair must name a start and an end sound that are in the catalogue, and a
            // failure names the pair's id.
            QVERIFY2(ids.contains(pair.startSoundId) && ids.contains(pair.endSoundId), qPrintable(pair.id));
        }
        QCOMPARE(pairIds, (QStringList {"classic", "bright", "soft", "focus", "warm"}));
        QCOMPARE(SoundCatalog::defaultSoundPairId(), QString("classic"));
        QCOMPARE(SoundCatalog::defaultBreakStartSoundId(), QString("break_start"));
        QCOMPARE(SoundCatalog::defaultBreakEndSoundId(), QString("break_end"));
    }

    void pairLookups_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("classic") << "classic" << "classic" << "Classic" << "break_start" << "break_end";
        QTest::newRow("bright") << "bright" << "bright" << "Bright chime" << "morning_rise" << "bright_chime";
        QTest::newRow("soft") << "soft" << "soft" << "Soft bell" << "soft_bell" << "calm_chord";
        QTest::newRow("focus") << "focus" << "focus" << "Focus ping" << "focus_ping" << "tiny_pop";
        QTest::newRow("warm") << "warm" << "warm" << "Warm notice" << "low_warm" << "gentle_notice";
        // Ids match exactly, so "Warm" is no pair. It falls back to the classic pair, and so do
        // the empty id and a sound id.
        QTest::newRow("case matters") << "Warm" << "classic" << "Classic" << "break_start" << "break_end";
        QTest::newRow("empty") << "" << "classic" << "Classic" << "break_start" << "break_end";
        QTest::newRow("a sound id is no pair") << "soft_bell" << "classic" << "Classic" << "break_start" << "break_end";
    }

    void pairLookups()
    {
        QFETCH(QString, id);
        QFETCH(QString, normalized);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // Each lookup gets the raw id, so every one of them must reach the classic pair's values
        // on its own for an id that is not a pair.
        QCOMPARE(SoundCatalog::normalizeSoundPairId(id), normalized);
        QCOMPARE(SoundCatalog::pairDisplayName(id), name);
        QCOMPARE(SoundCatalog::breakStartSoundId(id), start);
        QCOMPARE(SoundCatalog::breakEndSoundId(id), end);
    }

    void soundLookups_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("known") << "calm_chord" << "Calm chord" << "qrc:/res/sounds/calm_chord.wav";
        // An unknown id, a differently cased one and a pair id all give the break_end sound's name
        // and path.
        QTest::newRow("unknown") << "nope" << "Break end" << "qrc:/res/sounds/break_end.wav";
        QTest::newRow("case matters") << "Tiny_Pop" << "Break end" << "qrc:/res/sounds/break_end.wav";
        QTest::newRow("pair id is no sound") << "classic" << "Break end" << "qrc:/res/sounds/break_end.wav";
    }

    void soundLookups()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(SoundCatalog::displayName(id), name);
        QCOMPARE(SoundCatalog::resourcePath(id), path);
    }
};

QTEST_GUILESS_MAIN(TestSoundCatalog)
#include "tst_soundcatalog.moc"
