/*
 * Builds the sound and pair lists once from constant tables and answers each look-up by id with
 * the matching row. Sounds fall back to "break_end" and pairs to "classic". normalizeSoundPairId
 * only tests membership and returns an id, not a row.
 */
#include "soundcatalog.h"

namespace {

const char* const kDefaultPair = "classic";
const char* const kDefaultStart = "break_start";
const char* const kDefaultEnd = "break_end";

struct SoundRow {
    const char* id;
    const char* name;
};
struct PairRow {
    const char* id;
    const char* name;
    const char* start;
    const char* end;
};

// Each id is also the file name of its wav under qrc:/res/sounds.
constexpr SoundRow kSounds[] = {
    {"break_end", "Break end"},
    {"break_start", "Break start"},
    {"soft_bell", "Soft bell"},
    {"bright_chime", "Bright chime"},
    {"calm_chord", "Calm chord"},
    {"focus_ping", "Focus ping"},
    {"gentle_notice", "Gentle notice"},
    {"low_warm", "Low warm"},
    {"morning_rise", "Morning rise"},
    {"tiny_pop", "Tiny pop"},
};

// The start and end columns are ids from kSounds; a pair's name need not equal either sound's
// name.
constexpr PairRow kPairs[] = {
    {"classic", "Classic", "break_start", "break_end"},
    {"bright", "Bright chime", "morning_rise", "bright_chime"},
    {"soft", "Soft bell", "soft_bell", "calm_chord"},
    {"focus", "Focus ping", "focus_ping", "tiny_pop"},
    {"warm", "Warm notice", "low_warm", "gentle_notice"},
};

// The row with the id, else the fallback row, else null.
template <typename Row>
const Row* findRow(const QList<Row>& rows, const QString& id, const char* fallback)
{
    // The comparison is exact, so letter case counts: "Classic" matches nothing here and falls
    // through to the fallback search.
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    for (const Row& row : rows)
        if (row.id == QLatin1String(fallback))
            return &row;
    return nullptr;
}

} // namespace

const QList<SoundCatalog::SoundItem>& SoundCatalog::items()
{
    // Built on the first call and kept for the program's life, so callers may hold the returned
    // reference.
    static const QList<SoundItem> list = [] {
        QList<SoundItem> out;
        for (const SoundRow& row : kSounds) {
            const QString id = QString::fromLatin1(row.id);
            // For example, "soft_bell" becomes "qrc:/res/sounds/soft_bell.wav".
            out.append({id, QString::fromLatin1(row.name), QStringLiteral("qrc:/res/sounds/%1.wav").arg(id)});
        }
        return out;
    }();
    return list;
}

const QList<SoundCatalog::SoundPair>& SoundCatalog::pairs()
{
    static const QList<SoundPair> list = [] {
        QList<SoundPair> out;
        for (const PairRow& row : kPairs)
            out.append({QString::fromLatin1(row.id), QString::fromLatin1(row.name), QString::fromLatin1(row.start),
                        QString::fromLatin1(row.end)});
        return out;
    }();
    return list;
}

QString SoundCatalog::defaultSoundPairId() { return QString::fromLatin1(kDefaultPair); }
QString SoundCatalog::defaultBreakStartSoundId() { return QString::fromLatin1(kDefaultStart); }
QString SoundCatalog::defaultBreakEndSoundId() { return QString::fromLatin1(kDefaultEnd); }

QString SoundCatalog::normalizeSoundPairId(const QString& id)
{
    // An unknown or empty id gives "classic"; a known id comes back unchanged.
    for (const SoundPair& pair : pairs())
        if (pair.id == id)
            return id;
    return defaultSoundPairId();
}

QString SoundCatalog::pairDisplayName(const QString& id)
{
    const SoundPair* pair = findRow(pairs(), id, kDefaultPair);
    return pair ? pair->name : QString();
}

QString SoundCatalog::breakStartSoundId(const QString& pairId)
{
    // For example, "nope" finds no row, so "classic" answers with "break_start".
    const SoundPair* pair = findRow(pairs(), pairId, kDefaultPair);
    return pair ? pair->startSoundId : defaultBreakStartSoundId();
}

QString SoundCatalog::breakEndSoundId(const QString& pairId)
{
    const SoundPair* pair = findRow(pairs(), pairId, kDefaultPair);
    return pair ? pair->endSoundId : defaultBreakEndSoundId();
}

QString SoundCatalog::displayName(const QString& soundId)
{
    // An unknown sound id gives the name of "break_end", "Break end".
    const SoundItem* item = findRow(items(), soundId, kDefaultEnd);
    return item ? item->name : QString();
}

QString SoundCatalog::resourcePath(const QString& soundId)
{
    // An unknown id gives the path of "break_end", so a damaged setting still plays a sound.
    const SoundItem* item = findRow(items(), soundId, kDefaultEnd);
    return item ? item->path : QString();
}
