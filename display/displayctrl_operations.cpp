// The operations of DisplayCtrl that the Display page and the hotkeys call. Each one changes
// stored settings and screen targets; the transition thread picks the targets up.

#include "displayctrl.h"

#include "colorbrightnesspercentconvert.h"
#include "core/csetting.h"
#include "core/hotkeytype.h"
#include "sysapi/displays.h"

#include <algorithm>

namespace {

// Takes an int so that both stored enum values and raw mode numbers compare alike. Editing and
// Reading are the two modes that switch every monitor together and apply without a ramp.
bool isEditingOrReading(int mode)
{
    return mode == DM_Editing || mode == DM_Reading;
}

// Only picks the day or night setter. Callers call SaveSetting themselves, and a slider drag
// stores without saving.
void storeColorTemp(const QString& screenId, EnumDisplayMode mode, bool night, int value)
{
    CSetting* settings = CSetting::GetInstance();
    if (night)
        settings->SetNightColorTemp(screenId, mode, value);
    else
        settings->SetColorTemp(screenId, mode, value);
}

void storeBrightness(const QString& screenId, EnumDisplayMode mode, bool night, int value)
{
    CSetting* settings = CSetting::GetInstance();
    if (night)
        settings->SetNightBrightness(screenId, mode, value);
    else
        settings->SetBrightness(screenId, mode, value);
}

} // namespace

EnumDisplayMode DisplayCtrl::StoredMode(const QString& screenId)
{
    // DM_Health is the answer whenever GetScreenWorkType leaves the reference as it was.
    EnumDisplayMode mode = DM_Health;
    CSetting::GetInstance()->GetScreenWorkType(screenId, mode);
    return mode;
}

void DisplayCtrl::StoredValues(const QString& screenId, EnumDisplayMode mode, bool night, int& colorTemp,
                               int& brightness)
{
    CSetting* settings = CSetting::GetInstance();
    // Modes that keep no values leave these untouched.
    colorTemp = 6500;
    brightness = 100;
    // The period picks which pair of getters runs; a mode keeps separate day and night values.
    if (night) {
        settings->GetNightColorTemp(screenId, mode, colorTemp);
        settings->GetNightBrightness(screenId, mode, brightness);
    } else {
        settings->GetColorTemp(screenId, mode, colorTemp);
        settings->GetBrightness(screenId, mode, brightness);
    }
}

bool DisplayCtrl::HoldsAllScreensValues(const QString& screenId)
{
    // Compares with the mode stored for kAllScreens, then checks that mode's values in both
    // periods. For example, equal mode and day values but night brightness 80 against 100 gives
    // false. kAllScreens itself always passes.
    const EnumDisplayMode mode = StoredMode(kAllScreens);
    if (StoredMode(screenId) != mode)
        return false;
    for (const bool night : {false, true}) {
        // These zeros never survive: StoredValues first sets 6500 and 100, then lets the settings
        // overwrite them.
        int colorTemp = 0, brightness = 0, allColorTemp = 0, allBrightness = 0;
        StoredValues(screenId, mode, night, colorTemp, brightness);
        StoredValues(kAllScreens, mode, night, allColorTemp, allBrightness);
        if (colorTemp != allColorTemp || brightness != allBrightness)
            return false;
    }
    return true;
}

void DisplayCtrl::SetCurrentScreenId(const QString& screenId)
{
    // Only the member changes. OnModeChange(mode), OnQuickHotKey and ProcessHotkey send their
    // change to it, while the sliders and step keys act on the settings' current screen.
    currentScreenId = screenId;
}

void DisplayCtrl::OnModeChange(EnumDisplayMode mode)
{
    TriggerModeChange(currentScreenId, mode);
}

void DisplayCtrl::OnModeChange(const QString& screenId, EnumDisplayMode mode)
{
    TriggerModeChange(screenId, mode);
}

