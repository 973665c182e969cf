// The display controller on a system without the grayscale framework: Reading has no plan,
// so a display keeps what it had, and the exit still restores every display. Loading the
// framework is tried once per process, so this is a program of its own.

#include "displayctrlfixture.h"

#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/testing/grayscale_driver.h"

namespace gray = sysapi::testing::grayscale;

class TestDisplayCtrlNoGrayscale : public QObject {
    Q_OBJECT

    DisplayCtrlFixture fx;

private slots:
    void readingWithoutGrayscaleKeepsThePreviousPlan()
    {
        fx.setUp();
        sysapi::testing::frameworks::setLibraryPresent(QString::fromLatin1(gray::kFrameworkPath), false);
        CSetting::GetInstance()->EnableSmooth(false);
        DisplayCtrl& c = fx.start();
        c.SetTargetTransitionValue(fx.screenIds[0], 4000, 80, DM_Office);
        c.SetTargetTransitionValue(fx.screenIds[1], 4000, 80, DM_Office);
        SETTLE(fx);
        c.OnModeChange(fx.screenIds[0], DM_Reading);
        SETTLE(fx);
        QCOMPARE(int(c.GetLastScreenValue().value(fx.screenIds[1]).mode), int(DM_Reading));
        QVERIFY(!gray::enabled());
        QCOMPARE(gray::setCalls(), 0);
        for (int i = 0; i < 2; ++i)
            QVERIFY(fx.sameTables(drv::tables(fx.displays[i]), fx.expectedTables(4000, 80)));
        // Editing still has its plan.
        c.OnModeChange(fx.screenIds[0], DM_Editing);
        SETTLE(fx);
        QVERIFY(!fx.sameTables(drv::tables(fx.displays[0]), fx.expectedTables(4000, 80)));
        fx.ctrl.reset();
        QVERIFY(fx.showsOriginal(0));
        QVERIFY(fx.showsOriginal(1));
    }
};

QTEST_MAIN(TestDisplayCtrlNoGrayscale)
#include "tst_displayctrlnograyscale.moc"
