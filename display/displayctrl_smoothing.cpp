// What every pass of the transition thread does besides running handed-over work: the
// day/night pass that keeps the targets on the schedule, the smoothing pass that moves every
// screen a bounded step towards its target, and the one-day preview.

#include "displayctrl.h"

#include "core/csetting.h"
#include "sysapi/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kKelvinStep = 50.0;
constexpr double kBrightnessStep = 1.0;
constexpr int kMinutesPerDay = SolarTimes::kMinutesPerDay;
constexpr qint64 kPreviewStepSeconds = 300;

double moveTowards(double current, double target, double step)
{
    return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

// Minutes since the window's start while now lies in it, both ends included; a window whose end
// is earlier on the clock than its start runs across midnight.
std::optional<int> minutesInto(int start, int end, int now)
{
    const bool inside = start <= end ? start <= now && now <= end : start <= now || now <= end;
    if (!inside)
        return std::nullopt;
    return SolarTimes::wrapIntoDay(now - start);
}

// Outside the transition windows: day after the end of the sunrise window and before the start
// of the sunset window, counted from the sunrise's midnight. A sunset earlier on the clock than
// its sunrise is the one after midnight, as the night test has it, so the day runs across
// midnight up to its window; windows that overlap leave no day.
bool isPlainDay(int sunrise, int sunset, int duration, int now)
{
    const int sunriseEnd = sunrise + duration;
    const int sunsetStart = (sunset < sunrise ? sunset + kMinutesPerDay : sunset) - duration;
    const auto inside = [&](int minute) { return sunriseEnd < minute && minute < sunsetStart; };
    return inside(now) || inside(now + kMinutesPerDay);
}

} // namespace

bool DisplayCtrl::SmoothChangeColorTemp()
{
    // Taken at the start: a raise during the pass is kept for the next one.
    passDirty = gammaDirty.exchange(false);
    QList<QString> ids;
    GetAllScreenIds(ids);
    if (ids.isEmpty())
        ids.append(kAllScreens);
    bool finished = true;
    for (const QString& id : ids)
        if (DidSmoothColorTemp(id))
            finished = false;
    if (finished)
        smoothArmed = true;
    return finished;
}

bool DisplayCtrl::IsGammaDirty(const QString& screenId, const ColorBrightnessMap::DisplayConfig& target,
                               EnumDisplayMode targetMode)
{
    if (passDirty)
        return true;
    std::lock_guard<std::mutex> lock(valueMutex);
    const ScreenValue& current = currentValues[screenId];
    return current.colorTemp != target.colorTemp || current.brightness != target.brightness
           || current.mode != targetMode;
}

bool DisplayCtrl::DidSmoothColorTemp(const QString& screenId)
{
    ScreenValue target;
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        target = targetValues[screenId];
    }
    if (!IsGammaDirty(screenId, target.config(), target.mode))
        return false;
    ScreenValue current;
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        current = currentValues[screenId];
    }

    ColorBrightnessMap::DisplayConfig next = target.config();
    if (smoothArmed && CSetting::GetInstance()->IsEnableSmooth()) {
        const double dT = std::abs(target.colorTemp - current.colorTemp);
        const double dB = std::abs(target.brightness - current.brightness);
        // The dimension further away in units of 50 K or 1 % moves a full unit, the other in
        // proportion, so both arrive in the same pass.
        const bool temperatureLeads = dT / kKelvinStep >= dB;
        double stepT = kKelvinStep;
        double stepB = kBrightnessStep;
        if (temperatureLeads)
            stepB = (dT == 0 && dB == 0) ? kBrightnessStep : kKelvinStep * dB / dT;
        else
            stepT = dT / dB;
        next.colorTemp = moveTowards(current.colorTemp, target.colorTemp, stepT);
        next.brightness = moveTowards(current.brightness, target.brightness, stepB);
        const bool leaderArrived = temperatureLeads ? next.colorTemp == target.colorTemp
                                                    : next.brightness == target.brightness;
        if (leaderArrived)
            next = target.config();   // no rounding remainder left for one more pass
    }

    ChangeColorTemp(screenId, next.colorTemp, next.brightness, target.mode, false);
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        currentValues[screenId] = {next.colorTemp, next.brightness, target.mode};
    }
    const bool reached = next.colorTemp == target.colorTemp && next.brightness == target.brightness;
    emit UpdateDisplayTips(reached);
    return !reached;
}

void DisplayCtrl::TransitionSunriseSunset()
{
    UpdateInstant();
    if (!CSetting::GetInstance()->IsEnableSunset())
        return;
    const bool night = dayTimeUtils::CurrentIsNightTime();
    if (night != isNight) {
        isNight = night;
        emit notifyUpdatePanel(true);
    }
    if (sliderDragging)
        return;   // the schedule does not fight a slider
    QList<QString> ids;
    GetAllScreenIds(ids);
    if (ids.isEmpty())
        ids.append(kAllScreens);
    for (const QString& id : ids)
        DidTransition(id);
}

