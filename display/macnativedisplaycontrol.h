#pragma once
// The backlight of a built-in panel, through CoreDisplay, the display service's "brightness"
// parameter or DisplayServices, whichever works. Remembers, per display, the level it had
// before the last successful apply.

#include "idisplaycontrol.h"

#include <QHash>
#include <QMutex>
#include <QObject>

class MacNativeDisplayControl : public QObject, public IDisplayControl {
    Q_OBJECT
    Q_INTERFACES(IDisplayControl)
public:
    enum BrightnessMethod : qint32 {
        MethodNone = 0,
        MethodDisplayServices = 1,
        MethodCoreDisplay = 2,
        MethodIODisplayParameter = 3,
    };

    MacNativeDisplayControl() = default;

    bool Init(const void* target) override;
    bool UnInit() override;
    bool IsVaild() override;
    bool SetTemperatureBrightness(double brightness, double temperature, EnumDisplayMode mode) override;
    bool Restore() override;

    bool probeEligibility(const DisplayTarget& target, DisplayEffects effects) override;
    bool apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects) override;
    bool restore(const DisplayTarget& target, DisplayEffects effects) override;
    void resetRuntimeState(const DisplayTarget& target) override;

    static bool ResolveTargetDisplayId(const QString& text, unsigned& displayId);
    // The first method that reads a valid level; with remember it becomes the method in use.
    BrightnessMethod ResolveBrightnessMethod(unsigned displayId, bool remember);
    // The bound display's level, 0.5 when it cannot be read.
    double GetCurrentBrightness();
    // Writes a level by the method in use, falling back to the others.
    bool SetInternalDisplayBrightness(double level);
    static bool ReadBrightness(unsigned displayId, BrightnessMethod method, double& level);
    static bool WriteBrightness(unsigned displayId, BrightnessMethod method, double level);
    bool ProbeBrightnessCapability(unsigned displayId);
    // 0 built in, 1 external, 2 unknown.
    int ProbeBuiltinState(unsigned displayId, bool remember);

private:
    friend class TestNativeBackend;   // looks at the records

    // One caller thread at a time: the binding is not locked.
    bool m_bound = false;
    double m_levelAtBinding = 0.5;
    unsigned m_boundId = 0;
    unsigned m_builtinCache = 0;
    BrightnessMethod m_method = MethodNone;

    // Guards the records only: resetRuntimeState comes from another thread.
    QMutex m_mutex;
    QHash<QString, double> m_recordedLevel;
    QHash<QString, unsigned> m_recordedDisplay;
    QHash<QString, BrightnessMethod> m_recordedMethod;
};
