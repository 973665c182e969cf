/*
 * Wraps a QSoundEffect that this object owns, passing source, loop count and state straight
 * through, and emits a signal after each play or stop request.
 */
#include "soundplayer.h"

#include "soundcatalog.h"

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
}

SoundPlayer::~SoundPlayer() = default;

QUrl SoundPlayer::urlForSound(const QString& soundId)
{
    return QUrl(SoundCatalog::resourcePath(soundId));
}

void SoundPlayer::setSource(const QUrl& url)
{
    m_effect.setSource(url);
}

QUrl SoundPlayer::source() const
{
    return m_effect.source();
}

void SoundPlayer::setLoopCount(int loops)
{
    m_effect.setLoopCount(loops);
}

int SoundPlayer::loopCount() const
{
    return m_effect.loopCount();
}

bool SoundPlayer::isPlaying() const
{
    return m_effect.isPlaying();
}

void SoundPlayer::play()
{
    // An empty source returns before any signal, so played() is never sent for it.
    const QUrl url = m_effect.source();
    if (url.isEmpty())
        return;
    m_effect.play();
    emit played(url);
}

void SoundPlayer::stop()
{
    // stopped() goes out on every call, even when nothing was playing.
    m_effect.stop();
    emit stopped();
}