void DisplayCtrl::DidTransition(const QString& screenId)
{
    const EnumDisplayMode mode = StoredMode(screenId);
    int colorTemp = 0;
    int brightness = 0;
    if (!CSetting::GetInstance()->IsEnableTransition()) {
        StoredValues(screenId, mode, isNight, colorTemp, brightness);
    } else {
        int dayT = 0, dayB = 0, nightT = 0, nightB = 0;
        StoredValues(screenId, mode, false, dayT, dayB);
        StoredValues(screenId, mode, true, nightT, nightB);
        colorTemp = InterpolateValue(dayT, nightT, instant);
        brightness = InterpolateValue(dayB, nightB, instant);
    }
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        const ScreenValue& target = targetValues[screenId];
        if (target.colorTemp == colorTemp && target.brightness == brightness)
            return;
    }
    SetTargetTransitionValue(screenId, colorTemp, brightness, mode);
}

int DisplayCtrl::InterpolateValue(int dayValue, int nightValue, const QDateTime& time) const
{
    const CSetting* settings = CSetting::GetInstance();
    const PackedTimeOfDay packedSunrise = settings->GetSunrise();
    const PackedTimeOfDay packedSunset = settings->GetSunset();
    const PackedTimeOfDay packedDuration = settings->GetTransitionDuration();
    const QTime clock = time.time();

    // Clock times, whichever way they are stored: the windows of a sunset kept past midnight
    // are those of its time of day.
    const int sunrise = SolarTimes::StoredMinuteOfDay(packedSunrise);
    const int sunset = SolarTimes::StoredMinuteOfDay(packedSunset);
    const int duration = int(PackedHour(packedDuration)) * 60 + int(PackedMinute(packedDuration));
    if (PackedMinute(packedDuration) > 59 || duration > kMinutesPerDay) {
        // A hand-edited length that is no length of time: the plain day/night rule.
        return dayTimeUtils::IsNightAt(packedSunrise, packedSunset, clock) ? nightValue : dayValue;
    }

    const int sunriseStart = sunrise;
    const int sunriseEnd = SolarTimes::wrapIntoDay(sunrise + duration);
    const int sunsetEnd = sunset;
    const int sunsetStart = SolarTimes::wrapIntoDay(sunset - duration);
    const int now = clock.hour() * 60 + clock.minute();
    // Wide: the stored values may be any int, and their distance need not fit one. The
    // product is taken before the division, so an exact half stays a half and rounds away
    // from zero.
    const double span = double(nightValue) - double(dayValue);
    const auto between = [](qint64 value) {
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };

    if (const auto elapsed = minutesInto(sunriseStart, sunriseEnd, now)) {
        if (duration == 0)
            return nightValue;   // the minute of sunrise still counts as night
        return between(qint64(nightValue) - std::llround(span * *elapsed / duration));
    }
    if (const auto elapsed = minutesInto(sunsetStart, sunsetEnd, now)) {
        if (duration == 0)
            return nightValue;
        return between(qint64(dayValue) + std::llround(span * *elapsed / duration));
    }
    return isPlainDay(sunrise, sunset, duration, now) ? dayValue : nightValue;
}

void DisplayCtrl::UpdateInstant()
{
    const QDateTime now = sysapi::clock::localNow();
    if (previewRestart.exchange(false))
        instant = now;
    if (!previewActive) {
        instant = now;
        return;
    }
    const QDateTime end = now.addDays(1);
    instant = instant.addSecs(kPreviewStepSeconds);
    if (instant >= end) {
        previewActive = false;
        emit notifyTransitionPreviewStopped();
    }
}

void DisplayCtrl::TransitionPreviewSlots(bool bStart)
{
    if (!bStart) {
        previewActive = false;
        return;
    }
    // The thread alone touches the simulated clock: it starts the day from now at its next pass.
    previewRestart = true;
    previewActive = true;
    SetGammaDirty(true);
}

void DisplayCtrl::FetchSunriseSunsetCompleted(SolarTimes::TimeSpan sunrise, SolarTimes::TimeSpan sunset)
{
    CSetting* settings = CSetting::GetInstance();
    if (!settings->IsEnableSunset() || !settings->IsEnableAutoLocation())
        return;
    common_funs::StoreSunriseSunset(sunrise, sunset);
}

void DisplayCtrl::GetSunriseBeginEnd(QTime& begin, QTime& end) const
{
    const CSetting* settings = CSetting::GetInstance();
    const PackedTimeOfDay sunrise = settings->GetSunrise();
    const PackedTimeOfDay duration = settings->GetTransitionDuration();
    begin = SolarTimes::StoredClockTime(sunrise);
    end = begin.addSecs(int(PackedHour(duration)) * 3600 + int(PackedMinute(duration)) * 60);
}

void DisplayCtrl::GetSunsetBeginEnd(QTime& begin, QTime& end) const
{
    const CSetting* settings = CSetting::GetInstance();
    const PackedTimeOfDay sunset = settings->GetSunset();
    const PackedTimeOfDay duration = settings->GetTransitionDuration();
    end = SolarTimes::StoredClockTime(sunset);
    begin = end.addSecs(-(int(PackedHour(duration)) * 3600 + int(PackedMinute(duration)) * 60));
}
