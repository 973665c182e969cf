/*
 * Checks the display plan tables and their helpers: the default plan descriptors built per
 * platform, the candidate plan ids picked for a platform and display mode, the policy of each
 * mode, effect-set containment, and the messages the validator returns for a backend list and a
 * plan list. The data-driven rows pass platform and mode as plain ints cast to the enums, and
 * every list is compared whole, so the order of plans, candidates and messages is part of what is
 * tested.
 */
#include "display/displayplan.h"

#include <QTest>

namespace {
// Short aliases so effect sets in the rows below read as B | T.
constexpr DisplayEffect B = DisplayEffect::Brightness;
constexpr DisplayEffect T = DisplayEffect::Temperature;
constexpr DisplayEffect I = DisplayEffect::Invert;
constexpr DisplayEffect G = DisplayEffect::Grayscale;

// The backends the validation rows check plans against; none is named "mag", so every plan that
// uses it fails. An entry whose last field is false, as "solo" below, is rejected only where a
// plan puts it beside another step.
QList<BackendDescriptor> registered()
{
    return {{"gamma", B | T | I, true, true},
            {"ddc", B, true, true},
            {"native", B, true, true},
            {"mac_grayscale", G, true, true}};
}

// Keeps the plans' order, so a whole default table compares as one list.
QStringList ids(const QList<PlanDescriptor>& plans)
{
    QStringList out;
    for (const auto& p : plans)
        out << p.id;
    return out;
}
} // namespace

class TestDisplayPlan : public QObject {
    Q_OBJECT
private slots:
    void defaultTables()
    {
        const auto mac = BuildDefaultPlanDescriptors(PlatformType_MacOS);
        QCOMPARE(ids(mac), (QStringList{"mac_normal_native_gamma", "mac_normal_ddc_gamma", "mac_normal_gamma",
                                        "mac_normal_native_only", "mac_normal_ddc_only", "mac_edit_gamma",
                                        "mac_read_native_gamma_gray", "mac_read_ddc_gamma_gray",
                                        "mac_read_gamma_gray"}));
        for (const auto& p : mac) {
            QVERIFY(p.enabled);
            QCOMPARE(p.platform, PlatformType_MacOS);
        }
        // The last macOS plan is the reading one: gamma takes brightness and temperature, then a
        // separate grayscale step.
        const auto& read = mac.last();
        QCOMPARE(read.steps.size(), 2);
        QCOMPARE(read.steps[0].backendId, QString("gamma"));
        QCOMPARE(read.steps[0].effects, B | T);
        QCOMPARE(read.steps[1].backendId, QString("mac_grayscale"));
        QCOMPARE(read.modes, QList<EnumDisplayMode>{DM_Reading});
        // mac_normal_gamma serves every listed mode but reading, which has its own plans.
        QCOMPARE(mac[2].modes, (QList<EnumDisplayMode>{DM_Pause, DM_Health, DM_Game,
                                                       DM_Movie, DM_Office, DM_Custom}));
        // The native-only plan is marked degraded, and the coverage prints by that name.
        QCOMPARE(mac[3].coverage, PlanCoverage::Degraded);
        QCOMPARE(PlanCoverageToString(mac[3].coverage), QString("Degraded"));
        QCOMPARE(BuildDefaultPlanDescriptors(PlatformType_Windows).size(), 7);
        QCOMPARE(BuildDefaultPlanDescriptors(PlatformType_Linux).size(), 3);
        // Platform values outside the known ones give no plans rather than a fallback table.
        QVERIFY(BuildDefaultPlanDescriptors(PlatformType(3)).isEmpty());
        QVERIFY(BuildDefaultPlanDescriptors(PlatformType(-1)).isEmpty());
        // Passes only where the running platform is reported as macOS.
        QCOMPARE(CurrentPlatformType(), PlatformType_MacOS);
    }

