#pragma once
// Test driver for the real X server a test runs on (Xvfb): the CRTCs' gamma ramps, the outputs'
// EDID, switching a CRTC off as when its monitor is unplugged, and the windows a process shows.
// It talks to the server directly, past the stand-in, so tests see what really reached it.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QVector>
#include <memory>
#include <QtGlobal>

namespace sysapi::testing::x11 {

// True when DISPLAY names a server with RandR 1.2 or later.
bool hasRandr();

// The first connected output of each X screen with the CRTC that showed it when first asked,
// in X screen order.
struct Head {
    quint32 output = 0;
    quint32 crtc = 0;
};
QList<Head> heads();

// Every CRTC of the first X screen, in the server's order, lit or not.
QList<quint32> crtcs();
// Every output of the first X screen, in the server's order, lit or not.
QList<quint32> outputs();
// Whether the output reads "connected" without the server probing it again.
bool isConnected(quint32 output);
// The first X screen's active monitors (RandR 1.5), asked for as a desktop does after a change,
// without the probe of the outputs that xrandr makes; 0 without RandR 1.5.
int activeMonitors();

struct Ramp {
    QVector<quint16> red, green, blue;
    bool operator==(const Ramp&) const = default;
};
Ramp identityRamp(int size);
// Every entry of every channel the same level (a fresh Xvfb answers all zeros).
Ramp flatRamp(int size, quint16 level);
// A ramp of its own: level i = 65535 * (i / (size-1))^exponent.
Ramp powerRamp(int size, double exponent);

Ramp gamma(quint32 crtc);
bool setGamma(quint32 crtc, const Ramp& ramp);
int gammaSize(quint32 crtc);

// Sets the output's "EDID" property; an empty block deletes it.
bool setEdid(quint32 output, const QByteArray& edid);
// A 128-byte EDID block with these identification numbers and monitor name, checksum included.
QByteArray makeEdid(quint16 vendor, quint16 product, quint32 serial, const QByteArray& name);

// The output's colour transform matrix ("CTM", 18 numbers of 32 bits); empty when it has none.
QVector<quint32> ctm(quint32 output);
// Gives the output that property with these values, as a driver offering it would; an empty
// list deletes it.
bool setCtm(quint32 output, const QVector<quint32>& values);

// Makes the output's "CTM" keep what clients set pending, as a driver that shows a change only
// at the next mode set: a change is accepted and not shown. Off again, pending values are lost.
bool setCtmPending(quint32 output, bool pending);

// A property of the first X screen's root window as text: its bytes (empty when it has none), and
// setting them as a property of that type (empty: deleting it).
QByteArray rootProperty(const QByteArray& name);
bool setRootProperty(const QByteArray& name, const QByteArray& text, const QByteArray& type = "STRING");

// Records every gamma ramp any client gives a CRTC, in the order the server takes them, from
// construction to destruction (through the RECORD extension, on connections of its own), so a
// test sees each table a screen was given, however briefly it showed.
class GammaRecorder {
public:
    struct Write {
        quint32 crtc = 0;
        Ramp ramp;
    };
    GammaRecorder();
    ~GammaRecorder();
    GammaRecorder(const GammaRecorder&) = delete;
    GammaRecorder& operator=(const GammaRecorder&) = delete;

    // False without the RECORD extension: nothing is recorded.
    bool recording() const;
    // The writes recorded so far, oldest first.
    QList<Write> writes() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Switches the CRTC off: its output keeps no picture, as when the monitor is unplugged.
bool switchOff(quint32 crtc);
// Switches every CRTC switched off by switchOff back on as it was.
void switchOnAgain();

// Moves the real pointer to a point of the first X screen's root window and clicks a button
// there (1: left, 3: right) through the XTEST extension, as the user would: the server hands the
// click to whatever window takes input at that point. False without XTEST.
bool click(const QPoint& at, quint8 button = 1);
// The left button pressed at a point, the pointer moved there with the button held, and the
// button released, each through XTEST and handed on once it returns, as in a user's drag.
bool press(const QPoint& at);
bool moveTo(const QPoint& at);
bool release();

// Whether the process shows a window: a mapped top-level window carrying its _NET_WM_PID.
bool showsWindow(qint64 pid);

// Asks every window the process shows to close, as a window manager does for its close button
// or Alt+F4 (a WM_DELETE_WINDOW message). Answers how many windows were asked.
int closeWindowsOf(qint64 pid);

} // namespace sysapi::testing::x11
