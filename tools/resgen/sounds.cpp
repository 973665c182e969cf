#include "sounds.h"

#include <QtEndian>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace resgen {
namespace {

// One partial of a struck tone: frequency ratio to the fundamental, relative level, and how
// much faster than the note's own decay it dies away (bells lose their upper partials first).
struct Partial {
    double ratio;
    double level;
    double decayScale;
};

const std::vector<Partial> kBell = {{1.0, 1.0, 1.0}, {2.0, 0.45, 1.6}, {2.76, 0.30, 2.2},
                                    {4.07, 0.16, 3.0}, {5.40, 0.08, 4.0}};
const std::vector<Partial> kChime = {{1.0, 1.0, 1.0}, {3.0, 0.25, 2.0}, {5.2, 0.10, 3.5}};
const std::vector<Partial> kMarimba = {{1.0, 1.0, 1.0}, {3.93, 0.22, 4.0}, {9.2, 0.05, 8.0}};
const std::vector<Partial> kPure = {{1.0, 1.0, 1.0}, {2.0, 0.12, 1.5}};
const std::vector<Partial> kWarm = {{1.0, 1.0, 1.0}, {2.0, 0.35, 1.0}, {3.0, 0.15, 1.2}, {4.0, 0.06, 1.4}};

double noteFrequency(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

class Track {
public:
    Track() : buffer(kSampleCount, 0.0) {}

    // A struck note: a short raised-cosine attack (no click), then exponential decay.
    void strike(double start, int midi, double level, double decay, const std::vector<Partial>& partials,
                double attack = 0.006)
    {
        const double f0 = noteFrequency(midi);
        const int first = int(start * kSampleRate);
        for (int i = std::max(first, 0); i < kSampleCount; ++i) {
            const double t = double(i - first) / kSampleRate;
            const double env = t < attack ? 0.5 - 0.5 * std::cos(M_PI * t / attack) : 1.0;
            double v = 0.0;
            for (const Partial& p : partials) {
                const double f = f0 * p.ratio;
                if (f > kSampleRate / 2.2)
                    continue;
                v += p.level * std::exp(-t * p.decayScale / decay) * std::sin(2.0 * M_PI * f * t);
            }
            buffer[std::size_t(i)] += level * env * v;
        }
    }

    // A held tone with a slow swell and release, for pads.
    void swell(double start, double length, int midi, double level, const std::vector<Partial>& partials,
               double attack, double release)
    {
        const double f0 = noteFrequency(midi);
        const int first = int(start * kSampleRate);
        const int last = std::min(kSampleCount, int((start + length) * kSampleRate));
        for (int i = std::max(first, 0); i < last; ++i) {
            const double t = double(i - first) / kSampleRate;
            double env = 1.0;
            if (t < attack)
                env = 0.5 - 0.5 * std::cos(M_PI * t / attack);
            const double left = length - t;
            if (left < release)
                env *= 0.5 - 0.5 * std::cos(M_PI * std::max(left, 0.0) / release);
            double v = 0.0;
            for (const Partial& p : partials)
                v += p.level * std::sin(2.0 * M_PI * f0 * p.ratio * t + p.ratio);
            buffer[std::size_t(i)] += level * env * v;
        }
    }

    // A short sine whose pitch falls quickly: a soft "pop".
    void pop(double start, double fromHz, double toHz, double length, double level)
    {
        const int first = int(start * kSampleRate);
        const int last = std::min(kSampleCount, int((start + length) * kSampleRate));
        double phase = 0.0;
        for (int i = first; i < last; ++i) {
            const double t = double(i - first) / kSampleRate;
            const double k = t / length;
            const double f = toHz + (fromHz - toHz) * std::exp(-k * 6.0);
            phase += 2.0 * M_PI * f / kSampleRate;
            const double env = std::sin(M_PI * std::min(t / 0.004, 0.5)) * std::exp(-k * 5.0);
            buffer[std::size_t(i)] += level * env * std::sin(phase);
        }
    }

    // Peak-normalised 16-bit samples with a gentle fade over the last 80 ms, so every file ends in silence.
    QList<qint16> render(double peak = 0.5) const
    {
        std::vector<double> out = buffer;
        const int fade = int(0.08 * kSampleRate);
        for (int i = 0; i < fade; ++i)
            out[std::size_t(kSampleCount - fade + i)] *= 0.5 + 0.5 * std::cos(M_PI * i / fade);
        double maxAbs = 0.0;
        for (double v : out)
            maxAbs = std::max(maxAbs, std::abs(v));
        const double gain = maxAbs > 0.0 ? peak / maxAbs : 0.0;
        QList<qint16> samples;
        samples.reserve(kSampleCount);
        for (double v : out)
            samples.append(qint16(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0)));
        return samples;
    }

private:
    std::vector<double> buffer;
};

} // namespace

