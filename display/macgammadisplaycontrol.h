#pragma once
// Colour temperature, brightness and inversion through the displays' gamma transfer tables.
// Keeps, per display, the tables it had before this backend first changed it.

#include "idisplaycontrol.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QVector>

// Channel values 0..255 for a colour temperature in kelvin. A temperature of 0 K or below, or
// one that is not a number, is as red as it gets: 255, 0, 0.
struct ChannelValues {
    int red = 255;
    int green = 255;
    int blue = 255;
};
ChannelValues ColorTemperatureToChannels(double temperature);

class MacGammaDisplayControl : public QObject, public IDisplayControl {
    Q_OBJECT
    Q_INTERFACES(IDisplayControl)
public:
    struct GammaTables {
        QVector<float> red;
        QVector<float> green;
        QVector<float> blue;
        unsigned displayId = 0;

        bool isUsable() const;
    };

    MacGammaDisplayControl();
    ~MacGammaDisplayControl() override;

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
    static bool CaptureGammaTables(unsigned displayId, GammaTables& tables);
    static void ClampGammaTableEnds(QVector<float>& red, QVector<float>& green, QVector<float>& blue);
    static bool ApplyGammaTables(unsigned displayId, const GammaTables& tables);

private:
    bool InitUnlocked(const void* target);
    bool UnInitUnlocked();
    bool IsValidUnlocked() const;
    bool SetTemperatureBrightnessUnlocked(double brightness, double temperature, EnumDisplayMode mode);
    bool RestoreUnlocked();
    bool RestoreGamma();
    bool SetGamma(double brightness, int red, int green, int blue);
    bool Invert(double brightness, double temperature);
    bool WriteRamps(QVector<float>& red, QVector<float>& green, QVector<float>& blue);
    bool FillAndWriteRamps(float redFactor, float greenFactor, float blueFactor, bool inverted);

    QMutex m_mutex;
    bool m_bound = false;
    QString m_boundText;
    unsigned m_boundId = 0;
    GammaTables m_captured;
    QHash<QString, GammaTables> m_saved;
    // Working storage kept between applies, so a ramp in progress allocates nothing: the ramps
    // being written, and x = i / (n - 1) for the last table length.
    QVector<float> m_red, m_green, m_blue;
    QVector<float> m_unit;
};
