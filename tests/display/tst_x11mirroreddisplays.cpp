// Mirrored monitors on a real X server (Xvfb, three X screens): two outputs showing one CRTC
// mirror each other. No test server puts two outputs on one CRTC, so the displays are made to see
// the third output on the second one's CRTC: a mirror set without the main display. The set is
// tinted through that CRTC, and each of its monitors is noted as connected.

#include "displayctrlfixture.h"
#include "display/macdisplayinfoprovider.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/x11displays.h"
#include "tests/core/settingsfixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace dsp = sysapi::displays;
namespace x11 = sysapi::testing::x11;

class TestX11MirroredDisplays : public QObject {
    Q_OBJECT
private:
    QList<x11::Head> heads;
    QList<x11::Ramp> own;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(x11::hasRandr());
        heads = x11::heads();
        QCOMPARE(heads.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(x11::gammaSize(heads[i].crtc), 256);
            own << x11::powerRamp(256, 1.6 + 0.4 * i);
        }
    }

    void cleanupTestCase() { drv::seeServerAsItIs(); }

    void aMirrorSetWithoutTheMainDisplayIsTintedThroughItsCrtc()
    {
        for (int i = 0; i < 3; ++i)
            QVERIFY(x11::setGamma(heads[i].crtc, own[i]));
        QFile::remove(dsp::x11::originalsPath());
        removeSettingsFile();
        CSetting::GetInstance()->ReadSettings();
        DisplayCtrlFixture::resetSettings();
        CSetting::GetInstance()->EnableSmooth(false);
        drv::seeOutputOn(heads[2].output, heads[1].crtc);
        sysapi::World::instance().reset();

        QList<DisplayInfo> all;
        QVERIFY(MacDisplayInfoProvider().GetDispisplayInfo(false, all));
        QCOMPARE(all.size(), 3);
        QCOMPARE(dsp::mirrorsDisplay(all[2].displayId.toUInt()), all[1].displayId.toUInt());
        QVERIFY(dsp::isMain(all[0].displayId.toUInt()));

        {
            DisplayCtrl ctrl;
            QList<QString> listed;
            ctrl.GetAllScreenIds(listed);
            QCOMPARE(listed, (QList<QString>{all[0].screenId, all[1].screenId}));
            ctrl.RunOnTransitionSync([&] {
                for (const QString& id : std::as_const(listed))
                    ctrl.SetTargetTransitionValue(id, 3400, 80, DM_Health);
            });
            QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(heads[1].crtc) != own[1], 20000);
            QTRY_VERIFY_WITH_TIMEOUT(x11::gamma(heads[0].crtc) != own[0], 20000);
            // Both CRTCs show the same values at the same size: one tint.
            QCOMPARE(x11::gamma(heads[1].crtc), x11::gamma(heads[0].crtc));
            QCOMPARE(x11::gamma(heads[2].crtc), own[2]);

            // Every monitor of the set is noted as connected: each has its record, seen now.
            QVERIFY(saveAndWait(*CSetting::GetInstance()));
            for (const DisplayInfo& info : std::as_const(all))
                QVERIFY2(fileValue(info.screenId, "last_seen") != "<missing>", qPrintable(info.screenId));
        }
        QCOMPARE(x11::gamma(heads[0].crtc), own[0]);
        QCOMPARE(x11::gamma(heads[1].crtc), own[1]);
    }
};

QTEST_MAIN(TestX11MirroredDisplays)
#include "tst_x11mirroreddisplays.moc"
