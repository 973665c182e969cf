/*
 * Default behaviour of the display backend interface. The target-based calls wrap the Init,
 * IsVaild, SetTemperatureBrightness or Restore, UnInit sequence, and EffectsToString names an
 * effect set.
 */
#include "idisplaycontrol.h"

#include <QStringList>

// Bits outside the four named ones are ignored, so a set holding only such bits prints "None".
QString EffectsToString(DisplayEffects effects)
{
    static const struct {
        DisplayEffect bit;
        const char* name;
    } names[] = {
        {DisplayEffect::Brightness, "Brightness"},
        {DisplayEffect::Temperature, "Temperature"},
        {DisplayEffect::Invert, "Invert"},
        {DisplayEffect::Grayscale, "Grayscale"},
    };
    QStringList parts;
    for (const auto& n : names)
        if (effects.testFlag(n.bit))
            parts.append(QLatin1String(n.name));
    return parts.isEmpty() ? QStringLiteral("None") : parts.join(QLatin1Char('|'));
}

IDisplayControl::~IDisplayControl() = default;

bool IDisplayControl::probeEligibility(const DisplayTarget&, DisplayEffects)
{
    return false;
}

bool IDisplayControl::apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects)
{
    // Init gets the address of the display id text. When Init fails, UnInit is not called; once it
    // succeeds, UnInit runs whether or not the backend proved valid.
    if (!Init(&target.displayId))
        return false;
    const bool ok = IsVaild() && SetTemperatureBrightness(request.brightness, request.temperature, request.mode);
    UnInit();
    return ok;
}

bool IDisplayControl::restore(const DisplayTarget& target, DisplayEffects)
{
    if (!Init(&target.displayId))
        return false;
    const bool ok = IsVaild() && Restore();
    UnInit();
    return ok;
}

void IDisplayControl::resetRuntimeState(const DisplayTarget&)
{
}
