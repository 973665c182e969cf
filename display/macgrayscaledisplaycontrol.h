#pragma once
// The system-wide grayscale filter, switched through a private accessibility framework that
// is opened at run time. Switching it for one display switches it for all of them.

#include "idisplaycontrol.h"

#include <QObject>

class MacGrayscaleDisplayControl : public QObject, public IDisplayControl {
    Q_OBJECT
    Q_INTERFACES(IDisplayControl)
public:
    MacGrayscaleDisplayControl() = default;

    bool Init(const void* target) override;
    bool UnInit() override;
    bool IsVaild() override;
    bool SetTemperatureBrightness(double brightness, double temperature, EnumDisplayMode mode) override;
    bool Restore() override;

    bool probeEligibility(const DisplayTarget& target, DisplayEffects effects) override;
    bool apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects) override;

    // Switches the filter and reads it back; true when it ended in the wanted state.
    static bool SetSystemGrayscale(bool on);

private:
    bool m_bound = false;
};
