#include "colorbrightnesspercentconvert.h"

#include "core/csetting.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace {

int colorTempStep(bool wider)
{
    return (CColorBrightnessPercentConvert::GetMaxColorTemp(wider)
            - CColorBrightnessPercentConvert::GetMinColorTemp(wider))
           / 100;
}

} // namespace

int CColorBrightnessPercentConvert::GetMaxColorTemp(bool widerColorTemp)
{
    return widerColorTemp ? 10000 : 6500;
}

int CColorBrightnessPercentConvert::GetMinColorTemp(bool widerColorTemp)
{
    return widerColorTemp ? 0 : 1500;
}

int CColorBrightnessPercentConvert::GetMaxBrightness()
{
    return 100;
}

int CColorBrightnessPercentConvert::GetMinBrightness(bool widerBrightness)
{
    return widerBrightness ? 0 : 10;
}

int CColorBrightnessPercentConvert::Percent2CorlorTemp(int percent, bool widerColorTemp)
{
    // Callers pass slider positions 0..100, so the position is deliberately not clamped; a
    // wild one saturates at the edges of int instead of overflowing.
    const qint64 kelvin = qint64(GetMinColorTemp(widerColorTemp)) + qint64(colorTempStep(widerColorTemp)) * percent;
    return int(std::clamp<qint64>(kelvin, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int CColorBrightnessPercentConvert::CorlorTemp2Percent(int kelvin, bool widerColorTemp)
{
    // Integer division truncates towards zero, as the slider expects; wide, for any stored value.
    const qint64 percent = (qint64(kelvin) - GetMinColorTemp(widerColorTemp)) / colorTempStep(widerColorTemp);
    return int(std::clamp<qint64>(percent, 0, 100));
}

int CColorBrightnessPercentConvert::Percent2Brightness(int percent)
{
    return percent;
}

int CColorBrightnessPercentConvert::Brightness2Percent(int brightness)
{
    // A negative stored brightness means "never set"; show a comfortable default.
    return brightness < 0 ? 90 : brightness;
}

// The options are read at every call, so a change takes effect with the next conversion.

int CColorBrightnessPercentConvert::GetMaxColorTemp()
{
    return GetMaxColorTemp(CSetting::GetInstance()->IsEnableWiderColorTempRange());
}

int CColorBrightnessPercentConvert::GetMinColorTemp()
{
    return GetMinColorTemp(CSetting::GetInstance()->IsEnableWiderColorTempRange());
}

int CColorBrightnessPercentConvert::GetMinBrightness()
{
    return GetMinBrightness(CSetting::GetInstance()->IsEnableWiderBrightnessRange());
}

int CColorBrightnessPercentConvert::Percent2CorlorTemp(int percent)
{
    return Percent2CorlorTemp(percent, CSetting::GetInstance()->IsEnableWiderColorTempRange());
}

int CColorBrightnessPercentConvert::CorlorTemp2Percent(int kelvin)
{
    return CorlorTemp2Percent(kelvin, CSetting::GetInstance()->IsEnableWiderColorTempRange());
}
