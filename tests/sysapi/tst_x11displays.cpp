// The displays of a real X server (two X screens of one Xvfb, one output each): identified from
// their outputs, starting from what their CRTCs show (or from the tables kept on disk before a
// change that was never undone), writing through to the CRTCs, and greyscale through the
// outputs' colour transform matrix, kept on disk alike. A full disk is a small file system of
// the test's own mounted at the data folder, in a private mount table; where the test may not
// mount, a write limit stands in.

#include "sysapi/displays.h"
#include "sysapi/grayscale.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/grayscale_driver.h"
#include "sysapi/testing/x11server_driver.h"
#include "sysapi/world.h"
#include "sysapi/x11displays.h"
#include "sysapi/x11numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <QDir>
#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include "../core/nodacoverride.h"
#include "../core/writelimit.h"

#include <cerrno>
#include <cmath>
#include <numeric>
#include <sched.h>
#include <sys/mount.h>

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

using Heard = QList<QPair<dsp::DisplayNumber, quint32>>;
void hear(dsp::DisplayNumber display, quint32 flags, void* heard)
{
    static_cast<Heard*>(heard)->append({display, flags});
}

// An entry of the kept-tables file as the program wrote it before it named outputs; with a
// matrix, as it writes it while greyscale is on.
QJsonObject savedEntry(dsp::DisplayNumber number, const QByteArray& edidId, const x11::Ramp& ramp,
                       const QVector<quint32>& matrix = {})
{
    const auto array = [](const QVector<quint16>& levels) {
        QJsonArray a;
        for (const quint16 v : levels)
            a.append(int(v));
        return a;
    };
    QJsonObject entry{{"number", double(number)},
                      {"edid", QString::fromLatin1(edidId.toHex())},
                      {"red", array(ramp.red)},
                      {"green", array(ramp.green)},
                      {"blue", array(ramp.blue)}};
    if (!matrix.isEmpty()) {
        QJsonArray m;
        for (const quint32 v : matrix)
            m.append(double(v));
        entry.insert("matrix", m);
    }
    return entry;
}

// The entry naming the output it was kept for, as the program writes it now.
QJsonObject named(QJsonObject entry, const QString& output, int screen)
{
    entry.insert("output", output);
    entry.insert("screen", screen);
    return entry;
}

QByteArray savedFile(const QJsonArray& entries, QJsonDocument::JsonFormat format = QJsonDocument::Indented)
{
    return QJsonDocument(QJsonObject{{"outputs", entries}}).toJson(format);
}

// The kept-tables file with one entry.
QByteArray savedFile(dsp::DisplayNumber number, const QByteArray& edidId, const x11::Ramp& ramp,
                     const QVector<quint32>& matrix = {})
{
    return savedFile(QJsonArray{savedEntry(number, edidId, ramp, matrix)});
}

