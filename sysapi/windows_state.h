#pragma once
// Internal state of the windows area, shared with the test driver.

#include "windows.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <map>

namespace sysapi::windows::x11 {
class Desktop;
class OwnPlaces;
}

namespace sysapi::windows::detail {

struct Foreign {
    WindowInfo info;   // its number is the key in State::foreign
    bool onScreen = true;
};

struct Own {
    QPointer<QWindow> window;
    std::optional<int> level;           // set by the program; else follows the Qt flags
    std::optional<quint64> styleMask;   // set by the program; else follows the Qt flags
    bool panel = false;
    bool createdNonactivating = false;
    quint64 collection = 0;
    bool shadow = true;
    bool opaque = true;
    std::optional<double> alpha;        // set through setAlphaValues; else the Qt window's opacity
    bool ignoresMouse = false;
    bool hidesOnDeactivate = false;
    bool acceptsMouseMoved = false;
    bool titleHidden = false;
    bool titlebarTransparent = false;
    bool preventsActivation = false;
    QHash<int, bool> buttonHidden;
    QHash<int, bool> buttonEnabled;
    WindowDelegate* delegate = nullptr;
};

struct State {
    // The real desktop's windows, chosen once when the area is first used on the GUI thread;
    // null: the simulated windows below.
    QPointer<x11::Desktop> desktop;
    // Qt's record of where our own windows stand, kept as the X server has them (xcb only).
    QPointer<x11::OwnPlaces> ownPlaces;
    bool seeded = false;
    Number nextNumber = 100;   // one counter for foreign and own windows
    QList<Number> order;       // every window, front to back, grouped by layer
    std::map<Number, Foreign> foreign;
    std::map<Number, Own> own;
    Number key = 0;
    Number main = 0;
    bool listFails = false;
    bool blends = true;   // the simulated window server blends translucent windows
    bool panelInitFound = true;
    bool hookInstalled = false;
    bool hookFlag = false;
    bool respondsToPreventsActivation = true;
    QSet<QString> contentViewMethods;
    QHash<int, double> safeAreaTop;           // by screen index
    QHash<int, QRectF> visibleFrameOverride;  // by screen index, bottom-left space
};

State& state();   // call with the world lock held
// The real desktop when there is one (GUI thread; takes the lock for the moment of the read).
x11::Desktop* desktop();
void ensureTracking();   // call with the world lock held, on the GUI thread
int layerOf(const State& s, Number n);
void placeFront(State& s, Number n);        // front of its layer
void resort(State& s);
// Brings every window of the application to the front of its layer, keeping their order (an
// activation does this).
void raiseApplication(apps::Pid pid);
Number registerWindow(QWindow* w);          // GUI thread; returns the record's number
QRectF ownBounds(const Own& o);             // top-left space
bool ownOnScreen(const Own& o);
double ownAlpha(const Own& o);

} // namespace sysapi::windows::detail
