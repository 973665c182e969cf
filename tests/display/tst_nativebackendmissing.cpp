// The native backend in a process whose frameworks are incomplete when first needed: each is
// tried once, and what failed stays unused, even when it turns up later.
// Built twice: a missing library (CoreDisplay) and a missing symbol (DisplayServices).

#include "display/macnativedisplaycontrol.h"
#include "sysapi/testing/brightness_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/frameworks_driver.h"
#include "sysapi/world.h"

#include <QTest>

namespace bl = sysapi::testing::brightness;
namespace disp = sysapi::testing::displays;
namespace fw = sysapi::testing::frameworks;
using Method = sysapi::brightness::Method;

namespace {
int opens(const char* path)
{
    int n = 0;
    for (const auto& c : sysapi::World::instance().calls(QStringLiteral("frameworks.open")))
        n += c.detail == QLatin1String(path);
    return n;
}
} // namespace

class TestNativeBackendMissing : public QObject {
    Q_OBJECT

    DisplayTarget m_panel;

    DisplayRequest request(double brightness)
    {
        DisplayRequest r;
        r.brightness = brightness;
        return r;
    }

private slots:
    void initTestCase()
    {
        disp::clear();
        disp::DisplaySpec panel;
        panel.builtin = true;
        m_panel = {QStringLiteral("screen_x"), QString::number(disp::addDisplay(panel))};
#ifdef SFL_MISSING_SYMBOL
        fw::setSymbolPresent(bl::kDisplayServicesPath, bl::kDisplayServicesSetSymbol, false);
        // Only DisplayServices could read this panel.
        bl::setReadFails(Method::CoreDisplay, true);
        bl::setReadFails(Method::Parameter, true);
#else
        fw::setLibraryPresent(bl::kCoreDisplayPath, false);
#endif
    }

    void usesWhatIsThere()
    {
        MacNativeDisplayControl c;
#ifdef SFL_MISSING_SYMBOL
        // The library opens, but without both functions it is not used.
        QVERIFY(!c.probeEligibility(m_panel, DisplayEffect::Brightness));
        QVERIFY(!c.apply(m_panel, request(40), DisplayEffect::Brightness));
        QCOMPARE(bl::reads(Method::DisplayServices), 0);
        QCOMPARE(opens(bl::kDisplayServicesPath), 1);
        QCOMPARE(fw::openHandles(bl::kDisplayServicesPath), 1);   // kept open until exit
#else
        QVERIFY(c.apply(m_panel, request(40), DisplayEffect::Brightness));
        QCOMPARE(bl::writes(Method::Parameter), 1);
        QCOMPARE(bl::reads(Method::CoreDisplay), 0);
#endif
    }

    void triedOncePerProcess()
    {
        fw::setLibraryPresent(bl::kCoreDisplayPath, true);
        fw::setSymbolPresent(bl::kDisplayServicesPath, bl::kDisplayServicesSetSymbol, true);
        MacNativeDisplayControl c;
        for (int i = 0; i < 3; ++i) {
#ifdef SFL_MISSING_SYMBOL
            QVERIFY(!c.apply(m_panel, request(50 + i), DisplayEffect::Brightness));
#else
            QVERIFY(c.apply(m_panel, request(50 + i), DisplayEffect::Brightness));
#endif
        }
#ifdef SFL_MISSING_SYMBOL
        QCOMPARE(bl::reads(Method::DisplayServices), 0);
        QCOMPARE(opens(bl::kDisplayServicesPath), 1);
#else
        QCOMPARE(bl::reads(Method::CoreDisplay), 0);
        QCOMPARE(opens(bl::kCoreDisplayPath), 0);
#endif
    }
};

QTEST_MAIN(TestNativeBackendMissing)
#include "tst_nativebackendmissing.moc"
