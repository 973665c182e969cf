// How DisplayCtrl applies a screen's values through plans: targets, eligible plans, plan
// switches, step-by-step application and restore, and the two plan caches.

#include "displayctrl.h"

#include "core/csetting.h"
#include "displayid.h"
#include "sysapi/displays.h"

#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

Q_LOGGING_CATEGORY(lcDisplayPlans, "sfl.display.plans", QtInfoMsg)

namespace {

// Used only in debug log lines, to name a target by its screen id and device id.
QString describeTarget(const DisplayTarget& target)
{
    return QStringLiteral("screenId=%1 device=%2").arg(target.screenId, target.displayId);
}

// Lists the steps in execution order as backend(effects) joined by arrows, then adds the plan's
// coverage and covered effects, for the switch and failure log lines.
QString describePlan(const PlanDescriptor& plan)
{
    QStringList steps;
    for (const auto& step : plan.steps)
        steps.append(QStringLiteral("%1(%2)").arg(step.backendId, EffectsToString(step.effects)));
    return QStringLiteral("%1 [%2] coverage=%3 effects=%4")
        .arg(plan.id, steps.join(QStringLiteral(" -> ")), PlanCoverageToString(plan.coverage),
             EffectsToString(plan.coveredEffects));
}

// Removes every entry of the screen id, or all of them for "screen" and the empty id.
template <typename Hash>
void clearScreenEntries(Hash& cache, const QString& screenId)
{
    // Both cache key formats start with the screen id and a bar, so the prefix with the bar keeps
    // screen "1" from also clearing the entries of screen "10".
    if (screenId.isEmpty() || screenId == kAllScreens) {
        cache.clear();
        return;
    }
    const QString prefix = screenId + QLatin1Char('|');
    cache.removeIf([&](const auto& it) { return it.key().startsWith(prefix); });
}

} // namespace

// For kAllScreens every known display is returned; otherwise only the first display with that
// screen id, since the loop stops there. An unknown id yields an empty list, so callers then do
// nothing. displayMutex is held only while copying.
QList<DisplayTarget> DisplayCtrl::ResolveDisplayTargets(const QString& screenId)
{
    std::lock_guard<std::mutex> lock(displayMutex);
    QList<DisplayTarget> targets;
    for (const DisplayInfo& info : displays) {
        if (screenId == kAllScreens) {
            targets.append({info.screenId, info.displayId});
        } else if (info.screenId == screenId) {
            targets.append({info.screenId, info.displayId});
            break;
        }
    }
    return targets;
}

// Two QString arguments fill %1 and %2, then the int fills %3: screen "A", device "B", mode 2
// gives "A|B|2".
QString DisplayCtrl::MakeCandidatePlanCacheKey(const DisplayTarget& target, EnumDisplayMode mode)
{
    return QStringLiteral("%1|%2|%3").arg(target.screenId, target.displayId).arg(int(mode));
}

// No mode in the key: one applied plan is recorded per screen and device pair, whatever the mode.
QString DisplayCtrl::MakeAppliedPlanCacheKey(const DisplayTarget& target)
{
    return QStringLiteral("%1|%2").arg(target.screenId, target.displayId);
}

const PlanDescriptor* DisplayCtrl::FindPlan(const QString& id) const
{
    // An empty id, which GetLastAppliedPlanId returns when nothing is on record, finds nothing.
    // The pointer refers into plans and stays valid only while plans is unchanged.
    if (id.isEmpty())
        return nullptr;
    for (const auto& plan : plans)
        if (plan.id == id)
            return &plan;
    return nullptr;
}

QList<PlanDescriptor> DisplayCtrl::GetCandidatePlans(const DisplayTarget& target, EnumDisplayMode mode)
{
    const QString key = MakeCandidatePlanCacheKey(target, mode);
    quint64 epoch = 0;
    {
        std::lock_guard<std::mutex> lock(planCacheMutex);
        // A cached list is returned as is, an empty one too, so a target with no eligible plan is
        // not probed again until the cache is cleared.
        const auto it = candidatePlanCache.constFind(key);
        if (it != candidatePlanCache.constEnd())
            return it.value();
        // The epoch is noted so that a clear made while probing can be seen afterwards.
        epoch = candidateCacheEpoch;
    }

    // Probing may open devices and read tables: done without the cache lock.
    const ModePolicy policy = GetModePolicy(mode);
    QList<PlanDescriptor> candidates;
    // Candidates keep the order of the default ids; ChangeColorTempInternal uses the first one.
    for (const QString& id : GetDefaultCandidatePlanIds(platformType, mode)) {
        const PlanDescriptor* plan = FindPlan(id);
        // Skips unknown or disabled plans, plans not made for this mode and plans lacking any
        // effect the mode policy requires.
        if (!plan || !plan->enabled || !plan->modes.contains(mode)
            || !ContainsAllEffects(plan->coveredEffects, policy.requiredEffects))
            continue;
        // A degraded plan is kept only when the policy allows degraded plans and the plan still
        // covers the policy's minimum effects.
        if (plan->coverage == PlanCoverage::Degraded
            && (!policy.allowDegraded || !ContainsAllEffects(plan->coveredEffects, policy.minimumEffects)))
            continue;
        if (IsPlanEligible(*plan, target))
            candidates.append(*plan);
    }

    std::lock_guard<std::mutex> lock(planCacheMutex);
    // A bumped epoch means ClearCandidatePlanCache ran during probing; the list is still returned
    // but not stored, so a probe of old state cannot outlive the clear.
    if (epoch == candidateCacheEpoch)
        candidatePlanCache.insert(key, candidates);
    return candidates;
}

