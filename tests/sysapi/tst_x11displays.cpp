// The displays of a real X server (two X screens of one Xvfb, one output each): identified from
// their outputs, starting from what their CRTCs show, and writing through to the CRTCs.

#include "sysapi/displays.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/world.h"
#include "sysapi/x11gamma.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>

namespace dsp = sysapi::displays;
namespace drv = sysapi::testing::displays;
namespace x11 = sysapi::testing::x11;

Q_DECLARE_METATYPE(x11::Ramp)

namespace {

const QByteArray kMonitorName = "TINT TEST 27";

QList<dsp::DisplayNumber> listAll()
{
    quint32 count = 0;
    if (dsp::onlineDisplayList(0, nullptr, &count) != dsp::Success)
        return {};
    QList<dsp::DisplayNumber> out(int(count), 0);
    dsp::onlineDisplayList(count, out.data(), &count);
    out.resize(int(count));
    return out;
}

struct Tables {
    QVector<float> red, green, blue;
};

// A night tint as straight lines: full red, three quarters green, half blue.
Tables tint(int n)
{
    Tables t{QVector<float>(n), QVector<float>(n), QVector<float>(n)};
    for (int i = 0; i < n; ++i) {
        const float x = float(i) / float(n - 1);
        t.red[i] = x;
        t.green[i] = 0.75f * x;
        t.blue[i] = 0.5f * x;
    }
    return t;
}

Tables read(dsp::DisplayNumber n)
{
    const quint32 capacity = dsp::gammaTableCapacity(n);
    Tables t{QVector<float>(capacity), QVector<float>(capacity), QVector<float>(capacity)};
    quint32 samples = 0;
    if (dsp::getTransferTables(n, capacity, t.red.data(), t.green.data(), t.blue.data(), &samples) != dsp::Success)
        return {};
    t.red.resize(samples);
    t.green.resize(samples);
    t.blue.resize(samples);
    return t;
}

int write(dsp::DisplayNumber n, const Tables& t)
{
    return dsp::setTransferTables(n, quint32(t.red.size()), t.red.constData(), t.green.constData(), t.blue.constData());
}

// The ramp a CRTC of size entries must show for a table: straight lines between its entries.
QVector<quint16> expectedLevels(const QVector<float>& table, int size)
{
    QVector<quint16> out(size);
    const int n = int(table.size());
    for (int j = 0; j < size; ++j) {
        const double at = double(j) * (n - 1) / (size - 1);
        const int i = std::min(int(at), n - 2);
        const double v = table[i] + (table[i + 1] - table[i]) * (at - i);
        out[j] = quint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
    }
    return out;
}

bool near(const QVector<float>& a, const QVector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6f)
            return false;
    return true;
}

bool near(const QVector<quint16>& a, const QVector<quint16>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 1)
            return false;
    return true;
}

QVector<float> toFloats(const QVector<quint16>& levels)
{
    QVector<float> out(levels.size());
    for (qsizetype i = 0; i < levels.size(); ++i)
        out[i] = float(levels[i]) / 65535.0f;
    return out;
}

QByteArray withChecksum(QByteArray edid)
{
    uchar sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uchar(sum + uchar(edid[i]));
    edid[127] = char(uchar(256 - sum));
    return edid;
}

} // namespace

