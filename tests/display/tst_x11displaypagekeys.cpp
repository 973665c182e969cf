// The Display page on a real X server (Xvfb, one RandR output): its sliders stepped with keys
// typed through XTEST. The output's CRTC shows every step's value, for the colour temperature
// and for the brightness alike.

#include "displaypagefixture.h"

#include "colorbrightnesspercentconvert.h"
#include "sysapi/testing/x11server_driver.h"
#include "tests/platform/x11desktop.h"

#include <QGuiApplication>

#include <cmath>

namespace x11 = sysapi::testing::x11;

namespace {

// Whether the CRTC shows what the gamma backend writes for a colour and brightness.
bool crtcShows(quint32 crtc, double kelvin, double brightness)
{
    const x11::Ramp shown = x11::gamma(crtc);
    const drv::Tables t = DisplayCtrlFixture::expectedTables(kelvin, brightness, int(shown.red.size()));
    const auto same = [](const QVector<quint16>& levels, const QVector<float>& table) {
        if (levels.size() != table.size())
            return false;
        for (qsizetype i = 0; i < levels.size(); ++i)
            if (std::abs(int(levels[i]) - int(std::lround(double(table[i]) * 65535.0))) > 1)
                return false;
        return true;
    };
    return same(shown.red, t.red) && same(shown.green, t.green) && same(shown.blue, t.blue);
}

} // namespace

class TestX11DisplayPageKeys : public QObject {
    Q_OBJECT
    x11::Head head;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const auto heads = x11::heads();   // none without RandR
        QCOMPARE(heads.size(), 1);
        head = heads.first();
        QVERIFY(x11::setGamma(head.crtc, x11::identityRamp(x11::gammaSize(head.crtc))));
        sysapi::World::instance().reset();
        DisplayCtrlFixture::resetSettings();
        CSetting::GetInstance()->EnableSmooth(false);
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
    }
    void cleanupTestCase() { sysapi::testing::clock::useRealTime(); }

    void theTableFollowsTheKeys()
    {
        Display page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, 20000));
        // No window manager here: the window takes the keyboard itself.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, 5000, 90), 20000);

        const struct {
            bool colorTemp;
            int key;
            const char* typed;   // xdotool's name of the key
        } steps[] = {{true, Qt::Key_Left, "Left"},      {true, Qt::Key_PageDown, "Next"}, {true, Qt::Key_End, "End"},
                     {true, Qt::Key_Left, "Left"},      {false, Qt::Key_PageDown, "Next"},
                     {false, Qt::Key_Left, "Left"},     {false, Qt::Key_Home, "Home"},    {false, Qt::Key_Up, "Up"}};
        for (const auto& step : steps) {
            ColorSlider* s = pagefixture::slider(page, step.colorTemp ? "colortemp_slider" : "brightness_slider");
            s->setFocus();
            QTRY_VERIFY(s->hasFocus());
            const int expected = pagefixture::stepped(*s, step.key);
            QVERIFY(x11desktop::typeChord(step.typed));
            QTRY_COMPARE_WITH_TIMEOUT(s->value(), expected, 20000);
            int kelvin = 0, percent = 0;
            DisplayCtrl::StoredValues(QStringLiteral("screen"), DM_Health, page.isNightShown(), kelvin, percent);
            QCOMPARE(step.colorTemp ? kelvin : percent,
                     step.colorTemp ? CColorBrightnessPercentConvert::Percent2CorlorTemp(expected)
                                    : CColorBrightnessPercentConvert::Percent2Brightness(expected));
            QTRY_VERIFY_WITH_TIMEOUT(crtcShows(head.crtc, kelvin, percent), 20000);
        }
    }
};

QTEST_MAIN(TestX11DisplayPageKeys)
#include "tst_x11displaypagekeys.moc"