bool DisplayCtrl::IsPlanEligible(const PlanDescriptor& plan, const DisplayTarget& target)
{
    // Every step's backend must exist, have a control and pass the probe for that step's effects.
    // A plan with no steps is eligible.
    for (const auto& step : plan.steps) {
        BackendRegistration* backend = FindBackend(step.backendId);
        if (!backend || !backend->control || !backend->control->probeEligibility(target, step.effects))
            return false;
    }
    return true;
}

bool DisplayCtrl::ExecuteStep(BackendRegistration& registration, const PlanStepDescriptor& step,
                              const DisplayTarget& target, const DisplayRequest& request)
{
    // The step fails without calling the backend when it has no control or does not support each
    // of the step's effects.
    if (!registration.control || !ContainsAllEffects(registration.supportedEffects, step.effects))
        return false;
    return registration.control->apply(target, request, step.effects);
}

bool DisplayCtrl::ExecutePlan(const PlanDescriptor& plan, const DisplayTarget& target,
                              const DisplayRequest& request)
{
    // Counts finished steps, so a failure on the very first step leaves the record untouched.
    int applied = 0;
    for (const auto& step : plan.steps) {
        BackendRegistration* backend = FindBackend(step.backendId);
        if (!backend || !ExecuteStep(*backend, step, target, request)) {
            qCDebug(lcDisplayPlans).noquote() << "step" << step.backendId << "failed:" << describePlan(plan)
                                              << describeTarget(target);
            // The steps before this one did change the display: keep the plan on record so the
            // next switch, restore or exit undoes them.
            if (applied > 0)
                SetLastAppliedPlanId(target, plan.id);
            // Steps already done are not undone here; the record set above lets a later restore
            // undo them.
            return false;
        }
        ++applied;
    }
    SetLastAppliedPlanId(target, plan.id);
    return true;
}

void DisplayCtrl::RestorePlan(const PlanDescriptor& plan, const DisplayTarget& target)
{
    // Walks the steps from last to first. Steps whose backend is missing or has no control are
    // skipped.
    for (auto step = plan.steps.crbegin(); step != plan.steps.crend(); ++step) {
        BackendRegistration* backend = FindBackend(step->backendId);
        if (backend && backend->control)
            backend->control->restore(target, step->effects);
    }
}

void DisplayCtrl::SetLastAppliedPlanId(const DisplayTarget& target, const QString& planId)
{
    std::lock_guard<std::mutex> lock(planCacheMutex);
    // Replaces any earlier id for this screen and device.
    appliedPlanCache.insert(MakeAppliedPlanCacheKey(target), planId);
}

QString DisplayCtrl::GetLastAppliedPlanId(const DisplayTarget& target)
{
    std::lock_guard<std::mutex> lock(planCacheMutex);
    // An empty string when nothing is on record.
    return appliedPlanCache.value(MakeAppliedPlanCacheKey(target));
}

void DisplayCtrl::ClearAppliedPlanCache(const QString& screenId)
{
    std::lock_guard<std::mutex> lock(planCacheMutex);
    clearScreenEntries(appliedPlanCache, screenId);
}

void DisplayCtrl::ClearCandidatePlanCache(const QString& screenId)
{
    std::lock_guard<std::mutex> lock(planCacheMutex);
    // The epoch rises on any clear, even one for a single screen, so no probe in flight for any
    // screen gets cached.
    ++candidateCacheEpoch;
    clearScreenEntries(candidatePlanCache, screenId);
}

