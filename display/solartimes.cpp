#include "solartimes.h"

#include "geolocation.h"
#include "core/csetting.h"
#include "sysapi/clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace SolarTimes {

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;

// Hours wrapped into [0, 24).
double wrapHours(double hours)
{
    if (hours < 0)
        hours += 24;
    return std::fmod(hours, 24);
}

} // namespace

std::optional<TimeSpan> ComputeSunTime(int dayOfYear, float latitude, float longitude, bool rising,
                                       double zenith, int standardOffsetSeconds)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(zenith))
        return std::nullopt;
    // The almanac's approximation, kept in the precision it was published with: the hour angle
    // of the longitude and the approximate time in single precision, the rest in double.
    const float lngHour = longitude / 15.0f;
    const float t = static_cast<float>(dayOfYear) + ((rising ? 6.0f : 18.0f) - lngHour) / 24.0f;

    const double M = 0.9856 * t - 3.289;

    double L = 282.634 + M + 1.916 * std::sin(M * kRad) + 0.02 * std::sin(2 * M * kRad);
    if (L < 0)
        L += 360;
    L = std::fmod(L, 360);

    const double sinDec = 0.39782 * std::sin(L * kRad);
    const double cosDec = std::cos(std::asin(sinDec));

    double cosH = (std::cos(zenith * kRad) - sinDec * std::sin(latitude * kRad))
                  / (cosDec * std::cos(latitude * kRad));
    // Polar day or night: no true rise or set, but the schedule still needs a time.
    cosH = std::clamp(cosH, -1.0, 1.0);

    double H = std::acos(cosH) * 180 / kPi;
    if (rising)
        H = 360 - H;

    double RA = std::atan(0.91764 * std::tan(L * kRad)) * 180 / kPi;
    if (RA < 0)
        RA += 360;
    RA = std::fmod(RA, 360);
    RA = RA + std::floor(L / 90) * 90 - std::floor(RA / 90) * 90;

    const double UT = wrapHours(H / 15 + RA / 15 - 0.06571 * t - 6.622 - lngHour);
    const double local = wrapHours(UT + standardOffsetSeconds / 3600.0);
    // Only a finite time of day may become whole hours and minutes.
    if (!(local >= 0.0 && local < 24.0))
        return std::nullopt;

    TimeSpan result;
    result.hour = static_cast<qint32>(local);
    const double minutes = (local - result.hour) * 60;
    result.minute = static_cast<qint32>(minutes);
    result.second = static_cast<qint32>((minutes - result.minute) * 60);
    return result;
}

int StandardOffsetSeconds(const QTimeZone& zone, const QDateTime& at)
{
    // A zone that names its summer time standard shows a negative daylight offset for part of
    // the year; its real standard time is that much behind.
    const int year = at.toTimeZone(zone).date().year();
    int negative = 0;
    for (const QDate& sample : {QDate(year, 1, 15), QDate(year, 7, 15)}) {
        const QDateTime probe(sample, QTime(12, 0), zone);
        negative = std::min(negative, zone.offsetFromUtc(probe) - zone.standardTimeOffset(probe));
    }
    return zone.standardTimeOffset(at) + negative;
}

int DaylightShiftSeconds(const QTimeZone& zone, const QDateTime& at)
{
    return zone.offsetFromUtc(at) - StandardOffsetSeconds(zone, at);
}

bool ComputeSunriseSunset(const QDate& date, float latitude, float longitude,
                          const QTimeZone& zone, TimeSpan& sunrise, TimeSpan& sunset)
{
    // The zone's own standard offset: right for half-hour zones and for zones whose daylight
    // saving shifts by other than one hour.
    const int offset = StandardOffsetSeconds(zone, QDateTime(date, QTime(12, 0), zone));
    const int day = date.dayOfYear();
    const std::optional<TimeSpan> rise = ComputeSunTime(day, latitude, longitude, true, kZenith, offset);
    const std::optional<TimeSpan> set = ComputeSunTime(day, latitude, longitude, false, kZenith, offset);
    if (!rise || !set)
        return false;
    sunrise = *rise;
    sunset = *set;
    return true;
}

int wrapIntoDay(qint64 minutes)
{
    minutes %= kMinutesPerDay;
    return int(minutes < 0 ? minutes + kMinutesPerDay : minutes);
}

namespace {

// Minutes of the day, shifted and wrapped into 00:00..23:59.
int wrappedMinutes(const TimeSpan& time, int shiftSeconds)
{
    return wrapIntoDay(qint64(time.hour) * 60 + time.minute + shiftSeconds / 60);
}

quint32 packMinutes(int minutes)
{
    return static_cast<quint32>(minutes / 60) << 16 | static_cast<quint32>(minutes % 60);
}

} // namespace

