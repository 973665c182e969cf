#pragma once
// Internal state of the displays area, shared with the test driver.

#include "displays.h"

#include <QPointer>
#include <QScreen>
#include <QVector>

namespace sysapi::displays::detail {

struct Display {
    DisplayNumber number = 0;
    quint32 vendor = 0;
    quint32 model = 0;
    quint32 serial = 0;
    quint32 unit = 0;
    bool builtin = false;
    DisplayNumber mirrorOf = 0;       // the display this one mirrors
    bool hasScreen = true;            // listed by the window system
    std::optional<QString> localizedName;
    ServiceHandle service = 0;
    std::optional<QList<QPair<QString, QString>>> productNames;
    // The info dictionary's built-in entry when a test set it; otherwise the built-in flag.
    std::optional<std::optional<QVariant>> infoBuiltinEntry;
    // The info dictionary's identification numbers when a test set them; otherwise the
    // display's vendor, model and serial numbers.
    struct InfoIds {
        std::optional<quint32> vendor, product, serial;
    };
    std::optional<InfoIds> infoIds;
    QList<ServiceHandle> otherServices;   // further registry entries describing this display
    QPointer<QScreen> qscreen;        // the Qt screen it stands for, if any
    quint32 capacity = 256;
    std::optional<quint32> reportedSamples;   // a read reports this many samples instead of the tables' length
    int readResult = Success;
    int writeResult = Success;
    QVector<float> red, green, blue;  // what the display shows
    int writes = 0;
    quint32 x11Output = 0;            // the real X11 output it stands for; 0: simulated
    quint32 x11Crtc = 0;              // the CRTC showing that output
};

struct State {
    bool seeded = false;              // the default world was built from the Qt screens
    bool followsScreens = false;      // simulated displays come and go with the Qt screens
    bool followsOutputs = false;      // the real X11 outputs are read again when they change
    bool tablesSurvive = false;       // tables outlive a reconfiguration (real outputs, or a test)
    int listResult = Success;         // both list calls fail with this
    bool dataCallReportsNone = false; // the call that reads the numbers reports no displays
    QList<Display> displays;          // online order; the main display is mainNumber
    DisplayNumber mainNumber = 0;
    DisplayNumber nextNumber = 1;
    ServiceHandle nextService = 0x1001;
    bool pciMatchFails = false;
    QList<PciDevice> pci;
    QList<QPair<ReconfigurationCallback, void*>> callbacks;
};

State& state();   // call with the world lock held; seeds the default world when it can
Display* find(DisplayNumber number);   // world lock held
Display* findByService(ServiceHandle service);   // its own service or another one; world lock held
void fillIdentity(Display& d);
void notify(DisplayNumber number, quint32 flags);   // calls the callbacks; world lock NOT held

// The real displays brought up to the outputs found, and each change as a display and its flags,
// those that went first. World lock held.
using Changes = QList<QPair<DisplayNumber, quint32>>;
Changes updateRealDisplays(State& s, const QList<Display>& found);

} // namespace sysapi::displays::detail