void DisplayCtrl::ChangeColorTempInternal(const QString& screenId, double colorTemp, double brightness,
                                          EnumDisplayMode mode, bool immediate)
{
    // Once the displays are released, requests are dropped.
    if (displaysReleased)
        return;
    DisplayRequest request;
    request.brightness = brightness;
    request.temperature = colorTemp;
    request.mode = mode;
    request.immediate = immediate;
    for (const DisplayTarget& target : ResolveDisplayTargets(screenId)) {
        const QList<PlanDescriptor> candidates = GetCandidatePlans(target, mode);
        if (candidates.isEmpty())
            continue;   // whatever was applied before stays
        const PlanDescriptor& chosen = candidates.first();
        // The record names the plan last applied to this target, possibly only in part.
        const PlanDescriptor* previous = FindPlan(GetLastAppliedPlanId(target));
        // When the same plan is chosen again it simply runs again over itself. A different one
        // first undoes the old plan and drops its record, so if the new plan fails on its first
        // step no plan is on record.
        if (previous && previous->id != chosen.id) {
            qCDebug(lcDisplayPlans).noquote() << "switch" << describeTarget(target) << "from" << previous->id
                                              << "to" << describePlan(chosen);
            RestorePlan(*previous, target);
            std::lock_guard<std::mutex> lock(planCacheMutex);
            appliedPlanCache.remove(MakeAppliedPlanCacheKey(target));
        }
        // The result is not checked; success or partial success updates the record.
        ExecutePlan(chosen, target, request);
    }
}

void DisplayCtrl::RestoreDefaultColorTempInternal(const QString& screenId)
{
    // Cleared first so the next apply probes again.
    ClearCandidatePlanCache(screenId);
    for (const DisplayTarget& target : ResolveDisplayTargets(screenId))
        if (const PlanDescriptor* previous = FindPlan(GetLastAppliedPlanId(target)))
            RestorePlan(*previous, target);
    ClearAppliedPlanCache(screenId);
}

void DisplayCtrl::RestoreChangedDisplays(const QHash<quint32, quint32>& changes)
{
    namespace sd = sysapi::displays;
    // Any of these flags marks a display whose plan can no longer be trusted.
    constexpr quint32 kChanged = sd::Added | sd::Removed | sd::CapacityChanged | sd::MirrorChanged;
    ClearCandidatePlanCache(kAllScreens);
    QSet<QString> staying;
    for (const DisplayTarget& target : ResolveDisplayTargets(kAllScreens)) {
        unsigned number = 0;
        // number starts at 0, and displays absent from changes read flags 0 and count as
        // unchanged.
        display_id::parse(target.displayId, number);
        const quint32 flags = changes.value(number);
        if (!(flags & kChanged)) {
            staying.insert(MakeAppliedPlanCacheKey(target));
            continue;
        }
        // Its output went (the number now names a monitor on another one): what it showed went
        // with it, and a restore would land on the new one.
        if (!(flags & sd::Removed))
            if (const PlanDescriptor* previous = FindPlan(GetLastAppliedPlanId(target)))
                RestorePlan(*previous, target);
        // Done for removed displays too, after any restore.
        ResetBackendRuntimeState(target);
    }
    // Displays no longer connected are forgotten as after a restore of all.
    std::lock_guard<std::mutex> lock(planCacheMutex);
    // Drops the records of changed displays and of any key not matching a current display.
    appliedPlanCache.removeIf([&](const auto& it) { return !staying.contains(it.key()); });
}

void DisplayCtrl::ResetDisplayRuntimeState(const QString& screenId)
{
    ClearCandidatePlanCache(screenId);
    for (const DisplayTarget& target : ResolveDisplayTargets(screenId))
        ResetBackendRuntimeState(target);
}

void DisplayCtrl::ResetBackendRuntimeState(const DisplayTarget& target)
{
    // Every backend with a control is reset, not only those in the applied plan.
    for (auto& backend : backends)
        if (backend.control)
            backend.control->resetRuntimeState(target);
}

void DisplayCtrl::RestoreAllCurrentColorTemp(bool restoreFirst)
{
    // Undoes the applied plans and clears both caches before the stored values go out.
    if (restoreFirst)
        RestoreDefaultColorTemp(kAllScreens);
    const QList<QString> ids = ScreenIdsOrAll();
    for (const QString& id : ids)
        ApplyStoredValuesToScreen(id);
    // Saved once, after every screen got its target.
    CSetting::GetInstance()->SaveSetting();
}

void DisplayCtrl::ApplyCurrentValuesAgain()
{
    const QList<QString> ids = ScreenIdsOrAll();
    // These go straight through ChangeColorTempInternal at their last values, without a smoothing
    // pass.
    const QMap<QString, ScreenValue> applied = GetLastScreenValue();
    for (const QString& id : ids) {
        // A screen never applied has nothing of ours to show again.
        const auto it = applied.constFind(id);
        if (it != applied.cend())
            ChangeColorTempInternal(id, it->colorTemp, it->brightness, it->mode, false);
    }
}

void DisplayCtrl::ApplyStoredValuesToScreen(const QString& screenId)
{
    const EnumDisplayMode mode = StoredMode(screenId);
    int colorTemp = 0;
    int brightness = 0;
    // IsNight picks the day or night pair of the stored mode.
    StoredValues(screenId, mode, IsNight(), colorTemp, brightness);
    // Arms smoothing for the next pass, and the dirty flag wakes the transition thread so the new
    // target is taken up.
    smoothArmed = true;
    SetGammaDirty(true);
    SetTargetTransitionValue(screenId, colorTemp, brightness, mode);
}
