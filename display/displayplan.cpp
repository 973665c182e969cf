/*
 * Describes, for each platform, the fixed plans that produce each display mode through backends
 * such as native, ddc, gamma, mag and linux, and which plan ids to try for a mode. GetModePolicy
 * says which effects a mode needs and whether a brightness-only plan may stand in.
 * BuildDefaultPlanDescriptors yields the plan table whose ids GetDefaultCandidatePlanIds names.
 * ValidatePlanDescriptors checks such a table against backend descriptors, matching each step's
 * backend id to a descriptor id.
 */
#include "displayplan.h"

#include <QHash>

namespace {

// Short aliases keep each plan row on one line; they are the DisplayEffect bits 1, 2, 4 and 8.
constexpr DisplayEffect B = DisplayEffect::Brightness;
constexpr DisplayEffect T = DisplayEffect::Temperature;
constexpr DisplayEffect I = DisplayEffect::Invert;
constexpr DisplayEffect G = DisplayEffect::Grayscale;

// The six modes served by the normal plans; Editing and Reading each have their own single-mode
// list.
const QList<EnumDisplayMode>& normalModes()
{
    static const QList<EnumDisplayMode> modes = {DM_Pause, DM_Health, DM_Game,
                                                 DM_Movie, DM_Office, DM_Custom};
    return modes;
}
const QList<EnumDisplayMode> kEditing = {DM_Editing};
const QList<EnumDisplayMode> kReading = {DM_Reading};

PlanStepDescriptor step(const char* backend, DisplayEffects effects)
{
    return {QString::fromLatin1(backend), effects};
}

} // namespace

QString PlanCoverageToString(PlanCoverage coverage)
{
    return coverage == PlanCoverage::Degraded ? QStringLiteral("Degraded") : QStringLiteral("Full");
}

// Always answers PlatformType_MacOS.
PlatformType CurrentPlatformType()
{
    return PlatformType_MacOS;
}

// Reading needs grayscale and Editing needs invert, and neither accepts a degraded plan. Every
// other mode, including values outside the enum, needs only brightness and accepts a Degraded
// plan.
ModePolicy GetModePolicy(EnumDisplayMode mode)
{
    switch (mode) {
    case DM_Reading:
        return {mode, G, false, G};
    case DM_Editing:
        return {mode, I, false, I};
    default:
        return {mode, B, true, B};
    }
}

PlanDescriptor MakePlanDescriptor(const QString& id, PlatformType platform, const QList<EnumDisplayMode>& modes,
                                  const QList<PlanStepDescriptor>& steps, DisplayEffects coveredEffects,
                                  PlanCoverage coverage)
{
    return {id, platform, modes, steps, coveredEffects, coverage, true};
}

// Plans are appended in source order, so each platform's list keeps that order; a platform value
// outside the enum gives an empty list. The Degraded plans cover brightness alone, and they serve
// only the normal modes, the only modes whose policy allows degradation.
QList<PlanDescriptor> BuildDefaultPlanDescriptors(PlatformType platform)
{
    QList<PlanDescriptor> plans;
    auto add = [&](const char* id, const QList<EnumDisplayMode>& modes, const QList<PlanStepDescriptor>& steps,
                   DisplayEffects covered, PlanCoverage coverage) {
        plans.append(MakePlanDescriptor(QString::fromLatin1(id), platform, modes, steps, covered, coverage));
    };
    switch (platform) {
    case PlatformType_MacOS:
        add("mac_normal_native_gamma", normalModes(), {step("native", B), step("gamma", T)}, B | T, PlanCoverage::Full);
        add("mac_normal_ddc_gamma", normalModes(), {step("ddc", B), step("gamma", T)}, B | T, PlanCoverage::Full);
        add("mac_normal_gamma", normalModes(), {step("gamma", B | T)}, B | T, PlanCoverage::Full);
        add("mac_normal_native_only", normalModes(), {step("native", B)}, B, PlanCoverage::Degraded);
        add("mac_normal_ddc_only", normalModes(), {step("ddc", B)}, B, PlanCoverage::Degraded);
        add("mac_edit_gamma", kEditing, {step("gamma", B | T | I)}, B | T | I, PlanCoverage::Full);
        add("mac_read_native_gamma_gray", kReading,
            {step("native", B), step("gamma", T), step("mac_grayscale", G)}, B | T | G, PlanCoverage::Full);
        add("mac_read_ddc_gamma_gray", kReading, {step("ddc", B), step("gamma", T), step("mac_grayscale", G)},
            B | T | G, PlanCoverage::Full);
        add("mac_read_gamma_gray", kReading, {step("gamma", B | T), step("mac_grayscale", G)}, B | T | G, PlanCoverage::Full);
        break;
    case PlatformType_Windows:
        add("win_normal_ddc_gamma", normalModes(), {step("ddc", B), step("gamma", T)}, B | T, PlanCoverage::Full);
        add("win_normal_gamma", normalModes(), {step("gamma", B | T)}, B | T, PlanCoverage::Full);
        add("win_normal_mag", normalModes(), {step("mag", B | T)}, B | T, PlanCoverage::Full);
        add("win_normal_ddc_only", normalModes(), {step("ddc", B)}, B, PlanCoverage::Degraded);
        add("win_edit_mag", kEditing, {step("mag", B | T | I)}, B | T | I, PlanCoverage::Full);
        add("win_edit_gamma", kEditing, {step("gamma", B | T | I)}, B | T | I, PlanCoverage::Full);
        add("win_read_mag", kReading, {step("mag", B | T | G)}, B | T | G, PlanCoverage::Full);
        break;
    case PlatformType_Linux:
        add("linux_normal_linux", normalModes(), {step("linux", B | T)}, B | T, PlanCoverage::Full);
        add("linux_normal_linux_degraded", normalModes(), {step("linux", B)}, B, PlanCoverage::Degraded);
        add("linux_edit_linux", kEditing, {step("linux", B | T | I)}, B | T | I, PlanCoverage::Full);
        break;
    }
    return plans;
}

