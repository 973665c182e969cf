/*
 * Tests how displays are identified and listed through MacDisplayInfoProvider, with the sysapi
 * testing driver supplying the display list, mirror sets, product names and PCI devices.
 * Identifiers come in layers: MakeDeviceId formats vendor, model, display number and serial into
 * text, MakeScreenId turns that text into "screen_" plus eight lowercase hex digits, and
 * MakeModelId hashes only what identifies a model. The listing tests cover which displays are
 * kept, how mirror sets collapse to one entry, which calls replace a list and which append to it,
 * and what each call leaves behind when the driver reports a failure.
 */
#include "display/crc.h"
#include "display/displayinfo.h"
#include "display/macdisplayinfoprovider.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QRegularExpression>
#include <QWindow>
#include <QTest>

namespace drv = sysapi::testing::displays;

class TestDisplayIdentification : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so displays, mirrors and failures set by one test never reach the
    // next.
    void init()
    {
        sysapi::World::instance().reset();
        drv::clear();
    }

    void crcVectors_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<uint>("expected");
        // The CRC-32 check value for "123456789"; the empty row expects 0, so crc32 has to handle
        // a zero length.
        QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
        QTest::newRow("empty") << QByteArray() << 0u;
        QTest::newRow("a") << QByteArray("a") << 0xE8B7BE43u;
        QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
        QTest::newRow("zero byte") << QByteArray(1, '\0') << 0xD202EF8Du;
    }
    void crcVectors()
    {
        QFETCH(QByteArray, data);
        QFETCH(uint, expected);
        // The size is cast because crc32 takes an unsigned length.
        QCOMPARE(crc::crc32(data.constData(), unsigned(data.size())), expected);
    }

    void screenIds_data()
    {
        QTest::addColumn<uint>("vendor");
        QTest::addColumn<uint>("model");
        QTest::addColumn<uint>("number");
        QTest::addColumn<uint>("serial");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("screenId");
        // Vendor and model print as lowercase hex padded to four digits, number and serial in
        // decimal.
        QTest::newRow("built-in") << 0x610u << 0xa050u << 1u << 0u << "VID_0610_PID_a050_DISPLAY_1_SERIAL_0"
                                  << "screen_703aff59";
        QTest::newRow("external") << 0x10acu << 0xd0b5u << 2u << 808464451u
                                  << "VID_10ac_PID_d0b5_DISPLAY_2_SERIAL_808464451" << "screen_362ee038";
        QTest::newRow("zeros") << 0u << 0u << 0u << 0u << "VID_0000_PID_0000_DISPLAY_0_SERIAL_0" << "screen_9720f704";
        // A model wider than four hex digits keeps all five, and the largest 32-bit number and
        // serial print in full; only the screen id's format is checked for this row.
        QTest::newRow("long model") << 0x610u << 0x1A2B3u << 4294967295u << 4294967295u
                                    << "VID_0610_PID_1a2b3_DISPLAY_4294967295_SERIAL_4294967295" << QString();
    }
    void screenIds()
    {
        QFETCH(uint, vendor);
        QFETCH(uint, model);
        QFETCH(uint, number);
        QFETCH(uint, serial);
        QFETCH(QString, deviceId);
        QFETCH(QString, screenId);
        QCOMPARE(MakeDeviceId(vendor, model, number, serial), deviceId);
        const QString id = MakeScreenId(deviceId);
        // Every screen id must match this format, including rows whose exact id is left empty.
        QVERIFY(QRegularExpression("^screen_[0-9a-f]{8}$").match(id).hasMatch());
        if (!screenId.isEmpty())
            QCOMPARE(id, screenId);
    }

    // Two monitors of one model share their model id wherever they are; a monitor that tells no
    // vendor, model or serial number is of no model, so two such are never taken for twins.
    void modelIds()
    {
        // Eight lowercase hex digits; the next three checks show the same input gives the same id
        // while a different serial or model gives another.
        const QString twin = MakeModelId(0x10ac, 0xd0b5, 808464451);
        QVERIFY(QRegularExpression("^[0-9a-f]{8}$").match(twin).hasMatch());
        QCOMPARE(MakeModelId(0x10ac, 0xd0b5, 808464451), twin);
        QVERIFY(MakeModelId(0x10ac, 0xd0b5, 808464452) != twin);
        QVERIFY(MakeModelId(0x10ac, 0xd0b6, 808464451) != twin);
        // A vendor alone is enough for a model id; only all three zero gives the empty string.
        QVERIFY(!MakeModelId(0x610, 0, 0).isEmpty());
        QCOMPARE(MakeModelId(0, 0, 0), QString());
    }

    void leadingZerosOfTheChecksumStay()
    {
        // Find a device id whose checksum starts with a zero digit and check the id keeps it.
        for (quint32 serial = 0; serial < 100000; ++serial) {
            const QString device = MakeDeviceId(0x610, 0xa050, 1, serial);
            const QByteArray b = device.toLatin1();
            // A checksum below 0x10000000 has 0 as its first hex digit; skip serials until one
            // does.
            if (crc::crc32(b.constData(), unsigned(b.size())) >= 0x10000000u)
                continue;
            const QString id = MakeScreenId(device);
            // Seven characters of "screen_" plus eight digits: the leading zero is padded in, not
            // dropped.
            QCOMPARE(id.size(), 15);
            QVERIFY(id.startsWith("screen_0"));
            return;
        }
        // Reached only if none of the first 100000 serials gives such a checksum.
        QFAIL("no small checksum found");
    }

    void listsOnlineDisplays()
    {
        // The built-in panel; vendor, model, number 1 and serial 0 give the device id and screen
        // id checked below.
        drv::DisplaySpec builtIn;
        builtIn.vendor = 0x610;
        builtIn.model = 0xa050;
        builtIn.serial = 0;
        builtIn.builtin = true;
        builtIn.name = QString("Built-in Display");
        builtIn.number = 1;
        drv::addDisplay(builtIn);
        // Vendor and model stay at the spec's defaults; only name, serial and number are set.
        drv::DisplaySpec twin;
        twin.name = QString("Studio");
        twin.serial = 808464451;
        twin.number = 2;
        drv::addDisplay(twin);
        twin.number = 3;   // an identical monitor: same name, same serial
        drv::addDisplay(twin);
        drv::DisplaySpec headless;   // no window-system screen: listed without a name
        headless.hasScreen = false;
        headless.number = 4;
        drv::addDisplay(headless);

        MacDisplayInfoProvider provider;
        // An entry from before; GetDispisplayInfo replaces the list, so it ends with four entries,
        // not five.
        QList<DisplayInfo> list{DisplayInfo{"old", "9", "", "Unknown", "screen_00000000"}};
        QVERIFY(provider.GetDispisplayInfo(true, list));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].name, QString("Built-in Display"));
        QCOMPARE(list[0].displayId, QString("1"));
        QCOMPARE(list[0].deviceId, QString("VID_0610_PID_a050_DISPLAY_1_SERIAL_0"));
        QCOMPARE(list[0].reserved, QString("Unknown"));
        QCOMPARE(list[0].screenId, QString("screen_703aff59"));
        QCOMPARE(list[1].screenId, QString("screen_362ee038"));
        QCOMPARE(list[1].name, list[2].name);
        // The twins share name and serial, but their numbers 2 and 3 enter the device id, so their
        // screen ids differ.
        QVERIFY(list[1].screenId != list[2].screenId);
        QVERIFY(list[3].name.isEmpty());
        QCOMPARE(list[3].displayId, QString("4"));

        QList<QString> names{"kept"};
        QVERIFY(provider.GetDisplayName(names));
        // GetDisplayName appends instead of replacing: "kept" stays first, and the headless
        // display adds an empty name.
        QCOMPARE(names, (QList<QString>{"kept", "Built-in Display", "Studio", "Studio", ""}));
        QCOMPARE(GetNameFromCocoa(2), QString("Studio"));
        // A number with no display gives an empty name.
        QVERIFY(GetNameFromCocoa(77).isEmpty());
    }

    // Each mirror set is listed by its main display alone, whether or not the set holds the
    // system's main display; the others of the set come apart, as monitors that are connected.
    // Displays are given by their index in the online order; mirrorsOf -1: it mirrors none,
    // 99: a display that is not online.
    void mirroredDisplays_data()
    {
        QTest::addColumn<QList<int>>("mirrorsOf");
        QTest::addColumn<int>("main");
        QTest::addColumn<QList<int>>("listed");
        QTest::newRow("a projector mirroring the panel") << QList<int>{-1, 0} << 0 << QList<int>{0};
        QTest::newRow("two projectors mirroring each other beside the panel")
            << QList<int>{-1, -1, 1} << 0 << QList<int>{0, 1};
        // Display 1 mirrors 2, so display 2 lists the set even though it comes later in the online
        // order.
        QTest::newRow("the set's main after its mirror") << QList<int>{-1, 2, -1} << 0 << QList<int>{0, 2};
        QTest::newRow("three projectors, one set") << QList<int>{-1, -1, 1, 1} << 0 << QList<int>{0, 1};
        // Display 3 mirrors 2, which mirrors 1: the whole chain is one set, listed by display 1.
        QTest::newRow("a chain") << QList<int>{-1, -1, 1, 2} << 0 << QList<int>{0, 1};
        QTest::newRow("two sets without the main display")
            << QList<int>{-1, -1, 1, -1, 3} << 0 << QList<int>{0, 1, 3};
        // Display 1 mirrors 0, yet the set is listed by display 1, the system's main display.
        QTest::newRow("the main display mirroring another") << QList<int>{-1, 0} << 1 << QList<int>{1};
        // Displays 1 and 2 mirror each other; the set is still listed once, by display 1.
        QTest::newRow("a set that mirrors round") << QList<int>{-1, 2, 1} << 0 << QList<int>{0, 1};
        // Display 1 mirrors a number with no display, so it is listed as a set of its own.
        QTest::newRow("mirroring a display not online") << QList<int>{-1, 99} << 0 << QList<int>{0, 1};
    }
    void mirroredDisplays()
    {
        QFETCH(QList<int>, mirrorsOf);
        QFETCH(int, main);
        QFETCH(QList<int>, listed);
        QList<QString> ids;
        for (qsizetype i = 0; i < mirrorsOf.size(); ++i)
            ids << QString::number(drv::addDisplay({}));
        for (qsizetype i = 0; i < mirrorsOf.size(); ++i)
            if (mirrorsOf[i] >= 0)
                drv::setMirror(ids[i].toUInt(), mirrorsOf[i] == 99 ? 99 : ids[mirrorsOf[i]].toUInt());
        drv::setMain(ids[main].toUInt());
        QList<QString> expectListed, expectLeftOut;
        for (qsizetype i = 0; i < ids.size(); ++i)
            (listed.contains(int(i)) ? expectListed : expectLeftOut) << ids[i];
        const auto displayIds = [](const QList<DisplayInfo>& list) {
            QList<QString> out;
            for (const DisplayInfo& info : list)
                out << info.displayId;
            return out;
        };

        MacDisplayInfoProvider provider;
        QList<DisplayInfo> list;
        QVERIFY(provider.GetDispisplayInfo(true, list));
        QCOMPARE(displayIds(list), expectListed);
        // An old entry GetDisplayInfoAndMirrors has to discard, since mirrors must end with
        // exactly the left-out displays.
        QList<DisplayInfo> mirrors{DisplayInfo{"old", "9", "", "Unknown", "screen_00000000"}};
        QVERIFY(provider.GetDisplayInfoAndMirrors(list, mirrors));
        // The main list comes back as GetDispisplayInfo left it.
        QCOMPARE(displayIds(list), expectListed);
        QCOMPARE(displayIds(mirrors), expectLeftOut);
        for (const DisplayInfo& mirror : std::as_const(mirrors))
            QCOMPARE(mirror.screenId, MakeScreenId(mirror.deviceId));
        // Without the filter, every online display is listed, in online order.
        QVERIFY(provider.GetDispisplayInfo(false, list));
        QCOMPARE(displayIds(list), ids);
    }

    void listFailures()
    {
        MacDisplayInfoProvider provider;
        const QList<DisplayInfo> previous{DisplayInfo{"x", "1", "d", "Unknown", "screen_12345678"}};
        QList<DisplayInfo> list = previous;
        QList<QString> names{"a"};
        // No displays at all: the list stays as it was.
        QVERIFY(!provider.GetDispisplayInfo(true, list));
        QCOMPARE(list.size(), 1);
        QVERIFY(!provider.GetDisplayName(names));
        QCOMPARE(names.size(), 1);

        drv::addDisplay({});
        // A display now exists, but the driver makes the list call return nonzero; every call
        // fails and both lists keep their one entry.
        drv::setListResult(1000);
        QVERIFY(!provider.GetDispisplayInfo(true, list));
        QCOMPARE(list.size(), 1);
        QList<DisplayInfo> mirrors = previous;
        QVERIFY(!provider.GetDisplayInfoAndMirrors(list, mirrors));
        QCOMPARE(list.size(), 1);
        QCOMPARE(mirrors.size(), 1);

        // The count was there but the second call reported none: the caller gets an empty list.
        drv::setListResult(0);
        drv::setDataCallReportsNone(true);
        QVERIFY(!provider.GetDispisplayInfo(true, list));
        QVERIFY(list.isEmpty());
        list = previous;
        // On this failure GetDisplayInfoAndMirrors empties both lists.
        QVERIFY(!provider.GetDisplayInfoAndMirrors(list, mirrors));
        QVERIFY(list.isEmpty());
        QVERIFY(mirrors.isEmpty());
    }

    void nameFromWindow_data()
    {
        QTest::addColumn<int>("names");   // 0 the screen's own, 1 no entry, 2 empty entry, 3 too long
        QTest::newRow("product name") << 0;
        QTest::newRow("no product name") << 1;
        QTest::newRow("no localised names") << 2;
        QTest::newRow("name too long") << 3;
    }
    void nameFromWindow()
    {
        QFETCH(int, names);
        sysapi::World::instance().reset();   // the default world: one display per Qt screen
        QWindow window;
        // The window opens on the first display, so the names set below are the ones the provider
        // reads.
        const quint32 number = drv::numbers().first();
        QString expected = window.screen()->name();
        if (names == 1)
            drv::setProductNames(number, std::nullopt);
        if (names == 2)
            drv::setProductNames(number, QList<QPair<QString, QString>>{});
        if (names == 3)
            drv::setProductNames(number, QList<QPair<QString, QString>>{{"en_US", QString(256, 'x')}});
        // Every case without a usable product name falls back to "Display <number>".
        if (names != 0)
            expected = QString("Display %1").arg(number);
        MacDisplayInfoProvider provider;
        QString name;
        QVERIFY(provider.GetDisplayNameFromWindow(&window, name));
        QCOMPARE(name, expected);
    }

    void nameFromWindowFailures()
    {
        sysapi::World::instance().reset();
        QWindow window;
        MacDisplayInfoProvider provider;
        QString name = "unchanged";
        // Each failure below leaves name untouched: a null window, a display whose service was
        // removed, and a screen with no display number.
        QVERIFY(!provider.GetDisplayNameFromWindow(nullptr, name));
        drv::removeService(drv::numbers().first());
        QVERIFY(!provider.GetDisplayNameFromWindow(&window, name));
        drv::clear();   // the window's screen has no display number
        QVERIFY(!provider.GetDisplayNameFromWindow(&window, name));
        QCOMPARE(name, QString("unchanged"));
    }

    void gpuInfo()
    {
        MacDisplayInfoProvider provider;
        using sysapi::displays::PciDevice;
        // Only the first and the fourth devices come out as GPUs; the bridge and the device with
        // no IOClass are skipped.
        drv::setPciDevices({PciDevice{{{"IOClass", "AppleIntelFramebufferController"}, {"model", "Iris"}, {"vendor", "Intel"}}},
                            PciDevice{{{"IOClass", "IOPCIBridge"}, {"model", "Bridge"}}},
                            PciDevice{{{"model", "no class"}}},
                            PciDevice{{{"IOClass", "AMDRadeonGraphics"}, {"vendor", "AMD"}}}});
        // GetGPUInfo appends: "kept" stays at index 0, giving three entries.
        QList<GPUInfo> gpus{GPUInfo{"kept", "", "Unknown", -1, "Unknown"}};
        QVERIFY(provider.GetGPUInfo(gpus));
        QCOMPARE(gpus.size(), 3);
        QCOMPARE(gpus[1].model, QString("Iris"));
        QCOMPARE(gpus[1].vendor, QString("Intel"));
        // A device without a model gets an empty model, and spareNumber stays -1.
        QCOMPARE(gpus[2].model, QString());
        QCOMPARE(gpus[2].vendor, QString("AMD"));
        QCOMPARE(gpus[2].spareNumber, -1);
        // When the PCI match fails, GetGPUInfo returns false and leaves the list as it was.
        drv::setPciMatchFails(true);
        QVERIFY(!provider.GetGPUInfo(gpus));
        QCOMPARE(gpus.size(), 3);
    }
};

QTEST_MAIN(TestDisplayIdentification)
#include "tst_displayidentification.moc"
