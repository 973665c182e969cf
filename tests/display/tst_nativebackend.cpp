/*
 * Exercises the native brightness backend against a simulated display list and a simulated
 * brightness driver that can read and write a level three ways: CoreDisplay, the display parameter
 * and DisplayServices. Before each test, `init` resets the world to three displays: a built-in
 * panel at level 0.9, an external monitor, and one with no built-in entry at all. `applyFaults`
 * turns short fault strings into driver settings, so each data row chooses which ways fail or read
 * back wrong. The tests then count the writes per way and read the panel's level back. They reach
 * into the backend's three `m_recorded*` maps to see what `apply` kept for `restore`.
 */
#include "display/macnativedisplaycontrol.h"
#include "sysapi/testing/brightness_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QTest>

namespace bl = sysapi::testing::brightness;
namespace disp = sysapi::testing::displays;
using Method = sysapi::brightness::Method;

namespace {

// Short names for the effect flags so the data rows stay on one line; `B | T` asks for both
// effects at once.
constexpr DisplayEffect B = DisplayEffect::Brightness;
constexpr DisplayEffect T = DisplayEffect::Temperature;

// Brightness is in percent and lands on the panel as a level from 0 to 1, so a request of 40 is
// expected to read back as 0.4. The temperature is fixed because only the brightness effect is
// checked here.
DisplayRequest request(double brightness)
{
    DisplayRequest r;
    r.brightness = brightness;
    r.temperature = 3400;
    return r;
}

// The panel's level as a float: two of the three ways carry it as one.
float levelOf(quint32 display)
{
    // A display with no level in the driver gives -1, which can never equal an expected level in
    // 0..1, so the comparison fails instead of passing by accident.
    return float(bl::level(display).value_or(-1.0));
}

int allWrites()
{
    // The sum over all three ways; tests take it before and after a call to prove that the call
    // wrote nothing anywhere.
    return bl::writes(Method::CoreDisplay) + bl::writes(Method::Parameter) + bl::writes(Method::DisplayServices);
}

// "cd.read=fail", "cd.offset=0.03", "param.write=fail", "ds.value=1.5" ...
void applyFaults(const QString& faults)
{
    // Each entry splits into way, what and value: "cd.offset=0.03" gives "cd", "offset" and
    // "0.03". Any way other than "cd" or "param" maps to DisplayServices, and an unknown what
    // aborts the test run so a typo in a row cannot pass silently.
    for (const QString& f : faults.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString way = f.section(QLatin1Char('.'), 0, 0);
        const QString what = f.section(QLatin1Char('.'), 1).section(QLatin1Char('='), 0, 0);
        const QString value = f.section(QLatin1Char('='), 1);
        const Method m = way == QLatin1String("cd")      ? Method::CoreDisplay
                         : way == QLatin1String("param") ? Method::Parameter
                                                         : Method::DisplayServices;
        if (what == QLatin1String("read"))
            bl::setReadFails(m, true);
        else if (what == QLatin1String("write"))
            bl::setWriteFails(m, true);
        else if (what == QLatin1String("offset"))
            bl::setReadOffset(m, value.toDouble());
        else if (what == QLatin1String("value"))
            bl::setReadValue(m, value.toDouble());
        else
            qFatal("unknown fault %s", qPrintable(f));
    }
}

} // namespace

// The tests read the backend's recorded maps directly, which `records` and `partialRecords` depend
// on.
class TestNativeBackend : public QObject {
    Q_OBJECT

    quint32 m_panel = 0;
    // Driver ids of the three displays, set again by `init` for every test.
    quint32 m_external = 0;
    quint32 m_unknown = 0;

    // The display number travels as text in the second field; the first field is the same for
    // every target.
    DisplayTarget target(quint32 display) const { return {QStringLiteral("screen_x"), QString::number(display)}; }