// Every id named here is one that BuildDefaultPlanDescriptors builds for the same platform. Linux
// has no reading plan, so Reading there gets an empty list, as does a platform value outside the
// enum.
QStringList GetDefaultCandidatePlanIds(PlatformType platform, EnumDisplayMode mode)
{
    const bool reading = mode == DM_Reading;
    const bool editing = mode == DM_Editing;
    switch (platform) {
    case PlatformType_MacOS:
        if (reading)
            return {QStringLiteral("mac_read_gamma_gray")};
        if (editing)
            return {QStringLiteral("mac_edit_gamma")};
        return {QStringLiteral("mac_normal_gamma")};
    case PlatformType_Windows:
        if (reading)
            return {QStringLiteral("win_read_mag")};
        if (editing)
            return {QStringLiteral("win_edit_gamma"), QStringLiteral("win_edit_mag")};
        return {QStringLiteral("win_normal_gamma"), QStringLiteral("win_normal_mag"),
                QStringLiteral("win_normal_ddc_only")};
    case PlatformType_Linux:
        if (reading)
            return {};
        if (editing)
            return {QStringLiteral("linux_edit_linux")};
        return {QStringLiteral("linux_normal_linux"), QStringLiteral("linux_normal_linux_degraded")};
    }
    return {};
}

// Example: effects Brightness|Temperature (3) with required Brightness (1) gives 3&1 = 1, true;
// with required Brightness|Invert (5) it gives 3&5 = 1, not 5, so false. An empty required set is
// always contained.
bool ContainsAllEffects(DisplayEffects effects, DisplayEffects required)
{
    return (effects & required) == required;
}

QStringList ValidatePlanDescriptors(const QList<BackendDescriptor>& backends, const QList<PlanDescriptor>& plans)
{
    // Backends are looked up by id; when two descriptors share an id, QHash::insert keeps the
    // later one.
    QHash<QString, BackendDescriptor> index;
    for (const auto& b : backends)
        index.insert(b.id, b);

    QStringList messages;
    for (const auto& plan : plans) {
        // A plan without steps gets this one message and no further checks, not even the coverage
        // check.
        if (plan.steps.isEmpty()) {
            messages.append(QStringLiteral("plan %1 has no steps").arg(plan.id));
            continue;
        }
        DisplayEffects claimed;
        DisplayEffects unionEffects;
        for (const auto& s : plan.steps) {
            const auto it = index.constFind(s.backendId);
            // A step on an unknown backend adds none of its effects to the union. A plan whose
            // coveredEffects counts that step's effects therefore also gets a coverage mismatch.
            if (it == index.constEnd()) {
                messages.append(QStringLiteral("plan %1 references missing backend %2").arg(plan.id, s.backendId));
                continue;
            }
            const BackendDescriptor& backend = *it;
            if (s.effects == DisplayEffects())
                messages.append(QStringLiteral("plan %1 has empty effect set for backend %2").arg(plan.id, s.backendId));
            if (!ContainsAllEffects(backend.supportedEffects, s.effects))
                messages.append(
                    QStringLiteral("plan %1 uses unsupported effects on backend %2").arg(plan.id, s.backendId));
            // In a plan of two or more steps, each step whose backend lacks either flag gets its
            // own message; a single-step plan may use any backend.
            if (plan.steps.size() >= 2 && !(backend.flagA && backend.flagB))
                messages.append(QStringLiteral("plan %1 uses non-combinable backend %2").arg(plan.id, s.backendId));
            // Walks the four effect bits. An effect claimed by an earlier step is reported once
            // for each later step that claims it again. Example: the steps ddc:Brightness then
            // gamma:Brightness|Temperature give "duplicates effect 1".
            for (quint32 bit : {1u, 2u, 4u, 8u}) {
                const auto effect = static_cast<DisplayEffect>(bit);
                if (!s.effects.testFlag(effect))
                    continue;
                if (claimed.testFlag(effect))
                    messages.append(QStringLiteral("plan %1 duplicates effect %2").arg(plan.id).arg(bit));
                claimed |= effect;
                unionEffects |= effect;
            }
        }
        // The comparison is exact: a covered effect that no step sets and a step effect left out
        // of coveredEffects both count as a mismatch.
        if (plan.coveredEffects != unionEffects)
            messages.append(QStringLiteral("plan %1 covered effects mismatch").arg(plan.id));
    }
    return messages;
}
