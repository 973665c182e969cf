#include "displayinfo.h"

#include "crc.h"

IDisplayInfoProvider::~IDisplayInfoProvider() = default;

QString MakeDeviceId(quint32 vendor, quint32 model, quint32 displayNumber, quint32 serial)
{
    return QStringLiteral("VID_%1_PID_%2_DISPLAY_%3_SERIAL_%4")
        .arg(vendor, 4, 16, QLatin1Char('0'))
        .arg(model, 4, 16, QLatin1Char('0'))
        .arg(displayNumber)
        .arg(serial);
}

QString MakeScreenId(const QString& deviceId)
{
    const QByteArray bytes = deviceId.toUtf8();
    const unsigned sum = crc::crc32(bytes.constData(), unsigned(bytes.size()));
    return QStringLiteral("screen_%1").arg(sum, 8, 16, QLatin1Char('0'));
}
