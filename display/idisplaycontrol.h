#pragma once
// What the display controller and every display backend share: the effects a backend can
// change, the physical display an operation acts on, the values to apply, and the backend
// interface itself.

#include "core/screendata.h"

#include <QFlags>
#include <QObject>
#include <QString>

enum class DisplayEffect : quint32 {
    Brightness = 1,
    Temperature = 2,
    Invert = 4,
    Grayscale = 8,
};
Q_DECLARE_FLAGS(DisplayEffects, DisplayEffect)
Q_DECLARE_OPERATORS_FOR_FLAGS(DisplayEffects)

// What a backend that can only dim offers.
inline constexpr DisplayEffects kBrightnessOnly{DisplayEffect::Brightness};

// Names of the set bits, "|"-joined in a fixed order; "None" for the empty set.
QString EffectsToString(DisplayEffects effects);

// One physical display: the monitor's screen id and its display number in decimal.
// Backends key their per-display state by displayId.
struct DisplayTarget {
    QString screenId;
    QString displayId;
};

struct DisplayRequest {
    double brightness = 100.0;   // percent
    double temperature = 6500.0; // kelvin
    EnumDisplayMode mode = DM_Health;
    bool immediate = false;      // for backends that queue their writes
};

class IDisplayControl {
public:
    virtual ~IDisplayControl();

    // target points at a display id text, or is null.
    virtual bool Init(const void* target) = 0;
    virtual bool UnInit() = 0;
    virtual bool IsVaild() = 0;
    virtual bool SetTemperatureBrightness(double brightness, double temperature, EnumDisplayMode mode) = 0;
    virtual bool Restore() = 0;

    // Whether exactly these effects can be applied to the target now; changes nothing.
    virtual bool probeEligibility(const DisplayTarget& target, DisplayEffects effects);
    // Default: Init on the target's display id, SetTemperatureBrightness when valid, UnInit.
    virtual bool apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects);
    // Default: Init, Restore when valid, UnInit; the effect set is not looked at.
    virtual bool restore(const DisplayTarget& target, DisplayEffects effects);
    // Forgets per-display state without touching the display. Default: nothing.
    virtual void resetRuntimeState(const DisplayTarget& target);

protected:
    IDisplayControl() = default;
    IDisplayControl(const IDisplayControl&) = delete;
    IDisplayControl& operator=(const IDisplayControl&) = delete;
};
Q_DECLARE_INTERFACE(IDisplayControl, "IDisplayControl")
