#pragma once
// The engine behind the Display page: knows the connected displays, keeps a target and the
// last applied values for every screen id, and owns the display backends, the plans and the
// transition thread, which alone calls the backends.
//
// Threads: every public operation runs on the GUI thread unless marked "transition thread".
// The transition thread makes a pass every 16 ms while something changes (else it sleeps up to
// 2 s unless woken); other threads hand it work through RunOnTransitionSync.

#include "core/screendata.h"
#include "displayinfo.h"
#include "displayplan.h"
#include "idisplaycontrol.h"
#include "solartimes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTime>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ColorBrightnessMap {
struct DisplayConfig {
    double colorTemp = 6500.0;   // kelvin
    double brightness = 100.0;   // percent
};
} // namespace ColorBrightnessMap

// A screen's values; a screen not yet in a map counts as neutral with no mode.
struct ScreenValue {
    double colorTemp = 6500.0;
    double brightness = 100.0;
    EnumDisplayMode mode = EnumDisplayMode(-1);

    ColorBrightnessMap::DisplayConfig config() const { return {colorTemp, brightness}; }
};

// One registered backend. A backend may be registered for its effects before its object exists.
struct BackendRegistration {
    QString id;
    DisplayEffects supportedEffects;
    bool flagA = true;
    bool flagB = true;
    std::unique_ptr<IDisplayControl> control;
};

class DisplayCtrl : public QObject {
    Q_OBJECT
public:
    explicit DisplayCtrl(QObject* parent = nullptr);
    // Gives every display back what it had before the program changed it, then ends the thread.
    ~DisplayCtrl() override;

    // ---- displays and backends ----
    // Restores every display, then makes every screen's stored values its target.
    void InitDisplay();
    // Reads the connected displays again; equal names become N, N-1, N-2, ...
    void UpdateDeviceIdScreenId();
    // Appends (does not clear). Any thread.
    void GetAllScreenIds(QList<QString>& ids);
    QList<DisplayInfo> GetAllScreenInfos();
    // The period in force: night only while the schedule is on and its times say so. The one
    // answer for the page, the hotkeys, the menu and this controller. Any thread.
    bool IsNight() const;
    // The values last handed to the displays, per screen id.
    QMap<QString, ScreenValue> GetLastScreenValue();
    // The values last handed to a screen and the target they were a step towards, or none while
    // a target set for that screen since waits for the transition thread: until it is taken up,
    // they are from before it. For "screen", the screen nearest its target of those that hold
    // the all-monitors values; none while no screen holds them. Any thread.
    struct StepTowardsTarget {
        ScreenValue applied;
        ScreenValue target;
    };
    std::optional<StepTowardsTarget> LastValueTowardsTarget(const QString& screenId);
    std::unique_ptr<IDisplayInfoProvider> CreateDisplayInfoProvider() const;
    BackendRegistration* FindBackend(const QString& id);
    QString GetScreenIdByDeviceId(const QString& id);
    QString GetScreenNameByDeviceId(const QString& screenId);
    bool GetDeviceNameByDeviceId(const QString& screenId, QList<QString>& out);
    bool GetScreenIdByHWND(void* window, QString& screenId);

    // ---- the transition thread and its queue ----
    // Runs task on the transition thread and waits; its exception reaches the caller. Runs it
    // here instead when called on that thread, before it has started or once stopping.
    void RunOnTransitionSync(std::function<void()> task);
    void ChangeColorTemp(const QString& screenId, double colorTemp, double brightness, EnumDisplayMode mode,
                         bool immediate);
    void RestoreDefaultColorTemp(const QString& screenId);
    // true: the next pass writes every screen again. Any thread.
    void SetGammaDirty(bool dirty);
    // true while the thread must pass again without waiting: it is stopping, the flag is raised,
    // work is queued, or a target was set on another thread since its last day/night step began.
    // Any thread.
    bool IsPassDue();
    // Raises the flag count times, msec apart.
    void DelaySetGammaDirty(int msec, int count);
    // Run fn on the parent's thread (the GUI thread): the first waits, the second returns at once.
    void RunOnUISync(std::function<void()> fn);
    void RunOnUIAsync(std::function<void()> fn);

