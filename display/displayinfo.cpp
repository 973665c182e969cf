/*
 * Builds the text identities of a monitor from its vendor, model, display and serial numbers: a
 * device id, a screen id hashed from it, and a model id that leaves out the display number.
 */
#include "displayinfo.h"

#include "crc.h"

IDisplayInfoProvider::~IDisplayInfoProvider() = default;

QString MakeDeviceId(quint32 vendor, quint32 model, quint32 displayNumber, quint32 serial)
{
    // Example: vendor 0x1e6d, model 0x5b11, display 2, serial 305 gives
    // "VID_1e6d_PID_5b11_DISPLAY_2_SERIAL_305"; a hex value wider than 4 digits is kept whole.
    return QStringLiteral("VID_%1_PID_%2_DISPLAY_%3_SERIAL_%4")
        .arg(vendor, 4, 16, QLatin1Char('0'))
        .arg(model, 4, 16, QLatin1Char('0'))
        .arg(displayNumber)
        .arg(serial);
}

namespace {

QString crcHex(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const unsigned sum = crc::crc32(bytes.constData(), unsigned(bytes.size()));
    return QStringLiteral("%1").arg(sum, 8, 16, QLatin1Char('0'));
}

} // namespace

QString MakeScreenId(const QString& deviceId)
{
    return QStringLiteral("screen_") + crcHex(deviceId);
}

QString MakeModelId(quint32 vendor, quint32 model, quint32 serial)
{
    if (vendor == 0 && model == 0 && serial == 0)
        return {};
    return crcHex(MakeDeviceId(vendor, model, 0, serial));
}
