#pragma once
// Test driver for the window list, our own windows' native side, key/main window and screens.

#include "sysapi/windows.h"

#include <functional>

namespace sysapi::testing::windows {

using sysapi::windows::Number;
using sysapi::windows::WindowInfo;

// Adds a foreign window at the front of its layer and returns its number, drawn from the
// counter of our own windows. info.number, when unset, becomes that number.
Number addWindow(WindowInfo info, bool onScreen = true);
// Changes a foreign window's entry (e.g. to drop a key or move it).
void updateWindow(Number window, const std::function<void(WindowInfo&)>& change);
void removeWindow(Number window);
void setOnScreen(Number window, bool onScreen);
// Brings any window (foreign or ours) to the front of its layer.
void bringToFront(Number window);
// Every window front to back, on screen or not.
QList<Number> order();

void setListFails(bool fails);
// Whether the simulated window server blends translucent windows (a compositing manager starts
// or stops); a change posts kBlendingDidChange.
void setBlendsTranslucentWindows(bool blends);
void setKeyWindow(Number window);
void setMainWindow(Number window);

// Presses a title-bar button of our window as the user would: nothing when the button is
// hidden or disabled; otherwise the delegate is asked (close) or told (minimise) and the window
// closes / minimises / zooms. Answers whether the button could be pressed.
bool pressTitleButton(Number window, sysapi::windows::TitleButton button);

void setPanelInitFound(bool found);
void setRespondsToPreventsActivation(bool responds);

// Screen details Qt's offscreen screens lack (index in the order of sysapi::windows::screens()).
void setScreenSafeAreaTop(int index, double top);
void setScreenVisibleFrame(int index, const QRectF& bottomLeftFrame);

} // namespace sysapi::testing::windows