// The entries of the kept-tables file.
QJsonArray keptEntries()
{
    QFile f(dsp::x11::originalsPath());
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object().value("outputs").toArray()
                                       : QJsonArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Decodes the 18 numbers of a "CTM" property.
QVector<double> decodeMatrix(const QVector<quint32>& raw)
{
    QVector<double> out;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        const quint64 fixed = quint64(raw[i]) | quint64(raw[i + 1]) << 32;
        const double magnitude = double(fixed & ~(quint64(1) << 63)) / 4294967296.0;
        out.append(fixed >> 63 ? -magnitude : magnitude);
    }
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds an entry that is not sound to the numbers file at path, which holds one sound entry. The
// file as it is then.
QByteArray plantUnsoundNumbers(const QString& path)
{
    QJsonObject file = QJsonDocument::fromJson(readFile(path)).object();
    QJsonArray planted = file.value("numbers").toArray();
    if (planted.size() != 1)
        return {};
    planted.append(QJsonObject{{"number", 0}});
    file.insert("numbers", planted);
    const QByteArray unsound = QJsonDocument(file).toJson();
    return writeFile(path, unsound) ? unsound : QByteArray();
}

QVector<quint32> encode(const QVector<double>& values)
{
    dsp::x11::Matrix m{};
    std::copy(values.begin(), values.end(), m.begin());
    return dsp::x11::encodeMatrix(m);
}

const QVector<double> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
const QVector<double> kWarm{0.9, 0.1, 0, -0.25, 1.25, 0, 0, 0, 0.5};

// Set up before the application, while the process has one thread: a mount table of the test's
// own, so what it mounts goes with it.
bool ownMountTable = false;

// The data folder with no room left: a 64 KiB file system filled up, or a write limit.
class FullDataFolder {
public:
    explicit FullDataFolder(const QString& folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ownMountTable
            && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~FullDataFolder()
    {
        room();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    void fill()
    {
        if (!m_mounted) {
            m_limit = std::make_unique<WriteLimit>(64);
            return;
        }
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    void room()
    {
        m_limit.reset();
        QFile::remove(m_folder + QStringLiteral("/filler"));
    }
    bool usable() const { return m_mounted || WriteLimit(1 << 30).active(); }

private:
    QString m_folder;
    bool m_mounted = false;
    std::unique_ptr<WriteLimit> m_limit;
};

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
        drv::seeServerAsItIs();
        x11::switchOnAgain();
        QVERIFY(x11::setEdid(heads[0].output, x11::makeEdid(0x10ac, 0xd0b5, 0x01020304, kMonitorName)));
        QVERIFY(x11::setEdid(heads[1].output, {}));
        QVERIFY(x11::setGamma(heads[0].crtc, x11::flatRamp(256, 0)));
        QVERIFY(x11::setGamma(heads[1].crtc, curve));
        QVERIFY(x11::setCtm(heads[0].output, {}));
        QVERIFY(x11::setCtm(heads[1].output, {}));
        QFile::remove(dsp::x11::originalsPath());
        QFile::remove(dsp::x11::numbersPath());
        QVERIFY(x11::setRootProperty(dsp::x11::serverRecordName(), {}));
        sysapi::World::instance().reset();
    }

    void cleanupTestCase()
    {
        drv::seeServerAsItIs();
        x11::switchOnAgain();
    }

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

    // Before the first change the screen's tables go to a private file; a start after a crash
    // takes them as the ones to restore; putting them back removes the file.
    void theOriginalsOutliveACrash()
    {
        const QString path = dsp::x11::originalsPath();
        auto numbers = listAll();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY(x11::gamma(heads[1].crtc) != curve);

        // The program is gone without restoring: the next start sees the tint on the screen.
        sysapi::World::instance().reset();
        numbers = listAll();
        const Tables kept = read(numbers[1]);
        QCOMPARE(kept.red, toFloats(curve.red));
        QCOMPARE(kept.blue, toFloats(curve.blue));
        QCOMPARE(write(numbers[1], tint(16)), int(dsp::Success));
        QVERIFY(QFile::exists(path));

        QCOMPARE(write(numbers[1], kept), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        QVERIFY(!QFile::exists(path));
        // A fresh start now takes what the screen shows.
        QVERIFY(x11::setGamma(heads[1].crtc, x11::powerRamp(256, 0.5)));
        sysapi::World::instance().reset();
        QCOMPARE(read(listAll()[1]).red, toFloats(x11::powerRamp(256, 0.5).red));
    }

    // Only a sound entry for the same monitor is taken; anything else leaves what the CRTC shows.
    void keptTablesThatAreNotTaken_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QVector<quint16>>("keptRed");
        const QByteArray edidId = x11::makeEdid(0x10ac, 0xd0b5, 0x01020304, kMonitorName).mid(8, 10);
        const QByteArray otherId = x11::makeEdid(0x10ac, 0xd0b5, 0x01020399, kMonitorName).mid(8, 10);
        const dsp::DisplayNumber number = dsp::x11::displayNumberFor(edidId, {});
        const x11::Ramp warm = x11::powerRamp(256, 1.8);
        x11::Ramp noBlue = warm;
        noBlue.blue.fill(0);
        QTest::newRow("sound") << savedFile(number, edidId, warm) << true << warm.red;
        QTest::newRow("sound, a matrix kept beside")
            << savedFile(number, edidId, warm, dsp::x11::encodeMatrix({0.9, 0.1, 0, -0.25, 1.25, 0, 0, 0, 0.5}))
            << true << warm.red;
        QTest::newRow("another monitor") << savedFile(number, otherId, warm) << false << QVector<quint16>();
        QTest::newRow("another number") << savedFile(number + 1, edidId, warm) << false << QVector<quint16>();
        // Entries name their output: with the monitor, the output decides, whatever the number.
        const QJsonObject entry = savedEntry(number, edidId, warm);
        QTest::newRow("named for this output") << savedFile({named(entry, "screen", 0)}) << true << warm.red;
        QTest::newRow("named for this output, another number")
            << savedFile({named(savedEntry(number + 1, edidId, warm), "screen", 0)}) << true << warm.red;
        QTest::newRow("named for another output") << savedFile({named(entry, "DP-1", 0)}) << false
                                                  << QVector<quint16>();
        QTest::newRow("named for the output of another X screen")
            << savedFile({named(entry, "screen", 1)}) << false << QVector<quint16>();
        QTest::newRow("named for this output, another monitor")
            << savedFile({named(savedEntry(number, otherId, warm), "screen", 0)}) << false << QVector<quint16>();
        QTest::newRow("a flat channel") << savedFile(number, edidId, noBlue) << false << QVector<quint16>();
        // Kept at another gamma size: the same curve at the CRTC's size.
        const x11::Ramp fine = x11::powerRamp(1024, 1.8);
        QTest::newRow("another size") << savedFile(number, edidId, fine) << true
                                      << dsp::x11::resampleLevels(fine.red, 256);
        QByteArray outOfRange = savedFile(number, edidId, warm);
        outOfRange.replace("65535", "65536");
        QTest::newRow("a level out of range") << outOfRange << false << QVector<quint16>();
        QTest::newRow("not JSON") << QByteArray("\x01\x02 not tables") << false << QVector<quint16>();
    }
    void keptTablesThatAreNotTaken()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, taken);
        QFETCH(QVector<quint16>, keptRed);
        QVERIFY(QDir().mkpath(QFileInfo(dsp::x11::originalsPath()).absolutePath()));
        QVERIFY(writeFile(dsp::x11::originalsPath(), file));
        const x11::Ramp shown = x11::powerRamp(256, 0.7);
        QVERIFY(x11::setGamma(heads[0].crtc, shown));
        sysapi::World::instance().reset();
        const Tables start = read(listAll()[0]);
        QCOMPARE(start.red, toFloats(taken ? keptRed : shown.red));
    }

    // An output switched off leaves the list and comes back when switched on, heard once each
    // way however often the outputs are read again. Switched off while a run follows it, its
    // CRTC gets its own tables back at once and nothing is kept; switched off after a run that
    // tinted it ended without restoring, the next run gives the CRTC its own tables back as it
    // starts (the run that tinted it named it on the server), and back it offers the tables it
    // had before that run's first change, kept on disk, not the tint. Putting them back clears
    // the file.
    void anOutputPluggedAgainComesBackWithItsOwnTables_data()
    {
        QTest::addColumn<bool>("followed");
        QTest::newRow("while a run follows it") << true;
        QTest::newRow("after a run ended without restoring") << false;
    }
    void anOutputPluggedAgainComesBackWithItsOwnTables()
    {
        QFETCH(bool, followed);
        const auto numbers = listAll();
        const Tables original = read(numbers[1]);
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        const x11::Ramp tinted = x11::gamma(heads[1].crtc);
        QVERIFY(tinted != curve);

        Heard heard;
        if (followed)
            QCOMPARE(dsp::registerReconfigurationCallback(&hear, &heard), int(dsp::Success));
        QVERIFY(x11::switchOff(heads[1].crtc));
        if (!followed) {
            // A new run, before the change is heard.
            sysapi::World::instance().reset();
            QCOMPARE(dsp::registerReconfigurationCallback(&hear, &heard), int(dsp::Success));
        }
        QTRY_COMPARE_WITH_TIMEOUT(listAll(), QList<dsp::DisplayNumber>{numbers[0]}, 30000);
        // Qt's screen changes read the outputs again too, and hear nothing new.
        emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
        if (followed)
            QCOMPARE(heard.count({numbers[1], dsp::Removed}), 1);
        QCOMPARE(write(numbers[1], original), int(dsp::InvalidDisplay));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        QCOMPARE(QFile::exists(dsp::x11::originalsPath()), !followed);

        x11::switchOnAgain();
        QTRY_COMPARE_WITH_TIMEOUT(listAll(), numbers, 30000);
        emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
        QCOMPARE(heard.count({numbers[1], dsp::Added}), 1);
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        const Tables back = read(numbers[1]);
        QCOMPARE(back.red, original.red);
        QCOMPARE(back.blue, original.blue);
        QCOMPARE(write(numbers[1], back), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        QVERIFY(!QFile::exists(dsp::x11::originalsPath()));
        QCOMPARE(dsp::removeReconfigurationCallback(&hear, &heard), int(dsp::Success));
    }

    // The server holds the record of what a run changed: each CRTC it tinted with its own table,
    // on the server before the tint, gone once the table is back. A start gives a CRTC the record
    // names that no output drives its own table back. An entry for a CRTC or output the server
    // does not have (gone with a dock) names nothing left to undo and leaves the rest as it is; a
    // record that is not sound throughout, or not of the type written, is told once and puts
    // nothing back.
    void theServerRecordUndoesWhatNoOutputTakesBack_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("sound");
        QTest::newRow("this run's") << "ours" << true;
        QTest::newRow("with a CRTC the server does not have") << "unknown CRTC" << true;
        QTest::newRow("with an output the server does not have") << "unknown output" << true;
        QTest::newRow("one part unsound") << "unsound" << false;
        QTest::newRow("of another type") << "another type" << false;
    }
    void theServerRecordUndoesWhatNoOutputTakesBack()
    {
        QFETCH(QString, record);
        QFETCH(bool, sound);
        const QByteArray name = dsp::x11::serverRecordName();
        const auto numbers = listAll();
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        const x11::Ramp tinted = x11::gamma(heads[1].crtc);
        auto ours = dsp::x11::decodeServerRecord(x11::rootProperty(name));
        QVERIFY(ours);
        QCOMPARE(ours->crtcs.keys(), QList<quint32>{heads[1].crtc});
        QCOMPARE(ours->crtcs.value(heads[1].crtc), (dsp::x11::Ramp{curve.red, curve.green, curve.blue}));

        // The run is gone without restoring and the monitor is unplugged before the next start.
        QFile::remove(dsp::x11::originalsPath());
        QVERIFY(x11::switchOff(heads[1].crtc));
        // X resource ids have 29 bits; the server's own have none of the client bits.
        const quint32 notOnTheServer = 0x1ffffff0;
        QVERIFY(!x11::crtcs().contains(notOnTheServer) && !x11::outputs().contains(notOnTheServer));
        if (record == "unknown CRTC")
            ours->crtcs.insert(notOnTheServer, ours->crtcs.value(heads[1].crtc));
        else if (record == "unknown output")
            ours->matrices.insert(notOnTheServer, encode(kWarm));
        QByteArray text = dsp::x11::encodeServerRecord(*ours);
        if (record == "unsound")
            text.replace("\"matrices\":[]", "\"matrices\":[{\"output\":1}]");
        const QByteArray type = record == "another type" ? "UTF8_STRING" : "STRING";
        QVERIFY(x11::setRootProperty(name, text, type));
        const QString warning = QStringLiteral("The record of the displays changed on this X server could not be read");
        if (!sound)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + warning));
        QTest::failOnWarning(QRegularExpression(warning));
        sysapi::World::instance().reset();
        QCOMPARE(listAll(), QList<dsp::DisplayNumber>{numbers[0]});
        QCOMPARE(x11::gamma(heads[1].crtc), sound ? curve : tinted);
        // This run's record, empty, takes its place.
        QVERIFY(x11::rootProperty(name).isEmpty());
        QVERIFY(x11::setRootProperty(name, text, type));
        sysapi::World::instance().reset();   // told once
        x11::switchOnAgain();
        QVERIFY(x11::setRootProperty(name, {}));
    }

    // A CRTC that goes with its dock while tinted, its monitor with it, has nothing left to give
    // back: it is named no more on the server, nor kept on disk, beside what the monitors that
    // stay keep; a clean quit leaves no record.
    void aCrtcThatGoesHasNothingToGiveBack()
    {
        const QByteArray name = dsp::x11::serverRecordName();
        const auto numbers = listAll();
        const Tables original0 = read(numbers[0]);
        QCOMPARE(write(numbers[0], tint(256)), int(dsp::Success));
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));

        drv::seeCrtcGone(heads[1].crtc);
        emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
        QCOMPARE(listAll(), QList<dsp::DisplayNumber>{numbers[0]});
        const auto record = dsp::x11::decodeServerRecord(x11::rootProperty(name));
        QVERIFY(record);
        QCOMPARE(record->crtcs.keys(), QList<quint32>{heads[0].crtc});
        QCOMPARE(keptEntries().size(), 1);

        QCOMPARE(write(numbers[0], original0), int(dsp::Success));
        QVERIFY(x11::rootProperty(name).isEmpty());
        QVERIFY(!QFile::exists(dsp::x11::originalsPath()));
    }

    // A monitor the desktop moves to another CRTC (here the one of a monitor switched off at
    // once) gives the CRTC it left its own table back when the outputs are followed, also when a
    // write met it on its new CRTC first; the record then names only the CRTC its tint is on.
    void aMonitorMovedToAnotherCrtcGivesTheOneItLeftItsTableBack_data()
    {
        QTest::addColumn<bool>("writtenFirst");
        QTest::newRow("followed first") << false;
        QTest::newRow("a write meets it there first") << true;
    }
    void aMonitorMovedToAnotherCrtcGivesTheOneItLeftItsTableBack()
    {
        QFETCH(bool, writtenFirst);
        const QByteArray name = dsp::x11::serverRecordName();
        const auto numbers = listAll();
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        const x11::Ramp tinted = x11::gamma(heads[1].crtc);
        QVERIFY(tinted != curve);

        drv::seeOutputOn(heads[0].output, 0);
        drv::seeOutputOn(heads[1].output, heads[0].crtc);
        if (writtenFirst) {
            QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
            QCOMPARE(x11::gamma(heads[0].crtc), tinted);
        }
        emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
        QCOMPARE(listAll(), QList<dsp::DisplayNumber>{numbers[1]});
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        const QByteArray text = x11::rootProperty(name);
        const auto record = dsp::x11::decodeServerRecord(text);
        QVERIFY(text.isEmpty() || record);
        QCOMPARE(record ? record->crtcs.keys() : QList<quint32>(),
                 writtenFirst ? QList<quint32>{heads[0].crtc} : QList<quint32>());
    }

    // A monitor that stays, never tinted, moved to the CRTC another one left with its tint on
    // shows that tint until its next write: the CRTC is named with this monitor's own table at
    // once, so a crash before that write leaves a start that takes its own table, not the tint,
    // as the one to restore.
    void aCrtcHandedOverIsNamedWithTheOwnTableOfTheMonitorThere()
    {
        const QByteArray name = dsp::x11::serverRecordName();
        const auto numbers = listAll();
        QCOMPARE(write(numbers[0], tint(256)), int(dsp::Success));
        const x11::Ramp tinted = x11::gamma(heads[0].crtc);

        drv::seeOutputOn(heads[0].output, 0);
        drv::seeOutputOn(heads[1].output, heads[0].crtc);
        emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
        QCOMPARE(listAll(), QList<dsp::DisplayNumber>{numbers[1]});
        QCOMPARE(x11::gamma(heads[0].crtc), tinted);
        const auto record = dsp::x11::decodeServerRecord(x11::rootProperty(name));
        QVERIFY(record);
        QCOMPARE(record->crtcs.value(heads[0].crtc), (dsp::x11::Ramp{curve.red, curve.green, curve.blue}));

        sysapi::World::instance().reset();
        const auto after = listAll();
        QCOMPARE(after.size(), 1);
        QCOMPARE(read(after[0]).red, toFloats(curve.red));
    }

    // Two monitors of one model carry one EDID, serial number included: each has a number of its
    // own and keeps it while the other comes and goes, and each only ever gets back its own
    // tables: in a start after a crash, and on its CRTC when it is unplugged.
    void twinMonitorsNeverTakeEachOthersTables()
    {
        const QByteArray twin = x11::makeEdid(0x10ac, 0xa0c4, 0, "TWIN 24");
        QVERIFY(x11::setEdid(heads[0].output, twin));
        QVERIFY(x11::setEdid(heads[1].output, twin));
        sysapi::World::instance().reset();
        const auto numbers = listAll();
        QCOMPARE(numbers.size(), 2);
        QVERIFY(numbers[0] != numbers[1]);
        for (const auto n : numbers)
            QCOMPARE(write(n, tint(256)), int(dsp::Success));
        QCOMPARE(keptEntries().size(), 2);

        // Gone without restoring: a start gives each its own tables, not the other one's (the
        // fresh server's zeros read as identity ramps).
        sysapi::World::instance().reset();
        QCOMPARE(listAll(), numbers);
        QCOMPARE(read(numbers[0]).red, toFloats(x11::identityRamp(256).red));
        QCOMPARE(read(numbers[1]).red, toFloats(curve.red));

        // The first one unplugged while tinted gets its own back on its CRTC; the other keeps
        // its number and its tint.
        QVERIFY(x11::switchOff(heads[0].crtc));
        QTRY_COMPARE_WITH_TIMEOUT(listAll(), QList<dsp::DisplayNumber>{numbers[1]}, 30000);
        QCOMPARE(x11::gamma(heads[0].crtc), x11::identityRamp(256));
        QVERIFY(x11::gamma(heads[1].crtc) != curve);
        QCOMPARE(keptEntries().size(), 1);
        QCOMPARE(write(numbers[1], read(numbers[1])), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        QVERIFY(!QFile::exists(dsp::x11::originalsPath()));

        // Back, it offers its own once more.
        x11::switchOnAgain();
        QTRY_COMPARE_WITH_TIMEOUT(listAll().size(), qsizetype(2), 30000);
        const dsp::DisplayNumber first = listAll()[0];
        QVERIFY(first != numbers[1]);
        const Tables back = read(first);
        QCOMPARE(back.red, toFloats(x11::identityRamp(256).red));
        QCOMPARE(write(first, back), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[0].crtc), x11::identityRamp(256));
        QVERIFY(!QFile::exists(dsp::x11::originalsPath()));
    }

    // A file with two entries for one output: the first is taken and the second dropped at
    // once, so putting the tables back leaves nothing kept.
    void twoEntriesForOneOutputLeaveOne_data()
    {
        QTest::addColumn<bool>("firstNamed");
        QTest::addColumn<bool>("secondNamed");
        QTest::newRow("neither names the output") << false << false;
        QTest::newRow("both name it") << true << true;
        QTest::newRow("the second names it") << false << true;
    }
    void twoEntriesForOneOutputLeaveOne()
    {
        QFETCH(bool, firstNamed);
        QFETCH(bool, secondNamed);
        const QByteArray edidId = x11::makeEdid(0x10ac, 0xd0b5, 0x01020304, kMonitorName).mid(8, 10);
        const dsp::DisplayNumber number = dsp::x11::displayNumberFor(edidId, {});
        const x11::Ramp first = x11::powerRamp(256, 1.8);
        const x11::Ramp second = x11::powerRamp(256, 0.6);
        const auto entry = [&](const x11::Ramp& ramp, bool withName) {
            const QJsonObject e = savedEntry(number, edidId, ramp);
            return withName ? named(e, "screen", 0) : e;
        };
        QVERIFY(QDir().mkpath(QFileInfo(dsp::x11::originalsPath()).absolutePath()));
        QVERIFY(writeFile(dsp::x11::originalsPath(),
                          savedFile(QJsonArray{entry(first, firstNamed), entry(second, secondNamed)})));
        sysapi::World::instance().reset();
        const auto numbers = listAll();
        const Tables start = read(numbers[0]);
        QCOMPARE(start.red, toFloats(first.red));
        QCOMPARE(keptEntries().size(), 1);
        QCOMPARE(write(numbers[0], start), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[0].crtc), first);
        QVERIFY(!QFile::exists(dsp::x11::originalsPath()));
    }

    // The file never grows past what a start reads. Filled up to that bound with entries of
    // monitors not plugged in now, the most recent first, it is read whole; when this run keeps
    // tables too, the oldest of those entries go, and a start after a crash still finds the
    // tables that undo the tint.
    void theFileStaysWithinWhatAStartReads()
    {
        const QString path = dsp::x11::originalsPath();
        const qint64 bound = dsp::x11::kMaxOriginalsFileBytes;
        QByteArrayList away;
        QStringList awayIds;
        const QByteArray empty = savedFile(QJsonArray{}, QJsonDocument::Compact);
        qint64 size = empty.size();
        for (quint32 serial = 1;; ++serial) {
            const QByteArray id = x11::makeEdid(0x10ac, 0x4b1d, serial, "AWAY").mid(8, 10);
            const QJsonObject e = savedEntry(dsp::x11::displayNumberFor(id, {}), id,
                                             x11::powerRamp(4096, 1.0 + 0.1 * double(serial % 9)));
            const QByteArray text = QJsonDocument(e).toJson(QJsonDocument::Compact);
            if (size + text.size() + 1 > bound)
                break;
            away.append(text);
            awayIds.append(QString::fromLatin1(id.toHex()));
            size += text.size() + 1;
        }
        QByteArray file = empty.chopped(2) + away.join(',') + empty.right(2);
        file.append(QByteArray(bound - file.size(), ' '));
        QCOMPARE(qint64(file.size()), bound);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeFile(path, file));
        sysapi::World::instance().reset();

        const auto numbers = listAll();
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        QVERIFY(QFileInfo(path).size() <= bound);
        const QJsonArray kept = keptEntries();
        QVERIFY(kept.size() >= 2 && kept.size() <= away.size());
        QCOMPARE(kept[0].toObject().value("output").toString(), QStringLiteral("screen"));
        QCOMPARE(kept[0].toObject().value("screen").toInt(), 1);
        for (qsizetype i = 1; i < kept.size(); ++i)
            QCOMPARE(kept[i].toObject().value("edid").toString(), awayIds[i - 1]);

        sysapi::World::instance().reset();
        QCOMPARE(read(listAll()[1]).red, toFloats(curve.red));
    }

    // Greyscale covers every output: one unplugged while it is on gets its own matrix back at
    // once, plugged in again it turns grey once more, and turning greyscale off gives it back its
    // own matrix.
    void anOutputPluggedAgainKeepsThisRunsGrey_data()
    {
        QTest::addColumn<bool>("sameMonitor");
        QTest::newRow("the same monitor") << true;
        QTest::newRow("another monitor") << false;
    }
    void anOutputPluggedAgainKeepsThisRunsGrey()
    {
        QFETCH(bool, sameMonitor);
        const QVector<quint32> grey = dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix());
        QVERIFY(x11::setCtm(heads[0].output, encode(kIdentity)));
        QVERIFY(x11::setCtm(heads[1].output, encode(kWarm)));
        const auto numbers = listAll();
        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::grayscale::isEnabled());

        QVERIFY(x11::switchOff(heads[1].crtc));
        QTRY_COMPARE_WITH_TIMEOUT(listAll(), QList<dsp::DisplayNumber>{numbers[0]}, 30000);
        QCOMPARE(x11::ctm(heads[1].output), encode(kWarm));
        QCOMPARE(x11::ctm(heads[0].output), grey);
        if (!sameMonitor)
            QVERIFY(x11::setEdid(heads[1].output, x11::makeEdid(0x10ac, 0xd0b6, 77, "OTHER 24")));
        x11::switchOnAgain();
        QTRY_COMPARE_WITH_TIMEOUT(listAll().size(), qsizetype(2), 30000);
        QCOMPARE(listAll()[1] == numbers[1], sameMonitor);
        QVERIFY(sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[1].output), grey);

        sysapi::grayscale::setEnabled(false);
        QCOMPARE(x11::ctm(heads[0].output), encode(kIdentity));
        QCOMPARE(x11::ctm(heads[1].output), encode(kWarm));
        QVERIFY(!QFileInfo::exists(dsp::x11::originalsPath()));
    }

    // A gamma size that changed: the kept tables at the new size give the same curve, and the
    // tables read at the old size, written to the new size, are recognised as them.
    void keptTablesAtAnotherGammaSize_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("256 to 1024") << 256 << 1024;
        QTest::newRow("1024 to 256") << 1024 << 256;
        QTest::newRow("256 to 4096") << 256 << 4096;
        QTest::newRow("same size") << 256 << 256;
    }
    void keptTablesAtAnotherGammaSize()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const x11::Ramp kept = x11::powerRamp(from, 2.2);
        const QVector<quint16> stretched = dsp::x11::resampleLevels(kept.red, quint32(to));
        QCOMPARE(stretched.size(), qsizetype(to));
        QVERIFY(near(dsp::x11::resampleLevels(x11::identityRamp(from).red, quint32(to)), x11::identityRamp(to).red));
        if (from == to)
            QCOMPARE(stretched, kept.red);
        // Every kept level lies on the stretched curve where the sizes share a point.
        const int step = std::max(1, (from - 1) / std::gcd(from - 1, to - 1));
        for (int i = 0; i < from; i += step)
            QVERIFY(near(QVector<quint16>{stretched[qsizetype(i) * (to - 1) / (from - 1)]},
                         QVector<quint16>{kept.red[i]}));
        const QVector<float> asRead = toFloats(kept.red);
        const QVector<float> written = dsp::resample(asRead.constData(), quint32(from), quint32(to));
        QVector<quint16> levels(to);
        for (int i = 0; i < to; ++i)
            levels[i] = quint16(std::lround(double(std::clamp(written[i], 0.0f, 1.0f)) * 65535.0));
        QCOMPARE(levels, stretched);
    }

    // Greyscale where an output has a colour transform matrix: grey while on, its own matrix back
    // when off; an output without one, and the stand-in's switch, as before.
    void greyscaleThroughTheColourMatrix_data()
    {
        QTest::addColumn<QVector<double>>("own");
        QTest::addColumn<QVector<double>>("after");
        const QVector<double> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
        const QVector<double> warm{0.9, 0.1, 0, -0.25, 1.25, 0, 0, 0, 0.5};
        const auto grey = dsp::x11::grayscaleMatrix();
        QTest::newRow("identity") << identity << identity;
        QTest::newRow("a matrix of its own") << warm << warm;
        QTest::newRow("grey left by a crash") << QVector<double>(grey.begin(), grey.end()) << identity;
    }
    void greyscaleThroughTheColourMatrix()
    {
        QFETCH(QVector<double>, own);
        QFETCH(QVector<double>, after);
        const auto encode = [](const QVector<double>& values) {
            dsp::x11::Matrix m{};
            std::copy(values.begin(), values.end(), m.begin());
            return dsp::x11::encodeMatrix(m);
        };
        QVERIFY(x11::setCtm(heads[0].output, encode(own)));

        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::testing::grayscale::enabled());
        QCOMPARE(x11::ctm(heads[0].output), dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix()));
        QVERIFY(x11::ctm(heads[1].output).isEmpty());
        sysapi::grayscale::setEnabled(true);   // again: the kept matrix stays the output's own

        sysapi::grayscale::setEnabled(false);
        QVERIFY(!sysapi::testing::grayscale::enabled());
        QCOMPARE(x11::ctm(heads[0].output), encode(after));
        QVERIFY(x11::ctm(heads[1].output).isEmpty());
    }

    // A full disk: the tables cannot be kept, so the screen keeps its colours and the file its
    // entries (another monitor's among them); with room again the tint comes.
    void aFullDiskLeavesTheFileAndTheScreen()
    {
        const QString path = dsp::x11::originalsPath();
        const QByteArray otherId = x11::makeEdid(0x10ac, 0xd0b5, 0x0badcafe, "ELSEWHERE").mid(8, 10);
        const QByteArray old = savedFile(dsp::x11::displayNumberFor(otherId, {}), otherId, x11::powerRamp(256, 1.8));
        FullDataFolder folder(QFileInfo(path).absolutePath());
        QVERIFY(folder.usable());
        QVERIFY(writeFile(path, old));
        sysapi::World::instance().reset();
        const auto numbers = listAll();
        QVERIFY(x11::setCtm(heads[1].output, encode(kWarm)));

        folder.fill();
        const QRegularExpression warning(QStringLiteral("^The displays' own colours could not be saved to .*: "));
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::failOnWarning(warning);   // told once, not at every try
        for (int attempt = 0; attempt < 3; ++attempt) {
            QCOMPARE(write(numbers[1], tint(256)), int(dsp::Failure));
            QCOMPARE(x11::gamma(heads[1].crtc), curve);
            QCOMPARE(readFile(path), old);
        }
        QCOMPARE(read(numbers[1]).red, toFloats(curve.red));
        sysapi::grayscale::setEnabled(true);
        QVERIFY(!sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[1].output), encode(kWarm));
        QCOMPARE(readFile(path), old);

        folder.room();
        QCOMPARE(write(numbers[1], tint(256)), int(dsp::Success));
        QVERIFY(x11::gamma(heads[1].crtc) != curve);
        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::grayscale::isEnabled());
        const QJsonArray entries = QJsonDocument::fromJson(readFile(path)).object().value("outputs").toArray();
        QCOMPARE(entries.size(), 2);
        QVERIFY(readFile(path).contains(otherId.toHex()));

        // Restoring works on a full disk too; the entry it could not drop is harmless.
        folder.fill();
        sysapi::grayscale::setEnabled(false);
        QVERIFY(!sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[1].output), encode(kWarm));
        const Tables own{toFloats(curve.red), toFloats(curve.green), toFloats(curve.blue)};
        QCOMPARE(write(numbers[1], own), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[1].crtc), curve);
        folder.room();
        QCOMPARE(write(numbers[1], tint(16)), int(dsp::Success));
        QCOMPARE(write(numbers[1], own), int(dsp::Success));
        const QJsonArray left = QJsonDocument::fromJson(readFile(path)).object().value("outputs").toArray();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].toObject().value("edid").toString(), QString::fromLatin1(otherId.toHex()));
    }

    // A full disk: where each monitor's number is cannot be saved, which is told once; the next
    // change of the outputs with room again saves it, even when it changed nothing of it, so a
    // restart still finds it.
    void numbersUnsavedAreSavedAtTheNextChange()
    {
        const QString path = dsp::x11::numbersPath();
        FullDataFolder folder(QFileInfo(path).absolutePath());
        QVERIFY(folder.usable());
        folder.fill();
        const QRegularExpression warning(QStringLiteral("^The numbers of monitors could not be saved to .*: "));
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::failOnWarning(warning);   // told once, not at every try
        sysapi::World::instance().reset();
        const auto numbers = listAll();
        QCOMPARE(numbers.size(), 2);
        QVERIFY(!QFile::exists(path));
        QVERIFY(x11::switchOff(heads[1].crtc));
        QTRY_COMPARE_WITH_TIMEOUT(listAll(), QList<dsp::DisplayNumber>{numbers[0]}, 30000);
        QVERIFY(!QFile::exists(path));

        folder.room();
        x11::switchOnAgain();
        QTRY_COMPARE_WITH_TIMEOUT(listAll(), numbers, 30000);
        const QList<dsp::x11::Identity> saved = dsp::x11::readNumbers(path);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].number, numbers[0]);
    }

    // A numbers file not read whole is kept aside and told, naming it; what of it was sound is
    // saved in its place at the start, even when the monitors change nothing of it.
    void unreadableNumbersAreKeptAsideAndTold()
    {
        const QString path = dsp::x11::numbersPath();
        const auto numbers = listAll();
        const QJsonArray sound = QJsonDocument::fromJson(readFile(path)).object().value("numbers").toArray();
        const QByteArray unsound = plantUnsoundNumbers(path);
        QVERIFY(!unsound.isEmpty());
        const QRegularExpression told(QStringLiteral("^The numbers of monitors could not be read from %1: 1 of its 2 "
                                                     "entries is not sound; it is kept as %1\\.unreadable-")
                                          .arg(QRegularExpression::escape(path)));
        QTest::ignoreMessage(QtWarningMsg, told);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("numbers of monitors")));
        sysapi::World::instance().reset();
        QCOMPARE(listAll(), numbers);
        QCOMPARE(QJsonDocument::fromJson(readFile(path)).object().value("numbers").toArray(), sound);
        const QDir folder = QFileInfo(path).absoluteDir();
        const QStringList aside = folder.entryList({QFileInfo(path).fileName() + ".unreadable-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(folder.filePath(aside[0])), unsound);
        sysapi::World::instance().reset();   // the file in its place is sound: nothing more is told
        QCOMPARE(listAll(), numbers);
        QVERIFY(QFile::remove(folder.filePath(aside[0])));
    }

    // A numbers file that can be neither read nor kept aside (its folder takes no new name) is
    // told once, however many starts find it so, and nothing is saved over it.
    void unreadableNumbersNotKeptAsideAreToldOnce()
    {
        const QString path = dsp::x11::numbersPath();
        const auto numbers = listAll();
        const QByteArray unsound = plantUnsoundNumbers(path);
        QVERIFY(!unsound.isEmpty());
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        auto writable = qScopeGuard(
            [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        const QString escapedPath = QRegularExpression::escape(path);
        const QString denied = QRegularExpression::escape(qt_error_string(EACCES));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The numbers of monitors could not be read from %1: 1 of "
                                                               "its 2 entries is not sound; keeping it aside failed too "
                                                               "\\(%2\\), so no numbers are saved over it")
                                                    .arg(escapedPath, denied)));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The numbers of monitors could not be saved to %1: it "
                                                               "could not be read \\(1 of its 2 entries is not sound\\) "
                                                               "and could not be kept aside \\(%2\\)")
                                                    .arg(escapedPath, denied)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("numbers of monitors")));
        {
            NoDacOverride permissionsCount;
            for (int start = 0; start < 3; ++start) {
                sysapi::World::instance().reset();
                QCOMPARE(listAll(), numbers);
                QCOMPARE(readFile(path), unsound);
            }
        }
        QCOMPARE(QDir(folder).entryList({QFileInfo(path).fileName() + QStringLiteral("*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

    // A link at the file's name is not ours: nothing is read through it, our file replaces it,
    // and what it points to is never written or removed.
    void aLinkAtTheFileIsNotFollowed()
    {
        const QString path = dsp::x11::originalsPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString target = QFileInfo(path).absolutePath() + QStringLiteral("/elsewhere.json");
        const QByteArray edidId = x11::makeEdid(0x10ac, 0xd0b5, 0x01020304, kMonitorName).mid(8, 10);
        const QByteArray bait = savedFile(dsp::x11::displayNumberFor(edidId, {}), edidId, x11::powerRamp(256, 1.8));
        QVERIFY(writeFile(target, bait));
        QFile::remove(path);
        QVERIFY(QFile::link(target, path));
        const x11::Ramp shown = x11::powerRamp(256, 0.7);
        QVERIFY(x11::setGamma(heads[0].crtc, shown));
        sysapi::World::instance().reset();

        const auto numbers = listAll();
        const Tables start = read(numbers[0]);
        QCOMPARE(start.red, toFloats(shown.red));
        QCOMPARE(write(numbers[0], tint(256)), int(dsp::Success));
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(readFile(path).contains(edidId.toHex()));
        QCOMPARE(readFile(target), bait);

        QCOMPARE(write(numbers[0], start), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[0].crtc), shown);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(readFile(target), bait);

        // A link put in place of our file while the tint is on: when nothing is left to keep,
        // the link stays, and so does what it points to.
        QCOMPARE(write(numbers[0], tint(256)), int(dsp::Success));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
        QCOMPARE(write(numbers[0], start), int(dsp::Success));
        QCOMPARE(x11::gamma(heads[0].crtc), shown);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFile(target), bait);
        QFile::remove(path);
        QFile::remove(target);
    }

    // What a write killed half-way left beside the file goes at the next start; other names stay.
    void leftoversOfAKilledWriteGoAtStart()
    {
        const QString path = dsp::x11::originalsPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString left = path + QStringLiteral(".saving-Ab12Cd");
        const QString other = path + QStringLiteral(".saving-notours");
        QVERIFY(writeFile(left, "{\"outp"));
        QVERIFY(writeFile(other, "mine"));
        sysapi::World::instance().reset();
        QCOMPARE(listAll().size(), 2);
        QVERIFY(!QFileInfo::exists(left));
        QCOMPARE(readFile(other), QByteArray("mine"));
        QFile::remove(other);
    }

    // Killed while grey: the next start finds greyscale on, and turning it off puts the output's
    // own matrix back and forgets it. Grey that ended without us (a new X server) is off.
    void greyscaleOutlivesACrash_data()
    {
        QTest::addColumn<QVector<double>>("own");
        QTest::addColumn<bool>("tinted");
        QTest::addColumn<bool>("greyEndsBeforeTheStart");
        QTest::newRow("identity") << kIdentity << false << false;
        QTest::newRow("a matrix of its own") << kWarm << false << false;
        QTest::newRow("tinted as well") << kWarm << true << false;
        QTest::newRow("grey ended before the start") << kWarm << false << true;
    }
    void greyscaleOutlivesACrash()
    {
        QFETCH(QVector<double>, own);
        QFETCH(bool, tinted);
        QFETCH(bool, greyEndsBeforeTheStart);
        const QString path = dsp::x11::originalsPath();
        const QVector<quint32> grey = dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix());
        QVERIFY(x11::setCtm(heads[0].output, encode(own)));
        auto numbers = listAll();
        const Tables original = read(numbers[0]);
        if (tinted)
            QCOMPARE(write(numbers[0], tint(256)), int(dsp::Success));
        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[0].output), grey);
        QVERIFY(readFile(path).contains("matrix"));

        // Gone without turning it off.
        if (greyEndsBeforeTheStart)
            QVERIFY(x11::setCtm(heads[0].output, encode(kIdentity)));
        // The next start puts the matrix back at once, whatever it does with greyscale later.
        sysapi::World::instance().reset();
        numbers = listAll();
        QVERIFY(!sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[0].output), encode(greyEndsBeforeTheStart ? kIdentity : own));
        QVERIFY(!readFile(path).contains("matrix"));
        sysapi::grayscale::setEnabled(false);
        QCOMPARE(x11::ctm(heads[0].output), encode(greyEndsBeforeTheStart ? kIdentity : own));
        if (tinted) {
            QCOMPARE(read(numbers[0]).red, original.red);
            QCOMPARE(write(numbers[0], original), int(dsp::Success));
        }
        QVERIFY(!QFileInfo::exists(path));
        // A kept grey matrix is never put back.
        sysapi::World::instance().reset();
        QVERIFY(!sysapi::grayscale::isEnabled());
    }

    // A grey matrix in the file is never taken as the one to come back to: the screen shows it,
    // yet greyscale is not ours, and on and off again ends it.
    void aKeptGreyMatrixIsNeverPutBack()
    {
        const QVector<quint32> grey = dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix());
        const QByteArray edidId = x11::makeEdid(0x10ac, 0xd0b5, 0x01020304, kMonitorName).mid(8, 10);
        QVERIFY(QDir().mkpath(QFileInfo(dsp::x11::originalsPath()).absolutePath()));
        QVERIFY(writeFile(dsp::x11::originalsPath(),
                          savedFile(dsp::x11::displayNumberFor(edidId, {}), edidId, x11::powerRamp(256, 1.8), grey)));
        QVERIFY(x11::setCtm(heads[0].output, grey));
        sysapi::World::instance().reset();
        QVERIFY(!sysapi::grayscale::isEnabled());
        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::grayscale::isEnabled());
        sysapi::grayscale::setEnabled(false);
        QCOMPARE(x11::ctm(heads[0].output), encode(kIdentity));
    }

    // A change the server refuses or does not show: turning on is all or nothing and reads as
    // off; turning off leaves the refusing output grey, its matrix kept, and reads as on.
    void aRefusedMatrixChangeIsAFailure()
    {
        const QVector<quint32> grey = dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix());
        QVERIFY(x11::setCtm(heads[0].output, encode(kIdentity)));
        QVERIFY(x11::setCtm(heads[1].output, encode(kWarm)));
        QVERIFY(x11::setCtmPending(heads[0].output, true));
        sysapi::grayscale::setEnabled(true);
        QVERIFY(!sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[0].output), encode(kIdentity));
        QCOMPARE(x11::ctm(heads[1].output), encode(kWarm));
        QVERIFY(!readFile(dsp::x11::originalsPath()).contains("matrix"));

        QVERIFY(x11::setCtmPending(heads[0].output, false));
        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[0].output), grey);
        QCOMPARE(x11::ctm(heads[1].output), grey);

        QVERIFY(x11::setCtmPending(heads[0].output, true));
        sysapi::grayscale::setEnabled(false);
        QVERIFY(sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[0].output), grey);
        QCOMPARE(x11::ctm(heads[1].output), encode(kWarm));
        QVERIFY(readFile(dsp::x11::originalsPath()).contains("matrix"));

        QVERIFY(x11::setCtmPending(heads[0].output, false));
        sysapi::grayscale::setEnabled(false);
        QVERIFY(!sysapi::grayscale::isEnabled());
        QCOMPARE(x11::ctm(heads[0].output), encode(kIdentity));
        QVERIFY(!QFileInfo::exists(dsp::x11::originalsPath()));
    }

    void greyscaleWithoutAColourMatrixStaysSimulated()
    {
        sysapi::grayscale::setEnabled(true);
        QVERIFY(sysapi::grayscale::isEnabled());
        QVERIFY(x11::ctm(heads[0].output).isEmpty());
        QVERIFY(x11::ctm(heads[1].output).isEmpty());
        sysapi::grayscale::setEnabled(false);
        QVERIFY(!sysapi::grayscale::isEnabled());
    }

    void matrixEncoding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<quint32>("low");
        QTest::addColumn<quint32>("high");
        QTest::newRow("one") << 1.0 << 0u << 1u;
        QTest::newRow("zero") << 0.0 << 0u << 0u;
        QTest::newRow("a half") << 0.5 << 0x80000000u << 0u;
        QTest::newRow("minus a quarter: sign and magnitude") << -0.25 << 0x40000000u << 0x80000000u;
        QTest::newRow("minus one and a half") << -1.5 << 0x80000000u << 0x80000001u;
    }
    void matrixEncoding()
    {
        QFETCH(double, value);
        QFETCH(quint32, low);
        QFETCH(quint32, high);
        dsp::x11::Matrix m{};
        m[4] = value;
        const QVector<quint32> raw = dsp::x11::encodeMatrix(m);
        QCOMPARE(raw.size(), 18);
        QCOMPARE(raw[8], low);
        QCOMPARE(raw[9], high);
        QCOMPARE(decodeMatrix(raw)[4], value);
    }

    // Every channel shows the same brightness, and white stays white.
    void greyMatrixKeepsBrightness()
    {
        const QVector<double> grey = decodeMatrix(dsp::x11::encodeMatrix(dsp::x11::grayscaleMatrix()));
        QCOMPARE(grey.size(), 9);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(grey.mid(row * 3, 3), grey.mid(0, 3));
            QVERIFY(std::abs(grey[row * 3] + grey[row * 3 + 1] + grey[row * 3 + 2] - 1.0) < 1e-9);
        }
        QVERIFY(grey[1] > grey[0] && grey[0] > grey[2]);   // green weighs most, blue least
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
        QVERIFY(near(dsp::resample(two, 2, 5), {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
        const float five[] = {0.0f, 0.1f, 0.5f, 0.9f, 1.0f};
        QVERIFY(near(dsp::resample(five, 5, 3), {0.0f, 0.5f, 1.0f}));
        QCOMPARE(dsp::resample(five, 5, 5), (QVector<float>{0.0f, 0.1f, 0.5f, 0.9f, 1.0f}));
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

int main(int argc, char** argv)
{
    ownMountTable = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestX11Displays test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_x11displays.moc"
