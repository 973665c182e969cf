/*
 * Checks the effect-set text form and the default apply, restore and probe operations that
 * IDisplayControl builds from a backend's Init, IsVaild, SetTemperatureBrightness, Restore and
 * UnInit. RecordingBackend logs each of those calls by name and keeps the arguments it received.
 * The tests can then compare the exact call sequence for a bound backend, an invalid one and one
 * whose Init fails. A last test checks that MacDisplayControl, reached through the interface by
 * qobject_cast, reports failure for every operation.
 */
#include "display/idisplaycontrol.h"
#include "display/macdisplaycontrol.h"

#include <QTest>

namespace {
// A backend that records what the interface's default operations call.
class RecordingBackend : public IDisplayControl {
public:
    // Value Init returns; false makes the default operations stop right after Init.
    bool initResult = true;
    bool valid = true;
    // Backend calls in the order they were made; the test clears it between apply and restore.
    QStringList calls;
    QString initText;
    double brightness = -1, temperature = -1;
    EnumDisplayMode mode = DM_Custom;

    bool Init(const void* target) override
    {
        calls << "Init";
        // The target's second field arrives here as a const QString*, "42" in the test below; a
        // null pointer leaves initText empty.
        initText = target ? *static_cast<const QString*>(target) : QString();
        return initResult;
    }
    // Comma expression: logs the call, then returns true.
    bool UnInit() override { return calls << "UnInit", true; }
    bool IsVaild() override { return calls << "IsVaild", valid; }
    bool SetTemperatureBrightness(double b, double t, EnumDisplayMode m) override
    {
        calls << "Set";
        brightness = b;
        temperature = t;
        mode = m;
        return true;
    }
    bool Restore() override { return calls << "Restore", true; }
};
} // namespace

class TestDisplayEffects : public QObject {
    Q_OBJECT
private slots:
    void textForm_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0 << "None";
        QTest::newRow("B|T") << 3 << "Brightness|Temperature";
        // Bits are 1 Brightness, 2 Temperature, 4 Invert and 8 Grayscale. The text lists the set
        // names in that fixed order whatever order the bits were combined in, so 8|1 gives
        // Brightness|Grayscale.
        QTest::newRow("G|B") << (8 | 1) << "Brightness|Grayscale";
        QTest::newRow("all") << 15 << "Brightness|Temperature|Invert|Grayscale";
        QTest::newRow("invert") << 4 << "Invert";
    }
    void textForm()
    {
        QFETCH(int, bits);
        QFETCH(QString, text);
        QCOMPARE(EffectsToString(DisplayEffects::fromInt(bits)), text);
    }

    void defaultApplyFramesTheBackendOperations_data()
    {
        QTest::addColumn<bool>("initResult");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("applyCalls");
        QTest::addColumn<QStringList>("restoreCalls");
        QTest::newRow("bound") << true << true << true << QStringList{"Init", "IsVaild", "Set", "UnInit"}
                               << QStringList{"Init", "IsVaild", "Restore", "UnInit"};
        // An invalid backend still gets UnInit after IsVaild, but neither Set nor Restore, and the
        // operation reports false; a failed Init ends the sequence at once.
        QTest::newRow("invalid") << true << false << false << QStringList{"Init", "IsVaild", "UnInit"}
                                 << QStringList{"Init", "IsVaild", "UnInit"};
        QTest::newRow("init fails") << false << true << false << QStringList{"Init"} << QStringList{"Init"};
    }
    void defaultApplyFramesTheBackendOperations()
    {
        QFETCH(bool, initResult);
        QFETCH(bool, valid);
        QFETCH(bool, result);
        QFETCH(QStringList, applyCalls);
        QFETCH(QStringList, restoreCalls);
        RecordingBackend b;
        b.initResult = initResult;
        b.valid = valid;
        const DisplayTarget target{"screen_01234567", "42"};
        // The request is built temperature first by callers; the backend gets brightness first.
        DisplayRequest request;
        // Temperature is filled in first, yet the checks below expect Set to receive brightness 80
        // before temperature 3400.
        request.temperature = 3400;
        request.brightness = 80;
        request.mode = DM_Office;
        QCOMPARE(b.apply(target, request, DisplayEffect::Grayscale), result);
        QCOMPARE(b.calls, applyCalls);
        QCOMPARE(b.initText, QString("42"));
        if (applyCalls.contains("Set")) {
            QCOMPARE(b.brightness, 80.0);
            QCOMPARE(b.temperature, 3400.0);
            QCOMPARE(b.mode, DM_Office);
        }
        b.calls.clear();
        QCOMPARE(b.restore(target, {}), result);
        QCOMPARE(b.calls, restoreCalls);
        // The default eligibility probe reports false even for a bound, valid backend.
        QVERIFY(!b.probeEligibility(target, DisplayEffect::Brightness));
    }

    void nullBackendNeverWorks()
    {
        MacDisplayControl c;
        IDisplayControl* i = qobject_cast<IDisplayControl*>(&c);
        QVERIFY(i);
        const DisplayTarget target{"screen_01234567", "1"};
        QVERIFY(!i->probeEligibility(target, DisplayEffect::Brightness));
        QVERIFY(!i->apply(target, DisplayRequest{}, DisplayEffect::Brightness));
        QVERIFY(!i->restore(target, DisplayEffect::Brightness));
        // UnInit on this control returns false as well.
        QVERIFY(!i->UnInit());
        QCOMPARE(c.metaObject()->className(), "MacDisplayControl");
    }
};

QTEST_GUILESS_MAIN(TestDisplayEffects)
#include "tst_displayeffects.moc"
