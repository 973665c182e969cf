#pragma once
// Plays one short sound at a time (a break sound or a preview) through QSoundEffect. Callers see
// only what they use; played() and stopped() let a test follow the requests without audio.

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // The resource URL of a catalogue sound; an unknown id gives the catalogue's fallback sound.
    static QUrl urlForSound(const QString& soundId);

    void setSource(const QUrl& url);
    QUrl source() const;
    void setLoopCount(int loops);
    int loopCount() const;
    bool isPlaying() const;

public slots:
    // Nothing to play without a source; a source that fails to load stays silent.
    void play();
    void stop();

signals:
    void played(const QUrl& source);
    void stopped();

private:
    QSoundEffect m_effect;
};
