#include "display/macgrayscaledisplaycontrol.h"
#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/testing/grayscale_driver.h"
#include "sysapi/world.h"

#include <QTest>

// Built twice: without the framework, and (with SFL_MISSING_SYMBOL) with a framework that
// lacks its query function. Loading is tried once per process, so each case is its own program.
namespace gray = sysapi::testing::grayscale;
namespace fw = sysapi::testing::frameworks;

class TestGrayscaleMissing : public QObject {
    Q_OBJECT
private slots:
    void everythingFailsAndNothingIsRetried()
    {
        const QString path = QString::fromLatin1(gray::kFrameworkPath);
#ifdef SFL_MISSING_SYMBOL
        fw::setSymbolPresent(path, QString::fromLatin1(gray::kQuerySymbol), false);
        const int handles = 1;   // the framework stays open
#else
        fw::setLibraryPresent(path, false);
        const int handles = 0;
#endif
        const DisplayTarget target{"screen_703aff59", "1"};
        const DisplayEffects g = DisplayEffect::Grayscale;
        MacGrayscaleDisplayControl c;
        QVERIFY(!c.probeEligibility(target, g));
        QCOMPARE(fw::openHandles(path), handles);

        // Even once the framework is back, the first verdict stands for the process.
        fw::setLibraryPresent(path, true);
        fw::setSymbolPresent(path, QString::fromLatin1(gray::kQuerySymbol), true);
        QVERIFY(!c.probeEligibility(target, g));
        QCOMPARE(fw::openHandles(path), handles);
        QVERIFY(!c.apply(target, DisplayRequest{}, g));
        QVERIFY(!c.restore(target, g));
        QVERIFY(!c.SetTemperatureBrightness(100, 6500, DM_Reading));
        QVERIFY(!c.Restore());
        QVERIFY(!MacGrayscaleDisplayControl::SetSystemGrayscale(true));
        QCOMPARE(gray::setCalls(), 0);
        QVERIFY(!gray::enabled());
    }
};

QTEST_GUILESS_MAIN(TestGrayscaleMissing)
#include "tst_grayscalemissing.moc"
