#pragma once
// Identity of the online displays: the record of one display, the record of one graphics
// adapter and the interface that lists them.

#include <QList>
#include <QString>
#include <QtGlobal>

struct DisplayInfo {
    QString name;       // localised name, empty when the window system has none
    QString displayId;  // display number in decimal
    QString deviceId;   // "VID_%1_PID_%2_DISPLAY_%3_SERIAL_%4"
    QString reserved = QStringLiteral("Unknown");
    QString screenId;   // "screen_" and the CRC-32 of deviceId as 8 lower-case hex digits
};

struct GPUInfo {
    QString model;
    QString vendor;
    QString spareText1 = QStringLiteral("Unknown");
    qint64 spareNumber = -1;
    QString spareText2 = QStringLiteral("Unknown");
};

// The device id of a monitor: vendor and model in lower-case hex (at least 4 digits), display
// and serial numbers in decimal.
QString MakeDeviceId(quint32 vendor, quint32 model, quint32 displayNumber, quint32 serial);
// "screen_" and the 8-digit CRC-32 of the device id's UTF-8 bytes.
QString MakeScreenId(const QString& deviceId);
// What two monitors of one model share, serial number included: the 8-digit CRC-32 of the
// device id either has as display 0. Empty for a monitor that tells none of the three, as one
// without an EDID: such monitors are of no model.
QString MakeModelId(quint32 vendor, quint32 model, quint32 serial);

class IDisplayInfoProvider {
public:
    virtual ~IDisplayInfoProvider();
    // Replaces displays with the online displays; true when the new list is not empty.
    virtual bool GetDispisplayInfo(bool skipMirrored, QList<DisplayInfo>& displays) = 0;
    // Appends one record per graphics adapter.
    virtual bool GetGPUInfo(QList<GPUInfo>& adapters) = 0;
    // Appends the name of every online display.
    virtual bool GetDisplayName(QList<QString>& names) = 0;
    // The product name of the display holding a native window.
    virtual bool GetDisplayNameFromWindow(void* window, QString& name) = 0;

protected:
    IDisplayInfoProvider() = default;
    IDisplayInfoProvider(const IDisplayInfoProvider&) = delete;
    IDisplayInfoProvider& operator=(const IDisplayInfoProvider&) = delete;
};
