#include "soundplayer.h"

#include "soundcatalog.h"

#include <QSoundEffect>

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
}

SoundPlayer::~SoundPlayer() = default;

QUrl SoundPlayer::urlForSound(const QString& soundId)
{
    return QUrl(SoundCatalog::resourcePath(soundId));
}

QSoundEffect* SoundPlayer::effect()
{
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        m_effect->setLoopCount(m_loops);
        m_effect->setSource(m_source);
    }
    return m_effect;
}

void SoundPlayer::setSource(const QUrl& url)
{
    m_source = url;
    if (m_effect)
        m_effect->setSource(url);
}

QUrl SoundPlayer::source() const
{
    return m_source;
}

void SoundPlayer::setLoopCount(int loops)
{
    // As QSoundEffect: 0 means once, another negative count than Infinite is refused.
    if (loops < 0 && loops != QSoundEffect::Infinite)
        return;
    m_loops = loops == 0 ? 1 : loops;
    if (m_effect)
        m_effect->setLoopCount(m_loops);
}

int SoundPlayer::loopCount() const
{
    return m_loops;
}

bool SoundPlayer::isPlaying() const
{
    return m_effect && m_effect->isPlaying();
}

void SoundPlayer::play()
{
    if (m_source.isEmpty())
        return;
    effect()->play();
    emit played(m_source);
}

void SoundPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
    emit stopped();
}
