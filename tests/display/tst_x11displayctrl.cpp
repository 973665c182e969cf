// The display controller on a real X server (Xvfb, one output with a colour transform matrix):
// taking over from a copy of the program that ended after this one had started. That copy's
// last acts gave the CRTC and the output their own table and matrix back and left the file of
// originals without ours; taking over shows our tint and grey again and keeps the originals on
// disk again, and the quit still gives the monitor its own.

#include "displayctrlfixture.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/x11displays.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace dsp = sysapi::displays;
namespace x11 = sysapi::testing::x11;

namespace {

// The entries of the file of originals.
QJsonArray keptEntries()
{
    QFile f(dsp::x11::originalsPath());
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object().value("outputs").toArray()
                                       : QJsonArray();
}

template <typename T>
QVector<T> numbers(const QJsonValue& value)
{
    QVector<T> out;
    for (const QJsonValue& v : value.toArray())
        out.append(T(v.toDouble()));
    return out;
}

} // namespace

class TestX11DisplayCtrl : public QObject {
    Q_OBJECT
private:
    x11::Head head;
    const x11::Ramp own = x11::powerRamp(256, 2.2);
    // A calibration of its own: warmer than plain.
    const QVector<quint32> ownMatrix = dsp::x11::encodeMatrix({0.9, 0.1, 0, -0.25, 1.25, 0, 0, 0, 0.5});
    const QVector<quint32> grey = dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix());

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(x11::hasRandr());
        const auto heads = x11::heads();
        QCOMPARE(heads.size(), 1);
        head = heads.first();
        QCOMPARE(x11::gammaSize(head.crtc), 256);
    }

    // The monitor's own table and matrix, nothing kept, and the displays read afresh from them.
    void init()
    {
        QVERIFY(x11::setGamma(head.crtc, own));
        QVERIFY(x11::setCtm(head.output, ownMatrix));
        QFile::remove(dsp::x11::originalsPath());
        sysapi::World::instance().reset();
        DisplayCtrlFixture::resetSettings();
        CSetting::GetInstance()->EnableSmooth(false);
    }

    void takingOverShowsOursAgain_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("tinted") << int(DM_Health);
        QTest::newRow("tinted and grey") << int(DM_Reading);
    }
    void takingOverShowsOursAgain()
    {
        QFETCH(int, mode);
        const bool greyToo = mode == DM_Reading;
        auto ctrl = std::make_unique<DisplayCtrl>();
        QList<QString> ids;
        ctrl->GetAllScreenIds(ids);
        QCOMPARE(ids.size(), 1);
        ctrl->RunOnTransitionSync([&] { ctrl->SetTargetTransitionValue(ids[0], 3400, 80, EnumDisplayMode(mode)); });
        QTRY_VERIFY_WITH_TIMEOUT(ctrl->GetLastScreenValue().value(ids[0]).colorTemp == 3400, 20000);
        const x11::Ramp tint = x11::gamma(head.crtc);
        QVERIFY(tint != own);
        QCOMPARE(x11::ctm(head.output), greyToo ? grey : ownMatrix);
        QCOMPARE(keptEntries().size(), 1);

        // The ended copy's last acts.
        QVERIFY(x11::setGamma(head.crtc, own));
        QVERIFY(x11::setCtm(head.output, ownMatrix));
        QVERIFY(QFile::remove(dsp::x11::originalsPath()));

        ctrl->TakeOverDisplays();
        QCOMPARE(x11::gamma(head.crtc), tint);
        QCOMPARE(x11::ctm(head.output), greyToo ? grey : ownMatrix);
        const QJsonArray kept = keptEntries();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(numbers<quint16>(kept[0].toObject().value("red")), own.red);
        QCOMPARE(numbers<quint16>(kept[0].toObject().value("blue")), own.blue);
        QCOMPARE(numbers<quint32>(kept[0].toObject().value("matrix")), greyToo ? ownMatrix : QVector<quint32>());

        ctrl.reset();
        QCOMPARE(x11::gamma(head.crtc), own);
        QCOMPARE(x11::ctm(head.output), ownMatrix);
        QVERIFY(!QFile::exists(dsp::x11::originalsPath()));
    }
};

QTEST_MAIN(TestX11DisplayCtrl)
#include "tst_x11displayctrl.moc"
