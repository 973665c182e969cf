#pragma once
// Sunrise and sunset from a position and a date, the zone's daylight-saving facts, and the
// night test of the day/night schedule.

#include <QMetaType>
#include <QtGlobal>

#include <optional>

class QDate;
class QDateTime;
class QTime;
class QTimeZone;

namespace SolarTimes {

// A computed time of day.
struct TimeSpan
{
    qint32 hour = 0;   // 0..23
    qint32 minute = 0; // 0..59
    qint32 second = 0; // 0..59

    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// The official zenith for sunrise and sunset (refraction and the sun's radius included).
inline constexpr double kZenith = 90.83;

// One sunrise (rising) or sunset of the given day of the year (1 January is 1), at a position
// in degrees (north and east positive), as a time of day in a zone whose standard time is
// standardOffsetSeconds ahead of UTC. A sun that never rises or never sets still gives a time;
// a position or zenith that is not a finite number gives none.
std::optional<TimeSpan> ComputeSunTime(int dayOfYear, float latitude, float longitude, bool rising,
                                       double zenith, int standardOffsetSeconds);

// The zone's standard (winter) offset from UTC at the instant, in seconds. Where the zone data
// call summer the standard time and give winter a negative daylight offset (Europe/Dublin),
// this is the winter offset, so daylight saving always moves the clock ahead of it.
int StandardOffsetSeconds(const QTimeZone& zone, const QDateTime& at);

// How far the zone's clock is ahead of its standard time at the instant, in seconds.
int DaylightShiftSeconds(const QTimeZone& zone, const QDateTime& at);

// Sunrise and sunset of the date at the position, in the standard time of the zone. False, with
// both outputs untouched, when the position is not finite.
bool ComputeSunriseSunset(const QDate& date, float latitude, float longitude,
                          const QTimeZone& zone, TimeSpan& sunrise, TimeSpan& sunset);

// A time of day packed for the settings (hour in the upper, minute in the lower 16 bits),
// shifted by shiftSeconds (whole minutes count) and wrapped into 00:00..23:59, so a time moved
// past midnight never holds hour 24.
quint32 PackTimeOfDay(const TimeSpan& time, int shiftSeconds = 0);

// Sunrise and sunset packed for the settings, both shifted by shiftSeconds. The sunrise is
// wrapped into the day; a sunset that falls earlier than its sunrise is the one after
// midnight and is stored 24 hours later (hour 24 or above), so the night between them stays
// the night. Packing the same times of day again gives the same values.
struct PackedSunTimes
{
    quint32 sunrise = 0;
    quint32 sunset = 0;
};
PackedSunTimes PackSunTimes(const TimeSpan& sunrise, const TimeSpan& sunset, int shiftSeconds = 0);

inline constexpr int kMinutesPerDay = 24 * 60;

// Minutes counted from a midnight, wrapped around the clock into 00:00..23:59.
int wrapIntoDay(qint64 minutes);

// The clock time a stored packed time of day stands for, in minutes after midnight
// (0..1439). Every reader of a stored sunrise or sunset decodes it here: a sunset kept past
// midnight (hour 24 or more) is the same clock time as its hour less 24, and a hand-edited
// value is counted from midnight in its hours and minutes (each a signed 16-bit number) and
// taken modulo a day.
int StoredMinuteOfDay(quint32 packed);

// The same as a clock time, moved by shiftSeconds (whole minutes count) around the clock.
QTime StoredClockTime(quint32 packed, int shiftSeconds = 0);

} // namespace SolarTimes

Q_DECLARE_METATYPE(SolarTimes::TimeSpan)

namespace common_funs {

// Looks the position up by IP geolocation (blocking; needs an event loop on this thread) and
// computes today's sunrise and sunset in the local zone's standard time. False, with both
// outputs untouched, when the lookup fails or its position cannot be computed with.
bool GetSunsetSunrise(SolarTimes::TimeSpan& sunrise, SolarTimes::TimeSpan& sunset);

// Whether the system zone observes daylight saving time at all this year.
bool IsZoneSupportDaylight();

// Whether daylight saving time is in force now (the clock differs from standard time).
bool IsZoneInDaylight();

// How far the local clock is ahead of the zone's standard time now, in seconds: 3600 in most
// zones in summer (Europe/Dublin included), 1800 in zones with a half-hour shift, 0 without
// daylight saving. Add this to computed times before storing.
int CurrentDaylightShiftSeconds();

// How far the stored sunrise and sunset are ahead of standard time: the zone's real daylight
// shift now while the automatic daylight-saving option is on, else 0.
int StoredDaylightShiftSeconds();

// Stores sunrise and sunset given in standard time: shifted by shiftSeconds, packed (a sunset
// earlier than its sunrise keeps its hour of 24 or more) and saved.
void StoreSunriseSunset(const SolarTimes::TimeSpan& sunrise, const SolarTimes::TimeSpan& sunset, int shiftSeconds);
// The same shifted by StoredDaylightShiftSeconds, for times computed just now.
void StoreSunriseSunset(const SolarTimes::TimeSpan& sunrise, const SolarTimes::TimeSpan& sunset);

} // namespace common_funs

namespace dayTimeUtils {

// The night test on stored times of day (decoded by SolarTimes::StoredMinuteOfDay): day
// strictly between sunrise and sunset, night otherwise (both bounds are night; seconds are
// ignored). A sunset earlier on the clock than its sunrise is the one after midnight, however
// it is stored: the early hours before it are still day. A sunset at its sunrise's minute
// leaves no day.
bool IsNightAt(quint32 packedSunrise, quint32 packedSunset, const QTime& now);

// False while the schedule is off, else the night test on the stored times and the clock.
bool CurrentIsNightTime();
// The night test on the stored times and the clock, whatever the schedule switch says.
bool CurrentIsSunset();

} // namespace dayTimeUtils