class TestX11Displays : public QObject {
    Q_OBJECT
private:
    QList<x11::Head> heads;
    x11::Ramp curve = x11::powerRamp(256, 2.2);

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(x11::hasRandr());
        heads = x11::heads();
        QCOMPARE(heads.size(), 2);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(x11::gammaSize(heads[0].crtc), 256);
    }

    // Each case starts from the server as a test sets it up: the first screen's monitor with an
    // EDID and the all-zero ramp of a fresh Xvfb, the second without EDID and with a curve of
    // its own; then the world is built afresh from it.
    void init()
    {
        x11::switchOnAgain();
        QVERIFY(x11::setEdid(heads[0].output, x11::makeEdid(0x10ac, 0xd0b5, 0x01020304, kMonitorName)));
        QVERIFY(x11::setEdid(heads[1].output, {}));
        QVERIFY(x11::setGamma(heads[0].crtc, x11::flatRamp(256, 0)));
        QVERIFY(x11::setGamma(heads[1].crtc, curve));
        sysapi::World::instance().reset();
    }

    void cleanupTestCase() { x11::switchOnAgain(); }

    void outputsAreTheDisplays()
    {
        const auto numbers = listAll();
        QCOMPARE(numbers.size(), 2);
        QVERIFY(numbers[0] != numbers[1]);
        QVERIFY(dsp::isMain(numbers[0]));
        QVERIFY(!dsp::isMain(numbers[1]));

        QCOMPARE(dsp::vendorNumber(numbers[0]), 0x10acu);
        QCOMPARE(dsp::modelNumber(numbers[0]), 0xd0b5u);
        QCOMPARE(dsp::serialNumber(numbers[0]), 0x01020304u);
        QCOMPARE(dsp::vendorNumber(numbers[1]), 0u);
        QCOMPARE(dsp::serialNumber(numbers[1]), 0u);

        const auto described = dsp::screens();
        QCOMPARE(described.size(), 2);
        QCOMPARE(described[0].screenNumber, std::optional<dsp::DisplayNumber>(numbers[0]));
        QCOMPARE(described[0].localizedName, std::optional<QString>(QString::fromLatin1(kMonitorName)));
        QCOMPARE(described[1].screenNumber, std::optional<dsp::DisplayNumber>(numbers[1]));
        QCOMPARE(described[1].localizedName, std::optional<QString>(QStringLiteral("screen")));

        const auto info = dsp::infoDictionary(dsp::ioService(numbers[0]), dsp::kOnlyPreferredName);
        QVERIFY(info && info->productNames && !info->productNames->isEmpty());
        QCOMPARE(info->productNames->first().second, QString::fromLatin1(kMonitorName));
        QCOMPARE(info->vendorId, std::optional<quint32>(0x10ac));

        for (const auto n : numbers) {
            QCOMPARE(dsp::gammaTableCapacity(n), 256u);
            QVERIFY(!dsp::isBuiltin(n));
            QVERIFY(!dsp::isInMirrorSet(n));
        }
    }

    void numbersSurviveARestartAndFollowTheMonitor()
    {
        const auto first = listAll();
        sysapi::World::instance().reset();
        QCOMPARE(listAll(), first);

        // Another monitor on the first output: another number; the second output keeps its own.
        QVERIFY(x11::setEdid(heads[0].output, x11::makeEdid(0x10ac, 0xd0b5, 0x01020305, kMonitorName)));
        sysapi::World::instance().reset();
        const auto other = listAll();
        QCOMPARE(other.size(), 2);
        QVERIFY(other[0] != first[0]);
        QCOMPARE(other[1], first[1]);

        // Without EDID both outputs carry one name, "screen", and still get two numbers.
        QVERIFY(x11::setEdid(heads[0].output, {}));
        sysapi::World::instance().reset();
        const auto unnamed = listAll();
        QCOMPARE(unnamed.size(), 2);
        QVERIFY(unnamed[0] != unnamed[1]);
        QVERIFY(!unnamed.contains(first[0]));
        QCOMPARE(dsp::vendorNumber(unnamed[0]), 0u);
    }

    void windowsFindTheDisplayOfTheirScreen()
    {
        const auto numbers = listAll();
        const auto qscreens = QGuiApplication::screens();
        for (int i = 0; i < 2; ++i) {
            QWindow window;
            window.setScreen(qscreens[i]);
            const auto described = dsp::screenOfWindow(&window);
            QVERIFY(described);
            QCOMPARE(described->screenNumber, std::optional<dsp::DisplayNumber>(numbers[i]));
        }
    }

    void tablesStartFromTheCrtcsUnlessDegenerate()
    {
        const auto numbers = listAll();
        const Tables fresh = read(numbers[0]);
        QCOMPARE(fresh.red.size(), 256);
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(fresh.red[i], float(i) / 255.0f);
            QCOMPARE(fresh.blue[i], float(i) / 255.0f);
        }
        const Tables own = read(numbers[1]);
        QCOMPARE(own.red, toFloats(curve.red));
        QCOMPARE(own.green, toFloats(curve.green));
        QCOMPARE(own.blue, toFloats(curve.blue));
        // Nothing was written while the displays were read.
        QCOMPARE(x11::gamma(heads[0].crtc), x11::flatRamp(256, 0));
    }

    void writesReachTheCrtcs_data()
    {
        QTest::addColumn<int>("entries");
        QTest::newRow("as many as the CRTC") << 256;
        QTest::newRow("fewer: stretched") << 16;
        QTest::newRow("two: straight lines") << 2;
    }

    void writesReachTheCrtcs()
    {
        QFETCH(int, entries);
        const Tables t = tint(entries);
        const auto numbers = listAll();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(write(numbers[i], t), int(dsp::Success));
            const x11::Ramp shown = x11::gamma(heads[i].crtc);
            QVERIFY(near(shown.red, expectedLevels(t.red, 256)));
            QVERIFY(near(shown.green, expectedLevels(t.green, 256)));
            QVERIFY(near(shown.blue, expectedLevels(t.blue, 256)));
            QCOMPARE(shown.blue.last(), quint16(32768));
            // The program reads back exactly what it wrote.
            const Tables back = read(numbers[i]);
            QCOMPARE(back.red, t.red);
            QCOMPARE(back.green, t.green);
            QCOMPARE(back.blue, t.blue);
        }
    }

    void writingTheStartingTablesRestoresTheScreens()
    {
        const auto numbers = listAll();
        const Tables original0 = read(numbers[0]);
        const Tables original1 = read(numbers[1]);
        QCOMPARE(write(numbers[0], tint(256)), int(dsp::Success));
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        QVERIFY(x11::gamma(heads[1].crtc) != curve);

        QCOMPARE(write(numbers[0], original0), int(dsp::Success));
        QCOMPARE(write(numbers[1], original1), int(dsp::Success));
        // The fresh server's zeros are never put back: that would blacken the screen.
        QCOMPARE(x11::gamma(heads[0].crtc), x11::identityRamp(256));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
    }

    void anUnpluggedOutputIsSkippedAndTheOthersRestore()
    {
        const auto numbers = listAll();
        const Tables original0 = read(numbers[0]);
        const Tables original1 = read(numbers[1]);
        const Tables night = tint(256);
        QCOMPARE(write(numbers[0], night), int(dsp::Success));
        QCOMPARE(write(numbers[1], night), int(dsp::Success));

        QVERIFY(x11::switchOff(heads[1].crtc));
        QCOMPARE(write(numbers[1], original1), int(dsp::Failure));
        QCOMPARE(drv::tables(numbers[1]).red, night.red);   // still what it last showed
        QCOMPARE(write(numbers[0], original0), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[0].crtc), x11::identityRamp(256));

        // Plugged in again, the display takes tables once more.
        x11::switchOnAgain();
        QCOMPARE(write(numbers[1], original1), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
    }

    void edidIdentification_data()
    {
        QTest::addColumn<QByteArray>("edid");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("vendor");
        QTest::addColumn<quint32>("product");
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("name");

        // Header, manufacturer "DEL" (big-endian), product 0xd0b5 and serial 0x01020304
        // (little-endian), version 1.4.
        QByteArray base = QByteArray::fromHex("00ffffffffffff0010acb5d00403020101200104");
        base.resize(128, '\0');
        QByteArray named = base;
        // A serial-number text first, then the monitor name in the second descriptor.
        named.replace(54, 18, QByteArray::fromHex("000000ff00") + QByteArray("ABC123\n      "));
        named.replace(72, 18, QByteArray::fromHex("000000fc00") + QByteArray("DELL U2720Q\n "));
        QTest::newRow("name in a later descriptor")
            << withChecksum(named) << true << 0x10acu << 0xd0b5u << 0x01020304u << "DELL U2720Q";
        QByteArray full = base;
        full.replace(54, 18, QByteArray::fromHex("000000fc00") + QByteArray("THIRTEENCHARS"));
        QTest::newRow("name of 13 characters") << withChecksum(full) << true << 0x10acu << 0xd0b5u << 0x01020304u
                                               << "THIRTEENCHARS";
        QTest::newRow("no name") << withChecksum(base) << true << 0x10acu << 0xd0b5u << 0x01020304u << "";
        QByteArray control = base;
        control.replace(54, 18, QByteArray::fromHex("000000fc00") + QByteArray("A\x01\x7f" "B\n         ", 13));
        QTest::newRow("control characters dropped")
            << withChecksum(control) << true << 0x10acu << 0xd0b5u << 0x01020304u << "AB";
        QByteArray badSum = withChecksum(named);
        badSum[127] = char(badSum[127] + 1);
        QTest::newRow("wrong checksum") << badSum << false << 0u << 0u << 0u << "";
        QByteArray badHeader = named;
        badHeader[1] = 0;
        QTest::newRow("wrong header") << withChecksum(badHeader) << false << 0u << 0u << 0u << "";
        QTest::newRow("cut short") << withChecksum(named).left(127) << false << 0u << 0u << 0u << "";
        QTest::newRow("empty") << QByteArray() << false << 0u << 0u << 0u << "";
    }

    void edidIdentification()
    {
        QFETCH(QByteArray, edid);
        QFETCH(bool, valid);
        const auto ids = dsp::x11::parseEdid(edid);
        QCOMPARE(ids.has_value(), valid);
        if (!valid)
            return;
        QFETCH(quint32, vendor);
        QFETCH(quint32, product);
        QFETCH(quint32, serial);
        QFETCH(QString, name);
        QCOMPARE(ids->vendor, vendor);
        QCOMPARE(ids->product, product);
        QCOMPARE(ids->serial, serial);
        QCOMPARE(ids->name, name);
    }

    void degenerateRamps_data()
    {
        QTest::addColumn<x11::Ramp>("ramp");
        QTest::addColumn<bool>("degenerate");
        QTest::newRow("all zeros") << x11::flatRamp(256, 0) << true;
        QTest::newRow("all full") << x11::flatRamp(1024, 65535) << true;
        x11::Ramp noBlue = x11::identityRamp(256);
        noBlue.blue.fill(0);
        QTest::newRow("one flat channel") << noBlue << true;
        QTest::newRow("one entry") << x11::flatRamp(1, 0) << true;
        QTest::newRow("identity") << x11::identityRamp(256) << false;
        QTest::newRow("a curve") << x11::powerRamp(4096, 0.6) << false;
        x11::Ramp dim = x11::identityRamp(256);
        for (auto& v : dim.red)
            v = quint16(v / 8);
        QTest::newRow("dim red") << dim << false;
    }

    void degenerateRamps()
    {
        QFETCH(x11::Ramp, ramp);
        QFETCH(bool, degenerate);
        QCOMPARE(dsp::x11::isDegenerate(ramp.red, ramp.green, ramp.blue), degenerate);
    }

    void resampling()
    {
        const float two[] = {0.2f, 1.0f};
        QVERIFY(near(dsp::x11::resample(two, 2, 5), {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
        const float five[] = {0.0f, 0.1f, 0.5f, 0.9f, 1.0f};
        QVERIFY(near(dsp::x11::resample(five, 5, 3), {0.0f, 0.5f, 1.0f}));
        QCOMPARE(dsp::x11::resample(five, 5, 5), (QVector<float>{0.0f, 0.1f, 0.5f, 0.9f, 1.0f}));
    }

    void numbersAvoidTakenOnes()
    {
        const QByteArray key = "HDMI-1";
        const auto n = dsp::x11::displayNumberFor(key, {});
        QVERIFY(n >= 1 && n <= 0x7fffffffu);
        QCOMPARE(dsp::x11::displayNumberFor(key, {}), n);
        const auto m = dsp::x11::displayNumberFor(key, {n});
        QVERIFY(m != n && m >= 1 && m <= 0x7fffffffu);
        QVERIFY(dsp::x11::displayNumberFor("HDMI-2", {}) != n);
    }
};

QTEST_MAIN(TestX11Displays)
#include "tst_x11displays.moc"
