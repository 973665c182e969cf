/*
 * Tests the simulated display, I2C, clock and brightness layers. The drivers build displays and
 * attach monitors, and the tests call the i2c, displays and brightness functions the program uses,
 * checking replies, logged transactions and reference counts. initTestCase checks the world as it
 * starts, with two displays. Each init then clears it and adds one display with a monitor, kept in
 * m_display and m_monitor. The driver counts every object handed out by i2c calls, so each test
 * releases what it takes, and outstandingObjects exposes any imbalance.
 */
#include "sysapi/brightness.h"
#include "sysapi/clock.h"
#include "sysapi/displays.h"
#include "sysapi/i2c.h"
#include "sysapi/testing/brightness_driver.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/i2c_driver.h"
#include "sysapi/world.h"

#include <QTest>

#include <thread>

using namespace sysapi;
namespace drv = sysapi::testing::i2c;
namespace disp = sysapi::testing::displays;

namespace {

// Each int is truncated to one byte, so byte messages can be written as plain number lists.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// An AV-service object for the monitor's entry, released by the caller.
i2c::Object avObject(drv::MonitorId monitor)
{
    return i2c::exportedAvServiceCreateWithService(nullptr, drv::avServiceOf(monitor));
}

int write(i2c::Object av, const QByteArray& message)
{
    // Passes the message's size as its length.
    return i2c::exportedAvServiceWriteI2C(av, 0x37, 0x51, reinterpret_cast<const quint8*>(message.constData()),
                                          quint32(message.size()));
}

// Reads into a 12-byte buffer and returns it only on Success, otherwise an empty array. The status
// goes to result when one is given.
QByteArray read(i2c::Object av, int* result = nullptr)
{
    QByteArray buffer(12, '\0');
    const int r = i2c::exportedAvServiceReadI2C(av, 0x37, 0, reinterpret_cast<quint8*>(buffer.data()), 12);
    if (result)
        *result = r;
    return r == i2c::Success ? buffer : QByteArray();
}

// The request message several tests send; its reply is checked in getAndSet.
const QByteArray kGet = bytes({0x82, 0x01, 0x10, 0xAC});

} // namespace

class TestI2c : public QObject {
    Q_OBJECT

    disp::DisplayNumber m_display = 0;
    drv::MonitorId m_monitor = 0;

private slots:
    void initTestCase()
    {
        // One monitor on the external screen, reachable both ways; the panel has a backlight.
        const auto numbers = disp::numbers();
        // Runs before any init, so it sees the world as built at start: two displays, the internal
        // one first.
        QCOMPARE(numbers.size(), 2);
        i2c::Object iterator = 0;
        QCOMPARE(i2c::matchingServices(i2c::kAvServiceClass, &iterator), int(i2c::Success));
        QStringList locations;
        // Each entry is released as it is read, and then the iterator, so no object stays
        // outstanding.
        while (const auto entry = i2c::iteratorNext(iterator)) {
            locations << i2c::registryProperty(entry, i2c::kLocationKey)->toString();
            i2c::release(entry);
        }
        i2c::release(iterator);
        QCOMPARE(locations, (QStringList{"Internal", "External"}));
        quint32 buses = 0;
        // Only the external display has a bus, and only the internal one has a backlight.
        QCOMPARE(i2c::busCount(displays::ioService(numbers[1]), &buses), int(i2c::Success));
        QCOMPARE(buses, 1u);
        QCOMPARE(i2c::busCount(displays::ioService(numbers[0]), &buses), int(i2c::Success));
        QCOMPARE(buses, 0u);
        QCOMPARE(testing::brightness::level(numbers[0]), std::optional<double>(1.0));
        QCOMPARE(testing::brightness::level(numbers[1]), std::nullopt);
        QCOMPARE(drv::outstandingObjects(), 0);
    }

    void init()
    {
        // The reset and both clears come first, so every test starts from exactly one display and
        // one monitor.
        World::instance().reset();
        disp::clear();
        drv::clear();
        disp::DisplaySpec spec;
        spec.vendor = 0x10ac;
        spec.model = 0xd0b5;
        spec.serial = 0x01020304;
        m_display = disp::addDisplay(spec);
        m_monitor = drv::attachMonitor(m_display);
    }

