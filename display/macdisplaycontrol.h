/*
 * Declares a QObject that also implements IDisplayControl, with Q_INTERFACES so that qobject_cast
 * can reach the interface; it overrides five calls and adds no state.
 */
#pragma once
// The null display backend: never eligible, every operation fails.

#include "idisplaycontrol.h"

#include <QObject>

class MacDisplayControl : public QObject, public IDisplayControl {
    Q_OBJECT
    Q_INTERFACES(IDisplayControl)
public:
    explicit MacDisplayControl(QObject* parent = nullptr);

    bool Init(const void* target) override;
    bool UnInit() override;
    bool IsVaild() override;
    bool SetTemperatureBrightness(double brightness, double temperature, EnumDisplayMode mode) override;
    bool Restore() override;
};
