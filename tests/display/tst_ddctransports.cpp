/*
 * Tests the two DDC brightness transports against a simulated I2C and display world. Each test
 * drives probeBrightness or writeBrightness through the IMacDDCTransport interface. It then checks
 * the recorded transactions, the simulated clock's sleeps and the monitor's stored value.
 * makeTransport picks the implementation from a short row name, and sleepTimes turns the recorded
 * sleeps into a list of milliseconds. Qt Test runs init before and cleanup after every test
 * function and every data row, so every row starts from a fresh build(true) and ends with a check
 * that nothing obtained was leaked or released twice.
 */
#include "ddcworld.h"

#include "display/macapplesiliconddctransport.h"
#include "display/macioframebufferddctransport.h"
#include "sysapi/i2c.h"

#include <QTest>

using namespace ddcworld;
namespace i2c = sysapi::i2c;
namespace clockdrv = sysapi::testing::clock;

namespace {

// Only the exact name "av" selects the Apple Silicon transport; any other string, including a
// misspelt one, yields the framebuffer transport.
std::unique_ptr<IMacDDCTransport> makeTransport(const QString& name)
{
    if (name == QLatin1String("av"))
        return std::make_unique<MacAppleSiliconDDCTransport>();
    return std::make_unique<MacIOFramebufferDDCTransport>();
}

// Keeps the order of the recorded sleeps, so comparing whole lists checks both how many waits
// happened and how long each was.
QList<int> sleepTimes()
{
    QList<int> out;
    for (const auto& s : clockdrv::sleeps())
        out.append(s.ms);
    return out;
}

} // namespace

// Slots under private slots run as tests; a slot named X_data supplies the rows for X, which reads
// each column back with QFETCH.
class TestDdcTransports : public QObject {
    Q_OBJECT

    Machine m;

private slots:
    // Reassigned before every row, so settings from an earlier row (corrupt bytes, forced
    // failures, cleared worlds) do not reach the next one.
    void init() { m = build(true); }

    // Whatever a transport obtained it gave back, once.
    void cleanup()
    {
        // A failure here falls on the test that just ran, after its own checks have passed.
        QCOMPARE(i2cdrv::outstandingObjects(), 0);
        QCOMPARE(i2cdrv::overReleases(), 0);
    }

    void ids()
    {
        // Both transports are default-constructed here, with no display needed to ask for an id.
        QCOMPARE(MacAppleSiliconDDCTransport().id(), "apple_silicon_ioav");
        QCOMPARE(MacIOFramebufferDDCTransport().id(), "ioframebuffer_i2c");
    }

