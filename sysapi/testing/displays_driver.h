#pragma once
// Test driver for the displays area: build the display list, inject failures and read back
// the transfer tables the program wrote.

#include "sysapi/displays.h"

#include <QVector>
#include <chrono>

namespace sysapi::testing::displays {

using sysapi::displays::DisplayNumber;

struct DisplaySpec {
    quint32 vendor = 0x10ac;
    quint32 model = 0xd0b5;
    quint32 serial = 0;
    quint32 unit = 0;
    bool builtin = false;
    std::optional<QString> name = QStringLiteral("Simulated Display");
    bool hasScreen = true;
    bool hasService = true;
    // nullopt: the info dictionary has no product-name entry.
    std::optional<QList<QPair<QString, QString>>> productNames = QList<QPair<QString, QString>>{
        {QStringLiteral("en_US"), QStringLiteral("Simulated Display")}};
    quint32 capacity = 256;   // tables start as identity ramps of this length
    std::optional<DisplayNumber> number;   // default: the next free number
};

// Removes every display (and stops the default world from being built or following the Qt
// screens).
void clear();
// Adds a display and reports it to the reconfiguration callbacks; returns its number.
DisplayNumber addDisplay(const DisplaySpec& spec = {});
void removeDisplay(DisplayNumber display);
void setMain(DisplayNumber display);
// display mirrors source (0: mirrors nothing).
void setMirror(DisplayNumber display, DisplayNumber source);
QList<DisplayNumber> numbers();

// Failures: both list calls return result; the call that reads the numbers reports none.
void setListResult(int result);
void setDataCallReportsNone(bool none);
// The display's table capacity changes, as a new mode may bring: it goes on showing its tables,
// stretched or shrunk to the new capacity, and the change is reported to the reconfiguration
// callbacks.
void setCapacity(DisplayNumber display, quint32 capacity);
// Whether the displays keep their tables through a reconfiguration, as an X server's outputs
// do (off by default, as on the system the stand-in stands for).
void setTablesSurviveReconfiguration(bool survive);
// A table read reports this many samples (nullopt: the tables' length).
void setReportedSamples(DisplayNumber display, std::optional<quint32> samples);
void setReadResult(DisplayNumber display, int result);
void setWriteResult(DisplayNumber display, int result);
void setPciMatchFails(bool fails);
// The info dictionary's product names (nullopt: no entry); a display without an I/O service.
void setProductNames(DisplayNumber display, const std::optional<QList<QPair<QString, QString>>>& names);
void removeService(DisplayNumber display);
// The info dictionary's "IODisplayIsBuiltin" entry, any value (nullopt: missing). By default it
// holds the display's built-in flag.
void setInfoBuiltinEntry(DisplayNumber display, const std::optional<QVariant>& entry);
void setPciDevices(const QList<sysapi::displays::PciDevice>& devices);
// The info dictionary's "DisplayVendorID", "DisplayProductID" and "DisplaySerialNumber"
// entries (nullopt: missing). By default they hold the display's vendor, model and serial.
struct InfoIds {
    std::optional<quint32> vendor, product, serial;
};
void setInfoIds(DisplayNumber display, const InfoIds& ids);
// A further I/O service whose info dictionary describes the display (a second framebuffer).
sysapi::displays::ServiceHandle addService(DisplayNumber display);

struct Tables {
    QVector<float> red, green, blue;
};
Tables tables(DisplayNumber display);
void setTables(DisplayNumber display, const Tables& tables);
// The display's picture moves to other hardware, as an X11 output to another CRTC: it shows
// shownNow, none of the tables written to it, and the change is reported.
void loseTables(DisplayNumber display, const Tables& shownNow);
// Successful table writes so far.
int writes(DisplayNumber display);

// ---- watching and holding table writes (safe from any thread) ----

using WriteTime = std::chrono::steady_clock::time_point;

// Watches a display's successful table writes from the moment it is made.
class WriteWatch {
public:
    explicit WriteWatch(DisplayNumber display);
    // Waits up to timeoutMs for the n-th write after the watch was made; its time, or nullopt.
    std::optional<WriteTime> wait(int timeoutMs, int n = 1) const;
    // Writes since the watch was made.
    int count() const;

private:
    DisplayNumber m_display;
    quint64 m_start;
};

// The display's next write waits at a gate, before it reaches the tables, until released.
void holdNextWrite(DisplayNumber display);
// Waits until a writer waits at the display's gate.
bool waitUntilWriteHeld(DisplayNumber display, int timeoutMs);
// Lets the held write (or, when none waits yet, the next one) through and closes the gate.
void releaseWrite(DisplayNumber display);

// ---- what the real X11 displays see of their server (safe from any thread) ----
// Changes no test server can make (Xvfb and the dummy driver give each output one CRTC it can
// drive, and never remove one), each taken as a RandR change: the next write looks for its
// output's CRTC again, and the outputs are followed at the next reading (a Qt screen change).

// The output is found driving crtc (0: none, as when unplugged), as after a desktop moved it.
void seeOutputOn(quint32 output, quint32 crtc);
// The server is found without the CRTC, as when it went with its dock: not among its CRTCs, a
// request to it refused, and an output on it without a picture.
void seeCrtcGone(quint32 crtc);
// The server is seen as it is again.
void seeServerAsItIs();

} // namespace sysapi::testing::displays
