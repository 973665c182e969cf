#pragma once
// Display plans: which backends, in which order and with which effects, produce a display
// mode on one platform; the default table, each mode's candidates and effect policy, and a
// consistency check of the plans against the registered backends.

#include "idisplaycontrol.h"

#include <QList>
#include <QString>
#include <QStringList>

enum PlatformType : int {
    PlatformType_Windows = 0,
    PlatformType_MacOS = 1,
    PlatformType_Linux = 2,
};

enum class PlanCoverage : int {
    Full = 0,
    Degraded = 1,
};
QString PlanCoverageToString(PlanCoverage coverage);

struct PlanStepDescriptor {
    QString backendId;
    DisplayEffects effects;
};

struct PlanDescriptor {
    QString id;
    PlatformType platform = PlatformType_MacOS;
    QList<EnumDisplayMode> modes;
    QList<PlanStepDescriptor> steps;   // applied in order, restored in reverse
    DisplayEffects coveredEffects;
    PlanCoverage coverage = PlanCoverage::Full;
    bool enabled = true;
};

struct BackendDescriptor {
    QString id;
    DisplayEffects supportedEffects;
    bool flagA = true;   // both flags must be set for a backend to share a plan with others
    bool flagB = true;
};

struct ModePolicy {
    EnumDisplayMode mode = DM_Health;
    DisplayEffects requiredEffects;
    bool allowDegraded = false;
    DisplayEffects minimumEffects;
};

PlatformType CurrentPlatformType();
ModePolicy GetModePolicy(EnumDisplayMode mode);
PlanDescriptor MakePlanDescriptor(const QString& id, PlatformType platform, const QList<EnumDisplayMode>& modes,
                                  const QList<PlanStepDescriptor>& steps, DisplayEffects coveredEffects,
                                  PlanCoverage coverage);
QList<PlanDescriptor> BuildDefaultPlanDescriptors(PlatformType platform);
QStringList GetDefaultCandidatePlanIds(PlatformType platform, EnumDisplayMode mode);
// Whether every bit of required is in effects.
bool ContainsAllEffects(DisplayEffects effects, DisplayEffects required);
// Messages for every inconsistency, in the order found; empty when the plans are consistent.
QStringList ValidatePlanDescriptors(const QList<BackendDescriptor>& backends, const QList<PlanDescriptor>& plans);
