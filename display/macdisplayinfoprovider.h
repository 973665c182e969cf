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

    // skipMirrored: each mirror set is listed by one display alone, the main one of that set: the
    // system's main display where the set holds it, else the one that mirrors no other.
    bool GetDispisplayInfo(bool skipMirrored, QList<DisplayInfo>& displays) override;
    // As GetDispisplayInfo with skipMirrored, from one reading of the list; mirrors gets the
    // displays left out, which are connected all the same. Both lists are replaced together.
    bool GetDisplayInfoAndMirrors(QList<DisplayInfo>& displays, QList<DisplayInfo>& mirrors);
    bool GetGPUInfo(QList<GPUInfo>& adapters) override;
    bool GetDisplayName(QList<QString>& names) override;
    // window: the native window (a QWindow* on the stand-in).
    bool GetDisplayNameFromWindow(void* window, QString& name) override;

private:
    bool readDisplays(bool skipMirrored, QList<DisplayInfo>& displays, QList<DisplayInfo>* mirrors);
};
