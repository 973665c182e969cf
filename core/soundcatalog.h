#pragma once
// The fixed list of break sounds and of the start/end pairs the user picks from.
// Every look-up falls back to a playable row, so a damaged stored id still yields a sound.

#include <QList>
#include <QString>

class SoundCatalog {
public:
    struct SoundItem {
        QString id;
        QString name;
        QString path;
    };
    struct SoundPair {
        QString id;
        QString name;
        QString startSoundId;
        QString endSoundId;
    };

    static const QList<SoundItem>& items();
    static const QList<SoundPair>& pairs();

    static QString defaultSoundPairId();
    static QString defaultBreakStartSoundId();
    static QString defaultBreakEndSoundId();

    static QString normalizeSoundPairId(const QString& id);
    static QString pairDisplayName(const QString& id);
    static QString breakStartSoundId(const QString& pairId);
    static QString breakEndSoundId(const QString& pairId);
    static QString displayName(const QString& soundId);
    static QString resourcePath(const QString& soundId);
};