QByteArray makeWav(const QList<qint16>& samples, int sampleRate)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray wav;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    u32(36 + dataBytes);
    wav.append("WAVE");
    wav.append("fmt ");
    u32(16);
    u16(1);                        // PCM
    u16(1);                        // mono
    u32(quint32(sampleRate));
    u32(quint32(sampleRate) * 2);  // bytes per second
    u16(2);                        // block align
    u16(16);                       // bits per sample
    wav.append("data");
    u32(dataBytes);
    for (qint16 s : samples)
        u16(quint16(s));
    return wav;
}

QList<Sound> synthesiseAll()
{
    QList<Sound> sounds;
    auto add = [&](const QString& id, const Track& track, double peak = 0.5) {
        sounds.append({id, makeWav(track.render(peak), kSampleRate)});
    };

    {   // Falling fifth on a bell: the break is over.
        Track t;
        t.strike(0.00, 79, 0.8, 0.9, kBell);   // G5
        t.strike(0.28, 72, 1.0, 1.2, kBell);   // C5
        add("break_end", t);
    }
    {   // Rising fifth on a bell: time for a break.
        Track t;
        t.strike(0.00, 72, 0.9, 0.9, kBell);   // C5
        t.strike(0.28, 79, 1.0, 1.2, kBell);   // G5
        add("break_start", t);
    }
    {   // One low, slowly fading bell.
        Track t;
        t.strike(0.00, 69, 1.0, 1.6, kBell, 0.015);   // A4
        add("soft_bell", t, 0.45);
    }
    {   // Three quick high chimes.
        Track t;
        t.strike(0.00, 88, 0.8, 0.7, kChime);   // E6
        t.strike(0.12, 91, 0.8, 0.7, kChime);   // G6
        t.strike(0.24, 96, 0.9, 0.9, kChime);   // C7
        add("bright_chime", t, 0.42);
    }
    {   // A soft major chord that swells and fades.
        Track t;
        for (int midi : {60, 64, 67, 72})
            t.swell(0.0, 1.9, midi, 0.25, kWarm, 0.35, 1.1);
        add("calm_chord", t, 0.42);
    }
    {   // Two short clear pings.
        Track t;
        t.strike(0.00, 88, 1.0, 0.18, kPure, 0.003);
        t.strike(0.22, 88, 0.7, 0.25, kPure, 0.003);
        add("focus_ping", t, 0.45);
    }
    {   // Two mellow marimba notes, falling a third.
        Track t;
        t.strike(0.00, 76, 1.0, 0.45, kMarimba, 0.004);   // E5
        t.strike(0.20, 72, 1.0, 0.60, kMarimba, 0.004);   // C5
        add("gentle_notice", t);
    }
    {   // A low warm fifth with a slow swell.
        Track t;
        t.swell(0.0, 1.95, 48, 0.6, kWarm, 0.25, 1.2);   // C3
        t.swell(0.0, 1.95, 55, 0.4, kWarm, 0.35, 1.2);   // G3
        add("low_warm", t, 0.5);
    }
    {   // A rising major arpeggio.
        Track t;
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            t.strike(0.13 * i, notes[i], 0.7 + 0.1 * i, 0.8, kChime);
        add("morning_rise", t, 0.45);
    }
    {   // A tiny bubble pop.
        Track t;
        t.pop(0.0, 1400.0, 500.0, 0.09, 1.0);
        t.pop(0.11, 1700.0, 700.0, 0.06, 0.35);
        add("tiny_pop", t, 0.45);
    }
    return sounds;
}

} // namespace resgen
