#include "sunrisesunsetworker.h"

SunriseSunSetWorker::SunriseSunSetWorker(QObject* parent)
    : QObject(parent)
{
}

SunriseSunSetWorker::~SunriseSunSetWorker() = default;

bool SunriseSunSetWorker::TryMarkBusy()
{
    // One step, so the start-up lookup and a dialog's lookup never both get through.
    bool expected = false;
    return busy.compare_exchange_strong(expected, true);
}

void SunriseSunSetWorker::ClearBusy()
{
    busy = false;
}

void SunriseSunSetWorker::FetchSunriseSunset()
{
    if (!TryMarkBusy())
        return;
    SolarTimes::TimeSpan sunrise;
    SolarTimes::TimeSpan sunset;
    if (common_funs::GetSunsetSunrise(sunrise, sunset))
        emit FetchCompleted(sunrise, sunset);
    ClearBusy();
}