quint32 PackTimeOfDay(const TimeSpan& time, int shiftSeconds)
{
    return packMinutes(wrappedMinutes(time, shiftSeconds));
}

PackedSunTimes PackSunTimes(const TimeSpan& sunrise, const TimeSpan& sunset, int shiftSeconds)
{
    const int rise = wrappedMinutes(sunrise, shiftSeconds);
    int set = wrappedMinutes(sunset, shiftSeconds);
    if (set < rise)
        set += kMinutesPerDay;
    return {packMinutes(rise), packMinutes(set)};
}

int StoredMinuteOfDay(quint32 packed)
{
    const qint64 hour = static_cast<qint16>(packed >> 16);
    const qint64 minute = static_cast<qint16>(packed & 0xFFFF);
    return wrapIntoDay(hour * 60 + minute);
}

QTime StoredClockTime(quint32 packed, int shiftSeconds)
{
    const int minutes = wrapIntoDay(qint64(StoredMinuteOfDay(packed)) + shiftSeconds / 60);
    return QTime(minutes / 60, minutes % 60);
}

} // namespace SolarTimes

namespace common_funs {

bool GetSunsetSunrise(SolarTimes::TimeSpan& sunrise, SolarTimes::TimeSpan& sunset)
{
    CGeoLocation location;
    CGeoLocation::GeoValue position;
    if (!location.GetValue(position))
        return false;

    const QDate today = sysapi::clock::localNow().toLocalTime().date();
    return SolarTimes::ComputeSunriseSunset(today, position.latitude, position.longitude,
                                            QTimeZone::systemTimeZone(), sunrise, sunset);
}

bool IsZoneSupportDaylight()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const int year = sysapi::clock::localNow().toLocalTime().date().year();
    const QDateTime winter(QDate(year, 1, 15), QTime(12, 0), zone);
    const QDateTime summer(QDate(year, 7, 15), QTime(12, 0), zone);
    return winter.offsetFromUtc() != summer.offsetFromUtc();
}

bool IsZoneInDaylight()
{
    return CurrentDaylightShiftSeconds() != 0;
}

int CurrentDaylightShiftSeconds()
{
    return SolarTimes::DaylightShiftSeconds(QTimeZone::systemTimeZone(), sysapi::clock::localNow());
}

int StoredDaylightShiftSeconds()
{
    // The real shift is 0 outside daylight saving time, so the option alone decides.
    return CSetting::GetInstance()->IsEnableAutoDaylightSavingTime() ? CurrentDaylightShiftSeconds() : 0;
}

void StoreSunriseSunset(const SolarTimes::TimeSpan& sunrise, const SolarTimes::TimeSpan& sunset, int shiftSeconds)
{
    CSetting* settings = CSetting::GetInstance();
    const SolarTimes::PackedSunTimes packed = SolarTimes::PackSunTimes(sunrise, sunset, shiftSeconds);
    settings->SetSunrise(packed.sunrise);
    settings->SetSunset(packed.sunset);
    settings->SaveSetting();
}

void StoreSunriseSunset(const SolarTimes::TimeSpan& sunrise, const SolarTimes::TimeSpan& sunset)
{
    StoreSunriseSunset(sunrise, sunset, StoredDaylightShiftSeconds());
}

} // namespace common_funs

namespace dayTimeUtils {

bool IsNightAt(quint32 packedSunrise, quint32 packedSunset, const QTime& now)
{
    const int sunrise = SolarTimes::StoredMinuteOfDay(packedSunrise);
    const int sunset = SolarTimes::StoredMinuteOfDay(packedSunset);
    const int minute = now.hour() * 60 + now.minute();
    if (sunrise < sunset)
        return minute <= sunrise || sunset <= minute;
    // A sunset before its sunrise on the clock is the one after midnight: the night lies
    // between the two. Equal times leave no day.
    if (sunset < sunrise)
        return sunset <= minute && minute <= sunrise;
    return true;
}

bool CurrentIsSunset()
{
    const CSetting* settings = CSetting::GetInstance();
    return IsNightAt(settings->GetSunrise(), settings->GetSunset(),
                     sysapi::clock::localNow().toLocalTime().time());
}

bool CurrentIsNightTime()
{
    if (!CSetting::GetInstance()->IsEnableSunset())
        return false;
    return CurrentIsSunset();
}

} // namespace dayTimeUtils