void DisplayCtrl::TriggerModeChange(const QString& screenId, EnumDisplayMode mode)
{
    // Candidate plans are cached per target and mode, so a mode change must not reuse the list
    // probed for the old mode.
    ClearCandidatePlanCache(screenId);
    int colorTemp = 0;
    int brightness = 0;
    // The values are those of the new mode in the period in force now, read before any target is
    // set.
    StoredValues(screenId, mode, IsNight(), colorTemp, brightness);
    QList<QString> ids;
    GetAllScreenIds(ids);
    bool anyEditingOrReading = false;
    {
        // Also scans the kAllScreens entry, so leaving Editing or Reading is seen even when only
        // the all-monitors target held that mode.
        std::lock_guard<std::mutex> lock(valueMutex);
        for (const ScreenValue& value : std::as_const(targetValues))
            anyEditingOrReading = anyEditingOrReading || isEditingOrReading(value.mode);
    }
    // The other monitors get the changed monitor's values as targets, while only their mode is
    // written to the settings.
    CSetting* settings = CSetting::GetInstance();
    // Entering or leaving Editing or Reading on one monitor switches every monitor, each with
    // the changed monitor's values; their own stored values stay.
    if ((isEditingOrReading(mode) || anyEditingOrReading) && screenId != kAllScreens) {
        for (const QString& id : std::as_const(ids)) {
            if (id == screenId)
                continue;
            ClearCandidatePlanCache(id);
            settings->SetScreenWorkType(id, mode);
            SetTargetTransitionValue(id, colorTemp, brightness, mode);
        }
    }
    // The changed screen's target is set last, after its mode is saved, so a day/night step
    // reading the settings afterwards finds the new mode.
    settings->SetScreenWorkType(screenId, mode);
    settings->SaveSetting();
    smoothArmed = true;
    SetGammaDirty(true);
    SetTargetTransitionValue(screenId, colorTemp, brightness, mode);
}

void DisplayCtrl::OnHotKey(int type, bool night)
{
    switch (type) {
    case IncreaseColorTemp:
        // Color temperature steps by 50 kelvin and brightness by 5 percent. Both are clamped to
        // the converter's range by the step controls.
        OnColorTempStepControl(50, night);
        break;
    case DecreaseColorTemp:
        OnColorTempStepControl(-50, night);
        break;
    case IncreaseBrightness:
        OnBrightnessStepControl(5, night);
        break;
    case DecreaseBrightness:
        OnBrightnessStepControl(-5, night);
        break;
    case ToggleColorTemp:
        OnQuickHotKey(DM_Pause);
        break;
    case ToggleEditingMode:
        OnQuickHotKey(DM_Editing);
        break;
    case ToggleReadingMode:
        OnQuickHotKey(DM_Reading);
        break;
    default:
        break;   // not a display hotkey
    }
}

DisplayCtrl::StoredScreenValues DisplayCtrl::CurrentScreenStoredValues(bool night)
{
    StoredScreenValues v;
    v.id = CSetting::GetInstance()->GetCurrentScreenId();
    v.mode = StoredMode(v.id);
    StoredValues(v.id, v.mode, night, v.colorTemp, v.brightness);
    return v;
}

void DisplayCtrl::OnColorTempStepControl(int step, bool night)
{
    StoredScreenValues v = CurrentScreenStoredValues(night);
    // The sum is clamped to the maximum, then the minimum. For example, a value 30 below the
    // maximum plus 50 lands on the maximum.
    v.colorTemp = std::min(v.colorTemp + step, CColorBrightnessPercentConvert::GetMaxColorTemp());
    v.colorTemp = std::max(v.colorTemp, CColorBrightnessPercentConvert::GetMinColorTemp());
    // Stored before it becomes the target, as SetTargetTransitionValue requires of callers.
    storeColorTemp(v.id, v.mode, night, v.colorTemp);
    SetTargetTransitionValue(v.id, v.colorTemp, v.brightness, v.mode);
    CSetting::GetInstance()->SaveSetting();
}

void DisplayCtrl::OnBrightnessStepControl(int step, bool night)
{
    StoredScreenValues v = CurrentScreenStoredValues(night);
    v.brightness = std::min(v.brightness + step, CColorBrightnessPercentConvert::GetMaxBrightness());
    v.brightness = std::max(v.brightness, CColorBrightnessPercentConvert::GetMinBrightness());
    storeBrightness(v.id, v.mode, night, v.brightness);
    SetTargetTransitionValue(v.id, v.colorTemp, v.brightness, v.mode);
    CSetting::GetInstance()->SaveSetting();
}

void DisplayCtrl::OnQuickHotKey(EnumDisplayMode mode)
{
    // -1 is the value meaning no mode, as in ScreenValue's default.
    if (int(mode) == -1)
        return;
    const EnumDisplayMode current = StoredMode(CSetting::GetInstance()->GetCurrentScreenId());
    if (current != mode) {
        // Remembers the mode being left. For example, from Health, a Reading press stores Health
        // and enters Reading; a second press returns to Health; a third enters Reading again.
        quickPreviousMode = current;
        TriggerModeChange(currentScreenId, mode);
        return;
    }
    // Pressed again in its own mode: back to the mode it left, so the key toggles.
    if (quickPreviousMode != -1 && quickPreviousMode != mode)
        TriggerModeChange(currentScreenId, EnumDisplayMode(quickPreviousMode));
}

