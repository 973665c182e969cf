#pragma once
// The displays of the machine: the online list with its numbers, identification numbers,
// main/built-in/mirror state, names, the I/O service with its info dictionary, and the gamma
// transfer tables. Thread-safe: the display controller calls it from its transition thread.
//
// The default world holds one simulated display per QScreen (gamma capacity 256, identity
// ramps); it is created on first use once a QGuiApplication exists, and a screen added or
// removed later adds or removes its display and reports it to the reconfiguration callbacks.
// On an X server with RandR it holds the real outputs instead, read again when RandR or Qt's
// screens report a change, and their tables reach the screens (x11displays.h).

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
#include <optional>

namespace sysapi::displays {

using DisplayNumber = quint32;
using ServiceHandle = quint64;   // 0: no service

// Results of the list and table calls: 0 is success.
enum Result : int {
    Success = 0,
    Failure = 1000,
    IllegalArgument = 1001,
    InvalidDisplay = 1002,
};

// With displays null: stores the number of online displays in count. Otherwise fills up to
// maxDisplays numbers and stores how many were written.
int onlineDisplayList(quint32 maxDisplays, DisplayNumber* displays, quint32* count);

quint32 vendorNumber(DisplayNumber display);
quint32 modelNumber(DisplayNumber display);
quint32 serialNumber(DisplayNumber display);
quint32 unitNumber(DisplayNumber display);
bool isMain(DisplayNumber display);
bool isBuiltin(DisplayNumber display);
bool isInMirrorSet(DisplayNumber display);
// The display this one mirrors, 0 when it mirrors none.
DisplayNumber mirrorsDisplay(DisplayNumber display);

// The window system's screens, in its order, as it describes them: the screen number entry
// of the description (absent for a screen without one) and the localised name (absent or empty).
struct ScreenDescription {
    std::optional<DisplayNumber> screenNumber;
    std::optional<QString> localizedName;
};
QList<ScreenDescription> screens();
// The screen description of the screen holding a native window (a QWindow*); nullopt when
// there is no window or it has no screen.
std::optional<ScreenDescription> screenOfWindow(const void* window);

// The display's I/O service, 0 when there is none.
ServiceHandle ioService(DisplayNumber display);
// The info dictionary of a display service. productNames: the localised product names
// (locale, name) in dictionary order; nullopt when the entry is missing.
struct InfoDictionary {
    std::optional<QList<QPair<QString, QString>>> productNames;
    // The "IODisplayIsBuiltin" entry (a boolean on real systems); nullopt when missing.
    std::optional<QVariant> isBuiltin;
    // The numbers "DisplayVendorID", "DisplayProductID" and "DisplaySerialNumber"; nullopt when
    // missing.
    std::optional<quint32> vendorId;
    std::optional<quint32> productId;
    std::optional<quint32> serialNumber;
};
constexpr quint32 kOnlyPreferredName = 0x200;
std::optional<InfoDictionary> infoDictionary(ServiceHandle service, quint32 options);

// PCI devices of the I/O registry with their text properties ("IOClass", "model", "vendor");
// nullopt when the registry cannot be matched.
struct PciDevice {
    QList<QPair<QString, QString>> properties;
};
std::optional<QList<PciDevice>> pciDevices();

// Number of entries of each of the display's three transfer tables; 0: no tables.
quint32 gammaTableCapacity(DisplayNumber display);
// Reads up to capacity entries of each table into red/green/blue; sampleCount gets the
// number of valid entries.
int getTransferTables(DisplayNumber display, quint32 capacity, float* red, float* green, float* blue,
                      quint32* sampleCount);
// Writes count entries of each table; the display shows them until they are replaced.
int setTransferTables(DisplayNumber display, quint32 count, const float* red, const float* green,
                      const float* blue);
// A table of count entries (at least 2) stretched or shrunk to size entries (at least 2) by
// straight lines between its entries: what a display of that capacity shows for it.
QVector<float> resample(const float* table, quint32 count, quint32 size);

// Makes this process's changes of the displays hold again after another copy of the program,
// ending after this one had taken over, undid them with its last acts: on an X server the file
// of the tables shown before our first change is written again from what this process keeps
// (that copy's last write kept only its own), and the outputs this process turned grey are
// turned grey again. Tables are the caller's to write again. Failure when the file could not be
// written (told once on stderr); nothing to do on the stand-in.
int takeOverDisplays();

// Whether a display that stays goes on showing the tables written to it through a
// reconfiguration of the displays: the real outputs of an X server do (a CRTC keeps its table
// through a change), so only those that came, went or changed need their tables again. On the
// stand-in, as on the system it stands for, a reconfiguration may give every display its own.
bool tablesSurviveReconfiguration();

// Reconfiguration: called after a display was added, removed or made main, its table capacity
// changed or its tables were lost, with the display and the change flags.
enum ChangeFlag : quint32 {
    BeginConfiguration = 1u << 0,
    Moved = 1u << 1,
    SetMain = 1u << 2,
    CapacityChanged = 1u << 3,   // tables written at the old capacity may no longer fit
    Added = 1u << 4,
    Removed = 1u << 5,
    MirrorChanged = 1u << 6,
    // Its picture comes from other hardware now (an X11 output moved to another CRTC): the
    // tables written to it stayed behind, and it shows none of them until written again.
    TablesLost = 1u << 7,
};
using ReconfigurationCallback = void (*)(DisplayNumber display, quint32 flags, void* userInfo);
int registerReconfigurationCallback(ReconfigurationCallback callback, void* userInfo);
int removeReconfigurationCallback(ReconfigurationCallback callback, void* userInfo);

} // namespace sysapi::displays
