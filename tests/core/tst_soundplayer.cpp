// The sound player: catalogue URLs, source and loops, and the requests it reports. There is no
// audio device here, so nothing relies on a sound being heard.

#include "core/soundplayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void urlForSound_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        QTest::newRow("break start") << "break_start" << "qrc:/res/sounds/break_start.wav";
        QTest::newRow("soft bell") << "soft_bell" << "qrc:/res/sounds/soft_bell.wav";
        // Any id the catalogue does not know gets the break_end URL and not a path built from the
        // id. This covers the empty id and an id with "../" in it.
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
        // A colon before the qrc URL's path gives the Qt resource path, such as
        // ":/res/sounds/soft_bell.wav". This checks that the file is built into the resources.
        QVERIFY(QFile::exists(QLatin1Char(':') + u.path()));
    }

    void sourceAndLoops()
    {
        SoundPlayer player;
        // A new player has no source and does not play.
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
        // The played signal comes during play() itself and carries the source URL, so the count
        // can be checked at once without an audio device.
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
        // With no source set, play() emits nothing and the player stays idle.
        player.play();
        QCOMPARE(played.size(), 0);
        QVERIFY(!player.isPlaying());
    }

    void missingSoundStaysSilent()
    {
        SoundPlayer player;
        player.setSource(QUrl(QStringLiteral("qrc:/res/sounds/missing.wav")));
        player.play();
        // QTRY_VERIFY polls for up to five seconds by default, because a sound that cannot be
        // loaded may only stop playing after a while.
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
