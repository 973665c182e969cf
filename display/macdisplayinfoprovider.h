#pragma once
// Lists the online displays of the system with their identity.

#include "displayinfo.h"

#include "sysapi/displays.h"

#include <QObject>

#include <optional>
#include <vector>

// The localised name of the display with that number, empty when there is none.
QString GetNameFromCocoa(unsigned displayId);

class MacDisplayInfoProvider : public QObject, public IDisplayInfoProvider {
public:
    explicit MacDisplayInfoProvider(QObject* parent = nullptr);

    // Online display numbers; nullopt when the list cannot be read or is empty.
    static std::optional<std::vector<sysapi::displays::DisplayNumber>> OnlineDisplays();

    bool GetDispisplayInfo(bool skipMirrored, QList<DisplayInfo>& displays) override;
    bool GetGPUInfo(QList<GPUInfo>& adapters) override;
    bool GetDisplayName(QList<QString>& names) override;
    // window: the native window (a QWindow* on the stand-in).
    bool GetDisplayNameFromWindow(void* window, QString& name) override;
};
