// An X server without RandR: the displays stay simulated, one per Qt screen, and writing them
// changes nothing real.

#include "sysapi/displays.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/x11server_driver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace dsp = sysapi::displays;
namespace drv = sysapi::testing::displays;

class TestX11DisplaysNoRandr : public QObject {
    Q_OBJECT
private slots:
    void simulatedDisplaysStay()
    {
        // Both checks pin the setup under test: the xcb platform with no RandR on the server, so a
        // run elsewhere fails here instead of testing something else.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(!sysapi::testing::x11::hasRandr());

        // The simulated displays follow the Qt screens one to one; this run expects a single
        // screen, which must then count as the main display.
        const auto numbers = drv::numbers();
        QCOMPARE(numbers.size(), QGuiApplication::screens().size());
        QCOMPARE(numbers.size(), 1);
        QVERIFY(dsp::isMain(numbers[0]));
        QCOMPARE(dsp::gammaTableCapacity(numbers[0]), 256u);
        const auto described = dsp::screens();
        QCOMPARE(described.size(), 1);
        QCOMPARE(described[0].localizedName, std::optional<QString>(QGuiApplication::primaryScreen()->name()));

        // A ramp at half strength: entry 0 is 0, entry 255 is 0.5, and entry 128 is about 0.251.
        QVector<float> half(256);
        for (int i = 0; i < 256; ++i)
            half[i] = 0.5f * float(i) / 255.0f;
        QCOMPARE(dsp::setTransferTables(numbers[0], 256, half.constData(), half.constData(), half.constData()),
                 int(dsp::Success));
        // The driver hands back the table the display now holds; only green is compared, and it
        // must equal what was written.
        QCOMPARE(drv::tables(numbers[0]).green, half);
    }
};

QTEST_MAIN(TestX11DisplaysNoRandr)
#include "tst_x11displaysnorandr.moc"
