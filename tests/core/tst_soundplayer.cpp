// The sound player: catalogue URLs, source and loops, and the requests it reports. There is no
// audio device here, so nothing relies on a sound being heard.

#include "core/soundplayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QtTest>

class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void urlForSound_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        QTest::newRow("break start") << "break_start" << "qrc:/res/sounds/break_start.wav";
        QTest::newRow("soft bell") << "soft_bell" << "qrc:/res/sounds/soft_bell.wav";
        QTest::newRow("unknown id") << "no_such_sound" << "qrc:/res/sounds/break_end.wav";
        QTest::newRow("empty id") << "" << "qrc:/res/sounds/break_end.wav";
        QTest::newRow("path tricks") << "../break_start" << "qrc:/res/sounds/break_end.wav";
    }
    void urlForSound()
    {
        QFETCH(QString, id);
        QFETCH(QString, url);
        const QUrl u = SoundPlayer::urlForSound(id);
        QCOMPARE(u, QUrl(url));
        QCOMPARE(u.scheme(), QStringLiteral("qrc"));
        QVERIFY(QFile::exists(QLatin1Char(':') + u.path()));
    }

    void sourceAndLoops()
    {
        SoundPlayer player;
        QVERIFY(player.source().isEmpty());
        QVERIFY(!player.isPlaying());
        const QUrl url = SoundPlayer::urlForSound(QStringLiteral("tiny_pop"));
        player.setSource(url);
        player.setLoopCount(1);
        QCOMPARE(player.source(), url);
        QCOMPARE(player.loopCount(), 1);
    }

    void reportsPlayAndStop()
    {
        SoundPlayer player;
        QSignalSpy played(&player, &SoundPlayer::played);
        QSignalSpy stopped(&player, &SoundPlayer::stopped);
        const QUrl url = SoundPlayer::urlForSound(QStringLiteral("break_end"));
        player.setSource(url);
        player.play();
        QCOMPARE(played.size(), 1);
        QCOMPARE(played.at(0).at(0).toUrl(), url);
        QCOMPARE(stopped.size(), 0);
        player.stop();
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!player.isPlaying());
    }

    void nothingToPlayWithoutSource()
    {
        SoundPlayer player;
        QSignalSpy played(&player, &SoundPlayer::played);
        player.play();
        QCOMPARE(played.size(), 0);
        QVERIFY(!player.isPlaying());
    }

    // The audio back end is not touched before the first play; what was set before reaches the
    // effect then, and later changes reach it too.
    void effectMadeOnFirstPlay()
    {
        SoundPlayer player;
        const QUrl first = SoundPlayer::urlForSound(QStringLiteral("break_start"));
        const QUrl second = SoundPlayer::urlForSound(QStringLiteral("break_end"));
        player.setSource(first);
        player.setLoopCount(3);
        player.stop();
        QVERIFY(!player.isPlaying());
        QVERIFY(!player.findChild<QSoundEffect*>());

        player.play();
        auto* effect = player.findChild<QSoundEffect*>();
        QVERIFY(effect);
        QCOMPARE(effect->source(), first);
        QCOMPARE(effect->loopCount(), 3);

        player.setSource(second);
        player.setLoopCount(1);
        QCOMPARE(effect->source(), second);
        QCOMPARE(effect->loopCount(), 1);
        player.play();
        QCOMPARE(player.findChildren<QSoundEffect*>().size(), 1);
    }

    // Loop counts as the sound effect takes them, before and after it exists.
    void loopCounts_data()
    {
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("expected");
        QTest::newRow("once") << 1 << 1;
        QTest::newRow("zero is once") << 0 << 1;
        QTest::newRow("several") << 4 << 4;
        QTest::newRow("infinite") << int(QSoundEffect::Infinite) << int(QSoundEffect::Infinite);
        QTest::newRow("other negative refused") << -5 << 2;
    }
    void loopCounts()
    {
        QFETCH(int, loops);
        QFETCH(int, expected);
        SoundPlayer before;
        before.setLoopCount(2);
        before.setLoopCount(loops);
        QCOMPARE(before.loopCount(), expected);

        SoundPlayer after;
        after.setSource(SoundPlayer::urlForSound(QStringLiteral("tiny_pop")));
        after.setLoopCount(2);
        after.play();
        after.setLoopCount(loops);
        QCOMPARE(after.loopCount(), expected);
        QCOMPARE(after.findChild<QSoundEffect*>()->loopCount(), expected);
    }

    void missingSoundStaysSilent()
    {
        SoundPlayer player;
        player.setSource(QUrl(QStringLiteral("qrc:/res/sounds/missing.wav")));
        player.play();
        QTRY_VERIFY(!player.isPlaying());
        // The player stays usable for a real sound afterwards.
        QSignalSpy played(&player, &SoundPlayer::played);
        player.setSource(SoundPlayer::urlForSound(QStringLiteral("break_start")));
        player.play();
        QCOMPARE(played.size(), 1);
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
