#pragma once
// Allowed colour-temperature and brightness ranges, and the conversions between the Display
// page's slider positions (0 to 100) and stored values (kelvin, brightness percent).

class CColorBrightnessPercentConvert
{
public:
    CColorBrightnessPercentConvert() = delete;

    // These read the range options from the settings at the moment of the call.
    static int GetMaxColorTemp();
    static int GetMinColorTemp();
    static int GetMaxBrightness();
    static int GetMinBrightness();
    static int Percent2CorlorTemp(int percent);
    static int CorlorTemp2Percent(int kelvin);
    static int Percent2Brightness(int percent);
    static int Brightness2Percent(int brightness);

    // The same with the option given by the caller.
    static int GetMaxColorTemp(bool widerColorTemp);
    static int GetMinColorTemp(bool widerColorTemp);
    static int GetMinBrightness(bool widerBrightness);
    static int Percent2CorlorTemp(int percent, bool widerColorTemp);
    static int CorlorTemp2Percent(int kelvin, bool widerColorTemp);
};