    // ---- plans (transition thread, unless stated) ----
    // Any thread.
    QList<DisplayTarget> ResolveDisplayTargets(const QString& screenId);
    QList<PlanDescriptor> GetCandidatePlans(const DisplayTarget& target, EnumDisplayMode mode);
    static QString MakeCandidatePlanCacheKey(const DisplayTarget& target, EnumDisplayMode mode);
    static QString MakeAppliedPlanCacheKey(const DisplayTarget& target);
    bool IsPlanEligible(const PlanDescriptor& plan, const DisplayTarget& target);
    bool ExecuteStep(BackendRegistration& registration, const PlanStepDescriptor& step, const DisplayTarget& target,
                     const DisplayRequest& request);
    bool ExecutePlan(const PlanDescriptor& plan, const DisplayTarget& target, const DisplayRequest& request);
    void RestorePlan(const PlanDescriptor& plan, const DisplayTarget& target);
    void SetLastAppliedPlanId(const DisplayTarget& target, const QString& planId);
    QString GetLastAppliedPlanId(const DisplayTarget& target);
    void ClearAppliedPlanCache(const QString& screenId);
    // Any thread; a screen cleared while it is being probed is probed again next time.
    void ClearCandidatePlanCache(const QString& screenId);
    void ChangeColorTempInternal(const QString& screenId, double colorTemp, double brightness, EnumDisplayMode mode,
                                 bool immediate);
    void RestoreDefaultColorTempInternal(const QString& screenId);
    void ResetDisplayRuntimeState(const QString& screenId);
    void ResetBackendRuntimeState(const DisplayTarget& target);
    // GUI thread: restores first when asked, then every screen's stored values become its target.
    void RestoreAllCurrentColorTemp(bool restoreFirst);

    // ---- smoothing and the day/night schedule (transition thread, unless stated) ----
    // One step for every screen; true when no screen is still moving.
    bool SmoothChangeColorTemp();
    // One step of one screen; true while its target is still ahead.
    bool DidSmoothColorTemp(const QString& screenId);
    bool IsGammaDirty(const QString& screenId, const ColorBrightnessMap::DisplayConfig& target,
                      EnumDisplayMode targetMode);
    // How many smoothing passes take a screen from one value to another.
    static double PassesToTarget(const ScreenValue& from, const ScreenValue& to);
    void TransitionSunriseSunset();
    void DidTransition(const QString& screenId);
    // Day, night or in between by the schedule at the time of day. Any thread.
    int InterpolateValue(int dayValue, int nightValue, const QDateTime& time) const;
    void UpdateInstant();
    void GetSunriseBeginEnd(QTime& begin, QTime& end) const;
    void GetSunsetBeginEnd(QTime& begin, QTime& end) const;

    // ---- operations ----
    void SetCurrentScreenId(const QString& screenId);
    void OnModeChange(EnumDisplayMode mode);
    void OnModeChange(const QString& screenId, EnumDisplayMode mode);
    // A HotKeyType value; anything else is ignored.
    void OnHotKey(int type, bool night);
    void OnSliderColorTempPos(int percent, bool dragging, bool night);
    void OnSliderBrightnessPos(int percent, bool dragging, bool night);
    // Any thread. Callers store the values first: a day/night step that begins after the target
    // is set reads them, and one that had read older values is followed by another.
    void SetTargetTransitionValue(const QString& screenId, double colorTemp, double brightness, EnumDisplayMode mode);
    void RestoreCurrentColorTemp(bool restoreFirst);
    // After screens were added, removed or made main. Where the displays keep their tables
    // through such a change (an X server's outputs), only those reported added, removed or
    // changed since the last call are restored and reset; a display whose output went is reset
    // without a restore, as what it showed went with it.
    void NotifyDisplayChange();
    // After the copy of the program this one took over from has ended: its last acts put the
    // displays' own tables and greyscale back under ours and kept only its own originals on
    // disk. Ours are kept on disk again, then every display gets its current values and
    // greyscale again at once on the transition thread, though our state says they are applied.
    // No restore comes first.
    void TakeOverDisplays();
    void OnDisableColorTemp();
    void OnEditingHotKey();
    void OnReadingHotKey();
    void OnQuickHotKey(EnumDisplayMode mode);
    void ProcessHotkey(const QString& text, int mode);
    bool CheckTargetMode(EnumDisplayMode mode);
    void GetTargetConfig(const QString& screenId, ColorBrightnessMap::DisplayConfig& config, EnumDisplayMode& mode);
    void GetTargetTransitionValue(const QString& screenId, double& colorTemp, double& brightness,
                                  EnumDisplayMode& mode);
    void SyncTargetTransitionValue(const QString& screenId, double colorTemp, double brightness,
                                   EnumDisplayMode mode);
    void EnableSmooth(bool on);
    bool IsEnableSmooth() const;
    void ChangeColorTempByRule(void* window, EnumDisplayMode mode);
    // A screen's stored mode, and its stored day or night values of a mode (neutral for a mode
    // that keeps none).
    static EnumDisplayMode StoredMode(const QString& screenId);
    static void StoredValues(const QString& screenId, EnumDisplayMode mode, bool night, int& colorTemp,
                             int& brightness);
    // The screen's stored mode, and that mode's day and night values, are those of all monitors:
    // it takes the targets all monitors would.
    static bool HoldsAllScreensValues(const QString& screenId);

signals:
    // A smoothing step reached a screen; bEnd: the screen is at its target. Transition thread.
    void UpdateDisplayTips(bool bEnd);
    // The day/night state changed; always true. Transition thread.
    void notifyUpdatePanel(bool bAuto);
    // The one-day preview reached its end. Transition thread.
    void notifyTransitionPreviewStopped();

public slots:
    void TransitionPreviewSlots(bool bStart);
    void FetchSunriseSunsetCompleted(SolarTimes::TimeSpan sunrise, SolarTimes::TimeSpan sunset);

private:
    // Reconfiguration callback of the displays area; any thread.
    static void OnDisplaysReconfigured(quint32 display, quint32 flags, void* controller);
    // A reported change that no screen change has taken in yet (GUI thread).
    void OnDisplaysReported();
    // The changes reported per display since the last screen change, taken (any thread).
    QHash<quint32, quint32> TakeReportedChanges();
    // Restores and resets the displays reported changed; the others keep their values and
    // state (transition thread).
    void RestoreChangedDisplays(const QHash<quint32, quint32>& changes);
    void BuildBackendRegistry();
    void ValidatePlans();
    void TransitionUpdate();
    void DrainTransitionTasks();
    // Queues fn for the parent's thread and asks that thread to run what is queued.
    void HandToUI(std::function<void()> fn);
    Q_INVOKABLE void RunUICalls();
    bool IsTransitionThread() const;
    void WakeTransitionThread();
    bool PassDueLocked() const;   // taskMutex held
    const PlanDescriptor* FindPlan(const QString& id) const;
    // Every screen's id; kAllScreens alone while no screen is known.
    QList<QString> ScreenIdsOrAll();
    void ApplyStoredValuesToScreen(const QString& screenId);
    // Every screen's applied values once more, through its plan (transition thread).
    void ApplyCurrentValuesAgain();
    // The screen the settings name as current, its mode and its stored values by night.
    struct StoredScreenValues {
        QString id;
        EnumDisplayMode mode = DM_Health;
        int colorTemp = 6500;
        int brightness = 100;
    };
    static StoredScreenValues CurrentScreenStoredValues(bool night);
    // The two sliders differ only in the value they move.
    void OnSliderPos(bool colorTemp, int percent, bool dragging, bool night);
    void TriggerModeChange(const QString& screenId, EnumDisplayMode mode);
    void OnColorTempStepControl(int step, bool night);
    void OnBrightnessStepControl(int step, bool night);
    void OnSliderColorTempPosChanging(int percent, bool night);
    void OnSliderColorTempPosChanged(bool night);
    void OnSliderBrightnessPosChanging(int percent, bool night);
    void OnSliderBrightnessPosChanged(bool night);

