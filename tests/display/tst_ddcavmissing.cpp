// DDC/CI on an Apple-silicon Mac whose IOKit lacks one of the AV-service calls when first
// needed: the AV path stays unused for the process and the framebuffer carries the requests.

#include "ddcworld.h"

#include "display/macapplesiliconddctransport.h"
#include "display/macddcdisplaycontrol.h"
#include "sysapi/testing/frameworks_driver.h"

#include <QTest>

using namespace ddcworld;
namespace fw = sysapi::testing::frameworks;

class TestDdcAvMissing : public QObject {
    Q_OBJECT

    Machine m;

private slots:
    void init()
    {
        m = build(true);
        fw::setSymbolPresent(i2cdrv::kIOKitPath, QStringLiteral("IOAVServiceReadI2C"), false);
    }

    void framebufferTakesOver()
    {
        MacAppleSiliconDDCTransport av;
        unsigned cur = 0, max = 0;
        QVERIFY(!av.probeBrightness(m.left, cur, max));
        QVERIFY(!av.writeBrightness(m.left, 10));
        QVERIFY(i2cdrv::transactions().isEmpty());

        MacDDCDisplayControl c;
        const DisplayTarget target{QStringLiteral("screen_x"), QString::number(m.left)};
        QVERIFY(c.probeEligibility(target, DisplayEffect::Brightness));
        QVERIFY(c.apply(target, DisplayRequest{20, 6500, DM_Office, false}, DisplayEffect::Brightness));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 20u);
        for (const auto& t : i2cdrv::transactions())
            QCOMPARE(t.kind, Transaction::BusRequest);
    }

    void notLoadedAgain()
    {
        // The symbol is back, but the first load decided for the process.
        fw::setSymbolPresent(i2cdrv::kIOKitPath, QStringLiteral("IOAVServiceReadI2C"), true);
        MacAppleSiliconDDCTransport av;
        unsigned cur = 0, max = 0;
        QVERIFY(!av.probeBrightness(m.left, cur, max));
        QVERIFY(sysapi::World::instance().calls(QStringLiteral("frameworks.open")).isEmpty());
    }
};

QTEST_MAIN(TestDdcAvMissing)
#include "tst_ddcavmissing.moc"
