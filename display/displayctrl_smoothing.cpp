// What every pass of the transition thread does besides running handed-over work: the
// day/night pass that keeps the targets on the schedule, the smoothing pass that moves every
// screen a bounded step towards its target, and the one-day preview.

#include "displayctrl.h"

#include "core/csetting.h"
#include "sysapi/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kKelvinStep = 50.0;
constexpr double kBrightnessStep = 1.0;
constexpr qint64 kPreviewStepSeconds = 300;

double moveTowards(double current, double target, double step)
{
    return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

// The stored transition length in minutes, as every reader of the setting gets it.
int transitionMinutes()
{
    const PackedTimeOfDay duration = CSetting::GetInstance()->GetTransitionDuration();
    return int(PackedHour(duration)) * 60 + int(PackedMinute(duration));
}

} // namespace

bool DisplayCtrl::SmoothChangeColorTemp()
{
    // Taken at the start: a raise during the pass is kept for the next one.
    passDirty = gammaDirty.exchange(false);
    const QList<QString> ids = ScreenIdsOrAll();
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

double DisplayCtrl::PassesToTarget(const ScreenValue& from, const ScreenValue& to)
{
    return std::max(std::abs(to.colorTemp - from.colorTemp) / kKelvinStep,
                    std::abs(to.brightness - from.brightness) / kBrightnessStep);
}

bool DisplayCtrl::DidSmoothColorTemp(const QString& screenId)
{
    ScreenValue target;
    quint64 targetCount = 0;
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        target = targetValues[screenId];
        targetCount = targetsSet.value(screenId);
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
        targetsTakenUp[screenId] = targetCount;
    }
    const bool reached = next.colorTemp == target.colorTemp && next.brightness == target.brightness;
    emit UpdateDisplayTips(reached);
    return !reached;
}

void DisplayCtrl::TransitionSunriseSunset()
{
    UpdateInstant();
    // Followed with the schedule off too: no time of day is night then.
    const bool night = IsNight();
    if (night != isNight) {
        isNight = night;
        emit notifyUpdatePanel(true);
    }
    const bool wasOn = std::exchange(scheduleOn, CSetting::GetInstance()->IsEnableSunset());
    const QList<QString> ids = ScreenIdsOrAll();
    if (!scheduleOn) {
        // Just switched off: the day's values, as a start with it off shows them. Until then
        // the targets are left to whoever set them.
        if (wasOn)
            for (const QString& id : ids)
                ApplyStoredValuesToScreen(id);
        return;
    }
    if (sliderDragging)
        return;   // the schedule does not fight a slider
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
    // Clock times, whichever way they are stored: the windows of a sunset kept past midnight
    // are those of its time of day.
    const int sunrise = SolarTimes::StoredMinuteOfDay(settings->GetSunrise());
    const int sunset = SolarTimes::StoredMinuteOfDay(settings->GetSunset());
    const QTime clock = time.time();
    const int now = clock.hour() * 60 + clock.minute();

    // Counted from the sunrise, so windows across midnight need nothing of their own. The day
    // is what the night test leaves between sunrise and sunset; both windows lie in it.
    const int dayLength = SolarTimes::wrapIntoDay(sunset - sunrise);
    const int sinceSunrise = SolarTimes::wrapIntoDay(now - sunrise);
    if (sinceSunrise == 0 || sinceSunrise >= dayLength)
        return nightValue;
    // In half minutes: a window longer than half the day is cut to half of it, so the two meet
    // at midday (on a half minute when the day is odd) and the value never jumps.
    const qint64 window = std::min<qint64>(2 * qint64(transitionMinutes()), dayLength);
    const qint64 intoSunrise = 2 * qint64(sinceSunrise);
    const qint64 toSunset = 2 * qint64(dayLength - sinceSunrise);

    // Wide: the stored values may be any int, and their distance need not fit one. The
    // product is taken before the division, so an exact half stays a half and rounds away
    // from zero.
    const double span = double(nightValue) - double(dayValue);
    const auto between = [](qint64 value) {
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    if (intoSunrise <= window)
        return between(qint64(nightValue) - std::llround(span * double(intoSunrise) / double(window)));
    if (toSunset <= window)
        return between(qint64(dayValue) + std::llround(span * double(window - toSunset) / double(window)));
    return dayValue;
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
    begin = SolarTimes::StoredClockTime(CSetting::GetInstance()->GetSunrise());
    end = begin.addSecs(transitionMinutes() * 60);
}

void DisplayCtrl::GetSunsetBeginEnd(QTime& begin, QTime& end) const
{
    end = SolarTimes::StoredClockTime(CSetting::GetInstance()->GetSunset());
    begin = end.addSecs(-transitionMinutes() * 60);
}
