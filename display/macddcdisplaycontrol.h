#pragma once
// Hardware brightness of external monitors over DDC/CI (VCP 0x10). The first write to a
// monitor is made at once; later ones go to a worker thread that keeps only the latest request
// per monitor. Remembers, per display, the monitor's own value from before the first write.
//
// Locks: ioMutex is taken before cacheMutex, never the other way round; queueMutex is never
// held while another lock is taken.

#include "idisplaycontrol.h"
#include "macapplesiliconddctransport.h"
#include "macioframebufferddctransport.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class MacDDCDisplayControl : public QObject, public IDisplayControl {
    Q_OBJECT
    Q_INTERFACES(IDisplayControl)
public:
    explicit MacDDCDisplayControl(QObject* parent = nullptr);
    // Writes what is still queued, then stops the worker. Restores no monitor.
    ~MacDDCDisplayControl() override;

    bool Init(const void* key) override;
    bool UnInit() override;
    bool IsVaild() override;
    bool SetTemperatureBrightness(double brightness, double temperature, EnumDisplayMode mode) override;
    bool Restore() override;

    bool probeEligibility(const DisplayTarget& target, DisplayEffects effects) override;
    bool apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects) override;
    bool restore(const DisplayTarget& target, DisplayEffects effects) override;
    void resetRuntimeState(const DisplayTarget& target) override;

    static bool ResolveDisplayId(const QString& key, unsigned& displayId);
    IMacDDCTransport* FindTransportById(const QString& id) const;
    bool ResolveTransport(const QString& key, unsigned displayId, IMacDDCTransport*& transport, unsigned& current,
                          unsigned& maximum, bool remember);

    bool SetDisplayBrightness(unsigned displayId, unsigned value);
    bool ReadDisplayBrightness(unsigned displayId, unsigned& current, unsigned& maximum);
    bool SetDisplayColorTemperature(unsigned displayId, unsigned value);
    const char* ActiveTransportId() const;
    // Whether a queued brightness for the key still waits for the worker.
    bool HasPendingRequest(const QString& key);

private:
    // A queued brightness and the monitor's generation when it was queued: a restore or reset
    // of the monitor moves the generation on, and the worker drops what was queued before.
    struct PendingRequest {
        double brightness = 0.0;
        quint64 generation = 0;
    };

    bool ApplyBrightnessNow(const QString& key, double brightness);
    bool ApplyBrightnessNowUnlocked(const QString& key, double brightness);   // ioMutex held
    void EnqueueBrightnessRequest(const QString& key, double brightness);
    void RemovePendingBrightnessRequest(const QString& key);
    void DispatchBrightnessLoop();
    void SetActive(const QString& key, bool active);
    quint64 NextGeneration(const QString& key);

    bool valid = false;
    unsigned boundDisplay = 0;
    QString boundKey;
    IMacDDCTransport* transport = nullptr;
    unsigned maxValue = 0;
    unsigned savedValue = 100;
    QMap<QString, PendingRequest> pendingRequests;
    QHash<QString, QString> transportIds;
    QHash<QString, unsigned> maxValues;
    QHash<QString, unsigned> savedValues;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    bool stopping = false;
    std::thread worker;
    std::mutex ioMutex;
    QSet<QString> activeTargets;
    QHash<QString, quint64> generations;   // under cacheMutex
    std::mutex cacheMutex;
    std::unique_ptr<MacIOFramebufferDDCTransport> ioFramebufferTransport;
    std::unique_ptr<MacAppleSiliconDDCTransport> appleSiliconTransport;
};
