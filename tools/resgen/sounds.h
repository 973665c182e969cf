#pragma once
// The ten notification sounds, synthesised: 2.0 s, mono, 16-bit PCM at 44 100 Hz.

#include <QByteArray>
#include <QList>
#include <QString>

namespace resgen {

constexpr int kSampleRate = 44100;
constexpr int kSampleCount = 88200;

struct Sound {
    QString id;          // file name without ".wav"
    QByteArray wav;      // the complete file
};

QList<Sound> synthesiseAll();

// A RIFF/WAVE file around 16-bit mono samples.
QByteArray makeWav(const QList<qint16>& samples, int sampleRate);

} // namespace resgen
