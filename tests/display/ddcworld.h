#pragma once
// A machine with a built-in panel and two external monitors that answer DDC/CI, waits between
// I2C attempts made instant, on Apple silicon or Intel.

#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/testing/hardware_driver.h"
#include "sysapi/testing/i2c_driver.h"
#include "sysapi/world.h"

#include <QByteArray>
#include <QList>

namespace ddcworld {

namespace i2cdrv = sysapi::testing::i2c;
namespace dispdrv = sysapi::testing::displays;
using sysapi::i2c::Transaction;

struct Machine {
    dispdrv::DisplayNumber panel = 0;
    dispdrv::DisplayNumber left = 0;
    dispdrv::DisplayNumber right = 0;
    i2cdrv::MonitorId leftMonitor = 0;
    i2cdrv::MonitorId rightMonitor = 0;

    QString key(dispdrv::DisplayNumber display) const { return QString::number(display); }
};

inline Machine build(bool appleSilicon)
{
    sysapi::World::instance().reset();
    dispdrv::clear();
    sysapi::testing::i2c::clear();
    const auto add = [](quint32 vendor, quint32 model, quint32 serial, const char* name, bool builtin) {
        dispdrv::DisplaySpec spec;
        spec.vendor = vendor;
        spec.model = model;
        spec.serial = serial;
        spec.name = QString::fromLatin1(name);
        spec.builtin = builtin;
        return dispdrv::addDisplay(spec);
    };
    Machine m;
    m.panel = add(0x0610, 0xa050, 0, "Built-in Retina Display", true);
    m.left = add(0x10ac, 0xd0b5, 808464451, "DELL U2720Q", false);
    m.right = add(0x1e6d, 0x5b11, 1234, "LG HDR 4K", false);
    m.leftMonitor = i2cdrv::attachMonitor(m.left);
    m.rightMonitor = i2cdrv::attachMonitor(m.right);
    sysapi::testing::clock::setInstantSleeps(true);
    sysapi::testing::hardware::setArm64(appleSilicon);
    return m;
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The Set VCP values a monitor received, in order (both paths).
inline QList<int> setValues(i2cdrv::MonitorId monitor)
{
    QList<int> out;
    for (const auto& t : i2cdrv::transactions(monitor)) {
        // From the command byte on: 84 03 10 hi lo checksum (the framebuffer path leads with 51).
        const QByteArray s = t.kind == Transaction::BusRequest ? t.sent.mid(1) : t.sent;
        if (t.result == sysapi::i2c::Success && t.kind != Transaction::AvRead && s.size() == 6
            && quint8(s[0]) == 0x84 && quint8(s[1]) == 0x03)
            out.append((int(quint8(s[3])) << 8) | quint8(s[4]));
    }
    return out;
}

// Get VCP requests sent to a monitor (probes), successful or not.
inline int getRequests(i2cdrv::MonitorId monitor)
{
    int n = 0;
    for (const auto& t : i2cdrv::transactions(monitor)) {
        const QByteArray s = t.kind == Transaction::BusRequest ? t.sent.mid(1) : t.sent;
        if (t.kind != Transaction::AvRead && s.size() == 4 && quint8(s[0]) == 0x82 && quint8(s[1]) == 0x01)
            ++n;
    }
    return n;
}

} // namespace ddcworld