void DisplayCtrl::OnDisableColorTemp()
{
    OnQuickHotKey(DM_Pause);
}

void DisplayCtrl::OnEditingHotKey()
{
    OnQuickHotKey(DM_Editing);
}

void DisplayCtrl::OnReadingHotKey()
{
    OnQuickHotKey(DM_Reading);
}

void DisplayCtrl::ProcessHotkey(const QString& text, int mode)
{
    Q_UNUSED(text);
    // The text is not used; only the mode number counts, and -1 changes nothing.
    if (mode != -1)
        TriggerModeChange(currentScreenId, EnumDisplayMode(mode));
}

void DisplayCtrl::OnSliderColorTempPos(int percent, bool dragging, bool night)
{
    OnSliderPos(true, percent, dragging, night);
}

void DisplayCtrl::OnSliderBrightnessPos(int percent, bool dragging, bool night)
{
    OnSliderPos(false, percent, dragging, night);
}

void DisplayCtrl::OnSliderPos(bool colorTemp, int percent, bool dragging, bool night)
{
    // A slider move always ramps if the settings allow smoothing, even after Editing or Reading
    // turned the ramp off.
    smoothArmed = true;
    const QString id = CSetting::GetInstance()->GetCurrentScreenId();
    const auto store = [&] {
        if (colorTemp)
            storeColorTemp(id, StoredMode(id), night, CColorBrightnessPercentConvert::Percent2CorlorTemp(percent));
        else
            storeBrightness(id, StoredMode(id), night, CColorBrightnessPercentConvert::Percent2Brightness(percent));
    };
    // While dragging, the target follows the percent at once and the value is stored but not
    // saved. The other slider's value comes from storage.
    if (dragging) {
        sliderDragging = true;
        if (colorTemp)
            OnSliderColorTempPosChanging(percent, night);
        else
            OnSliderBrightnessPosChanging(percent, night);
        store();
        return;
    }
    // The release value is stored before it becomes the target and is saved with it.
    store();
    // The Changed handlers read the just-stored values back, so the final target equals what was
    // stored.
    if (colorTemp)
        OnSliderColorTempPosChanged(night);
    else
        OnSliderBrightnessPosChanged(night);
    CSetting::GetInstance()->SaveSetting();
    sliderDragging = false;
}

void DisplayCtrl::OnSliderColorTempPosChanging(int percent, bool night)
{
    // The brightness and mode come from storage; only the color temperature comes from the
    // slider's percent.
    const StoredScreenValues v = CurrentScreenStoredValues(night);
    SetTargetTransitionValue(v.id, CColorBrightnessPercentConvert::Percent2CorlorTemp(percent), v.brightness, v.mode);
}

void DisplayCtrl::OnSliderBrightnessPosChanging(int percent, bool night)
{
    const StoredScreenValues v = CurrentScreenStoredValues(night);
    SetTargetTransitionValue(v.id, v.colorTemp, CColorBrightnessPercentConvert::Percent2Brightness(percent), v.mode);
}

void DisplayCtrl::OnSliderColorTempPosChanged(bool night)
{
    const StoredScreenValues v = CurrentScreenStoredValues(night);
    SetTargetTransitionValue(v.id, v.colorTemp, v.brightness, v.mode);
}

void DisplayCtrl::OnSliderBrightnessPosChanged(bool night)
{
    // The color-temperature handler already reads both stored values, so it serves both sliders.
    OnSliderColorTempPosChanged(night);
}

void DisplayCtrl::SetTargetTransitionValue(const QString& screenId, double colorTemp, double brightness,
                                           EnumDisplayMode mode)
{
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        // For kAllScreens, every screen already holding a target entry gets the same value.
        // Screens with no entry get none.
        targetValues[screenId] = {colorTemp, brightness, mode};
        // Each set bumps the count, so LastValueTowardsTarget answers none for that screen until
        // the thread takes the new target up.
        ++targetsSet[screenId];
        if (screenId == kAllScreens)
            for (auto it = targetValues.begin(); it != targetValues.end(); ++it) {
                it.value() = {colorTemp, brightness, mode};
                if (it.key() != kAllScreens)
                    ++targetsSet[it.key()];
            }
    }
    // The thread's own day/night step sets targets from the values it has just read; one set
    // here may fall between another step's reading and its setting.
    if (!IsTransitionThread())
        ++outsideTargetChanges;
    // Makes the next pass write every screen, so the new target is picked up.
    SetGammaDirty(true);
}

void DisplayCtrl::RestoreCurrentColorTemp(bool restoreFirst)
{
    const QString id = CSetting::GetInstance()->GetCurrentScreenId();
    if (restoreFirst)
        RestoreDefaultColorTemp(id);
    ApplyStoredValuesToScreen(id);
}