    void candidates_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // Platforms by the row names are 1 for macOS, 0 for Windows and 2 for Linux. The
        // candidates are fewer than the table's plans for that mode, for example one for macOS
        // health against six normal plans.
        QTest::newRow("mac reading") << 1 << 8 << QStringList{"mac_read_gamma_gray"};
        QTest::newRow("mac editing") << 1 << 7 << QStringList{"mac_edit_gamma"};
        QTest::newRow("mac health") << 1 << 9 << QStringList{"mac_normal_gamma"};
        QTest::newRow("mac no-mode 6") << 1 << 6 << QStringList{"mac_normal_gamma"};
        QTest::newRow("win editing") << 0 << 7 << QStringList{"win_edit_gamma", "win_edit_mag"};
        QTest::newRow("win custom") << 0 << 0
                                    << QStringList{"win_normal_gamma", "win_normal_mag", "win_normal_ddc_only"};
        // Linux has no reading plan, so the list is empty rather than a normal plan.
        QTest::newRow("linux reading") << 2 << 8 << QStringList{};
        QTest::newRow("linux game") << 2 << 5
                                    << QStringList{"linux_normal_linux", "linux_normal_linux_degraded"};
        QTest::newRow("unknown platform") << 5 << 9 << QStringList{};
    }
    void candidates()
    {
        QFETCH(int, platform);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        QCOMPARE(GetDefaultCandidatePlanIds(PlatformType(platform), EnumDisplayMode(mode)), expected);
    }

    void modePolicyAndContainment()
    {
        // Reading needs grayscale and takes no degraded plan, while office needs only brightness
        // and does take one.
        const auto reading = GetModePolicy(DM_Reading);
        QCOMPARE(reading.requiredEffects, DisplayEffects(G));
        QVERIFY(!reading.allowDegraded);
        const auto editing = GetModePolicy(DM_Editing);
        QCOMPARE(editing.minimumEffects, DisplayEffects(I));
        const auto office = GetModePolicy(DM_Office);
        QCOMPARE(office.requiredEffects, DisplayEffects(B));
        QVERIFY(office.allowDegraded);
        QCOMPARE(office.mode, DM_Office);

        // Containment is a superset test: an empty requirement is met by any set, even an empty
        // one, but B alone does not meet B | T.
        QVERIFY(ContainsAllEffects({}, {}));
        QVERIFY(ContainsAllEffects(B | T, {}));
        QVERIFY(ContainsAllEffects(B | T, B));
        QVERIFY(!ContainsAllEffects(B, B | T));
    }

    void validation_data()
    {
        QTest::addColumn<QList<BackendDescriptor>>("backends");
        QTest::addColumn<QList<PlanDescriptor>>("plans");
        QTest::addColumn<QStringList>("messages");
        const auto mac = PlatformType_MacOS;
        const QList<EnumDisplayMode> m = {DM_Health};
        using S = PlanStepDescriptor;

        QTest::newRow("mac table") << registered() << BuildDefaultPlanDescriptors(mac) << QStringList{};
        // Each of the three mag plans yields two messages, the missing backend before the coverage
        // mismatch, in the plans' order.
        QTest::newRow("windows table")
            << registered() << BuildDefaultPlanDescriptors(PlatformType_Windows)
            << QStringList{"plan win_normal_mag references missing backend mag", "plan win_normal_mag covered effects mismatch",
                           "plan win_edit_mag references missing backend mag", "plan win_edit_mag covered effects mismatch",
                           "plan win_read_mag references missing backend mag", "plan win_read_mag covered effects mismatch"};
        QTest::newRow("no steps") << registered() << QList<PlanDescriptor>{MakePlanDescriptor("p", mac, m, {}, B, PlanCoverage::Full)}
                                  << QStringList{"plan p has no steps"};
        // Every step is checked on its own: ddc is given no effects, and native is asked for
        // temperature, which its entry lacks.
        QTest::newRow("empty and unsupported")
            << registered()
            << QList<PlanDescriptor>{MakePlanDescriptor("p", mac, m, {S{"ddc", {}}, S{"native", B | T}}, B | T,
                                                        PlanCoverage::Full)}
            << QStringList{"plan p has empty effect set for backend ddc",
                           "plan p uses unsupported effects on backend native"};
        QList<BackendDescriptor> withSolo = registered();
        withSolo.append({"solo", B | T, true, false});
        QTest::newRow("non-combinable in two steps")
            << withSolo
            << QList<PlanDescriptor>{MakePlanDescriptor("two", mac, m, {S{"solo", T}, S{"ddc", B}}, B | T, PlanCoverage::Full),
                                     MakePlanDescriptor("one", mac, m, {S{"solo", B | T}}, B | T, PlanCoverage::Full)}
            << QStringList{"plan two uses non-combinable backend solo"};
        // The same effect in two steps is reported once, naming the effect by its number.
        QTest::newRow("duplicate temperature")
            << registered()
            << QList<PlanDescriptor>{MakePlanDescriptor("dup", mac, m, {S{"gamma", B | T}, S{"gamma", T}}, B | T,
                                                        PlanCoverage::Full)}
            << QStringList{"plan dup duplicates effect 2"};
        // The declared coverage of B | T is wider than the single step's B, which is a mismatch
        // even though gamma could do both.
        QTest::newRow("covered differs")
            << registered()
            << QList<PlanDescriptor>{MakePlanDescriptor("wide", mac, m, {S{"gamma", B}}, B | T, PlanCoverage::Full)}
            << QStringList{"plan wide covered effects mismatch"};
        QList<BackendDescriptor> replaced = registered();
        replaced.append({"gamma", B, true, true});   // a later entry replaces the earlier one
        // With the later entry gamma supports brightness alone, so a B | T step on it is
        // unsupported.
        QTest::newRow("later backend entry wins")
            << replaced << QList<PlanDescriptor>{MakePlanDescriptor("g", mac, m, {S{"gamma", B | T}}, B | T, PlanCoverage::Full)}
            << QStringList{"plan g uses unsupported effects on backend gamma"};
    }
    void validation()
    {
        QFETCH(QList<BackendDescriptor>, backends);
        QFETCH(QList<PlanDescriptor>, plans);
        QFETCH(QStringList, messages);
        // An empty list means the plans are valid; otherwise the messages must match in content
        // and order.
        QCOMPARE(ValidatePlanDescriptors(backends, plans), messages);
    }
};

QTEST_GUILESS_MAIN(TestDisplayPlan)
#include "tst_displayplan.moc"