    // One successful `apply` to one display adds one entry to each of the three maps, so 3 means
    // exactly one display is recorded and 0 means none.
    static int records(MacNativeDisplayControl& c)
    {
        return int(c.m_recordedLevel.size() + c.m_recordedDisplay.size() + c.m_recordedMethod.size());
    }

private slots:
    // The world reset clears fault settings, write counters and levels left over from the previous
    // test; without it counts would add up across tests.
    void init()
    {
        sysapi::World::instance().reset();
        disp::clear();
        disp::DisplaySpec panel;
        panel.vendor = 0x0610;
        panel.model = 0xa050;
        panel.builtin = true;
        m_panel = disp::addDisplay(panel);
        disp::DisplaySpec external;
        external.name = QStringLiteral("DELL U2720Q");
        m_external = disp::addDisplay(external);
        // Neither reported built in nor external: no entry in its info dictionary.
        disp::DisplaySpec unknown;
        unknown.name = QStringLiteral("Sidecar");
        m_unknown = disp::addDisplay(unknown);
        // Removes the built-in entry altogether, so this display is neither built in nor external.
        disp::setInfoBuiltinEntry(m_unknown, std::nullopt);
        // The level that the restore tests expect to get back.
        bl::setLevel(m_panel, 0.9);
    }

    void methodChoiceAndFallback_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<bool>("ok");
        // Writes counted per way, in this order, after one `apply` of 40.
        QTest::addColumn<QList<int>>("writes");   // CoreDisplay, parameter, DisplayServices
        QTest::newRow("all work") << "" << true << QList<int>{1, 0, 0};
        // A read-back 0.01 off still counts as a working write, while 0.03 off makes the backend
        // write again by the parameter, so the accepted tolerance lies between the two.
        QTest::newRow("core display read back 0.01 off") << "cd.offset=0.01" << true << QList<int>{1, 0, 0};
        QTest::newRow("core display read back 0.03 off") << "cd.offset=0.03" << true << QList<int>{1, 1, 0};
        QTest::newRow("then the parameter fails") << "cd.offset=0.03,param.write=fail" << true << QList<int>{1, 1, 1};
        QTest::newRow("every write fails") << "cd.offset=0.03,param.write=fail,ds.write=fail" << false
                                           << QList<int>{1, 1, 1};
        // A way is only chosen when it can read a value in 0..1; an unreadable CoreDisplay, or one
        // reading 1.5 or -0.2, gets no write, and the parameter is used instead.
        QTest::newRow("core display unreadable") << "cd.read=fail" << true << QList<int>{0, 1, 0};
        QTest::newRow("core display above 1") << "cd.value=1.5" << true << QList<int>{0, 1, 0};
        QTest::newRow("core display below 0") << "cd.value=-0.2" << true << QList<int>{0, 1, 0};
        // DisplayServices is only reached when both other ways cannot read.
        QTest::newRow("only display services reads") << "cd.read=fail,param.read=fail" << true << QList<int>{0, 0, 1};
        QTest::newRow("parameter write fails") << "cd.read=fail,param.write=fail" << true << QList<int>{0, 1, 1};
        // DisplayServices in use and failing: the parameter is tried, not DisplayServices again.
        QTest::newRow("display services write fails") << "cd.read=fail,param.read=fail,ds.write=fail" << true
                                                      << QList<int>{0, 1, 1};
        QTest::newRow("display services and parameter fail")
            << "cd.read=fail,param.read=fail,ds.write=fail,param.write=fail" << false << QList<int>{0, 1, 1};
        // With no readable way nothing is written and `apply` fails.
        QTest::newRow("nothing reads") << "cd.read=fail,param.read=fail,ds.read=fail" << false << QList<int>{0, 0, 0};
    }
    void methodChoiceAndFallback()
    {
        QFETCH(QString, faults);
        QFETCH(bool, ok);
        QFETCH(QList<int>, writes);
        applyFaults(faults);
        MacNativeDisplayControl c;
        // The panel starts at 0.9 and the request is 40, so success means a level of 0.4.
        QCOMPARE(c.apply(target(m_panel), request(40), B), ok);
        QCOMPARE((QList<int>{bl::writes(Method::CoreDisplay), bl::writes(Method::Parameter),
                             bl::writes(Method::DisplayServices)}),
                 writes);
        // Failed calls record nothing, so a later restore has nothing to undo.
        QCOMPARE(records(c), ok ? 3 : 0);
        if (ok)
            QCOMPARE(levelOf(m_panel), float(0.4));
        // The display is bound only for the length of the call, so the object is unbound
        // afterwards.
        QVERIFY(!c.IsVaild());   // bound only during the call
    }

    void levelsAreLimited_data()
    {
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("level");
        // Out-of-range percentages are limited: 150 becomes 1.0, -10 and NaN become 0, and 55
        // passes through as 0.55.
        QTest::newRow("150") << 150.0 << 1.0;
        QTest::newRow("-10") << -10.0 << 0.0;
        QTest::newRow("not a number") << qQNaN() << 0.0;
        QTest::newRow("55") << 55.0 << 0.55;
    }
    void levelsAreLimited()
    {
        QFETCH(double, brightness);
        QFETCH(double, level);
        MacNativeDisplayControl c;
        QVERIFY(c.apply(target(m_panel), request(brightness), B));
        QCOMPARE(levelOf(m_panel), float(level));
        // Every way limits what it writes, also when called on its own.
        for (auto method : {MacNativeDisplayControl::MethodIODisplayParameter, MacNativeDisplayControl::MethodDisplayServices,
                            MacNativeDisplayControl::MethodCoreDisplay}) {
            // Calling a way directly with the raw fraction (1.5 for 150) must still land within
            // 0..1.
            QVERIFY(MacNativeDisplayControl::WriteBrightness(m_panel, method, brightness / 100.0));
            QCOMPARE(levelOf(m_panel), float(level));
        }
    }

    void eligibility_data()
    {
        // Which of the three `init` displays the row targets.
        QTest::addColumn<int>("which");   // 0 panel, 1 external, 2 unknown
        QTest::addColumn<int>("effects");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("panel") << 0 << int(B) << true;
        // Asking for temperature as well, or for no effect at all, makes the panel ineligible.
        QTest::newRow("panel with temperature") << 0 << int(B | T) << false;
        QTest::newRow("panel, no effect") << 0 << 0 << false;
        // An external display is refused even though it has a backlight here.
        QTest::newRow("external") << 1 << int(B) << false;
        QTest::newRow("unknown with a backlight") << 2 << int(B) << true;
    }
    void eligibility()
    {
        QFETCH(int, which);
        QFETCH(int, effects);
        QFETCH(bool, eligible);
        // Picks the display id by the row's index.
        const quint32 display = QList<quint32>{m_panel, m_external, m_unknown}[which];
        // Give every display a backlight: only the built-in test can refuse one.
        bl::setLevel(m_external, 0.5);
        bl::setLevel(m_unknown, 0.5);
        MacNativeDisplayControl c;
        QCOMPARE(c.probeEligibility(target(display), DisplayEffects::fromInt(effects)), eligible);
        // Probing reads but must never write.
        QCOMPARE(allWrites(), 0);
        QCOMPARE(c.apply(target(display), request(30), DisplayEffects::fromInt(effects)), eligible);
        // An eligible display moves to 0.3; a refused one keeps its level: 0.9 for the panel from
        // `init`, 0.5 for the other two from just above.
        QCOMPARE(levelOf(display), float(eligible ? 0.3 : (which == 0 ? 0.9 : 0.5)));
    }

    // The display with no built-in entry and no level in the driver is refused both by the probe
    // and by `apply`.
    void unknownWithoutBacklightIsRefused()
    {
        MacNativeDisplayControl c;
        QVERIFY(!c.probeEligibility(target(m_unknown), B));
        QVERIFY(!c.apply(target(m_unknown), request(30), B));
    }

    void badTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("letters") << "abc";
        // One more than the largest 32-bit value, so the number cannot be a display id.
        QTest::newRow("beyond 32 bits") << "4294967296";
        QTest::newRow("no such display") << "99";
    }
    void badTargets()
    {
        QFETCH(QString, text);
        MacNativeDisplayControl c;
        // The same text is refused by `Init`, the probe and `apply`, and `Init` with no text also
        // fails; none of them writes.
        QVERIFY(!c.Init(&text));
        QVERIFY(!c.IsVaild());
        QVERIFY(!c.probeEligibility({QString(), text}, B));
        QVERIFY(!c.apply({QString(), text}, request(30), B));
        QVERIFY(!c.Init(nullptr));
        QCOMPARE(allWrites(), 0);
    }

    // The second `apply` records the level it found, 0.7, so restore goes back to 0.7 rather than
    // to 0.9 from before the first `apply`.
    void restoreReturnsToTheLevelBeforeTheLastApply()
    {
        MacNativeDisplayControl c;
        QVERIFY(c.apply(target(m_panel), request(70), B));
        QVERIFY(c.apply(target(m_panel), request(40), B));
        QCOMPARE(levelOf(m_panel), float(0.4));
        QVERIFY(c.restore(target(m_panel), B));
        QCOMPARE(levelOf(m_panel), float(0.7));
        // A successful restore clears the records, so the next restore succeeds without writing.
        QCOMPARE(records(c), 0);
        // Nothing left to put back.
        const int writes = allWrites();
        QVERIFY(c.restore(target(m_panel), B));
        QCOMPARE(allWrites(), writes);
    }

    // CoreDisplay cannot read during `apply`, so the parameter is chosen and recorded. Restore
    // then uses only the recorded parameter, even though CoreDisplay works again.
    void restoreUsesTheRecordedMethod()
    {
        MacNativeDisplayControl c;
        bl::setReadFails(Method::CoreDisplay, true);
        QVERIFY(c.apply(target(m_panel), request(40), B));   // by the parameter
        bl::setReadFails(Method::CoreDisplay, false);
        bl::setWriteFails(Method::Parameter, true);
        // No fallback here: a failed restore keeps its records for a later attempt.
        QVERIFY(!c.restore(target(m_panel), B));
        // All three records stay, and CoreDisplay was never written as a fallback.
        QCOMPARE(records(c), 3);
        QCOMPARE(bl::writes(Method::CoreDisplay), 0);
        bl::setWriteFails(Method::Parameter, false);
        QVERIFY(c.restore(target(m_panel), B));
        QCOMPARE(levelOf(m_panel), float(0.9));
    }

    void restoreWithoutBrightnessDoesNothing()
    {
        MacNativeDisplayControl c;
        QVERIFY(c.apply(target(m_panel), request(40), B));
        // Restoring without the brightness effect reports success but touches neither the level
        // nor the records.
        QVERIFY(c.restore(target(m_panel), T));
        QCOMPARE(levelOf(m_panel), float(0.4));
        QCOMPARE(records(c), 3);
    }

    void partialRecords_data()
    {
        // How each row damages the records after a successful `apply`.
        QTest::addColumn<int>("drop");   // 0 level, 1 display, 2 method, 3 display 0, 4 method none
        QTest::newRow("no level") << 0;
        QTest::newRow("no display") << 1;
        QTest::newRow("no method") << 2;
        QTest::newRow("display 0") << 3;
        QTest::newRow("method none") << 4;
    }
    void partialRecords()
    {
        QFETCH(int, drop);
        MacNativeDisplayControl c;
        QVERIFY(c.apply(target(m_panel), request(40), B));
        const QString key = QString::number(m_panel);
        // With any record missing, or holding display 0 or `MethodNone`, restore reports success,
        // writes nothing and leaves the level at 0.4.
        switch (drop) {
        case 0: c.m_recordedLevel.remove(key); break;
        case 1: c.m_recordedDisplay.remove(key); break;
        case 2: c.m_recordedMethod.remove(key); break;
        case 3: c.m_recordedDisplay[key] = 0; break;
        case 4: c.m_recordedMethod[key] = MacNativeDisplayControl::MethodNone; break;
        }
        const int writes = allWrites();
        QVERIFY(c.restore(target(m_panel), B));
        QCOMPARE(allWrites(), writes);
        QCOMPARE(levelOf(m_panel), float(0.4));
    }

    void resetForgetsTheRecords()
    {
        MacNativeDisplayControl c;
        QVERIFY(c.apply(target(m_panel), request(40), B));
        // After a reset there is nothing to put back: restore succeeds and leaves the applied
        // level.
        c.resetRuntimeState(target(m_panel));
        QCOMPARE(records(c), 0);
        QVERIFY(c.restore(target(m_panel), B));
        QCOMPARE(levelOf(m_panel), float(0.4));
    }

    void directOperations()
    {
        MacNativeDisplayControl c;
        // Unbound, setting and restoring fail and the current brightness reads as 0.5.
        QVERIFY(!c.SetTemperatureBrightness(50, 6500, DM_Office));
        QVERIFY(!c.Restore());
        QCOMPARE(c.GetCurrentBrightness(), 0.5);
        const QString key = QString::number(m_panel);
        QVERIFY(c.Init(&key));
        QVERIFY(c.IsVaild());
        // Once bound, the current brightness is the panel's real level.
        QCOMPARE(c.GetCurrentBrightness(), 0.9);
        // The direct setter takes a percentage: 20 gives 0.2, and `Restore` puts back the 0.9 read
        // at binding.
        QVERIFY(c.SetTemperatureBrightness(20, 6500, DM_Office));
        QCOMPARE(levelOf(m_panel), float(0.2));
        QVERIFY(c.Restore());
        QCOMPARE(levelOf(m_panel), float(0.9));
        // Binding again unbinds first.
        QVERIFY(c.Init(&key));
        QVERIFY(c.UnInit());
        QVERIFY(!c.IsVaild());
        QCOMPARE(c.GetCurrentBrightness(), 0.5);
        QCOMPARE(records(c), 0);   // the direct operations record nothing
    }

    void currentLevelFallsBackToTheParameter()
    {
        MacNativeDisplayControl c;
        const QString key = QString::number(m_panel);
        // Binding chooses CoreDisplay; when it stops reading, the current level comes from the
        // parameter (0.6), and when that fails too the result is 0.5.
        QVERIFY(c.Init(&key));   // CoreDisplay in use
        bl::setReadFails(Method::CoreDisplay, true);
        bl::setLevel(m_panel, 0.6);
        QCOMPARE(float(c.GetCurrentBrightness()), 0.6f);
        bl::setReadFails(Method::Parameter, true);
        QCOMPARE(c.GetCurrentBrightness(), 0.5);
    }

    void readsReportTheirValue()
    {
        double level = 0;
        // A failed read still sets the output, here to 0.5 for display 0.
        QVERIFY(!MacNativeDisplayControl::ReadBrightness(0, MacNativeDisplayControl::MethodCoreDisplay, level));
        QCOMPARE(level, 0.5);
        QVERIFY(!MacNativeDisplayControl::ReadBrightness(m_panel, MacNativeDisplayControl::MethodNone, level));
        bl::setReadValue(Method::DisplayServices, 1.25);
        // Outside 0..1: refused, but the value is still handed out.
        QVERIFY(!MacNativeDisplayControl::ReadBrightness(m_panel, MacNativeDisplayControl::MethodDisplayServices, level));
        QCOMPARE(level, 1.25);
        QVERIFY(!MacNativeDisplayControl::WriteBrightness(0, MacNativeDisplayControl::MethodDisplayServices, 0.5));
        QVERIFY(!MacNativeDisplayControl::WriteBrightness(m_panel, MacNativeDisplayControl::MethodNone, 0.5));
        // A display without a service has no parameter.
        disp::removeService(m_panel);
        QVERIFY(!MacNativeDisplayControl::ReadBrightness(m_panel, MacNativeDisplayControl::MethodIODisplayParameter, level));
        QVERIFY(!MacNativeDisplayControl::WriteBrightness(m_panel, MacNativeDisplayControl::MethodIODisplayParameter, 0.5));
    }

    void probesWithoutCaller()
    {
        MacNativeDisplayControl c;
        // Only the built-in panel reports brightness capability; the external display and id 0 do
        // not.
        QVERIFY(c.ProbeBrightnessCapability(m_panel));
        QVERIFY(!c.ProbeBrightnessCapability(m_external));
        QVERIFY(!c.ProbeBrightnessCapability(0));
        // Results seen here: 0 for the built-in panel, 1 for the external display, and 2 for id 0
        // and for the display with no built-in entry.
        QCOMPARE(c.ProbeBuiltinState(0, true), 2);
        QCOMPARE(c.ProbeBuiltinState(m_external, true), 1);
        QCOMPARE(c.ProbeBuiltinState(m_unknown, true), 2);
        QCOMPARE(c.ProbeBuiltinState(m_panel, true), 0);
        // Remembered as built in, without asking again.
        disp::removeDisplay(m_panel);
        QCOMPARE(c.ProbeBuiltinState(m_panel, true), 0);
        QCOMPARE(c.ProbeBuiltinState(m_panel, false), 2);
    }

    void recordsAreGuardedAgainstResetsFromAnotherThread()
    {
        MacNativeDisplayControl c;
        std::atomic<bool> stop{false};
        // One thread keeps resetting the records while this thread applies and restores 300 times;
        // every call must still succeed, with brightness cycling 0..99.
        std::thread resetter([&] {
            while (!stop)
                c.resetRuntimeState(target(m_panel));
        });
        for (int i = 0; i < 300; ++i) {
            QVERIFY(c.apply(target(m_panel), request(i % 100), B));
            QVERIFY(c.restore(target(m_panel), B));
        }
        stop = true;
        resetter.join();
    }
};

QTEST_MAIN(TestNativeBackend)
#include "tst_nativebackend.moc"