void DisplayCtrl::NotifyDisplayChange()
{
    // Screens are read again before the changes are taken. Taking them empties the report, so a
    // queued OnDisplaysReported finds nothing and returns.
    UpdateDeviceIdScreenId();
    const QHash<quint32, quint32> changes = TakeReportedChanges();
    // A display that stays on an X server keeps its tint through the change: restoring it
    // would show its own table until the values are applied again.
    const bool onlyChanged = sysapi::displays::tablesSurviveReconfiguration();
    // One task: no value may land between the restore and the reset, or a backend would keep
    // it as the display's own setting.
    RunOnTransitionSync([this, changes, onlyChanged] {
        if (onlyChanged) {
            RestoreChangedDisplays(changes);
            return;
        }
        RestoreDefaultColorTempInternal(kAllScreens);
        ResetDisplayRuntimeState(kAllScreens);
    });
    // A display whose tables were lost shows none of ours until they are written: at once, not
    // at the next step of the schedule. Nothing of it needs restoring.
    if (std::any_of(changes.cbegin(), changes.cend(), [](quint32 flags) { return flags & sysapi::displays::TablesLost; }))
        SetGammaDirty(true);
    // Every screen is written again three more times, two seconds apart, after the change.
    DelaySetGammaDirty(2000, 3);
}

void DisplayCtrl::TakeOverDisplays()
{
    RunOnTransitionSync([this] {
        // Set by the destructor's final restore; once it is set, nothing more reaches a display.
        if (displaysReleased)
            return;
        // The originals reach the disk before the tint reaches the screen: a crash from here on
        // is undone by the next start.
        sysapi::displays::takeOverDisplays();
        ApplyCurrentValuesAgain();
    });
}

bool DisplayCtrl::CheckTargetMode(EnumDisplayMode mode)
{
    // The kAllScreens entry counts too, so a mode held only there still gives true.
    std::lock_guard<std::mutex> lock(valueMutex);
    for (const ScreenValue& value : std::as_const(targetValues))
        if (value.mode == mode)
            return true;
    return false;
}

void DisplayCtrl::GetTargetConfig(const QString& screenId, ColorBrightnessMap::DisplayConfig& config,
                                  EnumDisplayMode& mode)
{
    std::lock_guard<std::mutex> lock(valueMutex);
    // QMap's operator[] inserts a neutral entry with no mode for an unknown screen. That entry is
    // later overwritten by a kAllScreens target.
    const ScreenValue& target = targetValues[screenId];
    config = target.config();
    mode = target.mode;
}

void DisplayCtrl::GetTargetTransitionValue(const QString& screenId, double& colorTemp, double& brightness,
                                           EnumDisplayMode& mode)
{
    std::lock_guard<std::mutex> lock(valueMutex);
    const ScreenValue& target = targetValues[screenId];
    colorTemp = target.colorTemp;
    brightness = target.brightness;
    mode = target.mode;
}

void DisplayCtrl::SyncTargetTransitionValue(const QString& screenId, double colorTemp, double brightness,
                                            EnumDisplayMode mode)
{
    // Only the all-monitors case acts. Unlike SetTargetTransitionValue, it leaves the kAllScreens
    // entry, the set counts and the dirty flag alone.
    if (screenId != kAllScreens)
        return;
    std::lock_guard<std::mutex> lock(valueMutex);
    for (auto it = targetValues.begin(); it != targetValues.end(); ++it)
        if (it.key() != kAllScreens)
            it.value() = {colorTemp, brightness, mode};
}

void DisplayCtrl::EnableSmooth(bool on)
{
    smoothArmed = on;
}

bool DisplayCtrl::IsEnableSmooth() const
{
    // Both must agree: the member that operations arm or disarm, and the user's setting.
    return smoothArmed && CSetting::GetInstance()->IsEnableSmooth();
}

void DisplayCtrl::ChangeColorTempByRule(void* window, EnumDisplayMode mode)
{
    Q_UNUSED(window);
    // Editing and Reading apply at once, without a ramp.
    if (isEditingOrReading(mode))
        smoothArmed = false;
    QList<QString> ids;
    GetAllScreenIds(ids);
    for (const QString& id : std::as_const(ids)) {
        int colorTemp = 0;
        int brightness = 0;
        // Each screen takes its own stored values of the given mode, not the current screen's.
        StoredValues(id, mode, IsNight(), colorTemp, brightness);
        SetTargetTransitionValue(id, colorTemp, brightness, mode);
    }
}