    void infoDictionaryNumbers()
    {
        const auto service = displays::ioService(m_display);
        auto info = displays::infoDictionary(service, displays::kOnlyPreferredName);
        QVERIFY(info);
        QCOMPARE(info->vendorId, std::optional<quint32>(0x10ac));
        QCOMPARE(info->productId, std::optional<quint32>(0xd0b5));
        QCOMPARE(info->serialNumber, std::optional<quint32>(0x01020304));
        // Ids set to nullopt come back absent rather than as zero.
        disp::setInfoIds(m_display, {7, std::nullopt, std::nullopt});
        // A second entry describing the display reports the same dictionary.
        info = displays::infoDictionary(disp::addService(m_display), 0);
        QVERIFY(info);
        QCOMPARE(info->vendorId, std::optional<quint32>(7));
        QCOMPARE(info->productId, std::nullopt);
        QCOMPARE(info->serialNumber, std::nullopt);
    }

    void edidLayout()
    {
        const QByteArray e = drv::edid(m_monitor);
        QCOMPARE(e.size(), 128);
        QCOMPARE(e.left(8), bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
        QCOMPARE(e.mid(8, 8), bytes({0x10, 0xAC, 0xB5, 0xD0, 0x04, 0x03, 0x02, 0x01}));
        // All 128 bytes must sum to zero modulo 256, which the wrapping quint8 addition checks.
        quint8 sum = 0;
        for (char c : e)
            sum = quint8(sum + quint8(c));
        QCOMPARE(sum, quint8(0));
        // Handed out as a data object.
        const auto av = avObject(m_monitor);
        i2c::Object data = 0;
        QCOMPARE(i2c::exportedAvServiceCopyEdid(av, &data), int(i2c::Success));
        QCOMPARE(i2c::dataBytes(data), e);
        // The AV object and the data object both count as outstanding until released.
        QCOMPARE(drv::outstandingObjects(), 2);
        i2c::release(data);
        i2c::release(av);
        QCOMPARE(drv::outstandingObjects(), 0);
    }

    void getAndSet()
    {
        const auto av = avObject(m_monitor);
        QCOMPARE(write(av, kGet), int(i2c::Success));
        QCOMPARE(read(av), bytes({0x6E, 0x88, 0x02, 0x00, 0x10, 0x00, 0x00, 0x64, 0x00, 0x32, 0xF2, 0x00}));
        // One reply per request.
        int result = 0;
        // The first read consumed the reply, so a second read without a new request fails.
        read(av, &result);
        QCOMPARE(result, int(i2c::Failure));
        QCOMPARE(write(av, bytes({0x84, 0x03, 0x10, 0x01, 0x2C, 0x85})), int(i2c::Success));
        QCOMPARE(drv::value(m_monitor), 300u);
        // A message with a wrong checksum is ignored.
        QCOMPARE(write(av, bytes({0x84, 0x03, 0x10, 0x00, 0x10, 0x85})), int(i2c::Success));
        QCOMPARE(drv::value(m_monitor), 300u);
        // Another feature: answered as unsupported.
        QCOMPARE(write(av, bytes({0x82, 0x01, 0x12, 0xAE})), int(i2c::Success));
        QCOMPARE(read(av).mid(3, 2), bytes({0x01, 0x12}));
        // Another chip address: nobody there.
        QCOMPARE(i2c::exportedAvServiceWriteI2C(av, 0x50, 0x51, reinterpret_cast<const quint8*>(kGet.constData()), 4),
                 int(i2c::NoDevice));
        i2c::release(av);
        const auto log = drv::transactions();
        QCOMPARE(log.first().sent, kGet);
        QCOMPARE(log.first().thread, QThread::currentThreadId());
        // Each logged transaction records the thread that ran it, and its startSeq is lower than
        // its seq.
        QVERIFY(log.first().startSeq < log.first().seq);
    }

    void busRequest()
    {
        i2c::Object interface = 0, connection = 0;
        const auto fb = displays::ioService(m_display);
        QCOMPARE(i2c::copyBusInterface(fb, 0, &interface), int(i2c::Success));
        // The display has one bus, index 0; asking for index 1 fails.
        QCOMPARE(i2c::copyBusInterface(fb, 1, &interface), int(i2c::Failure));
        QCOMPARE(i2c::openInterface(interface, 0, &connection), int(i2c::Success));
        i2c::release(interface);
        const QByteArray get = bytes({0x51, 0x82, 0x01, 0x10, 0xAC});
        quint8 reply[12] = {};
        i2c::Request r;
        r.sendTransactionType = i2c::SimpleTransaction;
        r.sendAddress = 0x6E;
        r.sendBuffer = reinterpret_cast<const quint8*>(get.constData());
        r.sendBytes = 5;
        r.replyTransactionType = i2c::DdcReplyTransaction;
        r.replyAddress = 0x6F;
        r.replyBuffer = reply;
        r.replyBytes = 12;
        // With the reply length set to 11, the request reports 11 of the 12 bytes offered.
        drv::setReplyLength(m_monitor, 11);
        QCOMPARE(i2c::sendRequest(connection, 0, &r), int(i2c::Success));
        QCOMPARE(r.result, int(i2c::Success));
        QCOMPARE(r.replyBytes, 11u);
        QCOMPARE(reply[9], quint8(0x32));
        // A release does not close a connection.
        i2c::release(connection);
        QCOMPARE(drv::overReleases(), 1);
        QCOMPARE(drv::outstandingObjects(), 1);
        QCOMPARE(i2c::closeInterface(connection), int(i2c::Success));
        QCOMPARE(i2c::closeInterface(connection), int(i2c::BadArgument));
        QCOMPARE(drv::outstandingObjects(), 0);
    }

    void faults()
    {
        const auto av = avObject(m_monitor);
        drv::setRefuseWrites(m_monitor, true);
        QCOMPARE(write(av, kGet), int(i2c::Failure));
        drv::setRefuseWrites(m_monitor, false);
        drv::setSilent(m_monitor, true);
        // A silent monitor still takes writes, which report Success, but the read that follows
        // fails.
        QCOMPARE(write(av, bytes({0x84, 0x03, 0x10, 0x00, 0x10, 0xB8})), int(i2c::Success));
        QCOMPARE(drv::value(m_monitor), 50u);
        QCOMPARE(write(av, kGet), int(i2c::Success));
        int result = 0;
        read(av, &result);
        QCOMPARE(result, int(i2c::Failure));
        drv::setSilent(m_monitor, false);
        // The next two writes fail and the third succeeds.
        drv::failNext(m_monitor, 2);
        QCOMPARE(write(av, kGet), int(i2c::Failure));
        QCOMPARE(write(av, kGet), int(i2c::Failure));
        QCOMPARE(write(av, kGet), int(i2c::Success));
        // Replaces the byte at index 3 of each reply with 0x01 until cleared.
        drv::setCorruptByte(m_monitor, qMakePair(3, quint8(0x01)));
        QCOMPARE(read(av).mid(3, 1), bytes({0x01}));
        drv::setCorruptByte(m_monitor, std::nullopt);
        drv::setTimeout(m_monitor, 1);
        QCOMPARE(write(av, kGet), int(i2c::Timeout));
        i2c::release(av);
    }

    void slowMonitorHoldsUntilReleased()
    {
        // The delay holds the transaction until releaseWaits, so the worker thread blocks inside
        // write.
        drv::setDelay(m_monitor, 600000);
        const auto av = avObject(m_monitor);
        int result = -1;
        std::thread t([&] { result = write(av, bytes({0x84, 0x03, 0x10, 0x00, 0x21, 0x89})); });
        QTRY_COMPARE(drv::waitingTransactions(), 1);
        // The write has not landed yet, and other world calls from this thread still answer
        // meanwhile.
        QCOMPARE(drv::value(m_monitor), 50u);
        // The world is not locked meanwhile.
        QCOMPARE(disp::numbers().size(), 1);
        drv::releaseWaits();
        // Joined before reading result, which the thread writes.
        t.join();
        QCOMPARE(result, int(i2c::Success));
        QCOMPARE(drv::value(m_monitor), 0x21u);
        QCOMPARE(drv::waitingTransactions(), 0);
        i2c::release(av);
    }

    void registryReferences()
    {
        i2c::Object iterator = 0;
        QCOMPARE(i2c::matchingServices(i2c::kFramebufferClass, &iterator), int(i2c::Success));
        const auto fb = i2c::iteratorNext(iterator);
        QCOMPARE(fb, displays::ioService(m_display));
        QCOMPARE(i2c::iteratorNext(iterator), i2c::Object(0));
        i2c::retain(fb);
        // Three references: the iterator, the entry from iteratorNext, and the retain.
        QCOMPARE(drv::outstandingObjects(), 3);
        i2c::release(fb);
        i2c::release(fb);
        i2c::release(iterator);
        QCOMPARE(drv::outstandingObjects(), 0);
        // One more release of the entry after its count reached zero is recorded as an
        // over-release.
        i2c::release(fb);
        QCOMPARE(drv::overReleases(), 1);
        drv::setMatchingFails(i2c::kFramebufferClass, true);
        QCOMPARE(i2c::matchingServices(i2c::kFramebufferClass, &iterator), int(i2c::Failure));
    }

    void instantSleepsAreRecorded()
    {
        // With instant sleeps the clock stays at 1000 except that each sleep advances it, so two
        // sleeps of 40 give 1080.
        testing::clock::setMonotonic(1000);
        testing::clock::setInstantSleeps(true);
        clock::sleepMs(40);
        std::thread t([] { clock::sleepMs(40); });
        t.join();
        const auto sleeps = testing::clock::sleeps();
        QCOMPARE(sleeps.size(), 2);
        QCOMPARE(sleeps[0].ms, 40);
        QCOMPARE(sleeps[0].thread, QThread::currentThreadId());
        QVERIFY(sleeps[1].thread != QThread::currentThreadId());
        QCOMPARE(clock::monotonicMs(), 1080);   // a frozen clock moves on
        testing::clock::setInstantSleeps(false);
        // A real sleep is not recorded, so the count stays 2.
        clock::sleepMs(1);
        QCOMPARE(testing::clock::sleeps().size(), 2);
    }

    void backlight()
    {
        namespace bl = sysapi::testing::brightness;
        using sysapi::brightness::Method;
        const auto service = displays::ioService(m_display);
        float value = 0;
        // Before a level is set the display has no backlight: the parameter read fails and the
        // user brightness reads -1.
        QCOMPARE(brightness::getFloatParameter(service, 0, "brightness", &value), int(brightness::Failure));
        QCOMPARE(brightness::exportedCoreDisplayGetUserBrightness(m_display), -1.0);
        bl::setLevel(m_display, 0.25);
        QCOMPARE(brightness::getFloatParameter(service, 0, "brightness", &value), int(brightness::Success));
        QCOMPARE(value, 0.25f);
        QCOMPARE(brightness::getFloatParameter(service, 0, "contrast", &value), int(brightness::Unsupported));
        QCOMPARE(brightness::exportedDisplayServicesSetBrightness(m_display, 0.5f), int(brightness::Success));
        QCOMPARE(brightness::exportedCoreDisplayGetUserBrightness(m_display), 0.5);
        // The offset is added to CoreDisplay reads: 0.5 becomes 0.53.
        bl::setReadOffset(Method::CoreDisplay, 0.03);
        QCOMPARE(brightness::exportedCoreDisplayGetUserBrightness(m_display), 0.53);
        bl::setWriteFails(Method::DisplayServices, true);
        QCOMPARE(brightness::exportedDisplayServicesSetBrightness(m_display, 0.1f), int(brightness::Failure));
        // The failed write counts too, making 2, and the three CoreDisplay reads are those
        // answering -1, 0.5 and 0.53. The failed write leaves the level at 0.5.
        QCOMPARE(bl::writes(Method::DisplayServices), 2);
        QCOMPARE(bl::reads(Method::CoreDisplay), 3);
        QCOMPARE(bl::level(m_display), std::optional<double>(0.5));
    }
};

QTEST_MAIN(TestI2c)
#include "tst_i2c.moc"