    void exactBytes_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("value");   // -1: a probe
        QTest::addColumn<QByteArray>("sent");
        // Each fb row is the matching av row with 0x51 in front; the av path passes 0x51 as the
        // subaddress of its write instead, as checked below.
        QTest::newRow("av get") << "av" << -1 << bytes({0x82, 0x01, 0x10, 0xAC});
        QTest::newRow("fb get") << "fb" << -1 << bytes({0x51, 0x82, 0x01, 0x10, 0xAC});
        QTest::newRow("av set 50") << "av" << 50 << bytes({0x84, 0x03, 0x10, 0x00, 0x32, 0x9A});
        QTest::newRow("fb set 50") << "fb" << 50 << bytes({0x51, 0x84, 0x03, 0x10, 0x00, 0x32, 0x9A});
        // 300 needs two bytes (0x012C), and the bytes after the value differ from the set-50 row
        // as well.
        QTest::newRow("av set 300") << "av" << 300 << bytes({0x84, 0x03, 0x10, 0x01, 0x2C, 0x85});
        QTest::newRow("fb set 300") << "fb" << 300 << bytes({0x51, 0x84, 0x03, 0x10, 0x01, 0x2C, 0x85});
        QTest::newRow("av set 0") << "av" << 0 << bytes({0x84, 0x03, 0x10, 0x00, 0x00, 0xA8});
        QTest::newRow("fb set 0") << "fb" << 0 << bytes({0x51, 0x84, 0x03, 0x10, 0x00, 0x00, 0xA8});
        // Only the low 16 bits travel.
        QTest::newRow("av set 0x10032") << "av" << 0x10032 << bytes({0x84, 0x03, 0x10, 0x00, 0x32, 0x9A});
        // 0x10032 masked to 16 bits is 0x0032 = 50, so these rows expect exactly the set-50 bytes,
        // and the monitor ends at 50.
        QTest::newRow("fb set 0x10032") << "fb" << 0x10032 << bytes({0x51, 0x84, 0x03, 0x10, 0x00, 0x32, 0x9A});
    }
    void exactBytes()
    {
        QFETCH(QString, transport);
        QFETCH(int, value);
        QFETCH(QByteArray, sent);
        auto t = makeTransport(transport);
        unsigned current = 0, maximum = 0;
        // A negative value selects a probe, and any other value is a write of that value.
        const bool ok = value < 0 ? t->probeBrightness(m.left, current, maximum)
                                  : t->writeBrightness(m.left, unsigned(value));
        QVERIFY(ok);
        const auto all = i2cdrv::transactions();
        QVERIFY(!all.isEmpty());
        // Only the first transaction's bytes are compared; on the av path a probe adds a separate
        // read, which is checked on its own.
        const Transaction first = all.first();
        QCOMPARE(first.monitor, m.leftMonitor);
        // Compared as spaced hex so that a mismatch prints in readable form.
        QCOMPARE(first.sent.toHex(' '), sent.toHex(' '));
        if (transport == QLatin1String("av")) {
            QCOMPARE(first.kind, Transaction::AvWrite);
            QCOMPARE(first.address, 0x37u);
            QCOMPARE(first.subAddress, 0x51u);
            if (value < 0) {
                // On the av path a probe is one write and one 12-byte read from address 0x37 with
                // subaddress 0, with a single 40 ms clock sleep between them.
                QCOMPARE(all.size(), 2);
                QCOMPARE(all[1].kind, Transaction::AvRead);
                QCOMPARE(all[1].address, 0x37u);
                QCOMPARE(all[1].subAddress, 0u);
                QCOMPARE(all[1].received.size(), 12);
                QCOMPARE(sleepTimes(), QList<int>{40});   // between request and reply
            } else {
                QCOMPARE(all.size(), 1);
                QVERIFY(sleepTimes().isEmpty());
            }
        } else {
            // The framebuffer path sends one bus request on bus 0 that describes both the write
            // and any reply, with minReplyDelay 40000 in the request and no clock sleep.
            QCOMPARE(all.size(), 1);
            const i2c::Request& r = first.request;
            QCOMPARE(first.kind, Transaction::BusRequest);
            QCOMPARE(first.bus, 0);
            QCOMPARE(r.sendTransactionType, 1u);
            QCOMPARE(r.sendAddress, 0x6Eu);
            QCOMPARE(r.replySubAddress, 0u);
            QCOMPARE(r.minReplyDelay, quint64(40000));
            QCOMPARE(r.commFlags, 0u);
            // A write asks for no reply, so every reply field is zero.
            QCOMPARE(r.replyTransactionType, value < 0 ? 2u : 0u);
            QCOMPARE(r.replyAddress, value < 0 ? 0x6Fu : 0u);
            QCOMPARE(r.replyBytes, value < 0 ? 12u : 0u);
            QVERIFY(sleepTimes().isEmpty());
        }
        if (value < 0) {
            // The untouched simulated monitor reports current 50 and maximum 100; later tests rely
            // on the same starting values.
            QCOMPARE(current, 50u);
            QCOMPARE(maximum, 100u);
        } else {
            // The monitor keeps only the low 16 bits, matching the bytes that were sent.
            QCOMPARE(i2cdrv::value(m.leftMonitor), unsigned(value) & 0xFFFFu);
        }
    }

    void replies_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("corruptAt");   // -1: none
        QTest::addColumn<int>("corruptTo");
        // The number of bytes the simulated monitor returns; 12 is the full reply.
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<bool>("ok");
        // Every row runs once for each transport. Among the lengths, 0x89 passes while 0x8A and
        // 0x87 fail. A change to byte 10 still passes. A maximum of 0 fails, and a current value
        // equal to the maximum passes but one above it fails.
        for (const char* t : {"av", "fb"}) {
            const QString tr = QLatin1String(t);
            // newRow returns a reference, so the lambda returns its address and each row is
            // written as *row(...) << ...; every name carries the transport prefix so the rows
            // stay unique.
            auto row = [&](const char* name) { return &QTest::newRow(qPrintable(tr + QLatin1Char(' ') + QLatin1String(name))); };
            *row("good") << tr << 100 << 50 << -1 << 0 << 12 << true;
            *row("source 6F") << tr << 100 << 50 << 0 << 0x6F << 12 << true;
            *row("source 50") << tr << 100 << 50 << 0 << 0x50 << 12 << false;
            *row("length 89") << tr << 100 << 50 << 1 << 0x89 << 12 << true;
            *row("length 8A") << tr << 100 << 50 << 1 << 0x8A << 12 << false;
            *row("length 87") << tr << 100 << 50 << 1 << 0x87 << 12 << false;
            *row("reply code") << tr << 100 << 50 << 2 << 0x03 << 12 << false;
            *row("result code 01") << tr << 100 << 50 << 3 << 0x01 << 12 << false;
            *row("vcp code") << tr << 100 << 50 << 4 << 0x12 << 12 << false;
            *row("checksum not tested") << tr << 100 << 50 << 10 << 0x00 << 12 << true;
            *row("maximum 0") << tr << 0 << 0 << -1 << 0 << 12 << false;
            *row("current over maximum") << tr << 0x64 << 0x65 << -1 << 0 << 12 << false;
            *row("current at maximum") << tr << 0x64 << 0x64 << -1 << 0 << 12 << true;
            *row("10 bytes") << tr << 100 << 50 << -1 << 0 << 10 << false;
            // The framebuffer path takes what covers the length byte; the AV read wants 12.
            *row("11 bytes") << tr << 100 << 50 << -1 << 0 << 11 << (tr == QLatin1String("fb"));
        }
    }
    void replies()
    {
        QFETCH(QString, transport);
        QFETCH(int, maximum);
        QFETCH(int, current);
        QFETCH(int, corruptAt);
        QFETCH(int, corruptTo);
        QFETCH(int, replyLength);
        QFETCH(bool, ok);
        i2cdrv::setMaximum(m.leftMonitor, quint32(maximum));
        i2cdrv::setValue(m.leftMonitor, quint32(current));
        if (corruptAt >= 0)
            i2cdrv::setCorruptByte(m.leftMonitor, qMakePair(corruptAt, quint8(corruptTo)));
        i2cdrv::setReplyLength(m.leftMonitor, replyLength);
        auto t = makeTransport(transport);
        // The 7s are only seeds; the outputs are checked only on success, so their values after a
        // failure are not checked.
        unsigned cur = 7, max = 7;
        QCOMPARE(t->probeBrightness(m.left, cur, max), ok);
        // A good reply takes one request; a rejected one is retried up to three requests in all.
        const int attempts = ok ? 1 : 3;
        QCOMPARE(getRequests(m.leftMonitor), attempts);
        if (ok) {
            QCOMPARE(max, unsigned(maximum));
            QCOMPARE(cur, unsigned(current));
        }
        // 40 ms after each request on the AV path; after each failed attempt on the bus.
        QCOMPARE(sleepTimes(), QList<int>(transport == QLatin1String("av") ? attempts : (ok ? 0 : 3), 40));
    }

    void replyAsTheMonitorSendsIt()
    {
        MacAppleSiliconDDCTransport t;
        unsigned cur = 0, max = 0;
        QVERIFY(t.probeBrightness(m.left, cur, max));
        const auto reads = i2cdrv::transactions(m.leftMonitor);
        // Also compared as spaced hex: this is the last read on the monitor, exactly as the
        // simulator returned it.
        QCOMPARE(reads.last().received.toHex(' '),
                 bytes({0x6E, 0x88, 0x02, 0x00, 0x10, 0x00, 0x00, 0x64, 0x00, 0x32, 0xF2, 0x00}).toHex(' '));
    }

    void unresponsiveMonitors_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("fault");
        for (const char* t : {"av", "fb"})
            for (const char* f : {"refuse", "silent", "timeout", "fail 3"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(t, f))) << QString(t) << QString(f);
    }
    void unresponsiveMonitors()
    {
        QFETCH(QString, transport);
        QFETCH(QString, fault);
        if (fault == QLatin1String("refuse"))
            i2cdrv::setRefuseWrites(m.leftMonitor, true);
        else if (fault == QLatin1String("silent"))
            i2cdrv::setSilent(m.leftMonitor, true);
        else if (fault == QLatin1String("timeout"))
            i2cdrv::setTimeout(m.leftMonitor, 1);
        else
            i2cdrv::failNext(m.leftMonitor, 3);
        auto t = makeTransport(transport);
        unsigned cur = 0, max = 0;
        QVERIFY(!t->probeBrightness(m.left, cur, max));
        // Each fault makes the probe spend all three attempts.
        QCOMPARE(getRequests(m.leftMonitor), 3);
        // Three attempts 40 ms apart; on the AV path the wait follows a refused request too.
        QCOMPARE(sleepTimes(), QList<int>(3, 40));
        // Counted before the write so that only the write's own transactions are compared.
        const auto before = i2cdrv::transactions(m.leftMonitor).size();
        // Set again because the probe's three failed attempts used up the first three.
        if (fault == QLatin1String("fail 3"))
            i2cdrv::failNext(m.leftMonitor, 3);
        const bool written = t->writeBrightness(m.left, 20);
        // A silent monitor takes writes; nothing can tell them apart from a good one.
        QCOMPARE(written, fault == QLatin1String("silent"));
        // A write that is not taken is retried to three transactions; a taken write needs one.
        QCOMPARE(i2cdrv::transactions(m.leftMonitor).size() - before, written ? 1 : 3);
        // Even the silent monitor stays at 50: it acknowledges the write without storing the
        // value.
        QCOMPARE(i2cdrv::value(m.leftMonitor), 50u);
    }

    void aSlowMonitorStillAnswers()
    {
        // Set once for the monitor, so both transports in the loop meet the same delay and still
        // read 50.
        i2cdrv::setDelay(m.leftMonitor, 1);
        for (const char* name : {"av", "fb"}) {
            auto t = makeTransport(QLatin1String(name));
            unsigned cur = 0, max = 0;
            QVERIFY(t->probeBrightness(m.left, cur, max));
            QCOMPARE(cur, 50u);
        }
    }

    void oneFailedAttemptIsRetried()
    {
        // Two failures, then the third attempt succeeds: one 40 ms sleep after each failure, which
        // is the list of two expected below.
        i2cdrv::failNext(m.leftMonitor, 2);
        MacAppleSiliconDDCTransport t;
        QVERIFY(t.writeBrightness(m.left, 70));
        QCOMPARE(i2cdrv::value(m.leftMonitor), 70u);
        QCOMPARE(sleepTimes(), (QList<int>{40, 40}));
    }

    void avServiceSearch_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("found");
        // An empty setup leaves the spec at its defaults apart from framebufferBus.
        QTest::newRow("plain") << "" << true;
        QTest::newRow("location lower case") << "location external" << true;
        // The lower-case text "external" is found, while "Internal", a missing entry, a number and
        // raw bytes are not.
        QTest::newRow("location internal") << "location Internal" << false;
        QTest::newRow("location missing") << "location none" << false;
        QTest::newRow("location not text") << "location number" << false;
        QTest::newRow("location as data") << "location bytes" << false;
        QTest::newRow("edid serial 0") << "edid serial 0" << true;
        QTest::newRow("edid other serial") << "edid serial 99" << false;
        QTest::newRow("edid 15 bytes") << "edid short" << false;
        QTest::newRow("edid vendor 0") << "edid vendor 0" << false;
        QTest::newRow("edid other model") << "edid model 1" << false;
        QTest::newRow("create fails") << "create fails" << false;
        QTest::newRow("copy edid fails") << "copy fails" << false;
        QTest::newRow("matching fails") << "matching fails" << false;
        QTest::newRow("display vendor 0") << "display vendor 0" << false;
    }
    void avServiceSearch()
    {
        QFETCH(QString, setup);
        QFETCH(bool, found);
        // The monitor on the left, rebuilt as each row wants it.
        i2cdrv::MonitorSpec spec;
        // With no framebuffer bus, only the av service search can reach this monitor.
        spec.framebufferBus = false;
        if (setup == QLatin1String("edid serial 0"))
            spec.edidSerial = 0;
        else if (setup == QLatin1String("edid serial 99"))
            spec.edidSerial = 99;
        else if (setup == QLatin1String("edid short"))
            spec.edid = i2cdrv::edid(m.leftMonitor).left(15);
        else if (setup == QLatin1String("edid vendor 0"))
            spec.edidVendor = 0;
        else if (setup == QLatin1String("edid model 1"))
            spec.edidProduct = 1;
        // After the clear, the rebuilt monitor is the only candidate, so found depends only on
        // this row's setup.
        i2cdrv::clear();
        const auto monitor = i2cdrv::attachMonitor(m.left, spec);
        const auto entry = i2cdrv::avServiceOf(monitor);
        if (setup.startsWith(QLatin1String("location "))) {
            // Drops the 9 characters of "location ", leaving the part that selects the property's
            // form.
            const QString how = setup.mid(9);
            // Left empty for "none", so the property is absent instead of holding some value.
            std::optional<QVariant> location;
            if (how == QLatin1String("number"))
                location = QVariant(1);
            else if (how == QLatin1String("bytes"))
                location = QVariant(QByteArray("External"));
            else if (how != QLatin1String("none"))
                location = QVariant(how);
            i2cdrv::setAvLocation(entry, location);
        } else if (setup == QLatin1String("create fails")) {
            i2cdrv::setAvCreateFails(entry, true);
        } else if (setup == QLatin1String("copy fails")) {
            i2cdrv::setCopyEdidFails(monitor, true);
        } else if (setup == QLatin1String("matching fails")) {
            i2cdrv::setMatchingFails(i2c::kAvServiceClass, true);
        } else if (setup == QLatin1String("display vendor 0")) {
            // Puts the display back under the same number with vendor 0.
            dispdrv::removeDisplay(m.left);
            dispdrv::DisplaySpec d;
            d.vendor = 0;
            d.number = m.left;
            dispdrv::addDisplay(d);
        }
        MacAppleSiliconDDCTransport t;
        unsigned cur = 0, max = 0;
        QCOMPARE(t.probeBrightness(m.left, cur, max), found);
        // A found service gets exactly one request from the probe; when nothing is found the
        // monitor gets none.
        QCOMPARE(getRequests(monitor), found ? 1 : 0);
        // The write follows the same search, so its result matches the probe's.
        QCOMPARE(t.writeBrightness(m.left, 30), found);
    }

    // Candidates for the left display (serial 808464451): each row lists the EDID serials of
    // the monitors found in that order, and which one the search must reach (-1: none).
    void avCandidateScores_data()
    {
        // Exact serial beats unset, and unset beats other serials. Two equal best candidates give
        // no choice at all, whether two unset or two exact, while a single better one wins
        // wherever it appears in the order.
        QTest::addColumn<QList<int>>("serials");
        QTest::addColumn<int>("chosen");
        QTest::newRow("exact") << QList<int>{1, 808464451} << 1;
        QTest::newRow("one unset") << QList<int>{0} << 0;
        QTest::newRow("two unset tie") << QList<int>{0, 0} << -1;
        QTest::newRow("tie beaten by exact") << QList<int>{0, 0, 808464451} << 2;
        QTest::newRow("exact before a tie") << QList<int>{808464451, 0, 0} << 0;
        QTest::newRow("two exact") << QList<int>{808464451, 808464451} << -1;
        QTest::newRow("only other serials") << QList<int>{5, 6} << -1;
    }
    void avCandidateScores()
    {
        QFETCH(QList<int>, serials);
        QFETCH(int, chosen);
        i2cdrv::clear();
        QList<i2cdrv::MonitorId> monitors;
        // Attached in list order, which is the order the search finds them.
        for (int s : serials) {
            i2cdrv::MonitorSpec spec;
            spec.edidSerial = quint32(s);
            spec.framebufferBus = false;
            monitors << i2cdrv::attachMonitor(m.left, spec);
        }
        MacAppleSiliconDDCTransport t;
        unsigned cur = 0, max = 0;
        QCOMPARE(t.probeBrightness(m.left, cur, max), chosen >= 0);
        for (int i = 0; i < monitors.size(); ++i)
            QCOMPARE(getRequests(monitors[i]), i == chosen ? 1 : 0);
    }

    void twoIdenticalMonitors_data()
    {
        QTest::addColumn<int>("firstSerial");
        QTest::addColumn<int>("secondSerial");
        QTest::newRow("both serial 0") << 0 << 0;
        QTest::newRow("distinct serials") << 11 << 12;
    }
    void twoIdenticalMonitors()
    {
        QFETCH(int, firstSerial);
        QFETCH(int, secondSerial);
        // Both worlds are emptied so that only the two displays below exist.
        dispdrv::clear();
        i2cdrv::clear();
        dispdrv::DisplaySpec spec;
        // The same vendor and model for both; only the serial can tell them apart.
        spec.vendor = 0x10ac;
        spec.model = 0xd0b5;
        spec.serial = quint32(firstSerial);
        const auto a = dispdrv::addDisplay(spec);
        spec.serial = quint32(secondSerial);
        const auto b = dispdrv::addDisplay(spec);
        const auto ma = i2cdrv::attachMonitor(a);
        const auto mb = i2cdrv::attachMonitor(b);
        // Only the second monitor holds 80, so reading 80 proves that b's own monitor answered.
        i2cdrv::setValue(mb, 80);
        const bool distinct = firstSerial != secondSerial;
        for (const char* name : {"av", "fb"}) {
            i2cdrv::clearTransactions();
            auto t = makeTransport(QLatin1String(name));
            unsigned cur = 0, max = 0;
            const bool ok = t->probeBrightness(b, cur, max);
            // The framebuffer path asks the display's own framebuffer first: no search there.
            const bool expected = distinct || QLatin1String(name) == QLatin1String("fb");
            QCOMPARE(ok, expected);
            if (ok)
                QCOMPARE(cur, 80u);
            // The first monitor is never asked, on either path, even when the av search fails.
            QCOMPARE(getRequests(ma), 0);
        }
    }

    void framebufferOwnServiceFirst()
    {
        // The walk is not needed when the display's own framebuffer answers.
        i2cdrv::setMatchingFails(i2c::kFramebufferClass, true);
        MacIOFramebufferDDCTransport t;
        unsigned cur = 0, max = 0;
        QVERIFY(t.probeBrightness(m.left, cur, max));
        QCOMPARE(i2cdrv::transactions().first().service, sysapi::displays::ioService(m.left));
    }

    void framebufferWalk_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("found");
        QTest::newRow("own without bus") << "own no bus" << true;
        QTest::newRow("own bus count fails") << "own count fails" << true;
        QTest::newRow("two others tie") << "two others" << false;
        QTest::newRow("walk fails") << "own no bus, matching fails" << false;
        QTest::newRow("no vendor entry") << "no vendor" << false;
        QTest::newRow("other without bus") << "other no bus" << false;
    }
    void framebufferWalk()
    {
        QFETCH(QString, setup);
        QFETCH(bool, found);
        // Default setup: the own service has no bus and one other service has the monitor, so the
        // walk must reach the other service.
        const auto own = sysapi::displays::ioService(m.left);
        const auto other = dispdrv::addService(m.left);
        i2cdrv::setBuses(own, {});
        i2cdrv::setBuses(other, {m.leftMonitor});
        if (setup == QLatin1String("own count fails")) {
            i2cdrv::setBuses(own, {m.leftMonitor});
            // A bus is present on the own service but its count fails, so it is treated like
            // having none and the walk still finds the other service.
            i2cdrv::setBusCountResult(own, i2c::Failure);
        } else if (setup == QLatin1String("two others")) {
            // A second service with a bus makes two equal candidates, and no service is chosen.
            i2cdrv::setBuses(dispdrv::addService(m.left), {m.leftMonitor});
        } else if (setup == QLatin1String("own no bus, matching fails")) {
            i2cdrv::setMatchingFails(i2c::kFramebufferClass, true);
        } else if (setup == QLatin1String("no vendor")) {
            // With no vendor id the display can't be matched, so no service is found.
            dispdrv::setInfoIds(m.left, {std::nullopt, 0xd0b5, 808464451});
        } else if (setup == QLatin1String("other no bus")) {
            i2cdrv::setBuses(other, {});
        }
        MacIOFramebufferDDCTransport t;
        sysapi::displays::ServiceHandle service = 0;
        // A static call that resolves the service without going through a transport.
        const bool resolved = MacIOFramebufferDDCTransport::resolveFramebufferService(m.left, service);
        QCOMPARE(resolved, found);
        if (resolved) {
            QCOMPARE(service, other);
            // The resolved service is handed to the caller, who must release it; otherwise
            // cleanup's outstanding-object count is not zero.
            i2c::release(service);
        }
        unsigned cur = 0, max = 0;
        // A probe succeeds exactly when resolution does.
        QCOMPARE(t.probeBrightness(m.left, cur, max), resolved);
    }

    void framebufferSerialScores()
    {
        // The display's own entry reports another serial: refused; the walk scores a second
        // entry with serial 0 at 10 and takes it.
        const auto own = sysapi::displays::ioService(m.left);
        // Serial 7 against the display's 808464451 refuses both entries.
        dispdrv::setInfoIds(m.left, {0x10ac, 0xd0b5, 7});
        const auto other = dispdrv::addService(m.left);
        i2cdrv::setBuses(other, {m.leftMonitor});
        QVERIFY(own != 0);
        sysapi::displays::ServiceHandle service = 0;
        // Both entries share the display's dictionary, so both report serial 7 against 808464451.
        QVERIFY(!MacIOFramebufferDDCTransport::resolveFramebufferService(m.left, service));
        // Without a serial, the own entry is no longer refused and is chosen over the other
        // service.
        dispdrv::setInfoIds(m.left, {0x10ac, 0xd0b5, std::nullopt});
        QVERIFY(MacIOFramebufferDDCTransport::resolveFramebufferService(m.left, service));
        QCOMPARE(service, own);   // serial 0 on the own entry still matches
        i2c::release(service);
    }

    void busZeroFailsBusOneAnswers_data()
    {
        QTest::addColumn<bool>("silentOnBusZero");
        QTest::newRow("nothing on bus 0") << false;
        QTest::newRow("silent monitor on bus 0") << true;
    }
    void busZeroFailsBusOneAnswers()
    {
        QFETCH(bool, silentOnBusZero);
        const auto own = sysapi::displays::ioService(m.left);
        // 0 stands for no monitor on bus 0.
        i2cdrv::MonitorId onBusZero = 0;
        if (silentOnBusZero) {
            i2cdrv::MonitorSpec spec;
            // With neither an av service nor a framebuffer bus of its own, this monitor is
            // reachable only through the bus list set below.
            spec.avService = false;
            spec.framebufferBus = false;
            onBusZero = i2cdrv::attachMonitor(m.right, spec);
            i2cdrv::setSilent(onBusZero, true);
        }
        // The bus list is in index order: entry 0 is bus 0 and entry 1 is bus 1.
        i2cdrv::setBuses(own, {onBusZero, m.leftMonitor});
        MacIOFramebufferDDCTransport t;
        unsigned cur = 0, max = 0;
        QVERIFY(t.probeBrightness(m.left, cur, max));
        QCOMPARE(cur, 50u);
        QList<int> buses;
        for (const auto& tr : i2cdrv::transactions())
            buses << tr.bus;
        // Three failed attempts on bus 0, then one on bus 1 that answers, with a 40 ms sleep after
        // each failed attempt.
        QCOMPARE(buses, (QList<int>{0, 0, 0, 1}));
        QCOMPARE(sleepTimes(), (QList<int>{40, 40, 40}));
        // A write that nothing on bus 0 takes goes on to bus 1; a silent monitor takes it.
        QVERIFY(t.writeBrightness(m.left, 60));
        // A silent monitor on bus 0 takes the write, so the write never reaches bus 1 and the left
        // monitor keeps 50.
        QCOMPARE(i2cdrv::value(m.leftMonitor), silentOnBusZero ? 50u : 60u);
    }

    void noBusAtAll()
    {
        // With no bus at all, neither call produces a single transaction.
        i2cdrv::setBuses(sysapi::displays::ioService(m.left), {});
        MacIOFramebufferDDCTransport t;
        unsigned cur = 0, max = 0;
        QVERIFY(!t.probeBrightness(m.left, cur, max));
        QVERIFY(!t.writeBrightness(m.left, 10));
        QVERIFY(i2cdrv::transactions().isEmpty());
    }

    void twoThreadsAtOnce()
    {
        // No state of their own: a transport serves two threads.
        MacAppleSiliconDDCTransport av;
        MacIOFramebufferDDCTransport fb;
        std::atomic<int> failures{0};
        // Each round writes i and then probes; after 50 rounds the last value written is 49.
        auto work = [&](IMacDDCTransport* t, unsigned display) {
            for (int i = 0; i < 50; ++i) {
                unsigned cur = 0, max = 0;
                if (!t->writeBrightness(display, unsigned(i)) || !t->probeBrightness(display, cur, max))
                    ++failures;
            }
        };
        // The av transport runs on the left display and the fb transport on the right one, so each
        // thread talks to a different monitor.
        std::thread a(work, &av, m.left);
        std::thread b(work, &fb, m.right);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(i2cdrv::value(m.leftMonitor), 49u);
        QCOMPARE(i2cdrv::value(m.rightMonitor), 49u);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDdcTransports)
#include "tst_ddctransports.moc"