    PlatformType platformType = PlatformType_MacOS;
    QString currentScreenId;
    std::mutex displayMutex;
    std::atomic<bool> sliderDragging {false};
    std::atomic<bool> smoothArmed {false};
    // The period in force as the last day/night step saw it: a change is announced once.
    std::atomic<bool> isNight {false};
    int quickPreviousMode = -1;
    std::mutex valueMutex;
    QMap<QString, ScreenValue> currentValues;
    QMap<QString, ScreenValue> targetValues;
    // Under valueMutex, per screen id: how many targets were set, and the count of the one the
    // values last applied were a step towards.
    QHash<QString, quint64> targetsSet;
    QHash<QString, quint64> targetsTakenUp;
    QList<DisplayInfo> displays;
    std::atomic<bool> gammaDirty {false};
    // Targets set on other threads, and their count when the last day/night step began. A step
    // that began earlier may have read the stored values before one of them and put its old
    // target back after it, so the counts must agree before the thread may sleep.
    std::atomic<quint64> outsideTargetChanges {0};
    std::atomic<quint64> scheduledTargetChanges {0};
    std::atomic<bool> previewActive {false};
    QDateTime instant;   // transition thread only, after construction
    bool scheduleOn = true;   // as the last day/night step found it (transition thread)
    std::vector<BackendRegistration> backends;
    QList<PlanDescriptor> plans;
    // Both caches sit under one lock of their own, never held across a backend call. Every
    // clear moves the epoch on, and a probe that a clear overtook is not stored.
    std::mutex planCacheMutex;
    quint64 candidateCacheEpoch = 0;
    QHash<QString, QString> appliedPlanCache;
    QHash<QString, QList<PlanDescriptor>> candidatePlanCache;
    std::mutex taskMutex;
    std::condition_variable taskCondition;
    bool stopping = false;
    std::thread transitionThread;
    std::thread::id transitionThreadId;
    std::deque<std::function<void()>> tasks;
    // Calls for the GUI thread. The queued call that runs them carries nothing: what they hold
    // goes through this lock, which thread checkers see, unlike Qt's event queue.
    std::mutex uiCallMutex;
    std::deque<std::function<void()>> uiCalls;
    std::mutex reportedMutex;
    QHash<quint32, quint32> reportedChanges;   // display number -> change flags

    // The preview slot asks the thread to start its simulated day from now.
    std::atomic<bool> previewRestart {false};
    // Set by the final restore: nothing reaches a display after it.
    std::atomic<bool> displaysReleased {false};
    // gammaDirty as the current smoothing pass took it (transition thread).
    bool passDirty = false;
};
